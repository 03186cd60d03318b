// Work that the window hands off its own thread, one piece at a time: the next Start cancels the one before,
// and only the latest piece's result reaches the window's thread. The count of the Outdated Items and the
// edit pane's translation memory run so. No GUI library here.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace quorvale::model {

class TWindowJob {
public:
    // Hands a task to the window's thread, from any thread.
    using TPost = std::function<void(std::function<void()>)>;
    // The work: it returns what then runs on the window's thread with its result. `cancel` is set once the
    // work is no longer wanted, to be looked at now and then; it is null where the work runs at once.
    using TWork = std::function<std::function<void()>(const std::atomic<bool>* cancel)>;

    // Where `post` is empty, the work runs at once on the caller's thread.
    explicit TWindowJob(TPost post);
    // Cancels what runs and waits for it to end.
    ~TWindowJob();
    TWindowJob(const TWindowJob&) = delete;
    TWindowJob& operator=(const TWindowJob&) = delete;

    // Whether work runs off the caller's thread.
    bool OffThread() const { return static_cast<bool>(FShared->Post); }
    // Cancels the work that runs and starts `work`. What it returns runs on the window's thread, at most once,
    // and never after Cancel, a later Start or the job's end.
    void Start(TWork work);
    void Cancel();
    // Work was started and what it returned has not run yet.
    bool Running() const { return FRunning; }

private:
    struct TThread {
        std::atomic<bool> Cancel{false};
        std::atomic<bool> Finished{false};
        std::thread Thread;
    };
    // What the threads share with the job: the window's poster while the job lives.
    struct TShared {
        std::mutex Mutex;
        TPost Post;
    };
    struct TState {
        uint64_t Generation = 0;
        bool* Running = nullptr;
    };
    void Reap(bool all);

    std::shared_ptr<TShared> FShared;
    std::shared_ptr<TState> FState;  // lives and is read on the window's thread only
    std::vector<std::unique_ptr<TThread>> FThreads;
    bool FRunning = false;
};

}  // namespace quorvale::model
