// Where outdated items come from: the git history of the two files (read in-process with libgit2), an older
// copy of the directory, or a git revision as the baseline. Every face asks here: "the outdated items of
// reference R against comparison L from SOURCE". Nothing in a repository is written, no hook or filter runs
// and nothing is fetched.
#pragma once

#include "core/outdated/RemovedRule.h"

#include "core/lng/Localization.h"
#include "core/outdated/OutdatedResult.h"

#include <atomic>
#include <exception>
#include <span>
#include <string>
#include <vector>

namespace quorvale {

// What --since names, or what the window chose.
struct TOutdatedSource {
    enum class TKind : uint8_t {
        Automatic,  // history when the directory lies in a git work tree, else nothing
        History,    // the git history; an error outside a work tree
        Directory,  // an older copy of the directory
        Revision,   // a git revision (a tag, a commit id) as the baseline
        None,       // no outdated items at all
    };
    TKind Kind = TKind::Automatic;
    std::string Text;  // the directory or the revision as given

    // "history", "none", an existing directory, or else a revision.
    static TOutdatedSource Parse(const std::string& text);
};

// The outcome for one pair of files.
struct TOutdatedReport {
    bool Available = false;  // false: no source (None, or Automatic outside a work tree), or cancelled
    bool Cancelled = false;
    // Where the knowledge comes from, UTF-8: "history of english.lng and german.lng since 3f2a91c, 2025-03-02"
    // or "compared with /releases/1.2".
    std::string SourceText;
    TOutdatedResult Result;
};

// Looks for the outdated items of `comparison` against `reference`. Throws EOutdatedSource for a source
// that cannot be read (its message names the cause; UnknownRevision marks a revision that does not exist),
// and the load errors of the files now. `cancel`, where given, is looked at between states; once it is set
// the report comes back with Cancelled set.
TOutdatedReport FindOutdatedItems(const TAvailableLocalization& reference, const TAvailableLocalization& comparison,
                                  const TOutdatedSource& source, const std::atomic<bool>* cancel = nullptr);

// The outcome for one comparison of several: its report, or what its look-up threw.
struct TOutdatedOutcome {
    TOutdatedReport Report;
    std::exception_ptr Failure;  // EOutdatedSource, or the load error of a file now; null for a report
};

// The same for several comparisons at once, one outcome each, in their order: the reference's history is
// read once for all of them. Where the source cannot be read at all, each outcome holds that failure.
std::vector<TOutdatedOutcome> FindOutdatedItems(const TAvailableLocalization& reference,
                                                std::span<const TAvailableLocalization* const> comparisons,
                                                const TOutdatedSource& source,
                                                const std::atomic<bool>* cancel = nullptr);

// The translations of entries removed since (from the translation, or from the reference), with the English
// they were made for, from the git history of the two files where their directory lies in a work tree (RemovedRule.h);
// none outside one, without libgit2, and once `cancel` is set. Throws EOutdatedSource for a repository that cannot be
// read.
std::vector<TRemovedTranslation> FindRemovedTranslations(const TAvailableLocalization& reference,
                                                         const TAvailableLocalization& comparison,
                                                         const std::atomic<bool>* cancel = nullptr);

// Whether this build reads git history (libgit2 was there to link).
bool HistoryAvailable();

// Whether `directory` lies in a git work tree (false where history is not available).
bool InGitWorkTree(const std::string& directory);

}  // namespace quorvale
