// The shell's number boxes (the new-job wizard's month, change number and
// tax rate, the settings' print scale) keep the input method off however
// they are reached.

#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

#include "NumberBoxWays.h"
#include "ShellTestSupport.h"
#include "TFileNewDialog.h"
#include "TOptionDlg.h"

namespace jq {
namespace {

TEST(ShellNumberBoxes, EveryNumberBoxKeepsTheInputMethodOff)
{
    test::EnsureQtApplication();
    test::ScopedSettingsFolder folder;
    TFileNewDialog wizard;
    TOptionDlg settings;
    auto* scale = settings.findChild<QLineEdit*>(QStringLiteral("PrintScaleEdit"));
    ASSERT_NE(scale, nullptr);
    scale->setVisible(true);  // shown only where the printer asks for it
    const std::pair<const char*, QWidget*> boxes[] = {
        {"new job's year", wizard.yearSpin()},
        {"new job's month", wizard.monthSpin()},
        {"new job's change number", wizard.changeNumberSpin()},
        {"new job's tax rate", wizard.taxEdit()},
        {"settings' print scale", scale},
    };
    for (const auto& [name, box] : boxes)
        EXPECT_EQ(test::WaysTheInputMethodIsOn(box), QStringList()) << name;
}

}  // namespace
}  // namespace jq
