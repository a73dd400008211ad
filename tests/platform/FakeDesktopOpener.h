#pragma once
// Stands in for the desktop's opener (xdg-open) while it lives: a script
// found first on PATH that notes each target it is given and exits with
// the status asked (0 opened; xdg-open gives 3 when nothing can open it),
// after the seconds asked.

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace jq::test {

class FakeDesktopOpener {
public:
    explicit FakeDesktopOpener(int exitStatus = 0, double seconds = 0) : path_(qgetenv("PATH"))
    {
        QFile script(dir_.filePath(QStringLiteral("xdg-open")));
        if (script.open(QIODevice::WriteOnly)) {
            script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + Log().toUtf8() + "'\nsleep " +
                         QByteArray::number(seconds) + "\nexit " + QByteArray::number(exitStatus) + "\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", dir_.path().toUtf8() + ':' + path_);
    }
    ~FakeDesktopOpener() { qputenv("PATH", path_); }
    FakeDesktopOpener(const FakeDesktopOpener&) = delete;
    FakeDesktopOpener& operator=(const FakeDesktopOpener&) = delete;

    // What it was asked to open, in order.
    QStringList Opened() const
    {
        QFile log(Log());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString Log() const { return dir_.filePath(QStringLiteral("opened.log")); }

    QTemporaryDir dir_;
    QByteArray path_;
};

}  // namespace jq::test
