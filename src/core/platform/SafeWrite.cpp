#include "core/platform/SafeWrite.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorvale {

namespace {

std::atomic<TWriteSeam> gSeam{nullptr};

void Seam(const char* step)
{
    if (const TWriteSeam seam = gSeam.load())
        seam(step);
}

[[noreturn]] void Fail(const std::string& path, const std::string& what)
{
    throw EWriteError("Cannot write \"" + PathForDisplay(path) + "\": " + what, path);
}

[[noreturn]] void Changed(const std::string& path)
{
    throw EFileChanged("\"" + PathForDisplay(path) + "\" changed since it was read; nothing was written", path);
}

// Whether `name` is one of the temporary files of a write of the file `fileName`: "." + fileName + "." + six
// characters + kTemporarySuffix.
template <class TChar>
bool IsTemporaryOf(std::basic_string_view<TChar> name, std::basic_string_view<TChar> fileName)
{
    constexpr size_t kSuffix = sizeof kTemporarySuffix - 1;
    if (name.size() != 1 + fileName.size() + 1 + 6 + kSuffix || name[0] != '.' ||
        name.substr(1, fileName.size()) != fileName || name[1 + fileName.size()] != '.')
        return false;
    const auto suffix = name.substr(name.size() - kSuffix);
    for (size_t k = 0; k < kSuffix; ++k)
        if (suffix[k] != static_cast<TChar>(kTemporarySuffix[k]))
            return false;
    return true;
}

#ifdef _WIN32

std::wstring Wide(const std::string& path)
{
    const int length = MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), wide.data(), length);
    return wide;
}

std::string ErrorText(DWORD code)
{
    char* buffer = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text =
        length != 0 && buffer != nullptr ? std::string(buffer, length) : "system error " + std::to_string(code);
    if (buffer != nullptr)
        LocalFree(buffer);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text;
}

using TPath = std::wstring;

void RemoveFile(const TPath& path) { DeleteFileW(path.c_str()); }

// The file that `path` names, a link followed to its target; none for a link that leads to no file.
std::optional<TPath> ResolveLinks(const std::string& path)
{
    const std::wstring wide = Wide(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return wide;
    const HANDLE handle = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::wstring target(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(handle, target.data(), static_cast<DWORD>(target.size()), 0);
    if (length >= target.size()) {
        target.resize(length + 1);
        length = GetFinalPathNameByHandleW(handle, target.data(), static_cast<DWORD>(target.size()), 0);
    }
    CloseHandle(handle);
    if (length == 0 || length >= target.size())
        return std::nullopt;
    target.resize(length);
    return target;
}

std::string LinkError() { return ErrorText(GetLastError()); }

std::pair<std::wstring, std::wstring> SplitPath(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/:");
    if (slash == std::wstring::npos)
        return {std::wstring(), path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

bool Stamp(const TPath& path, uint64_t& size, int64_t& modified)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return false;
    size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    modified = static_cast<int64_t>((static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                    data.ftLastWriteTime.dwLowDateTime) *
               100;
    return true;
}

// The temporary files of earlier writes of `file` that no writer holds open any more (a live writer opens
// its own without sharing, so that it cannot be deleted under it).
void RemoveLeftovers(const TPath& file)
{
    const auto [directory, name] = SplitPath(file);
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((directory + L"." + name + L".*" + Wide(kTemporarySuffix)).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
            IsTemporaryOf<wchar_t>(found.cFileName, name))
            DeleteFileW((directory + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Writes `bytes` to a new file beside `besides`, flushed; returns its name. `model` is the file whose
// attributes it takes (ReplaceFileW carries them over for the file itself).
TPath WriteTemporary(const std::string& shownPath, const TPath& besides, const TPath& model, std::string_view bytes)
{
    const DWORD attributes = GetFileAttributesW(model.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        Fail(shownPath, "the file is read-only");
    static std::atomic<unsigned> counter{0};
    const auto [directory, name] = SplitPath(besides);
    TPath temporary;
    HANDLE handle = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
        // Six characters from the process, a counter and the clock.
        uint64_t seed = (static_cast<uint64_t>(GetCurrentProcessId()) << 20) ^ counter.fetch_add(1) ^
                        (GetTickCount64() * 0x9E3779B97F4A7C15ull);
        std::wstring six;
        for (int k = 0; k < 6; ++k, seed /= 36)
            six += L"0123456789abcdefghijklmnopqrstuvwxyz"[seed % 36];
        temporary = directory + L"." + name + L"." + six + Wide(kTemporarySuffix);
        handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
        if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            Fail(shownPath, "cannot create a temporary file beside it: " + ErrorText(GetLastError()));
    }
    if (handle == INVALID_HANDLE_VALUE)
        Fail(shownPath, "cannot create a temporary file beside it");
    Seam("temporary created");
    size_t done = 0;
    bool half = false;
    while (done < bytes.size()) {
        const size_t chunk = std::min<size_t>(bytes.size() - done, std::max<size_t>(bytes.size() / 2, 1));
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data() + done, static_cast<DWORD>(chunk), &written, nullptr) || written == 0) {
            const DWORD error = GetLastError();
            CloseHandle(handle);
            DeleteFileW(temporary.c_str());
            Fail(shownPath, ErrorText(error));
        }
        done += written;
        if (!half) {
            half = true;
            Seam("half written");
        }
    }
    Seam("written");
    if (!FlushFileBuffers(handle)) {
        const DWORD error = GetLastError();
        CloseHandle(handle);
        DeleteFileW(temporary.c_str());
        Fail(shownPath, ErrorText(error));
    }
    CloseHandle(handle);
    Seam("flushed");
    return temporary;
}

void MoveOver(const std::string& shownPath, const TPath& temporary, const TPath& target, bool replace)
{
    // ReplaceFileW keeps the old file's attributes and security; where it cannot (another file system), a
    // move with write-through does the same step without them.
    if ((!replace || !ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                                   nullptr)) &&
        !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileW(temporary.c_str());
        Fail(shownPath, ErrorText(error));
    }
}

#else

using TPath = std::string;

void RemoveFile(const TPath& path) { ::unlink(path.c_str()); }

// The file that `path` names, a symbolic link followed to its target; none for a link that leads to no file.
std::optional<TPath> ResolveLinks(const std::string& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return std::nullopt;
    std::string target(resolved);
    std::free(resolved);
    return target;
}

std::string LinkError() { return std::strerror(errno); }

std::pair<std::string, std::string> SplitPath(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {std::string(), path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

bool Stamp(const TPath& path, uint64_t& size, int64_t& modified)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return false;
    size = static_cast<uint64_t>(status.st_size);
    modified = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return true;
}

// Whether the name still leads to the file open as `fd` (and not to another that took its place).
bool StillNamed(int fd, const std::string& name)
{
    struct stat open {
    }, named{};
    return ::fstat(fd, &open) == 0 && ::lstat(name.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

// The temporary files of earlier writes of `file` whose writers are gone. A writer holds a lock on its
// temporary file for as long as it lives, so a file whose lock can be taken belongs to no one any more.
void RemoveLeftovers(const TPath& file)
{
    const auto [directory, name] = SplitPath(file);
    DIR* listing = ::opendir(directory.empty() ? "." : directory.c_str());
    if (listing == nullptr)
        return;
    while (const dirent* entry = ::readdir(listing)) {
        if (!IsTemporaryOf<char>(entry->d_name, name))
            continue;
        const std::string leftover = directory + entry->d_name;
        const int fd = ::open(leftover.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat status {};
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            StillNamed(fd, leftover))
            ::unlink(leftover.c_str());
        ::close(fd);
    }
    ::closedir(listing);
}

// Writes `bytes` to a new file beside `besides`, flushed; returns its name. The file takes the mode of
// `model` and, as far as the writer may give them, its owner and group.
std::string WriteTemporary(const std::string& shownPath, const TPath& besides, const TPath& model,
                           std::string_view bytes)
{
    struct stat status {};
    if (::stat(model.c_str(), &status) != 0)
        Fail(shownPath, std::strerror(errno));
    // A file that no one may write is left alone, even where the directory would let it be replaced.
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(model.c_str(), W_OK) != 0)
        Fail(shownPath, "the file is read-only");
    const auto [directory, name] = SplitPath(besides);
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 10 && fd < 0; ++attempt) {
        temporary = directory + "." + name + ".XXXXXX" + kTemporarySuffix;
        fd = ::mkostemps(temporary.data(), static_cast<int>(sizeof kTemporarySuffix - 1), O_CLOEXEC);
        if (fd < 0)
            Fail(shownPath, std::string("cannot create a temporary file beside it: ") + std::strerror(errno));
        // Locked while this writer lives. Another writer's clean-up may have taken the file before the lock
        // was; then the name leads elsewhere, and a new one is made.
        if (::flock(fd, LOCK_EX) != 0 || !StillNamed(fd, temporary)) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0)
        Fail(shownPath, "cannot create a temporary file beside it");
    const auto giveUp = [&](int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        Fail(shownPath, std::strerror(error));
    };
    Seam("temporary created");
    // The owner and group first (a change of owner clears the set-id bits), then the mode. Only root gives a
    // file away; a member of the file's group keeps the group, so the team that shares the file still can.
    if (status.st_uid != ::geteuid() || status.st_gid != ::getegid()) {
        if (::fchown(fd, status.st_uid, status.st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), status.st_gid) != 0) {
            // Neither may be given: the file becomes the writer's, with the mode it had.
        }
    }
    if (::fchmod(fd, status.st_mode & 07777) != 0)
        giveUp(errno);
    size_t done = 0;
    bool half = false;
    while (done < bytes.size()) {
        const size_t chunk = std::min<size_t>(bytes.size() - done, std::max<size_t>(bytes.size() / 2, 1));
        const ssize_t written = ::write(fd, bytes.data() + done, chunk);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            giveUp(errno);
        }
        if (written == 0)
            giveUp(ENOSPC);
        done += static_cast<size_t>(written);
        if (!half) {
            half = true;
            Seam("half written");
        }
    }
    Seam("written");
    if (::fsync(fd) != 0)
        giveUp(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        Fail(shownPath, std::strerror(error));
    }
    Seam("flushed");
    return temporary;
}

void MoveOver(const std::string& shownPath, const TPath& temporary, const TPath& target, bool /*replace*/)
{
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        Fail(shownPath, std::strerror(error));
    }
    // The rename itself reaches the disk with the directory.
    const std::string directory = SplitPath(target).first;
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

#endif

TPath Resolve(const std::string& path)
{
    const std::optional<TPath> target = ResolveLinks(path);
    if (!target)
        Fail(path, "the link leads to no file: " + LinkError());
    return *target;
}

// Whether the file still holds what `before` read: the same size, time stamp and bytes. `target` is the file
// that `path` leads to.
bool Unchanged(const std::string& path, const TPath& target, const TFileSnapshot& before)
{
    uint64_t size = 0;
    int64_t modified = 0;
    if (!Stamp(target, size, modified) || size != before.Size || modified != before.ModifiedNs)
        return false;
    try {
        return ReadFileSnapshot(path).Bytes == before.Bytes;
    } catch (const EFileError&) {
        return false;
    }
}

}  // namespace

TFileSnapshot ReadFileSnapshot(const std::string& path)
{
    TFileSnapshot snapshot;
    const std::optional<TPath> target = ResolveLinks(path);
    if (!target || !Stamp(*target, snapshot.Size, snapshot.ModifiedNs))
        snapshot.Size = 0;
    TFileStream stream(path);
    snapshot.Bytes.resize(static_cast<size_t>(stream.Size()));
    size_t done = 0;
    while (done < snapshot.Bytes.size()) {
        const size_t n = stream.Read(snapshot.Bytes.data() + done, snapshot.Bytes.size() - done);
        if (n == 0)
            break;
        done += n;
    }
    snapshot.Bytes.resize(done);
    return snapshot;
}

void ReplaceFileContent(const std::string& path, std::string_view bytes, const TFileSnapshot& before,
                        const TReplaceOptions& options)
{
    const TPath target = Resolve(path);
    RemoveLeftovers(target);
    if (!Unchanged(path, target, before))
        Changed(path);
    if (options.Backup) {
        // A backup file of its own beside the path as named, written as safely; its permissions are those of
        // the file it keeps.
#ifdef _WIN32
        const TPath backup = Wide(path + ".bak");
#else
        const TPath backup = path + ".bak";
#endif
        RemoveLeftovers(backup);
        const TPath temporary = WriteTemporary(path + ".bak", backup, target, before.Bytes);
        MoveOver(path + ".bak", temporary, backup, false);
    }
    const TPath temporary = WriteTemporary(path, target, target, bytes);
    // Looked at once more right before the rename, so that a change made while the new content was written
    // is not lost either.
    if (!Unchanged(path, target, before)) {
        RemoveFile(temporary);
        Changed(path);
    }
    MoveOver(path, temporary, target, true);
    Seam("renamed");
}

void SetWriteSeam(TWriteSeam seam) { gSeam.store(seam); }

}  // namespace quorvale
