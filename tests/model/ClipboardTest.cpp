// What Copy joins of a page's lines.
#include "model/Clipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace quorvale::model;

TEST(JoinLines, JoinsTheRowsTopToBottomOnceEachLeavingOutWhatCopiesAsNothing)
{
    const std::vector<std::string> lines{"one", "", "three", "four"};
    struct TCase {
        std::vector<int> Rows;
        std::string Text;
    } cases[] = {
        {{2}, "three"},                      // one line: no line break
        {{3, 0, 3, 2}, "one\nthree\nfour"},  // in any order, twice
        {{1, 3}, "four"},                    // an empty line (a note) is left out
        {{-1, 4, 0}, "one"},                 // rows past the lines
        {{}, ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(JoinLines(lines, c.Rows), c.Text) << testing::PrintToString(c.Rows);
    EXPECT_EQ(JoinAllLines(lines), "one\nthree\nfour");
}

TEST(AnyLine, IsTrueOnlyForARowInsideThePage)
{
    EXPECT_TRUE(AnyLine({5, 1}, 2));
    EXPECT_FALSE(AnyLine({2, -1}, 2));
    EXPECT_FALSE(AnyLine({}, 2));
    EXPECT_FALSE(AnyLine({0}, 0));
}

}  // namespace
