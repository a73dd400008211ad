#include "ShellOpen.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace jq {

namespace {

// An address has a scheme of two letters or more ("C:" would be a drive).
bool IsAddress(const QString& target)
{
    const QUrl url(target);
    return url.isValid() && url.scheme().size() > 1 && !url.isLocalFile();
}

}  // namespace

bool ShellOpen(const QString& target)
{
    if (target.isEmpty())
        return false;
    if (IsAddress(target))
        return QDesktopServices::openUrl(QUrl(target));
    const QFileInfo file(target);
    if (!file.exists())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

QString ShellOpenFailureText(const QString& target)
{
    const QString shown = IsAddress(target) ? target : QDir::toNativeSeparators(target);
    return QStringLiteral("「%1」を開くことができませんでした。\n開くためのプログラムがないか、ファイルがありません。")
        .arg(shown);
}

}  // namespace jq
