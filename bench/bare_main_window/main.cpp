// A bare Qt main window as a program of its own, for the start-up
// benchmark: it writes one byte to its output once the window is painted
// and leaves at once.

#include <QApplication>
#include <QMainWindow>

#include <unistd.h>

#include "../PaintWatch.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(898, 735);
    bench::ShowAndWaitForFirstPaint(window);
    const char painted = 'p';
    _exit(write(STDOUT_FILENO, &painted, 1) == 1 ? 0 : 1);
}
