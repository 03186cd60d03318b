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
constexpr char kNoHistory[] =
    "This build reads no git history (it was made without libgit2); history needs the Linux build. Choose an "
    "older copy of the directory as the baseline";
#endif

}  // namespace

TOutdatedSource TOutdatedSource::Parse(const std::string& text)
{
    if (text == "history")
        return {TKind::History, text};
    if (text == "none")
        return {TKind::None, text};
    if (DirectoryExists(text))
        return {TKind::Directory, text};
    return {TKind::Revision, text};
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

TOutdatedReport FindOutdatedItems(const TAvailableLocalization& reference, const TAvailableLocalization& comparison,
                                  const TOutdatedSource& source, [[maybe_unused]] const std::atomic<bool>* cancel)
{
    TOutdatedReport report;
    switch (source.Kind) {
    case TOutdatedSource::TKind::None: return report;
    case TOutdatedSource::TKind::Directory:
        report.Available = true;
        report.SourceText = "compared with " + PathForDisplay(source.Text);
        report.Result = FindOutdatedAgainstDirectory(reference, comparison, source.Text);
        return report;
    case TOutdatedSource::TKind::Automatic:
    case TOutdatedSource::TKind::History:
#ifdef QUORVALE_HAVE_LIBGIT2
        if (auto found =
                git::FromHistory(reference, comparison, source.Kind == TOutdatedSource::TKind::History, cancel))
            return std::move(*found);
        return report;
#else
        if (source.Kind == TOutdatedSource::TKind::History)
            throw EOutdatedSource(kNoHistory);
        return report;
#endif
    case TOutdatedSource::TKind::Revision:
#ifdef QUORVALE_HAVE_LIBGIT2
        return git::FromRevision(reference, comparison, source.Text);
#else
        throw EOutdatedSource("'" + source.Text + "' is no directory. " + kNoHistory, true);
#endif
    }
    return report;
}

}  // namespace quorvale
