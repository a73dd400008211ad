#pragma once
// The Qt application of a test program and a private settings folder, so
// that no test reads or writes the user's real settings. Every test program
// makes its application here, so a test sees the same application whatever
// ran before it in the same process.

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "FontSubstitutes.h"
#include "InputMethodGuard.h"

namespace jq::test {

// Creates the application once per test program (offscreen unless told
// otherwise), with the input-method guard the program installs, and points
// the settings store into a fresh temporary folder.
inline void EnsureQtApplication()
{
    static int argc = 1;
    static char name[] = "jq_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
        QStandardPaths::setTestModeEnabled(true);
        new QApplication(argc, argv);
        InstallInputMethodGuard();
    }
}

// The application with the fonts the program installs in place of the
// Windows font names, so measured widths and printed fonts are the
// program's.
inline QApplication& EnsureProgramApplication()
{
    EnsureQtApplication();
    static const bool fonts = (InstallFontSubstitutes(), true);
    (void)fonts;
    return *qApp;
}

// Makes the program's application before a test program's first test:
// registered where the results depend on the fonts.
class ProgramApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { EnsureProgramApplication(); }
};

// A settings folder of its own for one test; removed with the object, and
// the folder in force before it is in force again (Qt's test-mode folder
// for the first), so no later test writes into a folder that is gone.
class ScopedSettingsFolder {
public:
    ScopedSettingsFolder() : previous_(InForce())
    {
        EnsureQtApplication();
        Use(folder_.path());
    }
    ~ScopedSettingsFolder() { Use(previous_); }
    ScopedSettingsFolder(const ScopedSettingsFolder&) = delete;
    ScopedSettingsFolder& operator=(const ScopedSettingsFolder&) = delete;
    QString Path() const { return folder_.path(); }

private:
    static QString& InForce()
    {
        static QString path;
        return path;
    }
    static void Use(const QString& path)
    {
        InForce() = path;
        const QString folder =
            path.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) : path;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    }

    QTemporaryDir folder_;
    QString previous_;
};

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns false when the file cannot be written, for the caller to assert.
inline bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace jq::test
