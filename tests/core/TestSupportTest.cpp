// The tests' own helpers: a check that cannot fail would hide the faults it is there to show.
#include "ExpectThrow.h"
#include "ScopedSettings.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace quorvale;
using namespace quorvale::test;

namespace {

// Turns the test macros on calls whose outcome is known: one throws the expected type, one a type
// not derived from it, one nothing. EXPECT_NONFATAL_FAILURE catches the failure a macro records
// and looks for the given words in it, so a deliberate failure does not fail the run. The last
// test nests two environment guards.
void ThrowLogic() { throw std::logic_error("logic"); }
void ThrowRuntime() { throw std::runtime_error("runtime"); }
void ThrowNothing() {}

TEST(ExpectThrowMsg, PassesOnlyForTheTypeAndTheMessage)
{
    EXPECT_THROW_MSG(ThrowRuntime(), std::runtime_error, "runtime");
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW_MSG(ThrowRuntime(), std::runtime_error, "other"), "the message is");
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW_MSG(ThrowLogic(), std::runtime_error, "logic"), "another exception");
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW_MSG(ThrowNothing(), std::runtime_error, ""), "nothing was thrown");
}

TEST(Thrown, GivesTheExceptionOrRecordsAFailure)
{
    const auto error = THROWN(std::runtime_error, ThrowRuntime());
    ASSERT_TRUE(error);
    EXPECT_STREQ(error->what(), "runtime");
    // The inner macro must record the failure and also give a false value, or EXPECT_FALSE would
    // add a second failure.
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(THROWN(std::runtime_error, ThrowLogic())), "another exception");
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(THROWN(std::runtime_error, ThrowNothing())), "nothing was thrown");
}

TEST(EnvironmentGuard, PutsBackWhatItFound)
{
    {
        // std::nullopt unsets the variable. The inner guard must restore "before" and the outer
        // one its absence, so the variable may not be set when the test starts.
        TEnvironmentGuard outer{{"QUORVALE_TEST_VARIABLE", "before"}};
        {
            TEnvironmentGuard inner{{"QUORVALE_TEST_VARIABLE", std::nullopt}};
            inner.Set("QUORVALE_TEST_VARIABLE", "during");
            EXPECT_STREQ(std::getenv("QUORVALE_TEST_VARIABLE"), "during");
        }
        EXPECT_STREQ(std::getenv("QUORVALE_TEST_VARIABLE"), "before");
    }
    EXPECT_EQ(std::getenv("QUORVALE_TEST_VARIABLE"), nullptr);
}

}  // namespace
