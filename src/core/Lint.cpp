#include "core/Lint.h"

#include "core/Parallel.h"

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

}  // namespace

std::vector<TLintFinding> LintCatalogue(const TAvailableLocalizationList& list, size_t referenceIndex,
                                        std::span<const size_t> comparisons, const TLintOptions& options)
{
    const TEndingMarks marks = TEndingMarks::ForActiveCodePage();
    // One slot per language, filled by whichever thread takes it.
    std::vector<std::vector<TLintFinding>> perLanguage(comparisons.size());

    // The reference is loaded once, in parallel with the first language (as compare loads its pair).
    std::vector<TLintFinding> referenceFindings;
    std::unique_ptr<TLocalization> reference, first;
    if (options.Parallel && !comparisons.empty()) {
        const auto failures = RunInParallel(2, [&](size_t k) {
            if (k == 0)
                reference = LoadOrReport(list, referenceIndex, options, referenceFindings);
            else
                first = LoadOrReport(list, comparisons[0], options, perLanguage[0]);
        });
        for (const std::exception_ptr& failure : failures)
            if (failure)
                std::rethrow_exception(failure);
    } else {
        reference = LoadOrReport(list, referenceIndex, options, referenceFindings);
    }
    const bool firstLoaded = options.Parallel && !comparisons.empty();

    auto work = [&](size_t task) {
        const size_t index = comparisons[task];
        auto& out = perLanguage[task];
        const auto comparison = task == 0 && firstLoaded ? std::move(first) : LoadOrReport(list, index, options, out);
        if (!reference || !comparison)
            return;
        for (TFinding& finding : CheckPair(*reference, *comparison, options.Checks, marks)) {
            const size_t file = finding.Side == TSide::Reference ? referenceIndex : index;
            out.push_back({std::move(finding), file, index});
        }
    };
    if (options.Parallel) {
        // A load failure is a finding already; what arrives here (memory running out) ends the lint.
        for (const std::exception_ptr& failure : RunInParallel(comparisons.size(), work))
            if (failure)
                std::rethrow_exception(failure);
    } else {
        for (size_t task = 0; task < comparisons.size(); ++task)
            work(task);
    }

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

}  // namespace quorvale
