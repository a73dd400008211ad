#include "HelpFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "AppPaths.h"
#include "ShellOpen.h"

namespace jq {

QString HelpFilePath()
{
    return QDir(ExecutableFolder()).filePath(ProgramFileName(QStringLiteral(".html")));
}

bool ShowHelpContext(int context, QString& message, const QString& file)
{
    const QFileInfo info(file);
    if (!info.isFile()) {
        message = QStringLiteral("ヘルプファイル「%1」が見つかりません。").arg(QDir::toNativeSeparators(file));
        return false;
    }
    QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    url.setFragment(QStringLiteral("c%1").arg(context));
    if (!ShellOpenUrl(url)) {
        message = ShellOpenFailureText(file);
        return false;
    }
    return true;
}

void OpenHelp(QWidget* parent, int context)
{
    QString message;
    if (!ShowHelpContext(context, message))
        QMessageBox::warning(parent, QStringLiteral("ヘルプ"), message);
}

}  // namespace jq
