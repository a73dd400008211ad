#include "ShellOpen.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>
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
// How long the command waits for the opener's answer; a slower one (xdg-open
// on a desktop it does not know takes seconds to find nothing) is watched
// without holding the program, until it has surely handed the file over
// (the generic xdg-open waits for the program it started).
constexpr int kOpenerAnswerMs = 1000;
constexpr int kOpenerWatchMs = 30000;
constexpr int kOpenerPollMs = 100;

// An address has a scheme of two letters or more ("C:" would be a drive).
bool IsAddress(const QString& target)
{
    const QUrl url(target);
    return url.isValid() && url.scheme().size() > 1 && !url.isLocalFile();
}

enum class Opened { Yes, No, Pending, NoOpener };

// The opener's answer so far: Pending while it runs.
Opened Answer(pid_t pid)
{
    int status = 0;
    pid_t done = 0;
    do {
        done = waitpid(pid, &status, WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done == 0)
        return Opened::Pending;
    if (done != pid)
        return Opened::Yes;  // reaped elsewhere: nothing says it failed
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Opened::Yes : Opened::No;
}

// Reaps an opener nobody waits for any longer.
void Abandon(pid_t pid)
{
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

// Watches a slow opener from the program's event loop.
class OpenerWatch : public QObject {
public:
    OpenerWatch(pid_t pid, LateOpenFailure failure) : QObject(qApp), pid_(pid), failure_(std::move(failure))
    {
        watched_.start();
        timer_.callOnTimeout(this, &OpenerWatch::Poll);
        timer_.start(kOpenerPollMs);
    }

private:
    void Poll()
    {
        const Opened answer = Answer(pid_);
        if (answer == Opened::Pending && watched_.elapsed() < kOpenerWatchMs)
            return;
        timer_.stop();
        if (answer == Opened::Pending)
            Abandon(pid_);
        else if (answer == Opened::No && failure_)
            failure_();
        deleteLater();
    }

    pid_t pid_;
    LateOpenFailure failure_;
    QElapsedTimer watched_;
    QTimer timer_;
};

// Runs the opener on one argument, never through a shell.
Opened RunOpener(const QString& argument, LateOpenFailure lateFailure)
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
        const Opened answer = Answer(pid);
        if (answer != Opened::Pending)
            return answer;
        if (waited.elapsed() >= kOpenerAnswerMs)
            break;
        QThread::msleep(10);
    }
    if (qApp)
        new OpenerWatch(pid, std::move(lateFailure));
    else
        Abandon(pid);
    return Opened::Yes;
}

bool Open(const QString& argument, const QUrl& url, LateOpenFailure lateFailure)
{
    switch (RunOpener(argument, std::move(lateFailure))) {
        case Opened::Yes:
        case Opened::Pending:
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

bool ShellOpen(const QString& target, LateOpenFailure lateFailure)
{
    if (target.isEmpty())
        return false;
    if (IsAddress(target))
        return ShellOpenUrl(QUrl(target), std::move(lateFailure));
    const QFileInfo file(target);
    if (!file.exists())
        return false;
    return Open(file.absoluteFilePath(), QUrl::fromLocalFile(file.absoluteFilePath()), std::move(lateFailure));
}

bool ShellOpenUrl(const QUrl& url, LateOpenFailure lateFailure)
{
    if (!url.isValid() || url.isEmpty())
        return false;
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return false;
    // A plain file goes as its path; a section or an address as the URL.
    if (url.isLocalFile() && !url.hasFragment() && !url.hasQuery())
        return Open(QFileInfo(url.toLocalFile()).absoluteFilePath(), url, std::move(lateFailure));
    return Open(url.toString(QUrl::FullyEncoded), url, std::move(lateFailure));
}

QString ShellOpenFailureText(const QString& target)
{
    const QString shown = IsAddress(target) ? target : QDir::toNativeSeparators(target);
    return QStringLiteral("「%1」を開くことができませんでした。\n開くためのプログラムがないか、ファイルがありません。")
        .arg(shown);
}

}  // namespace jq
