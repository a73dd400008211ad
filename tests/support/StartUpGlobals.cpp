// The model's process-wide values go back to what they were when the test
// program started, after every test: the number formats (which a settings
// store feeds while a test keeps one, the main window's included, and which a
// test may set by hand) and the last message a row or table left. So no test
// sees what an earlier one left, in whatever order the tests run. Linked into
// every test program.

#include <gtest/gtest.h>

#include <string>

#include "Values.h"

namespace jq::test {
namespace {

class StartUpGlobals : public ::testing::EmptyTestEventListener {
    struct Values {
        std::string suryo, mSuryo, money, lastMessage;
    };

    static Values Now() { return {SuryoFormat, MSuryoFormat, MoneyFormat, LastMessage}; }

    // Taken when the program starts its tests, after every static start-up.
    void OnTestProgramStart(const ::testing::UnitTest&) override { startUp_ = Now(); }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        SuryoFormat = startUp_.suryo;
        MSuryoFormat = startUp_.mSuryo;
        MoneyFormat = startUp_.money;
        LastMessage = startUp_.lastMessage;
    }

    Values startUp_;
};

[[maybe_unused]] const bool kRegistered =
    (::testing::UnitTest::GetInstance()->listeners().Append(new StartUpGlobals), true);

}  // namespace
}  // namespace jq::test
