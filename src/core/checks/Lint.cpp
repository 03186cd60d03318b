#include "core/checks/Lint.h"
#include "core/checks/DuplicateLanguages.h"

#include "core/platform/Parallel.h"

#include <algorithm>
#include <exception>

namespace quorvale {

namespace {

// The load error as a finding on its file; the line where the error names one.
TFinding FormatFinding(const std::exception& error)
{
    TFinding finding;  // a format error, on the file that failed
    finding.Message = ErrorReportText(error.what());
    if (const auto* fileError = dynamic_cast<const EFileError*>(&error))
        finding.Line = static_cast<uint32_t>(std::min<uint64_t>(fileError->Line, UINT32_MAX));
    return finding;
}

// Loads one file; a failure becomes a format finding in `findings`.
std::unique_ptr<TLocalization> LoadOrReport(const TAvailableLocalizationList& list, size_t index,
                                            const TLintOptions& options, std::vector<TLintFinding>& findings)
{
    try {
        return LoadLocalization(&list[index]);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        if (options.Checks.Has(TCheck::Format))
            findings.push_back({FormatFinding(error), index, index});
        return nullptr;
    }
}

void RethrowFirst(const std::vector<std::exception_ptr>& failures)
{
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

// The reference against each of `count` languages: the reference loaded once, in parallel with the first
// language (as compare loads its pair), then each language loaded and compared, on every processor this
// process may use or one after the other. `loadReference()` and `load(task)` return null for a file that
// failed and was reported; `compare(task, reference, comparison)` gets null for such a file. Any other
// failure (memory running out) ends the run.
template <class LoadReference, class Load, class Compare>
void CompareEach(size_t count, bool parallel, LoadReference&& loadReference, Load&& load, Compare&& compare)
{
    std::unique_ptr<TLocalization> reference, first;
    const bool firstLoaded = parallel && count > 0;
    if (firstLoaded)
        RethrowFirst(RunInParallel(2, [&](size_t k) {
            if (k == 0)
                reference = loadReference();
            else
                first = load(size_t{0});
        }));
    else
        reference = loadReference();

    auto each = [&](size_t task) {
        const auto comparison = task == 0 && firstLoaded ? std::move(first) : load(task);
        compare(task, reference.get(), comparison.get());
    };
    if (parallel) {
        RethrowFirst(RunInParallel(count, each));
    } else {
        for (size_t task = 0; task < count; ++task)
            each(task);
    }
}

}  // namespace

std::vector<TLintFinding> LintCatalogue(const TAvailableLocalizationList& list, size_t referenceIndex,
                                        std::span<const size_t> comparisons, const TLintOptions& options)
{
    const TEndingMarks marks = TEndingMarks::ForActiveCodePage();
    // One slot per language, filled by whichever thread takes it.
    std::vector<std::vector<TLintFinding>> perLanguage(comparisons.size());

    std::vector<TLintFinding> referenceFindings;
    CompareEach(
        comparisons.size(), options.Parallel,
        [&] { return LoadOrReport(list, referenceIndex, options, referenceFindings); },
        [&](size_t task) { return LoadOrReport(list, comparisons[task], options, perLanguage[task]); },
        [&](size_t task, const TLocalization* reference, const TLocalization* comparison) {
            if (reference == nullptr || comparison == nullptr)
                return;
            const size_t index = comparisons[task];
            for (TFinding& finding : CheckPair(*reference, *comparison, options.Checks, marks)) {
                const size_t file = finding.Side == TSide::Reference ? referenceIndex : index;
                perLanguage[task].push_back({std::move(finding), file, index});
            }
        });

    std::vector<TLintFinding> findings = std::move(referenceFindings);
    for (auto& language : perLanguage)
        std::move(language.begin(), language.end(), std::back_inserter(findings));

    if (options.Checks.Has(TCheck::DuplicateLanguage)) {
        for (const TDuplicateLanguage& duplicate : FindDuplicateLanguages(list)) {
            TFinding finding;
            finding.Check = TCheck::DuplicateLanguage;
            finding.Severity = TSeverity::Warning;
            finding.Line = 3;  // the header line that carries the language identifier
            finding.Message = "the same language identifier " + LangIDText(list[duplicate.Duplicate].LangID) + " as " +
                              CatalogueDisplayText(list[duplicate.First]) +
                              ", which the lookup of that identifier takes";
            findings.push_back({std::move(finding), duplicate.Duplicate, duplicate.Duplicate});
        }
    }
    return findings;
}

TCatalogueCounts CountCatalogue(const TAvailableLocalizationList& list, size_t referenceIndex,
                                std::span<const size_t> comparisons, bool parallel)
{
    TCatalogueCounts counts;
    counts.Rows.resize(comparisons.size());
    CompareEach(
        comparisons.size(), parallel,
        [&] {
            auto reference = LoadLocalization(&list[referenceIndex]);
            counts.ReferenceTextEntries = CountTextEntries(*reference);
            counts.ReferenceEmpty = reference->Modules.empty();
            return reference;
        },
        [&](size_t task) -> std::unique_ptr<TLocalization> {
            try {
                return LoadLocalization(&list[comparisons[task]]);
            } catch (...) {
                counts.Rows[task].Failure = std::current_exception();
                return nullptr;
            }
        },
        [&](size_t task, const TLocalization* reference, const TLocalization* comparison) {
            TCatalogueRow& row = counts.Rows[task];
            if (reference == nullptr || comparison == nullptr || reference->Modules.empty())
                return;
            if (comparison->Modules.empty()) {
                row.Empty = true;
                return;
            }
            WalkPair(*reference, *comparison, [&row](const TPairEntry& entry) {
                if (entry.Place == TPairPlace::Missing)
                    row.Missing += entry.Reference->PropType == 0;
                else if (entry.Place == TPairPlace::Unnecessary)
                    row.Unnecessary += entry.Comparison->PropType == 0;
            });
        });
    return counts;
}

}  // namespace quorvale
