#include "win32/FolderWatch.h"

namespace quorvale::win32 {

TFolderWatch::TFolderWatch(HWND window, UINT message) : FWindow(window), FMessage(message) {}

TFolderWatch::~TFolderWatch() { Stop(); }

bool TFolderWatch::Watch(const std::string& directory)
{
    if (directory == FDirectory && (FWatching || directory.empty()))
        return true;  // a directory handle outlives the files in it: renamed over or made again, they still report
    Stop();
    FDirectory = directory;
    if (directory.empty())
        return true;
    constexpr DWORD kChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE;
    FChange = FindFirstChangeNotificationA(directory.c_str(), FALSE, kChanges);
    if (FChange == INVALID_HANDLE_VALUE)
        return false;
    FStopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (FStopEvent == nullptr) {
        FindCloseChangeNotification(FChange);
        FChange = INVALID_HANDLE_VALUE;
        return false;
    }
    FPosted->store(false);
    FThread =
        std::thread([change = FChange, stop = FStopEvent, window = FWindow, message = FMessage, posted = FPosted] {
            const HANDLE handles[2] = {change, stop};
            while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0) {
                if (!posted->exchange(true))
                    PostMessageA(window, message, 0, 0);
                if (!FindNextChangeNotification(change))
                    break;
            }
        });
    FWatching = true;
    return true;
}

void TFolderWatch::Stop()
{
    if (FThread.joinable()) {
        SetEvent(FStopEvent);
        FThread.join();
    }
    if (FChange != INVALID_HANDLE_VALUE)
        FindCloseChangeNotification(FChange);
    if (FStopEvent != nullptr)
        CloseHandle(FStopEvent);
    FChange = INVALID_HANDLE_VALUE;
    FStopEvent = nullptr;
    FWatching = false;
    FDirectory.clear();
}

}  // namespace quorvale::win32
