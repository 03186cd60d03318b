/*
 * Turns a report of outdated items into the lines, copy texts and count of a page, and runs that
 * work as a cancellable job. TOutdatedCounter::Start hands the job a closure that calls
 * CountOutdatedItems and gives back another closure carrying the result to the caller's callback.
 * Lines and CopyLines end with the same length on every path, so a row number fits both.
 */
#include "model/OutdatedPage.h"

#include "core/lng/Localization.h"

namespace quorvale::model {

namespace {

// Atomic because a job loads it while SetOutdatedCountSeam may store a new value.
std::atomic<TOutdatedCountSeam> gCountSeam{nullptr};

}  // namespace

void SetOutdatedCountSeam(TOutdatedCountSeam seam) { gCountSeam = seam; }

TOutdatedPageResult OutdatedPageResult(const TOutdatedReport& report)
{
    TOutdatedPageResult page;
    page.Counted = true;
    page.Source = report.SourceText;
    // Taken from the items, not the lines: two items and one note give three lines and a count of
    // 2.
    page.Count = report.Result.Items.size();
    page.Items = report.Result.Items;
    for (const TOutdatedItem& item : report.Result.Items) {
        const std::string key = OutdatedKeyText(item);
        const std::string now = Utf8Text(item.Text);
        page.Lines.push_back(key + ": " + now + " | was: " + Utf8Text(item.Was) +
                             " | translation: " + Utf8Text(item.Translation));
        page.CopyLines.push_back(key + "=" + now);
    }
    if (page.Lines.empty()) {
        page.Lines.emplace_back(kNoOutdatedItems);
        page.CopyLines.emplace_back();
    }
    for (const std::string& note : report.Result.Notes) {
        page.Lines.push_back("Note: " + note);
        page.CopyLines.emplace_back();
    }
    return page;
}

TOutdatedPageResult CountOutdatedItems(const TAvailableLocalization& reference,
                                       const TAvailableLocalization& comparison, const TOutdatedSource& source,
                                       const std::atomic<bool>* cancel)
{
    TOutdatedPageResult page;
    try {
        const TOutdatedReport report = FindOutdatedItems(reference, comparison, source, cancel);
        if (report.Available)
            return OutdatedPageResult(report);
        // A cancelled count leaves the page without lines; a report that is merely unavailable
        // gets the offer.
        if (!report.Cancelled)
            page.Lines.emplace_back(kOutdatedOfferBaseline);
    } catch (const std::exception& error) {
        page.Lines.push_back("Outdated items cannot be counted: " + ErrorReportText(error.what()));
    }
    page.CopyLines.resize(page.Lines.size());
    return page;
}

void TOutdatedCounter::Start(TAvailableLocalization reference, TAvailableLocalization comparison,
                             TOutdatedSource source, TDone done)
{
    FJob.Start([reference = std::move(reference), comparison = std::move(comparison), source = std::move(source),
                done = std::move(done)](const std::atomic<bool>* cancel) -> std::function<void()> {
        if (cancel != nullptr)
            if (const TOutdatedCountSeam seam = gCountSeam.load())
                seam();
        TOutdatedPageResult result = CountOutdatedItems(reference, comparison, source, cancel);
        // Mutable, so that the result can be moved into done; the closure can therefore deliver it
        // only once.
        return [done, result = std::move(result)]() mutable { done(std::move(result)); };
    });
}

}  // namespace quorvale::model
