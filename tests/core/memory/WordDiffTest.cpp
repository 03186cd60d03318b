// The word-level difference: a table of old and new texts and the runs between them.
#include "core/memory/WordDiff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvale {
namespace {

// The runs as one text: kept as they are, removed in [-...-], added in {+...+}.
std::string Marked(const std::vector<TDiffRun>& runs)
{
    std::string text;
    for (const TDiffRun& run : runs)
        text += run.Kind == TDiffKind::Kept      ? run.Text
                : run.Kind == TDiffKind::Removed ? "[-" + run.Text + "-]"
                                                 : "{+" + run.Text + "+}";
    return text;
}

TEST(WordDifference, ATableOfTexts)
{
    const struct {
        const char* Before;
        const char* After;
        // Where both texts change at one place, the removed run comes before the added one. A
        // blank between two changed words joins the change, as in "Open the" to "Close a", while
        // an unchanged " of " between two changed conversions stays a kept run.
        const char* Marked;
    } cases[] = {
        {"Open file", "Open a file or folder", "Open {+a +}file{+ or folder+}"},
        {"Open the file", "Close a file", "[-Open the-]{+Close a+} file"},
        {"%d files copied.", "%s files copied.", "[-%d-]{+%s+} files copied."},
        {"%1$s of %2$d", "%2$d of %1$s", "[-%1$s-]{+%2$d+} of [-%2$d-]{+%1$s+}"},
        {"&Open", "O&pen", "[-&Open-]{+O&pen+}"},
        {"Tom && Jerry", "Tom & Jerry", "Tom [-&&-]{+&+} Jerry"},
        {"Don't save", "Do not save", "[-Don't-]{+Do not+} save"},
        {"Größe", "Größe ändern", "Größe{+ ändern+}"},
        {"Save...", "Save\u2026", "[-Save...-]{+Save\u2026+}"},
        {"same", "same", "same"},
        {"", "New", "{+New+}"},
        {"Old", "", "[-Old-]"},
        {"", "", ""},
        {"a  b", "a b", "a[-  -]{+ +}b"},
    };
    for (const auto& c : cases) {
        const std::vector<TDiffRun> runs = WordDifference(c.Before, c.After);
        EXPECT_EQ(Marked(runs), c.Marked) << c.Before << " -> " << c.After;
        // Kept and removed runs joined must give back the old text, kept and added runs the new
        // one, blanks included.
        std::string before, after;
        for (size_t k = 0; k < runs.size(); ++k) {
            if (runs[k].Kind != TDiffKind::Added)
                before += runs[k].Text;
            if (runs[k].Kind != TDiffKind::Removed)
                after += runs[k].Text;
            // Neighbouring runs must differ in kind. Marked alone would miss two kept runs in a
            // row, since it prints them as one.
            if (k > 0) {
                EXPECT_NE(runs[k].Kind, runs[k - 1].Kind) << c.Before << " -> " << c.After;
            }
        }
        EXPECT_EQ(before, c.Before);
        EXPECT_EQ(after, c.After);
    }
}

TEST(WordDifference, ALongTextBeyondTheTableChangesInWhole)
{
    std::string before, after;
    // No w word equals a v word, yet the blanks between them are the same in both texts. The four
    // runs expected below show that these blanks are not kept one by one: the whole middle is
    // removed and added once.
    for (int k = 0; k < 3000; ++k) {
        before += "w" + std::to_string(k) + " ";
        after += "v" + std::to_string(k) + " ";
    }
    const std::vector<TDiffRun> runs = WordDifference("Start " + before + "end", "Start " + after + "end");
    // Stops the test here on a wrong count, before the fixed indexes below could read past the
    // end.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].Text, "Start ");
    EXPECT_EQ(runs[1].Kind, TDiffKind::Removed);
    EXPECT_EQ(runs[2].Kind, TDiffKind::Added);
    // The blank after the last numbered word is common to both texts, so it belongs to the kept
    // end.
    EXPECT_EQ(runs[3].Text, " end");
}

}  // namespace
}  // namespace quorvale
