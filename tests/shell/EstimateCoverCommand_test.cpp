// The cover command in estimate mode: the print style chooses the cover, and
// opening it marks the job modified.

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include "DocumentWindowFactory.h"
#include "EstimateCoverCommand.h"
#include "ProgramWindowContext.h"
#include "SettingsStore.h"
#include "ShellTestSupport.h"
#include "TJQDataDocument.h"
#include "TMainForm.h"

namespace jq {
namespace {

class EstimateCoverCommandTest : public test::JobFormFixture {
protected:
    // The object name of the modal dialog the command opened ("" for none),
    // after closing it.
    QString OpenedBy(const std::function<void()>& command)
    {
        QString opened;
        QTimer::singleShot(0, [&opened] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = modal->objectName();
                modal->close();
            }
        });
        command();
        QCoreApplication::processEvents();
        return opened;
    }
};

TEST_F(EstimateCoverCommandTest, TheStyleChoosesTheCoverAndOpeningMarksTheJobModified)
{
    for (int style : {1, 0}) {
        auto form = MakeForm();
        form_ = form.get();
        form->SetSettings(&settings_, nullptr);
        form->Action(CommandId::FileNew)->trigger();
        form->UpdateMenuState();
        ASSERT_TRUE(form->Action(CommandId::EditCover)->isEnabled());
        EXPECT_TRUE(form->Action(CommandId::LargeEditCover)->isEnabled());
        ASSERT_FALSE(form->IsModified());
        UserSettings value = settings_.Value();
        value.mitsumoriStyle = style;
        settings_.Save(value);
        const QString opened = OpenedBy([&] {
            if (style == 1)
                form->Action(CommandId::EditCover)->trigger();
            else
                EditEstimateCover(*form, style, QStringLiteral(JQ_COVER_TEMPLATE_DIR));
        });
        EXPECT_EQ(opened, style == 1 ? "HyoushiDialog" : "RitchEditDialog") << style;
        EXPECT_TRUE(form->IsModified()) << "cancelled, the cover still counts as a change";
    }
}

}  // namespace
}  // namespace jq
