// Work spread over the processors this process may run on. Results never depend on how many there are:
// every piece of work has its own place for its result and its failure, and the caller reads them in
// order once all are done.
#pragma once

#include "core/lng/Localization.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quorvale {

// The number of processors this process may run on (its affinity, so that `taskset -c 0` gives 1).
unsigned UsableProcessors();

// Runs work(0) to work(count - 1), on up to UsableProcessors() threads, the calling thread among them, and
// returns when all are done. What each call throws is kept at its index of the result (empty where it
// returned normally); nothing is thrown from here. With one processor or one piece of work, everything runs
// on the calling thread, in order.
std::vector<std::exception_ptr> RunInParallel(size_t count, const std::function<void(size_t)>& work);

// Loads two catalogue entries at once. Fails as loading the first and then the second would: when both
// fail, with the first one's error. Nothing is left of either tree after a failure.
std::pair<std::unique_ptr<TLocalization>, std::unique_ptr<TLocalization>>
LoadLocalizationPair(const TAvailableLocalization& first, const TAvailableLocalization& second);

}  // namespace quorvale
