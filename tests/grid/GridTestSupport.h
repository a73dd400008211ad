#pragma once
// The application object the grid tests need, made once on first use (the
// test main comes from gtest_main), on the offscreen platform; a bar of
// totals as the estimate window makes its own.

#include <QApplication>
#include <QFont>
#include <QStandardItemModel>

#include <functional>
#include <utility>

#include "QtTestEnvironment.h"
#include "TFigureHeader.h"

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

// A bar of totals over a model of its own, its sections fixed in width
// and none stretched, empty until the test gives them texts; the sections
// isFigure names hold figures.
struct TotalsBar {
    TotalsBar(int sections, std::function<bool(int)> isFigure) : model(0, sections), bar(Qt::Horizontal)
    {
        bar.setModel(&model);
        bar.setStretchLastSection(false);
        bar.setSectionResizeMode(QHeaderView::Fixed);
        bar.setMinimumSectionSize(0);
        bar.SetFigureSections(std::move(isFigure));
        for (int section = 0; section < sections; ++section)
            model.setHeaderData(section, Qt::Horizontal, QString());
    }

    QStandardItemModel model;
    TFigureHeader bar;
};

}  // namespace jq::test
