// Holds every count of outdated items that the window starts off its thread, until the test releases them:
// while one is held, the count is certainly in progress, and what the window's thread does meanwhile is
// not waiting for it. Released and removed when the gate ends.
#pragma once

#include "model/OutdatedPage.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace quorvale::test {

class TOutdatedCountGate {
public:
    TOutdatedCountGate()
    {
        {
            const std::lock_guard lock(State().Mutex);
            State().Open = false;
            State().Held = 0;
        }
        model::SetOutdatedCountSeam(&Hold);
    }
    ~TOutdatedCountGate()
    {
        Release();
        model::SetOutdatedCountSeam(nullptr);
    }
    TOutdatedCountGate(const TOutdatedCountGate&) = delete;
    TOutdatedCountGate& operator=(const TOutdatedCountGate&) = delete;

    // Waits until a count is held; false if none arrives within a minute (the window started none).
    bool WaitUntilHeld()
    {
        std::unique_lock lock(State().Mutex);
        return State().Changed.wait_for(lock, std::chrono::minutes(1), [] { return State().Held > 0; });
    }
    // How many counts wait at the gate now.
    int Held()
    {
        const std::lock_guard lock(State().Mutex);
        return State().Held;
    }
    // Lets every count through, those waiting and those to come.
    void Release()
    {
        {
            const std::lock_guard lock(State().Mutex);
            State().Open = true;
        }
        State().Changed.notify_all();
    }

private:
    struct TState {
        std::mutex Mutex;
        std::condition_variable Changed;
        bool Open = true;
        int Held = 0;
    };
    static TState& State()
    {
        static TState state;
        return state;
    }
    static void Hold()
    {
        std::unique_lock lock(State().Mutex);
        ++State().Held;
        State().Changed.notify_all();
        State().Changed.wait(lock, [] { return State().Open; });
        --State().Held;
    }
};

}  // namespace quorvale::test
