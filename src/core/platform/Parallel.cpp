#include "core/platform/Parallel.h"

#include "core/text/CodePage.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace quorvale {

unsigned UsableProcessors()
{
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return static_cast<unsigned>(count);
    }
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

std::vector<std::exception_ptr> RunInParallel(size_t count, const std::function<void(size_t)>& work)
{
    std::vector<std::exception_ptr> failures(count);
    std::atomic<size_t> next{0};
    auto drain = [&] {
        for (size_t k; (k = next.fetch_add(1)) < count;) {
            try {
                work(k);
            } catch (...) {
                failures[k] = std::current_exception();
            }
        }
    };
    const size_t helpers = std::min<size_t>(UsableProcessors(), count) - (count > 0 ? 1 : 0);
    // The code page is settled before the threads start, so that they only ever read it. Should it be
    // unusable, each load reports that in its turn, as it would without threads.
    if (helpers > 0) {
        try {
            ActiveCodePage();
        } catch (const std::exception&) {
        }
    }
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    try {
        for (size_t k = 0; k < helpers; ++k)
            threads.emplace_back(drain);
    } catch (const std::system_error&) {
        // No further thread to be had: the threads started so far and this one do all the work.
    }
    drain();
    for (std::thread& thread : threads)
        thread.join();
    return failures;
}

std::pair<std::unique_ptr<TLocalization>, std::unique_ptr<TLocalization>>
LoadLocalizationPair(const TAvailableLocalization& first, const TAvailableLocalization& second)
{
    std::unique_ptr<TLocalization> trees[2];
    const TAvailableLocalization* entries[2] = {&first, &second};
    const auto failures = RunInParallel(2, [&](size_t k) { trees[k] = LoadLocalization(entries[k]); });
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);  // the trees go with this frame
    return {std::move(trees[0]), std::move(trees[1])};
}

}  // namespace quorvale
