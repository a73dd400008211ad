#pragma once
// Shared by the catalogue tests: one Qt core application (no widgets, as the
// catalogue's storage has none) with Qt's test-mode folders, and a small
// priced job.

#include <QCoreApplication>
#include <QStandardPaths>

#include "PricedJob.h"

namespace jq::test {

// The application once per test program; the user data folder (where the
// catalogue database lives) is Qt's test-mode one.
inline QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "jq_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        QStandardPaths::setTestModeEnabled(true);
        new QCoreApplication(argc, argv);
    }
    return *QCoreApplication::instance();
}

}  // namespace jq::test
