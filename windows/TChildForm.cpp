#include "TChildForm.h"

#include <QFont>

namespace jq {

TChildForm::TChildForm(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("MDI 子ｳｨﾝﾄﾞｳ"));
    // The shell maps this family to the IPA fonts.
    QFont font(QStringLiteral("Yu Gothic UI Semilight"));
    font.setPixelSize(15);
    setFont(font);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_DeleteOnClose);
}

}  // namespace jq
