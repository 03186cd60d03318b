// The "Outdated Items" page of the window: its lines from a report, and the count that runs off the
// window's thread, one at a time, cancelled by the next. No GUI library here.
#pragma once

#include "history/OutdatedSource.h"
#include "model/WindowJob.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace quorvale::model {

inline constexpr char kOutdatedCounting[] = "Counting outdated items...";
inline constexpr char kNoOutdatedItems[] = "No outdated items found.";
inline constexpr char kOutdatedOfferBaseline[] =
    "No git history here: choose an older copy of the directory as the baseline (Choose Baseline... in this "
    "page's menu).";
inline constexpr char kChooseBaselinePrompt[] = "Select an older copy of the directory as the baseline:";

// What the page shows once a count is done.
struct TOutdatedPageResult {
    std::vector<std::string> Lines;      // UTF-8: "KEY: English now | was: ... | translation: ...", or one line
                                         // that says why there are none
    std::vector<std::string> CopyLines;  // per line: "KEY=English now" (empty for a line that is no item)
    size_t Count = 0;
    bool Counted = false;              // the lines are items (or the placeholder line)
    std::string Source;                // where the knowledge comes from, for the status line; empty when none
    std::vector<TOutdatedItem> Items;  // the items of the lines, line by line from the first
};

// The page for a report: one line per item, the placeholder when there is none, the notes after them.
TOutdatedPageResult OutdatedPageResult(const TOutdatedReport& report);

// Counts the outdated items of the reference against the comparison from `source`, and says in the result
// why it could not: no history and no baseline (then the page offers one), or an error.
TOutdatedPageResult CountOutdatedItems(const TAvailableLocalization& reference,
                                       const TAvailableLocalization& comparison, const TOutdatedSource& source,
                                       const std::atomic<bool>* cancel);

// For tests: a function that each count off the window's thread calls before it counts, where a test may
// hold the count in progress. Null for none.
using TOutdatedCountSeam = void (*)();
void SetOutdatedCountSeam(TOutdatedCountSeam seam);

// The count off the window's thread. `post` hands a task to the window's thread (from any thread); where
// it is empty, the count runs at once on the caller's thread.
class TOutdatedCounter {
public:
    using TPost = TWindowJob::TPost;
    using TDone = std::function<void(TOutdatedPageResult)>;

    explicit TOutdatedCounter(TPost post) : FJob(std::move(post)) {}

    // Cancels the count that runs and starts one for the pair. `done` runs on the window's thread, at most
    // once, and never after Cancel, a later Start or the counter's end.
    void Start(TAvailableLocalization reference, TAvailableLocalization comparison, TOutdatedSource source, TDone done);
    void Cancel() { FJob.Cancel(); }
    // A count was started and its result has not arrived.
    bool Running() const { return FJob.Running(); }

private:
    TWindowJob FJob;
};

}  // namespace quorvale::model
