// The number boxes of the windows and dialogs keep the input method off
// however they are reached, so a minus typed with Mozc on stays a minus.

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QSpinBox>
#include <memory>

#include "NumberBoxWays.h"
#include "TDekidakaForm.h"
#include "TNumEdit.h"
#include "THyoushiDialog.h"
#include "TRitchEditDialog.h"
#include "TSyogenDialog.h"
#include "WindowTestSupport.h"

namespace jq {
namespace {

TEST(NumberBoxes, EveryWindowsNumberBoxKeepsTheInputMethodOff)
{
    test::App();
    test::RecordedServices recorded;
    // Enter and Escape may end a dialog; what it would ask then is answered.
    test::TestWindowContext context;
    context.services = recorded.Make();
    context.services.confirm = [](QWidget*, const QString&, const QString&) { return false; };
    context.services.inputFigure = [](QWidget*, const QString&, const QString&, QString&) { return false; };
    std::unique_ptr<TJQData> job = test::MakeDocument();
    job->SetMode(DocumentMode::Bill);
    job->SetStartMonth(TYearMonth(2024, 4));
    auto bill = std::make_unique<TDekidakaForm>(job.get(), context);
    auto cover = std::make_unique<THyoushiDialog>(*job, context);
    auto richCover = std::make_unique<TRitchEditDialog>(*job, context);
    auto invoice = std::make_unique<TSyogenDialog>(*job, context);
    const std::pair<const char*, QWidget*> boxes[] = {
        {"billing window's bill number", bill->spinEdit()},
        {"estimate cover's start date", cover->startPicker()},
        {"estimate cover's completion date", cover->completionPicker()},
        {"estimate cover's estimate date", cover->estimateDatePicker()},
        {"rich-text cover's font size", richCover->fontSize()},
        {"invoice wizard's tax", invoice->taxEdit()},
        {"invoice wizard's retention", invoice->retentionEdit()},
        {"invoice wizard's tax rate", invoice->taxRateEdit()},
        {"invoice wizard's bill sequence", invoice->billSequenceEdit()},
        {"invoice wizard's contract date", invoice->contractDatePicker()},
    };
    for (const auto& [name, box] : boxes) {
        EXPECT_EQ(test::WaysTheInputMethodIsOn(box), QStringList()) << name;
    }
}

}  // namespace
}  // namespace jq
