// The watch on the directory that the window shows: a change notification waited for on a thread of its
// own, which posts one message to the window per burst of changes.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace quorvale::win32 {

class TFolderWatch {
public:
    // On a change, `message` is posted to `window`; no second one until the window calls Taken.
    TFolderWatch(HWND window, UINT message);
    ~TFolderWatch();
    TFolderWatch(const TFolderWatch&) = delete;
    TFolderWatch& operator=(const TFolderWatch&) = delete;

    // Watches `directory` (ANSI, with or without its trailing backslash) for files made, deleted, renamed
    // and written; the empty text stops. False where the system cannot watch it (some network drives).
    bool Watch(const std::string& directory);
    // The window took the message: the next change posts one again.
    void Taken() { FPosted->store(false); }

private:
    void Stop();

    HWND FWindow;
    UINT FMessage;
    std::string FDirectory;
    bool FWatching = false;
    HANDLE FChange = INVALID_HANDLE_VALUE;
    HANDLE FStopEvent = nullptr;
    std::shared_ptr<std::atomic<bool>> FPosted = std::make_shared<std::atomic<bool>>(false);
    std::thread FThread;
};

}  // namespace quorvale::win32
