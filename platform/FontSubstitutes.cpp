#include "FontSubstitutes.h"

#include <QFont>
#include <QString>

namespace jq {

void InstallFontSubstitutes()
{
    static const struct {
        const char* windowsName;
        const char* localName;
    } kSubstitutes[] = {
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"ＭＳ ゴシック", "IPAGothic"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},
        {"ＭＳ 明朝", "IPAMincho"},
        {"Yu Gothic UI Semilight", "IPAexGothic"},
    };
    for (const auto& entry : kSubstitutes)
        QFont::insertSubstitution(QString::fromUtf8(entry.windowsName), QString::fromUtf8(entry.localName));
}

}  // namespace jq
