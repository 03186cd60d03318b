// Where outdated items come from: the choice between history, a baseline directory and a revision.
#include "history/OutdatedSource.h"

#include "core/outdated/BaselineRule.h"
#include "core/platform/Platform.h"

#ifdef QUORVALE_HAVE_LIBGIT2
#include "history/GitHistory.h"
#endif

namespace quorvale {

namespace {

#ifndef QUORVALE_HAVE_LIBGIT2
// Chooses where outdated items come from and gathers the errors. Parse turns a text into a source,
// and the batch form of FindOutdatedItems acts on its kind: directories and revisions are compared
// one comparison at a time, history takes them all in one call. The batch form keeps exceptions in
// the outcomes, in the order of the comparisons, and the single form rethrows its one. Without
// libgit2 a directory is the only baseline that gives results: history and revisions fail with
// this text, and the automatic source reports nothing.
constexpr char kNoHistory[] =
    "This build reads no git history (it was made without libgit2); history needs the Linux build. Choose an "
    "older copy of the directory as the baseline";
#endif

}  // namespace

TOutdatedSource TOutdatedSource::Parse(const std::string& text)
{
    // The two words win over directories of the same name; "./history" still reaches such a
    // directory.
    if (text == "history")
        return {TKind::History, text};
    if (text == "none")
        return {TKind::None, text};
    if (DirectoryExists(text))
        return {TKind::Directory, text};
    // Nothing is checked here, so a mistyped path becomes a revision too and only fails when it is
    // looked up.
    return {TKind::Revision, text};
}

std::vector<TRemovedTranslation> FindRemovedTranslations([[maybe_unused]] const TAvailableLocalization& reference,
                                                         [[maybe_unused]] const TAvailableLocalization& comparison,
                                                         [[maybe_unused]] const std::atomic<bool>* cancel)
{
#ifdef QUORVALE_HAVE_LIBGIT2
    // An empty optional, from a missing work tree or a cancelled walk, ends as the same empty list
    // as a history with nothing removed. Exceptions pass to the caller.
    if (auto removed = git::RemovedFromHistory(reference, comparison, cancel))
        return std::move(*removed);
#endif
    return {};
}

bool HistoryAvailable()
{
#ifdef QUORVALE_HAVE_LIBGIT2
    return true;
#else
    return false;
#endif
}

bool InGitWorkTree([[maybe_unused]] const std::string& directory)
{
#ifdef QUORVALE_HAVE_LIBGIT2
    return git::InWorkTree(directory);
#else
    return false;
#endif
}

std::vector<TOutdatedOutcome> FindOutdatedItems(const TAvailableLocalization& reference,
                                                std::span<const TAvailableLocalization* const> comparisons,
                                                const TOutdatedSource& source,
                                                [[maybe_unused]] const std::atomic<bool>* cancel)
{
    std::vector<TOutdatedOutcome> outcomes(comparisons.size());
    auto each = [&](auto find) {
        for (size_t k = 0; k < comparisons.size(); ++k) {
            try {
                outcomes[k].Report = find(*comparisons[k]);
            } catch (...) {
                // The failure stays with its own comparison and the loop goes on to the next.
                outcomes[k].Failure = std::current_exception();
            }
        }
        return outcomes;
    };
    // For errors that concern the request as a whole, such as a reference that does not load for
    // the history: each outcome gets the same exception.
    auto all = [&](const std::exception_ptr& failure) {
        for (TOutdatedOutcome& outcome : outcomes)
            outcome.Failure = failure;
        return outcomes;
    };
    try {
        switch (source.Kind) {
        case TOutdatedSource::TKind::None: return outcomes;
        case TOutdatedSource::TKind::Directory:
            return each([&](const TAvailableLocalization& comparison) {
                TOutdatedReport report;
                report.Available = true;
                report.SourceText = "compared with " + PathForDisplay(source.Text);
                report.Result = FindOutdatedAgainstDirectory(reference, comparison, source.Text);
                return report;
            });
        case TOutdatedSource::TKind::Automatic:
        case TOutdatedSource::TKind::History:
#ifdef QUORVALE_HAVE_LIBGIT2
            // Automatic and History differ only in the `required` argument. Outside a work tree,
            // Automatic gets nothing back and returns the untouched outcomes, while History throws
            // and fails them all.
            if (auto found =
                    git::FromHistory(reference, comparisons, source.Kind == TOutdatedSource::TKind::History, cancel))
                return std::move(*found);
            return outcomes;
#else
            if (source.Kind == TOutdatedSource::TKind::History)
                throw EOutdatedSource(kNoHistory);
            return outcomes;
#endif
        case TOutdatedSource::TKind::Revision:
#ifdef QUORVALE_HAVE_LIBGIT2
            return each([&](const TAvailableLocalization& comparison) {
                return git::FromRevision(reference, comparison, source.Text);
            });
#else
            throw EOutdatedSource("'" + source.Text + "' is no directory. " + kNoHistory, true);
#endif
        }
    } catch (...) {
        return all(std::current_exception());
    }
    return outcomes;
}

TOutdatedReport FindOutdatedItems(const TAvailableLocalization& reference, const TAvailableLocalization& comparison,
                                  const TOutdatedSource& source, const std::atomic<bool>* cancel)
{
    const TAvailableLocalization* const one[] = {&comparison};
    // One comparison gives exactly one outcome on each path, so front() is valid.
    TOutdatedOutcome outcome = std::move(FindOutdatedItems(reference, one, source, cancel).front());
    if (outcome.Failure)
        std::rethrow_exception(outcome.Failure);
    return std::move(outcome.Report);
}

}  // namespace quorvale
