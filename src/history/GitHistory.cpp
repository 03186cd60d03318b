// The git side of outdated items over libgit2: the history of the files (GitCommitHistory.h), walked by the
// rule for every comparison at once, and a revision's files as a baseline, each file read as checking its
// commit out writes it (GitCheckout.h).
#include "history/GitHistory.h"

#include "core/outdated/BaselineRule.h"
#include "core/outdated/HistoryRule.h"
#include "core/outdated/OutdatedResult.h"
#include "core/outdated/RemovedRule.h"
#include "core/outdated/StoredEntries.h"
#include "core/platform/Platform.h"
#include "history/GitCheckout.h"
#include "history/GitCommitHistory.h"
#include "history/GitRepository.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace quorvale::git {

namespace fs = std::filesystem;

// Answers from a git repository which translations are outdated or removed. Each entry point first
// opens the repository around the reference file's directory, and that one repository then serves
// the other files too. The two history functions turn each file into a THistoryFile, put the
// reference first, build a TCommitHistory over the list and leave the walk to the shared rules.
// FromRevision instead resolves a text to a commit, rebuilds the directory's catalogue from that
// commit's tree and compares the entries then with the entries now. A missing work tree gives an
// empty result or an EOutdatedSource, depending on the function and on `required`.
bool InWorkTree(const std::string& directory)
{
    try {
        // With `required` false, a directory in no repository or in a bare one gives an empty
        // optional. Only a repository that exists but does not open throws, for instance one owned
        // by another user, and the handler counts that as no too.
        return Open(directory, false).has_value();
    } catch (const EOutdatedSource&) {
        return false;
    }
}

std::optional<std::vector<TOutdatedOutcome>> FromHistory(const TAvailableLocalization& reference,
                                                         std::span<const TAvailableLocalization* const> comparisons,
                                                         bool required, const std::atomic<bool>* cancel)
{
    const std::string directory = DirectoryOf(reference);
    auto opened = Open(directory, required);
    if (!opened)
        return std::nullopt;
    const auto referencePath = RepositoryPath(*opened, reference.FileName);
    // Open can succeed where this fails: a directory inside .git belongs to a repository, but
    // RepositoryPath refuses paths that start there.
    if (!referencePath) {
        if (!required)
            return std::nullopt;
        throw EOutdatedSource(PathForDisplay(directory) + " lies in no git work tree");
    }
    const std::string referenceName = PathForDisplay(ExtractFileName(reference.FileName));

    // The files now; a comparison that does not load now has no history to look at.
    std::vector<TOutdatedOutcome> outcomes(comparisons.size());
    std::vector<THistoryFile> files;
    // Index 0 must be the reference, because the notes and names below are looked up by position.
    // This read stands outside the try block, so a reference that does not load ends the whole
    // call, while a comparison that does not load costs only its own outcome.
    files.push_back({*referencePath, std::make_shared<const TStoredEntries>(TStoredEntries::Read(reference.FileName)),
                     referenceName});
    std::vector<size_t> walked;  // the outcomes the walk answers, in the order of its files
    for (size_t k = 0; k < comparisons.size(); ++k) {
        const TAvailableLocalization& comparison = *comparisons[k];
        const auto path = RepositoryPath(*opened, comparison.FileName);
        try {
            if (!path)
                throw EOutdatedSource(PathForDisplay(comparison.FileName) + " lies outside the work tree of " +
                                      PathForDisplay(directory));
            files.push_back({*path, std::make_shared<const TStoredEntries>(TStoredEntries::Read(comparison.FileName)),
                             PathForDisplay(ExtractFileName(comparison.FileName))});
            // Reached only once the file is in `files`, which keeps walked[w] and files[1 + w] in
            // step. With three comparisons of which the second fails, walked is {0, 2} and files
            // holds the reference, comparison 0 and comparison 2.
            walked.push_back(k);
        } catch (...) {
            outcomes[k].Failure = std::current_exception();
        }
    }

    // The sizes now stand in for the sizes of the older versions. Two files of 1 MiB each ask for
    // a cache of 64 MiB; two of 100 KiB would ask for about 6 MiB and are raised to the least, 32
    // MiB. A file whose size cannot be read adds nothing.
    uint64_t filesBytes = 0;
    auto add = [&](const std::string& file) {
        std::error_code unknown;
        const uintmax_t size = fs::file_size(file, unknown);
        if (!unknown)
            filesBytes += size;
    };
    add(reference.FileName);
    for (const size_t k : walked)
        add(comparisons[k]->FileName);
    // Has to come before the history is read, since the limits hold for pack files opened from now
    // on.
    SizePackCache(filesBytes);
    TCommitHistory history(opened->Repository.get(), files, cancel);
    const auto results = FindOutdatedInHistory(history, walked.size());
    for (size_t w = 0; w < walked.size(); ++w) {
        TOutdatedReport& report = outcomes[walked[w]].Report;
        // No results means a cancelled walk. Each walked outcome is marked so, while the outcomes
        // that failed to load keep their failure.
        if (!results) {
            report.Cancelled = true;
            continue;
        }
        report.Available = true;
        report.Result = (*results)[w];
        const std::string& comparisonName = files[1 + w].Name;
        // The reference's notes are repeated in each report, ahead of the comparison's own, so
        // that a report can be read by itself.
        std::vector<std::string> notes = history.Notes(0);
        const auto own = history.Notes(1 + w);
        notes.insert(notes.end(), own.begin(), own.end());
        // This assignment replaces the whole list, so the shallow clone note must be appended
        // after it or it would be lost.
        report.Result.Notes = std::move(notes);
        if (report.Result.HistoryEnds && report.Result.HistoryEnd)
            report.Result.Notes.push_back("History of " + comparisonName + " ends at " +
                                          DescribeCommit(*report.Result.HistoryEnd) +
                                          ", where the shallow clone ends: translations made before it count as "
                                          "made there.");
        // The oldest state can be missing or be something other than a commit, and then there is
        // no commit name or date to show.
        const auto& oldest = report.Result.Oldest;
        if (oldest && oldest->Kind == TStateOrigin::TKind::Commit)
            report.SourceText = "history of " + referenceName + " and " + comparisonName + " since " +
                                oldest->ShortText() + ", " + oldest->DateText();
        else
            report.SourceText = "history of " + referenceName + " and " + comparisonName + ": no commit holds them";
    }
    return outcomes;
}

std::optional<std::vector<TRemovedTranslation>> RemovedFromHistory(const TAvailableLocalization& reference,
                                                                   const TAvailableLocalization& comparison,
                                                                   const std::atomic<bool>* cancel)
{
    auto opened = Open(DirectoryOf(reference), false);
    if (!opened)
        return std::nullopt;
    const auto referencePath = RepositoryPath(*opened, reference.FileName);
    const auto comparisonPath = RepositoryPath(*opened, comparison.FileName);
    // Both files must lie in the same work tree. A comparison outside it gives no result here,
    // where FromHistory records a failure.
    if (!referencePath || !comparisonPath)
        return std::nullopt;
    std::vector<THistoryFile> files;
    // Reference first, then the comparison, as in FromHistory. Nothing is caught here, so a file
    // that does not load now throws to the caller.
    files.push_back({*referencePath, std::make_shared<const TStoredEntries>(TStoredEntries::Read(reference.FileName)),
                     PathForDisplay(ExtractFileName(reference.FileName))});
    files.push_back({*comparisonPath, std::make_shared<const TStoredEntries>(TStoredEntries::Read(comparison.FileName)),
                     PathForDisplay(ExtractFileName(comparison.FileName))});
    TCommitHistory history(opened->Repository.get(), files, cancel);
    return FindRemovedInHistory(history);
}

TOutdatedReport FromRevision(const TAvailableLocalization& reference, const TAvailableLocalization& comparison,
                             const std::string& revision)
{
    const std::string directory = DirectoryOf(reference);
    auto opened = Open(directory, false);
    // The text may as well be a mistyped directory, since TOutdatedSource::Parse takes whatever is
    // no directory for a revision. The message therefore names both readings, and `true` marks the
    // revision as unknown.
    if (!opened)
        throw EOutdatedSource("'" + revision + "' is no directory, and " + PathForDisplay(directory) +
                                  " lies in no git work tree to read it as a revision from",
                              true);
    git_repository* repository = opened->Repository.get();

    git_object* found = nullptr;
    const int rc = git_revparse_single(&found, repository, revision.c_str());
    // These codes mean that the text itself names nothing, is malformed or fits several objects,
    // so the error is marked as an unknown revision. Other errors concern the repository and go
    // through Fail without that mark.
    if (rc == GIT_ENOTFOUND || rc == GIT_EINVALIDSPEC || rc == GIT_EAMBIGUOUS)
        throw EOutdatedSource("Unknown revision '" + revision + "': " + LastError(), true);
    if (rc < 0)
        Fail("Cannot read the revision '" + revision + "'");
    const TObject object(found);
    git_object* peeled = nullptr;
    // Peeling follows an annotated tag to its commit; a revision that names a blob or a tree fails
    // here. The peeled object is a reference of its own, so `object` and `commit` each free
    // theirs.
    if (git_object_peel(&peeled, found, GIT_OBJECT_COMMIT) < 0)
        throw EOutdatedSource("The revision '" + revision + "' names no commit: " + LastError(), true);
    const TCommit commit(reinterpret_cast<git_commit*>(peeled));
    TStateOrigin origin = CommitOrigin(commit.get());
    origin.Kind = TStateOrigin::TKind::Baseline;
    origin.Path = revision;

    // The directory's tree at that commit.
    git_tree* rootRaw = nullptr;
    if (git_commit_tree(&rootRaw, commit.get()) < 0)
        Fail("Cannot read the tree of " + revision);
    const TTree root(rootRaw);
    // RepositoryPath resolves the parent directory and merely appends the file name, so the
    // made-up "x" need not exist. In a work tree /w, the directory /w/lang gives "lang/x" and then
    // "lang"; /w itself gives "x" and then an empty path.
    const auto directoryPath = RepositoryPath(*opened, (fs::path(directory) / "x").string());
    if (!directoryPath)
        throw EOutdatedSource(PathForDisplay(directory) + " lies in no git work tree");
    const std::string inside = fs::path(*directoryPath).parent_path().generic_string();
    // Declared outside the block so that the subtree lives as long as `tree` points to it. It
    // stays null at the top of the work tree, where `tree` borrows from `root`.
    TTree owned;
    git_tree* tree = rootRaw;
    if (!inside.empty()) {
        git_tree_entry* raw = nullptr;
        if (git_tree_entry_bypath(&raw, rootRaw, inside.c_str()) < 0)
            throw EOutdatedSource(revision + " holds no directory " + inside);
        const TTreeEntry entry(raw);
        git_object* subtree = nullptr;
        // The type is checked before the cast below, which is valid only for a tree; a file of
        // that name in the commit is refused.
        if (git_tree_entry_type(raw) != GIT_OBJECT_TREE || git_tree_entry_to_object(&subtree, repository, raw) < 0)
            throw EOutdatedSource(revision + " holds no directory " + inside);
        owned.reset(reinterpret_cast<git_tree*>(subtree));
        tree = owned.get();
    }

    // The catalogue of that directory, by the usual rules, each file read as checking the revision out
    // writes it.
    TCheckout checkout(repository);
    const git_oid commitId = *git_commit_id(commit.get());
    auto pathOf = [&](const std::string& name) { return inside.empty() ? name : inside + "/" + name; };
    TAvailableLocalizationList list;
    std::vector<git_oid> blobs;
    for (size_t k = 0; k < git_tree_entrycount(tree); ++k) {
        // The entry belongs to the tree and must not be freed, unlike the one that
        // git_tree_entry_bypath returned above.
        const git_tree_entry* entry = git_tree_entry_byindex(tree, k);
        const std::string name = git_tree_entry_name(entry);
        if (git_tree_entry_type(entry) != GIT_OBJECT_BLOB || name.size() < 4 || name[0] == '.')
            continue;
        if (!HasLngSuffix(name))
            continue;
        // Not looked at in this pass: load reads the chosen files again and reports their problems
        // then, so trouble in a file of some other language does not stop the comparison.
        std::string problem;
        const std::string bytes = checkout.Read(*git_tree_entry_id(entry), pathOf(name), commitId, problem);
        TMemorySource source(bytes.data(), bytes.size());
        TWideReader reader(source, bytes.size(), 512);
        TAvailableLocalization available;
        // Skipped before either push_back, so that list[k] and blobs[k] always describe the same
        // file.
        if (!ReadLocalizationHeader(reader, available))
            continue;
        available.FileName = revision + ":" + name;
        list.push_back(std::move(available));
        blobs.push_back(*git_tree_entry_id(entry));
    }
    // Sorting positions instead of entries lets one order rearrange both vectors. Names "Polish",
    // "English" give the order {1, 0}. The sort is stable, so files with equal names stay in tree
    // order.
    std::vector<size_t> order(list.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return list[a].LangName < list[b].LangName; });
    TAvailableLocalizationList sorted;
    std::vector<git_oid> sortedBlobs;
    for (size_t k : order) {
        sorted.push_back(list[k]);
        sortedBlobs.push_back(blobs[k]);
    }

    auto load = [&](const TAvailableLocalization* entry) -> std::optional<TStoredEntries> {
        if (entry == nullptr)
            return std::nullopt;
        // The position comes from pointer arithmetic, so `entry` must point into `sorted` itself,
        // not to a copy, and `sorted` must not change once load is in use.
        const size_t index = static_cast<size_t>(entry - sorted.data());
        std::string problem;
        const std::string bytes =
            checkout.Read(sortedBlobs[index], pathOf(ExtractFileName(entry->FileName)), commitId, problem);
        if (!problem.empty())
            throw EOutdatedSource(entry->FileName + " does not load: " + problem);
        try {
            return TStoredEntries::Parse(bytes, entry->FileName);
        } catch (const EFileError& error) {
            throw EOutdatedSource(entry->FileName + " does not load: " + ErrorReportText(error.what()));
        }
    };
    // Files are matched by language, not by name, so one that has been renamed since the revision
    // is still found.
    const auto referenceBefore = load(FindSameLanguage(sorted, reference.LangID));
    if (!referenceBefore)
        throw EOutdatedSource(revision + " holds no file in the language of " + CatalogueDisplayText(reference));
    // A revision without this language is no error: the rule gets a null pointer for it.
    const auto comparisonBefore = load(FindSameLanguage(sorted, comparison.LangID));

    const TStoredEntries referenceNow = TStoredEntries::Read(reference.FileName);
    const TStoredEntries comparisonNow = TStoredEntries::Read(comparison.FileName);
    TOutdatedReport report;
    report.Available = true;
    report.SourceText = "compared with " + revision + " (" + Short(*git_commit_id(commit.get())) + ", " +
                        CommitOrigin(commit.get()).DateText() + ")";
    report.Result = FindOutdatedAgainstBaseline(referenceNow, comparisonNow, *referenceBefore,
                                                comparisonBefore ? &*comparisonBefore : nullptr, origin,
                                                CatalogueDisplayText(comparison));
    return report;
}

}  // namespace quorvale::git
