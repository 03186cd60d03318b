#include "core/platform/SafeWrite.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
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
    throw EWriteError("\"" + PathForDisplay(path) + "\" changed since it was read; run the import again", path);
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

bool Stamp(const std::string& path, uint64_t& size, int64_t& modified)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data))
        return false;
    size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    modified = static_cast<int64_t>((static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                    data.ftLastWriteTime.dwLowDateTime) *
               100;
    return true;
}

// Writes `bytes` to a new file beside `path`, flushed; returns its name.
std::wstring WriteTemporary(const std::string& path, std::string_view bytes)
{
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        Fail(path, "the file is read-only");
    static std::atomic<unsigned> counter{0};
    std::wstring temporary;
    HANDLE handle = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = Wide(path) + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
                    std::to_wstring(counter.fetch_add(1)) + L".tmp";
        handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
        if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            Fail(path, "cannot create a temporary file beside it: " + ErrorText(GetLastError()));
    }
    if (handle == INVALID_HANDLE_VALUE)
        Fail(path, "cannot create a temporary file beside it");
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
            Fail(path, ErrorText(error));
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
        Fail(path, ErrorText(error));
    }
    CloseHandle(handle);
    Seam("flushed");
    return temporary;
}

void Rename(const std::string& path, const std::wstring& temporary)
{
    // ReplaceFileW keeps the old file's attributes and security; where it cannot (another file system), a
    // move with write-through does the same step without them.
    if (!ReplaceFileW(Wide(path).c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                      nullptr) &&
        !MoveFileExW(temporary.c_str(), Wide(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileW(temporary.c_str());
        Fail(path, ErrorText(error));
    }
}

#else

bool Stamp(const std::string& path, uint64_t& size, int64_t& modified)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return false;
    size = static_cast<uint64_t>(status.st_size);
    modified = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return true;
}

std::string WriteTemporary(const std::string& path, std::string_view bytes)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        Fail(path, std::strerror(errno));
    // A file that no one may write is left alone, even where the directory would let it be replaced.
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0)
        Fail(path, "the file is read-only");
    // A name that the catalogue passes over (hidden, and no .lng at the end).
    const size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temporary = directory + "." + name + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        Fail(path, std::string("cannot create a temporary file beside it: ") + std::strerror(errno));
    const auto giveUp = [&](int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        Fail(path, std::strerror(error));
    };
    Seam("temporary created");
    // The old file's permissions and, where allowed, its owner.
    if (::fchmod(fd, status.st_mode & 07777) != 0)
        giveUp(errno);
    if (::fchown(fd, status.st_uid, status.st_gid) != 0) {
        // Only the owner's group may not be given away; the file stays the writer's.
    }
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
        Fail(path, std::strerror(error));
    }
    Seam("flushed");
    return temporary;
}

void Rename(const std::string& path, const std::string& temporary)
{
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        Fail(path, std::strerror(error));
    }
    // The rename itself reaches the disk with the directory.
    const size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

#endif

// Whether the file still holds what `before` read: the same size, time stamp and bytes.
bool Unchanged(const std::string& path, const TFileSnapshot& before)
{
    uint64_t size = 0;
    int64_t modified = 0;
    if (!Stamp(path, size, modified) || size != before.Size || modified != before.ModifiedNs)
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
    if (!Stamp(path, snapshot.Size, snapshot.ModifiedNs))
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
    if (!Unchanged(path, before))
        Changed(path);
    if (options.Backup) {
        const std::string backup = path + ".bak";
        // A backup file of its own, written as safely; its permissions are those of the file it keeps.
        const auto temporary = WriteTemporary(path, before.Bytes);
#ifdef _WIN32
        if (!MoveFileExW(temporary.c_str(), Wide(backup).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            const DWORD error = GetLastError();
            DeleteFileW(temporary.c_str());
            Fail(backup, ErrorText(error));
        }
#else
        if (::rename(temporary.c_str(), backup.c_str()) != 0) {
            const int error = errno;
            ::unlink(temporary.c_str());
            Fail(backup, std::strerror(error));
        }
#endif
    }
    const auto temporary = WriteTemporary(path, bytes);
    // Looked at once more right before the rename, so that a change made while the new content was written
    // is not lost either.
    if (!Unchanged(path, before)) {
#ifdef _WIN32
        DeleteFileW(temporary.c_str());
#else
        ::unlink(temporary.c_str());
#endif
        Changed(path);
    }
    Rename(path, temporary);
    Seam("renamed");
}

void SetWriteSeam(TWriteSeam seam) { gSeam.store(seam); }

}  // namespace quorvale
