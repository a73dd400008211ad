#pragma once
// The application object the grid tests need, made once on first use (the
// test main comes from gtest_main), on the offscreen platform.

#include <QApplication>
#include <QFont>

#include "QtTestEnvironment.h"

namespace jq::test {

inline QApplication& TestApp()
{
    static QApplication* app = [] {
        EnsureQtApplication();
        QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 10));
        return qApp;
    }();
    return *app;
}

}  // namespace jq::test
