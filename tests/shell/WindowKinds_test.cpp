// Window kinds come from their registration: a stand-in registered for a
// kind is what the main window opens for it, over the open document, and
// the main window drives it through the window interface alone.

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include "DocumentWindowFactory.h"
#include "ProgramWindowContext.h"
#include "ShellTestSupport.h"
#include "TJQData.h"
#include "TJQDataDocument.h"
#include "TMainForm.h"

namespace jq {
namespace {

using test::FakeWindow;
using test::Log;

// Puts the stand-in in place for the kind while it lives.
class StandIn {
public:
    StandIn(DocumentWindowKind kind, DocumentWindowMaker make)
        : kind_(kind), previous_(RegisterDocumentWindow(kind, std::move(make)))
    {
    }
    ~StandIn() { RegisterDocumentWindow(kind_, std::move(previous_)); }

private:
    DocumentWindowKind kind_;
    DocumentWindowMaker previous_;
};

class WindowKindsTest : public test::MainFormFixture {
protected:
    void SetUp() override
    {
        documentFactory_ = [](const QString& path) { return std::make_unique<TJQDataDocument>(path); };
        // The program's own route: the mode's kind, made by the registry.
        windowFactory_ = [this](DocumentMode mode) { return CreateDocumentWindow(Data(), mode, ProgramWindowContext()); };
    }

    TJQData* Data() const { return static_cast<TJQDataDocument*>(form_->Document())->Data(); }
    FakeWindow* Active() const { return dynamic_cast<FakeWindow*>(form_->ActiveDocumentWindow()); }

    // A maker of stand-ins that notes the document each was made over.
    DocumentWindowMaker MakerOf(DocumentWindowKind kind, std::set<CommandId> own)
    {
        return [this, kind, own](TJQData* data, const WindowContext&) -> QWidget* {
            madeOver_.push_back(data);
            return new FakeWindow(kind, "stand-in", log_, own);
        };
    }

    std::unique_ptr<TMainForm> form_;
    std::vector<TJQData*> madeOver_;
};

TEST_F(WindowKindsTest, TheMainWindowOpensAndDrivesARegisteredStandIn)
{
    const struct {
        DocumentWindowKind kind;
        DocumentMode mode;  // the document's mode when the window opens
        CommandId command;  // what opens it, after the new job's own window
        CommandId own;
    } kCases[] = {
        {DocumentWindowKind::Estimate, DocumentMode::Estimate, CommandId::FileNew, CommandId::InsertItem},
        {DocumentWindowKind::Monthly, DocumentMode::Bill, CommandId::NewMonthlyWindow, CommandId::ExtractVrData},
    };
    for (const auto& c : kCases) {
        madeOver_.clear();
        const StandIn standIn(c.kind, MakerOf(c.kind, {c.own}));
        form_ = MakeForm();
        form_->Action(CommandId::FileNew)->trigger();
        Data()->SetMode(c.mode);
        form_->UpdateMenuState();
        if (c.command != CommandId::FileNew)
            form_->Action(c.command)->trigger();

        FakeWindow* window = Active();
        const std::string own = FindCommandItem(c.own).name;
        ASSERT_NE(window, nullptr) << FindCommandItem(c.command).name << " opens the stand-in";
        EXPECT_EQ(window->Kind(), c.kind);
        EXPECT_EQ(madeOver_, std::vector<TJQData*>{Data()}) << "made once, over the open job";

        // The window's answers decide what is offered, and the commands
        // reach it.
        form_->UpdateMenuState();
        EXPECT_TRUE(form_->Action(c.own)->isEnabled()) << own;
        EXPECT_FALSE(form_->Action(CommandId::EditUndo)->isEnabled()) << "nothing to undo in the stand-in";
        log_.clear();
        form_->Action(c.own)->trigger();
        form_->Action(CommandId::EditCopy)->trigger();
        form_->Action(CommandId::ZoomIn)->trigger();
        EXPECT_EQ(log_, (Log{"endedit:stand-in", "run:" + own + ":stand-in", "endedit:stand-in", "copy:stand-in",
                             "endedit:stand-in", "zoomin"}));
        auto* combo =
            qobject_cast<QComboBox*>(static_cast<QWidgetAction*>(form_->Action(CommandId::ZoomBox))->defaultWidget());
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->currentText(), "118%") << "the zoom box shows the stand-in's zoom";
        form_.reset();
    }
}

TEST_F(WindowKindsTest, TheFactoryMakesTheRegisteredKindAndGivesBackTheReplacedMaker)
{
    TJQData data("kinds.jq6");
    EXPECT_EQ(CreateDocumentWindow(DocumentWindowKind::Monthly, nullptr, ProgramWindowContext()), nullptr)
        << "no window without a job";

    DocumentWindowMaker program =
        RegisterDocumentWindow(DocumentWindowKind::Billing, [this](TJQData*, const WindowContext&) -> QWidget* {
            return new FakeWindow(DocumentWindowKind::Billing, "fake", log_);
        });
    ASSERT_TRUE(program) << "the program's billing window was registered";
    std::unique_ptr<QWidget> fake(CreateDocumentWindow(&data, DocumentMode::Bill, ProgramWindowContext()));
    EXPECT_NE(dynamic_cast<FakeWindow*>(fake.get()), nullptr) << "bill mode opens the billing kind";

    RegisterDocumentWindow(DocumentWindowKind::Billing, std::move(program));
    std::unique_ptr<QWidget> real(CreateDocumentWindow(&data, DocumentMode::Bill, ProgramWindowContext()));
    auto* window = dynamic_cast<TBaseFormInterface*>(real.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(dynamic_cast<FakeWindow*>(real.get()), nullptr) << "the program's window is back";
    EXPECT_EQ(window->Kind(), DocumentWindowKind::Billing);
}

}  // namespace
}  // namespace jq
