// Work spread over the processors: every piece runs once, failures stay with their piece, and a pair of
// loads fails as the same loads one after the other would.
#include "core/platform/Parallel.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

using namespace quorvale;
using namespace quorvale::test;

namespace {

TEST(RunInParallel, RunsEveryPieceOnceAndKeepsEachFailureAtItsIndex)
{
    EXPECT_GE(UsableProcessors(), 1u);
    // No pieces must give an empty list of failures. One piece has no failure, of two the second
    // fails, and of 37 the twelve pieces 1, 4, ... 34 do.
    for (const size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{37}}) {
        // Pieces may run at the same time, so the counters are atomic; a piece run twice shows as
        // 2 and a skipped one as 0.
        std::vector<std::atomic<int>> runs(count);
        const auto failures = RunInParallel(count, [&](size_t k) {
            ++runs[k];
            if (k % 3 == 1)
                throw std::runtime_error("piece " + std::to_string(k));
        });
        // The loop below indexes failures by piece, so a wrong size has to end the test here.
        ASSERT_EQ(failures.size(), count);
        for (size_t k = 0; k < count; ++k) {
            EXPECT_EQ(runs[k], 1) << k;
            if (k % 3 != 1) {
                EXPECT_FALSE(failures[k]) << k;
                continue;
            }
            // Rethrowing a null exception_ptr is undefined, so the test stops here if the failure
            // is absent.
            ASSERT_TRUE(failures[k]) << k;
            try {
                std::rethrow_exception(failures[k]);
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()), "piece " + std::to_string(k));
            }
        }
    }
}

class LoadPair : public testing::Test {
protected:
    void SetUp() override
    {
        // The first file is long and fails only at its end, so that the second's failure, on its fifth line,
        // comes first in time wherever the two run at once.
        std::vector<std::string> entries;
        // The entries ascend: p / 1000 numbers the submodules 0 to 19 and p % 1000 the properties
        // 0 to 999, so p = 19999 gives "0001-0019-0999-0:text 19999".
        for (int p = 0; p < 20000; ++p) {
            char line[64];
            std::snprintf(line, sizeof line, "0001-%04d-%04d-0:text %d", p / 1000, p % 1000, p);
            entries.push_back(line);
        }
        // Submodule 0 after submodule 19 breaks the ascending order, which makes the very last
        // line the one that fails.
        entries.push_back("0001-0000-0000-0:goes back");
        Long = LngLines("Long", 0x0409, entries);
        WriteLng(Dir.File("good.lng"), "Good", 0x0407, {"0001-0000-0000-0:x"});
        WriteLng(Dir.File("bad.lng"), "Bad", 0x0407, {"0001-0000-0000-7:bad type"});
    }

    TAvailableLocalization Entry(const std::string& name)
    {
        TAvailableLocalization entry;
        entry.FileName = Dir.File(name);
        return entry;
    }

    // Reduces a load to its message. A pair that loads gives "no failure", which matches none of
    // the expected messages, so a missing exception fails the comparison too.
    std::string FailureOf(const TAvailableLocalization& first, const TAvailableLocalization& second)
    {
        try {
            LoadLocalizationPair(first, second);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no failure";
    }

    TempDir Dir;
    std::vector<std::string> Long;
};

TEST_F(LoadPair, LoadsBothTrees)
{
    // Without its last line, the one that goes back, the long file is valid.
    WriteBytes(Dir.File("long.lng"), LngBytes(std::vector<std::string>(Long.begin(), Long.end() - 1)));
    auto [first, second] = LoadLocalizationPair(Entry("long.lng"), Entry("good.lng"));
    ASSERT_TRUE(first && second);
    // Module 0 comes from the header's own entries, so the entries written by SetUp are found in
    // Modules[1].
    EXPECT_EQ(first->Modules.size(), 2u);
    EXPECT_EQ(first->Modules[1].Submodules.size(), 20u);
    EXPECT_EQ(second->Modules[1].Submodules[0].Props[0].Text(), "x");
}

TEST_F(LoadPair, FailsWithTheFirstFailureInLoadingOrder)
{
    WriteBytes(Dir.File("long.lng"), LngBytes(Long));
    // Long includes the header lines, so its size is also the number of its last line.
    const std::string late = "Invalid submodule number in line " + std::to_string(Long.size()) + "!";
    // The second file fails much earlier in time, yet the first file's failure must be reported,
    // as loading one after the other would stop there.
    EXPECT_EQ(FailureOf(Entry("long.lng"), Entry("bad.lng")), late);
    EXPECT_EQ(FailureOf(Entry("good.lng"), Entry("bad.lng")), "Invalid property type in line 5!");
    EXPECT_EQ(FailureOf(Entry("bad.lng"), Entry("long.lng")), "Invalid property type in line 5!");
    // FailureOf keeps only the message, so the exception's type is checked on a direct call.
    EXPECT_THROW(LoadLocalizationPair(Entry("good.lng"), Entry("gone.lng")), EFOpenError);
}

}  // namespace
