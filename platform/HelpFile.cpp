/*
 * Opens the HTML help at a context's section by handing the desktop a file URL with a fragment.
 * Failures come back along two paths, at once through the return value and message or later
 * through a callback, and OpenHelp shows both in the same message box.
 */
#include "HelpFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>

#include "AppPaths.h"
#include "ShellOpen.h"
#include "WholeLinesMessageBox.h"

namespace jq {

QString HelpFilePath()
{
    return QDir(ExecutableFolder()).filePath(ProgramFileName(QStringLiteral(".html")));
}

bool ShowHelpContext(int context, QString& message, const QString& file,
                     std::function<void(const QString& message)> lateFailure)
{
    const QFileInfo info(file);
    if (!info.isFile()) {
        message = QStringLiteral("ヘルプファイル「%1」が見つかりません。").arg(QDir::toNativeSeparators(file));
        return false;
    }
    QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    // Context 12 gives the fragment "c12", which must match an anchor in the help file.
    url.setFragment(QStringLiteral("c%1").arg(context));
    LateOpenFailure late;
    if (lateFailure)
        late = [lateFailure = std::move(lateFailure), file] { lateFailure(ShellOpenFailureText(file)); };
    if (!ShellOpenUrl(url, std::move(late))) {
        message = ShellOpenFailureText(file);
        return false;
    }
    return true;
}

void OpenHelp(QWidget* parent, int context)
{
    // A late failure may arrive after the parent window is gone; the QPointer is null by then and
    // the box opens without a parent.
    auto tell = [parent = QPointer<QWidget>(parent)](const QString& message) {
        WholeLinesMessageBox(QMessageBox::Warning, QStringLiteral("ヘルプ"), message, QMessageBox::Ok, parent.data())
            .exec();
    };
    QString message;
    if (!ShowHelpContext(context, message, HelpFilePath(), tell))
        tell(message);
}

}  // namespace jq
