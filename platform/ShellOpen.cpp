#include "ShellOpen.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace jq {

namespace {

// The desktop's opener. Qt starts it detached and so reports success even
// when it finds nothing to open with; run here, its exit status tells.
constexpr char kOpener[] = "xdg-open";
// An opener still running after this has handed the file to its program
// (the generic xdg-open waits for the program it started).
constexpr int kOpenerAnswerMs = 2000;

// An address has a scheme of two letters or more ("C:" would be a drive).
bool IsAddress(const QString& target)
{
    const QUrl url(target);
    return url.isValid() && url.scheme().size() > 1 && !url.isLocalFile();
}

enum class Opened { Yes, No, NoOpener };

// Runs the opener on one argument, never through a shell.
Opened RunOpener(const QString& argument)
{
    const std::string program = kOpener;
    const std::string target = argument.toStdString();
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(target.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return Opened::NoOpener;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Opened::Yes : Opened::No;
        if (done < 0 && errno != EINTR)
            return Opened::Yes;  // reaped elsewhere: nothing says it failed
        if (waited.elapsed() >= kOpenerAnswerMs)
            break;
        QThread::msleep(10);
    }
    // Still running: the program took the file. Reap the opener when it ends.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return Opened::Yes;
}

bool Open(const QString& argument, const QUrl& url)
{
    switch (RunOpener(argument)) {
        case Opened::Yes:
            return true;
        case Opened::No:
            return false;
        case Opened::NoOpener:
            break;
    }
    // Without xdg-open, Qt knows the desktop's other openers.
    return QDesktopServices::openUrl(url);
}

}  // namespace

bool ShellOpen(const QString& target)
{
    if (target.isEmpty())
        return false;
    if (IsAddress(target))
        return ShellOpenUrl(QUrl(target));
    const QFileInfo file(target);
    if (!file.exists())
        return false;
    return Open(file.absoluteFilePath(), QUrl::fromLocalFile(file.absoluteFilePath()));
}

bool ShellOpenUrl(const QUrl& url)
{
    if (!url.isValid() || url.isEmpty())
        return false;
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return false;
    // A plain file goes as its path; a section or an address as the URL.
    if (url.isLocalFile() && !url.hasFragment() && !url.hasQuery())
        return Open(QFileInfo(url.toLocalFile()).absoluteFilePath(), url);
    return Open(url.toString(QUrl::FullyEncoded), url);
}

QString ShellOpenFailureText(const QString& target)
{
    const QString shown = IsAddress(target) ? target : QDir::toNativeSeparators(target);
    return QStringLiteral("「%1」を開くことができませんでした。\n開くためのプログラムがないか、ファイルがありません。")
        .arg(shown);
}

}  // namespace jq
