// The report tests print with the program's fonts: the application and its
// font substitutes are made before the first test, whichever runs first.

#include <gtest/gtest.h>

#include "QtTestEnvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const kProgramApplication =
    ::testing::AddGlobalTestEnvironment(new jq::test::ProgramApplicationEnvironment);

}  // namespace
