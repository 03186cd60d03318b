#include "Lint.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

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

} // namespace

std::vector<TLintFinding> LintCatalogue(const TAvailableLocalizationList& list, size_t referenceIndex,
                                        std::span<const size_t> comparisons, const TLintOptions& options)
{
    std::vector<TLintFinding> referenceFindings;
    const std::unique_ptr<TLocalization> reference = LoadOrReport(list, referenceIndex, options, referenceFindings);
    const TEndingMarks marks = TEndingMarks::ForActiveCodePage();

    // One slot per language, filled by whichever thread takes it.
    std::vector<std::vector<TLintFinding>> perLanguage(comparisons.size());
    std::atomic<size_t> nextTask{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&] {
        for (size_t task; (task = nextTask.fetch_add(1)) < comparisons.size();) {
            try {
                const size_t index = comparisons[task];
                auto& out = perLanguage[task];
                const auto comparison = LoadOrReport(list, index, options, out);
                if (!reference || !comparison)
                    continue;
                for (TFinding& finding : CheckPair(*reference, *comparison, options.Checks, marks)) {
                    const size_t file = finding.Side == TSide::Reference ? referenceIndex : index;
                    out.push_back({std::move(finding), file, index});
                }
            } catch (...) {
                const std::lock_guard lock(failureLock);
                if (!failure)
                    failure = std::current_exception();
                nextTask = comparisons.size();
            }
        }
    };
    unsigned threads = options.Threads ? options.Threads : std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(std::min<size_t>(threads, comparisons.size()));
    if (threads <= 1) {
        work();
    } else {
        std::vector<std::jthread> pool;
        for (unsigned t = 0; t < threads; ++t)
            pool.emplace_back(work);
    }
    if (failure)
        std::rethrow_exception(failure);

    std::vector<TLintFinding> findings = std::move(referenceFindings);
    for (auto& language : perLanguage)
        std::move(language.begin(), language.end(), std::back_inserter(findings));

    if (options.Checks.Has(TCheck::DuplicateLanguage)) {
        for (const TDuplicateLanguage& duplicate : FindDuplicateLanguages(list)) {
            TFinding finding;
            finding.Check = TCheck::DuplicateLanguage;
            finding.Severity = TSeverity::Warning;
            finding.Line = 3;  // the header line that carries the language identifier
            finding.Message = "the same language identifier " + LangIDText(list[duplicate.Duplicate].LangID) +
                              " as " + CatalogueDisplayText(list[duplicate.First]) +
                              ", which the lookup of that identifier takes";
            findings.push_back({std::move(finding), duplicate.Duplicate, duplicate.Duplicate});
        }
    }
    return findings;
}

} // namespace quorvale
