#pragma once
// Shared by the report tests: a GUI application for fonts, a small job,
// and reading a page store back by component name.

#include <QApplication>
#include <QString>
#include <memory>
#include <ostream>
#include <vector>

#include "FontSubstitutes.h"
#include "TJQData.h"
#include "TNodeBase.h"
#include "DocTestSupport.h"
#include "NodeFixtures.h"
#include "TQRPrinter.h"

QT_BEGIN_NAMESPACE
// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace jq::test {

// Fonts and painting need an application object; one serves every test.
inline void EnsureApp()
{
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "reports_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    InstallFontSubstitutes();
}

// The text a component printed on a page ("" when it printed nothing).
inline QString TextOn(const TQRPrinter& store, int page, const char* name)
{
    const PageItem* item = store.Page(page).Find(QString::fromUtf8(name));
    return item ? item->text : QString();
}

// Texts of one component on a page, top to bottom.
inline std::vector<QString> ColumnOn(const TQRPrinter& store, int page, const char* name)
{
    std::vector<QString> texts;
    for (const PageItem* item : store.Page(page).FindAll(QString::fromUtf8(name))) texts.push_back(item->text);
    return texts;
}

// A job of the default tree, its tables filled with item rows on demand,
// and the flat row list the reports walk.
struct Job {
    FormatGuard formats{"0.000", "0.0", "#,##0"};
    TJQData doc{"job.jq6"};
    TPNodeBaseArray rows;

    Job() { EnsureApp(); }
    TNodeBase& Root() { return *doc.GetRoot(); }
    // The root's n-th row (0 直接工事費, 1 間接工事費).
    TNodeBase& Table(int n) { return *Root().ChildNode(n); }
    TNodeBase* AddItem(TNodeBase& table, const char* name, double quantity = 1, double price = 100)
    {
        TNodeBase* row = AddRow(table, kNode, name);
        row->SetQuantity(quantity);
        row->SetUnitPrice(price);
        return row;
    }
    void AddItems(TNodeBase& table, int count)
    {
        for (int i = 0; i < count; ++i) AddItem(table, "品目");
    }
    TPNodeBaseArray& Number()
    {
        doc.Recompute();
        rows.clear();
        Root().NumberSheets(rows);
        return rows;
    }
};

}  // namespace jq::test
