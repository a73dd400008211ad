#pragma once
// Shared by the report tests: a GUI application for fonts, a small job,
// and reading a page store back by component name.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "TJQData.h"
#include "TNodeBase.h"
#include "DocTestSupport.h"
#include "NodeFixtures.h"
#include "QtTestEnvironment.h"
#include "SettingsStore.h"
#include "TQRPrinter.h"

QT_BEGIN_NAMESPACE
// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace jq::test {

// Fonts and painting need an application object; one serves every test,
// made before the first (ReportTestEnvironment.cpp).
inline void EnsureApp()
{
    EnsureProgramApplication();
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
    for (const PageItem* item : store.Page(page).FindAll(QString::fromUtf8(name)))
        texts.push_back(item->text);
    return texts;
}

// Runs act on the modal window once one is up and act takes it (answers
// true); tries again every 25 ms for five seconds.
inline void WhenModal(const std::function<bool(QWidget*)>& act, int tries = 200)
{
    QTimer::singleShot(25, [act, tries] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!(modal && act(modal)) && tries > 0)
            WhenModal(act, tries - 1);
    });
}

// Answers the next modal dialog: fill may set its fields first.
inline void AnswerModal(bool accept, const std::function<void(QDialog&)>& fill = {})
{
    WhenModal([accept, fill](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (!dialog)
            return false;
        if (fill)
            fill(*dialog);
        accept ? dialog->accept() : dialog->reject();
        return true;
    });
}

// Settings a test chooses, in force while it lives (stored in a folder of
// the test's own).
struct Options {
    ScopedSettingsFolder folder;
    SettingsStore store;
    explicit Options(int printStyle = 1)
    {
        Change([&](UserSettings& s) { s.mitsumoriStyle = printStyle; });
    }
    void Change(const std::function<void(UserSettings&)>& edit)
    {
        UserSettings value = store.Value();
        edit(value);
        store.Save(value);
    }
};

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
        for (int i = 0; i < count; ++i)
            AddItem(table, "品目");
    }
    TPNodeBaseArray& Number()
    {
        doc.Recompute();
        rows.clear();
        Root().NumberSheets(rows);
        return rows;
    }
};

// A word of a PDF page with its box in millimetres from the top-left corner.
struct PdfWord {
    int page;
    QString text;
    double xMin, yMin, xMax, yMax;
};

// The words pdftotext finds in a PDF file, page by page.
inline std::vector<PdfWord> PdfWords(const QString& pdf)
{
    QProcess tool;
    tool.start("pdftotext", {"-bbox", pdf, "-"});
    tool.waitForFinished(60000);
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
    std::vector<PdfWord> words;
    int page = 0;
    static const QRegularExpression tag(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    const double mmPerPt = 25.4 / 72;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        words.push_back({page, m.captured(5), m.captured(1).toDouble() * mmPerPt, m.captured(2).toDouble() * mmPerPt,
                         m.captured(3).toDouble() * mmPerPt, m.captured(4).toDouble() * mmPerPt});
    }
    return words;
}

inline const PdfWord* FindWord(const std::vector<PdfWord>& words, int page, const QString& text)
{
    for (const PdfWord& w : words)
        if (w.page == page && w.text == text)
            return &w;
    return nullptr;
}

inline int PdfPageCount(const QString& pdf)
{
    QProcess tool;
    tool.start("pdfinfo", {pdf});
    tool.waitForFinished(60000);
    const auto m = QRegularExpression(R"(Pages:\s+(\d+))").match(QString::fromUtf8(tool.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

}  // namespace jq::test
