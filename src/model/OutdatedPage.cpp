#include "model/OutdatedPage.h"

#include "core/lng/Localization.h"

namespace quorvale::model {

namespace {

std::atomic<TOutdatedCountSeam> gCountSeam{nullptr};

}  // namespace

void SetOutdatedCountSeam(TOutdatedCountSeam seam) { gCountSeam = seam; }

TOutdatedPageResult OutdatedPageResult(const TOutdatedReport& report)
{
    TOutdatedPageResult page;
    page.Counted = true;
    page.Source = report.SourceText;
    page.Count = report.Result.Items.size();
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
        if (!report.Cancelled)
            page.Lines.emplace_back(kOutdatedOfferBaseline);
    } catch (const std::exception& error) {
        page.Lines.push_back("Outdated items cannot be counted: " + ErrorReportText(error.what()));
    }
    page.CopyLines.resize(page.Lines.size());
    return page;
}

TOutdatedCounter::TOutdatedCounter(TPost post)
    : FShared(std::make_shared<TShared>()), FState(std::make_shared<TState>())
{
    FShared->Post = std::move(post);
    FState->Running = &FRunning;
}

TOutdatedCounter::~TOutdatedCounter()
{
    {
        const std::lock_guard lock(FShared->Mutex);
        FShared->Post = nullptr;
    }
    Cancel();
    Reap(true);
}

void TOutdatedCounter::Cancel()
{
    ++FState->Generation;
    FRunning = false;
    for (const auto& job : FJobs)
        job->Cancel = true;
}

void TOutdatedCounter::Reap(bool all)
{
    for (auto job = FJobs.begin(); job != FJobs.end();) {
        if (all || (*job)->Finished) {
            if ((*job)->Thread.joinable())
                (*job)->Thread.join();
            job = FJobs.erase(job);
        } else {
            ++job;
        }
    }
}

void TOutdatedCounter::Start(TAvailableLocalization reference, TAvailableLocalization comparison,
                             TOutdatedSource source, TDone done)
{
    Cancel();
    Reap(false);
    const uint64_t generation = FState->Generation;
    FRunning = true;
    if (!FShared->Post) {
        TOutdatedPageResult result = CountOutdatedItems(reference, comparison, source, nullptr);
        FRunning = false;
        done(std::move(result));
        return;
    }
    auto job = std::make_unique<TJob>();
    TJob* raw = job.get();
    std::weak_ptr<TState> state = FState;
    raw->Thread =
        std::thread([raw, shared = FShared, state, generation, reference = std::move(reference),
                     comparison = std::move(comparison), source = std::move(source), done = std::move(done)]() mutable {
            if (const TOutdatedCountSeam seam = gCountSeam.load())
                seam();
            TOutdatedPageResult result = CountOutdatedItems(reference, comparison, source, &raw->Cancel);
            {
                const std::lock_guard lock(shared->Mutex);
                if (shared->Post && !raw->Cancel) {
                    shared->Post([state, generation, done, result = std::move(result)]() mutable {
                        // On the window's thread: the counter may have moved on, or be gone.
                        const auto alive = state.lock();
                        if (!alive || alive->Generation != generation)
                            return;
                        *alive->Running = false;
                        done(std::move(result));
                    });
                }
            }
            raw->Finished = true;
        });
    FJobs.push_back(std::move(job));
}

}  // namespace quorvale::model
