// Start-up as the user waits for it: from making the main window the way
// the program's main routine does (the settings read, the long-lived forms,
// no splash) to its first paint finished, against a bare QMainWindow of the
// same size shown and painted. Both are timed alternately in one run.
//   StartUpColdProcess   each side a fresh process of this executable, from
//                        its start to the paint, as the user starts the
//                        program: the libraries, the toolkit and the style
//                        load on both sides, the fonts only on the side
//                        with text, so this is the work the program does
//   StartUpVsBareProgram as StartUpColdProcess, the bare window being a Qt
//                        program of its own that loads only what it needs:
//                        the work and the libraries the program links
//   StartUpInProcess     the windows alone, made and destroyed again in one
//                        running process: what the main window itself costs
//                        once everything is loaded (offscreen a bare window
//                        is then almost free, so that ratio is large)
//
// "Painted" as PaintWatch.h says. Under the offscreen platform the widgets
// paint into its backing store just as under X, so no grab() stand-in is
// needed.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppSettings.h"
#include "BenchRatios.h"
#include "PaintWatch.h"
#include "FontSubstitutes.h"
#include "InputMethodGuard.h"
#include "PrivateMessageEvent.h"
#include "ProgramWindowContext.h"
#include "QtTranslations.h"
#include "StartUp.h"
#include "TMainForm.h"
#include "TWindowServices.h"

namespace {

QApplication& App()
{
    // The settings go to a folder of their own, not the user's.
    static QTemporaryDir* config = [] {
        auto* dir = new QTemporaryDir;
        qputenv("XDG_CONFIG_HOME", dir->path().toLocal8Bit());
        return dir;
    }();
    static int argc = 1;
    static char name[] = "shell_startup_bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed, as in the other GUI benchmarks.
    static QApplication* app = new QApplication(argc, argv);
    (void)config;
    return *app;
}

// What main() sets up once per process before the main window.
void PrepareProgram(QApplication& application)
{
    QCoreApplication::setOrganizationName(QLatin1String(jq::kSettingsOrganization));
    QCoreApplication::setApplicationName(QLatin1String(jq::kSettingsApplication));
    QCoreApplication::setApplicationVersion(QStringLiteral("bench"));
    jq::InstallFontSubstitutes();
    jq::InstallQtTranslations(application);
    jq::InstallInputMethodGuard();
}

// Shows the window and returns once it has been painted, after calling
// painted (which a child process uses to report and leave at once).
void ShowAndWaitForPaint(QWidget& window, const std::function<void()>& painted)
{
    bench::ShowAndWaitForFirstPaint(window);
    if (painted)
        painted();
}

// What main() does before the event loop, the splash's wait left out.
void StartProgram(const std::function<void()>& painted)
{
    jq::TMainForm* form = nullptr;
    jq::TMainForm::Services services = jq::ProgramServices(form);
    services.splashSeconds = 0;
    {
        jq::TMainForm mainForm(std::move(services));
        form = &mainForm;
        jq::CreateStartUpForms(mainForm);
        jq::PostPrivateMessage(jq::UM_OPEN_COMMANDLINE);
        ShowAndWaitForPaint(mainForm, painted);
    }
    // The forms made at start-up registered themselves with the windows.
    jq::SetWindowServices(jq::TWindowServices());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ShowBareWindow(const std::function<void()>& painted)
{
    {
        QMainWindow window;
        window.resize(898, 735);
        ShowAndWaitForPaint(window, painted);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void StartUpInProcess(benchmark::State& state)
{
    PrepareProgram(App());
    // The first window of a process loads the fonts and the style; both
    // sides pay for it once here, not in the figures.
    StartProgram({});
    ShowBareWindow({});
    bench::TimeSideBySide(
        state, [] { StartProgram({}); }, [] { ShowBareWindow({}); });
}

BENCHMARK(StartUpInProcess)->Unit(benchmark::kMillisecond)->Iterations(30);

constexpr char kChildOption[] = "--startup-child=";

// Runs program (with its one argument, if any) as a child that writes one
// byte once its window is painted; returns when that byte has arrived.
void RunPainter(const char* program, const std::string& argument)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        std::abort();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        if (argument.empty())
            execl(program, program, static_cast<char*>(nullptr));
        else
            execl(program, program, argument.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    char painted = 0;
    const bool told = read(pipeEnds[0], &painted, 1) == 1;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!told) {
        std::fprintf(stderr, "%s %s ended before its window was painted\n", program, argument.c_str());
        std::abort();
    }
}

// This executable as a child that starts one side.
void RunChild(const char* side)
{
    RunPainter("/proc/self/exe", std::string(kChildOption) + side);
}

void StartUpColdProcess(benchmark::State& state)
{
    // The first start writes the settings the later ones read.
    RunChild("program");
    RunChild("bare");
    bench::TimeSideBySide(
        state, [] { RunChild("program"); }, [] { RunChild("bare"); });
}

BENCHMARK(StartUpColdProcess)->Unit(benchmark::kMillisecond)->Iterations(20);

// As StartUpColdProcess, against a bare window that is a program of its own:
// it does not load the libraries the program links.
void StartUpVsBareProgram(benchmark::State& state)
{
    RunChild("program");
    RunPainter(JQ_BARE_MAIN_WINDOW, {});
    bench::TimeSideBySide(
        state, [] { RunChild("program"); }, [] { RunPainter(JQ_BARE_MAIN_WINDOW, {}); });
}

BENCHMARK(StartUpVsBareProgram)->Unit(benchmark::kMillisecond)->Iterations(20);

// A child: start one side, report the paint, leave without tearing down.
int RunChildSide(const char* side)
{
    QApplication& application = App();
    const auto report = [] {
        const char painted = 'p';
        _exit(write(STDOUT_FILENO, &painted, 1) == 1 ? 0 : 1);
    };
    if (std::strcmp(side, "program") == 0) {
        PrepareProgram(application);
        StartProgram(report);
    } else {
        ShowBareWindow(report);
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strncmp(argv[1], kChildOption, std::strlen(kChildOption)) == 0)
        return RunChildSide(argv[1] + std::strlen(kChildOption));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
