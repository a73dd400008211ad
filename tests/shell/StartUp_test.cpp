#include "StartUp.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

#include "AppSettings.h"
#include "SettingsStore.h"
#include "ShellTestSupport.h"
#include "TMultiEditDialog.h"
#include "TNodeTypeDialog.h"
#include "TOptionDlg.h"
#include "TWindowServices.h"
#include "Values.h"

namespace jq {
namespace {

class StartUpTest : public test::MainFormFixture {
protected:
    void TearDown() override { SetWindowServices(TWindowServices()); }
};

TEST_F(StartUpTest, OneInstanceOfEachLongLivedFormServesTheWholeRun)
{
    {
        auto settings = OpenAppSettings();
        settings->setValue(QLatin1String(kEnvGroup) + "/EnterMove", 1);
    }
    auto form = MakeForm();
    const StartUpForms forms = CreateStartUpForms(*form);
    EXPECT_TRUE(CurrentSettings().enterMove) << "the stored settings are loaded";
    EXPECT_EQ(forms.settings->Value(), CurrentSettings());
    EXPECT_EQ(form->findChildren<TNodeTypeDialog*>().size(), 1);
    EXPECT_EQ(form->findChildren<TOptionDlg*>().size(), 1);
    ASSERT_EQ(form->findChildren<TMultiEditDialog*>().size(), 1);

    // Every two-line edit shows that one editor; closing it is the cancel.
    std::vector<QWidget*> shown;
    for (int use = 0; use < 2; ++use) {
        QTimer::singleShot(0, [&shown] {
            QWidget* modal = QApplication::activeModalWidget();
            shown.push_back(modal);
            if (modal)
                modal->close();
        });
        QString text = QStringLiteral("上段");
        EXPECT_FALSE(WindowServices().editTwoLines(form.get(), text));
        EXPECT_EQ(text, QStringLiteral("上段"));
    }
    EXPECT_EQ(shown, (std::vector<QWidget*>{forms.multiEditDialog, forms.multiEditDialog}));
    EXPECT_EQ(form->findChildren<TMultiEditDialog*>().size(), 1);
    EXPECT_EQ(WindowServices().mainAction("dxBarFileNew"), form->Action("dxBarFileNew"));
}

TEST(EscapedErrorTest, TheMessageStandsAloneInAPlainBox)
{
    test::EnsureQtApplication();
    const auto box = EscapedErrorBox(QStringLiteral("メモリが不足しています"));
    EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
    EXPECT_EQ(box->text(), QStringLiteral("メモリが不足しています"));
    EXPECT_EQ(box->windowTitle(), QString());
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
}

}  // namespace
}  // namespace jq
