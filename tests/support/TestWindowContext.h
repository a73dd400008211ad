#pragma once
// A window context of a test's own: window services whose message boxes
// and questions show nothing (a test replaces any member it watches), and a
// settings value the test may change while its windows are open. The
// number formats start as the model's, so a window shows its figures as
// the model's own texts do.

#include "TWindowServices.h"
#include "UserSettings.h"
#include "Values.h"
#include "WindowContext.h"

namespace jq::test {

struct TestWindowContext {
    TestWindowContext()
    {
        services.messageBox = [](QWidget*, const QString&, const QString&, QMessageBox::Icon) {};
        services.detailedMessageBox = [](QWidget*, const QString&, const QString&, const QString&,
                                         QMessageBox::Icon) {};
        services.confirm = [](QWidget*, const QString&, const QString&) { return false; };
        settings.suryoFormat = SuryoFormat;
        settings.mSuryoFormat = MSuryoFormat;
        settings.moneyFormat = MoneyFormat;
    }
    TestWindowContext(const TestWindowContext&) = delete;
    TestWindowContext& operator=(const TestWindowContext&) = delete;

    WindowContext Context() { return {&services, &settings}; }
    operator WindowContext() { return Context(); }

    TWindowServices services;
    UserSettings settings;
};

}  // namespace jq::test
