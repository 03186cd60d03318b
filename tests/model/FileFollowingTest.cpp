// What a page keeps of the user's view by the keys of its lines, and where that view is found again once the
// lines changed.
#include "model/FileFollowing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace quorvale::model;
using TKeys = std::vector<std::string>;

TEST(KeepPage, KeepsTheKeysOfTheSelectedLinesTopToBottomAndOfTheTopLine)
{
    const TKeys keys{"a", "b", "c", "d"};
    // The rows go in unsorted, so getting "b" before "d" shows that the selection comes out in
    // line order; -1 is dropped just as 7 is.
    const TKeptPage kept = KeepPage(keys, {3, 1, 7, -1}, 2);
    EXPECT_EQ(kept.Selected, (TKeys{"b", "d"}));  // rows past the lines are dropped
    EXPECT_EQ(kept.Top, "c");
    EXPECT_EQ(kept.TopRow, 2);

    // Without lines even row 0 names nothing, and a top row of -1 is kept as 0.
    const TKeptPage empty = KeepPage({}, {0}, -1);
    EXPECT_TRUE(empty.Selected.empty());
    EXPECT_EQ(empty.Top, "");
    EXPECT_EQ(empty.TopRow, 0);
}

TEST(RestorePage, FindsTheKeptLinesByKeyWhereverTheyMoved)
{
    // The last list in Kept holds starts of keys, tried in its own order: 0002 is gone, so 0004 at
    // row 2 wins although 0003 stands above it. A list that isn't empty replaces the kept
    // selection even when nothing matches, so "a" ends up unselected in the last case. A lost top
    // key falls back to TopRow, limited to the last line: 5 of two lines gives 1.
    struct TCase {
        const char* Name;
        TKeys Keys;
        TKeptPage Kept;
        std::vector<int> Selected;
        int Top;
    } cases[] = {
        {"the lines moved down", {"x", "a", "b", "c"}, {{"a", "c"}, "b", 1, {}}, {1, 3}, 2},
        {"a selected line is gone", {"a", "c"}, {{"b", "c"}, "a", 0, {}}, {1}, 0},
        {"the top line is gone: the same row", {"a", "b", "c", "d"}, {{}, "gone", 2, {}}, {}, 2},
        {"the top line is gone, fewer lines: the last", {"a", "b"}, {{}, "gone", 5, {}}, {}, 1},
        {"no lines", {}, {{"a"}, "a", 3, {}}, {}, -1},
        {"the next item: the first of them there, by the start of its key",
         {"0001-0000-0001-0", "0001-0000-0003-0", "0001-0000-0004-0"},
         {{"0001-0000-0001-0"}, "", 0, {"0001-0000-0002", "0001-0000-0004", "0001-0000-0003"}},
         {2},
         0},
        {"the next item: none of them there", {"a", "b"}, {{"a"}, "a", 0, {"c"}}, {}, 0},
    };
    for (const TCase& c : cases) {
        const TRestoredPage restored = RestorePage(c.Keys, c.Kept);
        EXPECT_EQ(restored.Selected, c.Selected) << c.Name;
        EXPECT_EQ(restored.Top, c.Top) << c.Name;
    }
}

}  // namespace
