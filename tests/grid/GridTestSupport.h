#pragma once
// The application object the grid tests need, made once on first use (the
// test main comes from gtest_main), on the offscreen platform.

#include <QApplication>
#include <QFont>

namespace jq::test {

inline QApplication& TestApp()
{
    static int argc = 1;
    static char name[] = "grid_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* created = new QApplication(argc, argv);
        QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 10));
        return created;
    }();
    return *app;
}

}  // namespace jq::test
