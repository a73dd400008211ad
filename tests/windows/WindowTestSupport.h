#pragma once
// Shared by the window tests: one offscreen application, a document with a
// few priced rows, and window services that record what a window asks of
// the main window instead of doing it, in a window context of the test's.

#include <QApplication>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "PricedJob.h"
#include "QtTestEnvironment.h"
#include "TJQData.h"
#include "TNodeBase.h"
#include "TVRGrid.h"
#include "TWindowServices.h"
#include "TestWindowContext.h"

namespace jq::test {

// The windows draw with the fonts the program installs in place of the
// Windows font names, so measured widths are the program's.
inline QApplication& App()
{
    return EnsureProgramApplication();
}

struct ShownBox {
    QString text;
    QString caption;
    QMessageBox::Icon icon;
    QString detail;  // behind the details button
};

// What the document told of the windows' edits (Watch it first) and what
// the windows showed, since the last Reset.
struct RecordedServices : TDocumentObserver {
    int recalcPosts = 0;
    int modifiedPosts = 0;
    int treePosts = 0;
    int movedPosts = 0;
    // The rows named by the numeric edits (each also counts as a recalc).
    std::vector<TNodeBase*> recalcRows;
    std::vector<ShownBox> boxes;
    std::vector<int> helpContexts;

    void Reset()
    {
        helpContexts.clear();
        recalcPosts = modifiedPosts = treePosts = movedPosts = 0;
        recalcRows.clear();
        boxes.clear();
    }

    // Counts the document's edit notices as the main window's messages.
    void Watch(TJQData& data) { watching = data.Observe(this); }
    // Also handed each notice, after it is counted (a test's own main window).
    std::function<void(const TEditNotice&)> alsoEdited;

    void RowLeaving(TNodeBase*, const std::vector<TNodeBase*>&) override {}
    void Edited(const TEditNotice& notice) override
    {
        switch (notice.scope) {
            case TEditScope::Text:
                ++modifiedPosts;
                break;
            case TEditScope::Rows:
                ++recalcPosts;
                recalcRows.insert(recalcRows.end(), notice.rows.begin(), notice.rows.end());
                break;
            case TEditScope::Moved:
                ++movedPosts;
                break;
            case TEditScope::Tree:
                ++treePosts;
                break;
            default:
                break;
        }
        if (alsoEdited)
            alsoEdited(notice);
    }

    TWindowServices Make()
    {
        TWindowServices services;
        services.messageBox = [this](QWidget*, const QString& text, const QString& caption, QMessageBox::Icon icon) {
            boxes.push_back({text, caption, icon});
        };
        services.detailedMessageBox = [this](QWidget*, const QString& text, const QString& detail,
                                             const QString& caption, QMessageBox::Icon icon) {
            boxes.push_back({text, caption, icon, detail});
        };
        services.showHelp = [this](QWidget*, int context) { helpContexts.push_back(context); };
        return services;
    }

    TObserverSubscription watching;
};

// A sheet window of class Form over MakeDocument's job, shown on its first
// table with the sheet focused, its services recorded. Prepare readies the
// document before the window opens.
template <class Form>
class SheetWindowTest : public ::testing::Test {
protected:
    virtual void Prepare() {}

    void SetUp() override
    {
        App();
        context.services = recorded.Make();
        doc = MakeDocument();
        recorded.Watch(*doc);
        direct = doc->GetRoot()->ChildNode(0);
        Prepare();
        form = new Form(doc.get(), context);
        form->resize(1400, 700);
        form->show();
        QApplication::setActiveWindow(form);
        form->OpenTable(direct);
        form->RefreshView();
        form->grid()->setFocus();
        recorded.Reset();
    }

    void TearDown() override { delete form; }

    TVRGrid* Grid() const { return form->grid(); }
    QWidget* KeyTarget() const
    {
        return Grid()->EditorMode() ? static_cast<QWidget*>(Grid()->InplaceEditor()) : Grid();
    }
    void GoTo(int col, int dataRow) { Grid()->SetSelection({col, dataRow + 1, col, dataRow + 1}); }

    RecordedServices recorded;
    TestWindowContext context;
    std::unique_ptr<TJQData> doc;
    TNodeBase* direct = nullptr;
    Form* form = nullptr;
};

}  // namespace jq::test
