/*
 * Runs each piece of work on a thread of its own and posts its result back, dropping results that
 * are out of date. Start and Cancel raise a generation number, and a posted task does nothing
 * unless the number it was started under is still current. The threads share the poster under a
 * mutex, while posted tasks hold the state only weakly, so one that arrives after the job's end
 * finds nothing to touch.
 */
#include "model/WindowJob.h"

namespace quorvale::model {

TWindowJob::TWindowJob(TPost post) : FShared(std::make_shared<TShared>()), FState(std::make_shared<TState>())
{
    FShared->Post = std::move(post);
    FState->Running = &FRunning;
}

TWindowJob::~TWindowJob()
{
    {
        const std::lock_guard lock(FShared->Mutex);
        // A thread posts while it holds this lock, so from here on each one has either posted
        // already or will find the poster empty.
        FShared->Post = nullptr;
    }
    Cancel();
    Reap(true);
}

void TWindowJob::Cancel()
{
    ++FState->Generation;
    FRunning = false;
    for (const auto& thread : FThreads)
        thread->Cancel = true;
}

void TWindowJob::Reap(bool all)
{
    for (auto thread = FThreads.begin(); thread != FThreads.end();) {
        // Finished is the last thing a thread sets, so joining it hardly waits; without `all`, a
        // thread still at work stays for a later call and the window is not held up.
        if (all || (*thread)->Finished) {
            if ((*thread)->Thread.joinable())
                (*thread)->Thread.join();
            thread = FThreads.erase(thread);
        } else {
            ++thread;
        }
    }
}

void TWindowJob::Start(TWork work)
{
    Cancel();
    Reap(false);
    // Taken after Cancel has raised it: from 4 it becomes 5, the task carries 5, and the next
    // Start makes it 6, so the old task returns early.
    const uint64_t generation = FState->Generation;
    FRunning = true;
    if (!FShared->Post) {
        std::function<void()> done = work(nullptr);
        FRunning = false;
        if (done)
            done();
        return;
    }
    auto thread = std::make_unique<TThread>();
    // The pointer stays good while the thread runs: the vector may move the unique_ptr but not the
    // TThread, and Reap joins before it erases.
    TThread* raw = thread.get();
    std::weak_ptr<TState> state = FState;
    raw->Thread = std::thread([raw, shared = FShared, state, generation, work = std::move(work)] {
        std::function<void()> done = work(&raw->Cancel);
        {
            const std::lock_guard lock(shared->Mutex);
            if (shared->Post && !raw->Cancel) {
                shared->Post([state, generation, done = std::move(done)] {
                    // On the window's thread: the job may have moved on, or be gone.
                    const auto alive = state.lock();
                    if (!alive || alive->Generation != generation)
                        return;
                    *alive->Running = false;
                    if (done)
                        done();
                });
            }
        }
        raw->Finished = true;
    });
    FThreads.push_back(std::move(thread));
}

}  // namespace quorvale::model
