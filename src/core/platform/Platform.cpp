/*
 * Gives the program its view of the system: listing a directory's .lng files, opening, reading and
 * stamping files, expanding paths and finding the user's language. The system-dependent functions
 * come in two sets, one on the Windows ANSI calls and one on POSIX, and _WIN32 selects between
 * them, so a change to one usually needs its counterpart in the other. A failed open goes through
 * RaiseOpenError, which expands the path and prepares it for display before throwing. A
 * TFileStream owns its handle until it is closed, moved from or destroyed.
 */
#include "core/platform/Platform.h"

#include "core/text/CodePage.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorvale {

// Folds ASCII letters only, so "A.LNG" counts on both systems whatever the locale. The length test
// keeps size() - 4 from wrapping round; ".lng" by itself passes.
bool HasLngSuffix(std::string_view name)
{
    static constexpr char kSuffix[] = ".lng";
    if (name.size() < 4)
        return false;
    for (size_t k = 0; k < 4; ++k) {
        char c = name[name.size() - 4 + k];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != kSuffix[k])
            return false;
    }
    return true;
}

namespace {

#ifdef _WIN32
// Falls back to "System error" and the number where the system has no text. The system allocates
// the buffer and stores its address through the cast pointer, so the text is copied out before
// LocalFree.
std::string SystemErrorText(DWORD code)
{
    char* buffer = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text =
        length != 0 && buffer != nullptr ? std::string(buffer, length) : "System error " + std::to_string(code);
    if (buffer != nullptr)
        LocalFree(buffer);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}
#endif

// The message shows the expanded path, while the exception also gets the path as given. Callers
// read errno or GetLastError while forming `reason`, before the calls made here can overwrite it.
[[noreturn]] void RaiseOpenError(const std::string& path, const std::string& reason)
{
    throw EFOpenError("Cannot open file \"" + PathForDisplay(ExpandFileName(path)) + "\". " + reason, path);
}

// The position behind the last path delimiter in `path`, or 0. On Windows paths are ANSI text, and in a
// double-byte code page the trail byte of a character may be the byte of "\\": the characters are walked
// from the start so that such a byte is never taken for a delimiter.
size_t FileNameStart(const std::string& path)
{
    size_t start = 0;
    for (size_t i = 0; i < path.size(); ++i) {
#ifdef _WIN32
        const auto b = static_cast<BYTE>(path[i]);
        if (IsDBCSLeadByte(b) && i + 1 < path.size()) {
            ++i;
            continue;
        }
        if (b == '\\' || b == '/' || b == ':')
            start = i + 1;
#else
        if (path[i] == kPathDelimiter)
            start = i + 1;
#endif
    }
    return start;
}

}  // namespace

// Asks FileNameStart instead of testing the last byte, which in a double-byte code page may be the
// second half of a character. An empty directory gives the delimiter alone.
std::string NormalizeDirectory(const std::string& directory)
{
    const size_t start = FileNameStart(directory);
    const bool endsWithDelimiter = start == directory.size() && start > 0 && directory[start - 1] == kPathDelimiter;
    return endsWithDelimiter ? directory : directory + kPathDelimiter;
}

std::string ExtractFileName(const std::string& path) { return path.substr(FileNameStart(path)); }

// Copies at most what is left and returns that number, 0 at the end. FPosition thus never passes
// FSize, and the subtraction cannot wrap.
size_t TMemorySource::Read(void* buffer, size_t count)
{
    const size_t n = count < FSize - FPosition ? count : FSize - FPosition;
    if (n > 0)
        std::memcpy(buffer, FData + FPosition, n);
    FPosition += n;
    return n;
}

#ifdef _WIN32

TFileStream::TFileStream(const std::string& path)
{
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        RaiseOpenError(path, SystemErrorText(GetLastError()));
    LARGE_INTEGER size{};
    // Pipes and devices are refused. The handle is closed by hand because the destructor does not
    // run for a constructor that throws.
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size)) {
        CloseHandle(handle);
        RaiseOpenError(path, SystemErrorText(ERROR_INVALID_FUNCTION));
    }
    FHandle = handle;
    FSize = static_cast<uint64_t>(size.QuadPart);
}

void TFileStream::Close() noexcept
{
    if (FHandle != nullptr)
        CloseHandle(static_cast<HANDLE>(FHandle));
    FHandle = nullptr;
}

size_t TFileStream::Read(void* buffer, size_t count)
{
    DWORD got = 0;
    // ReadFile counts in 32 bits: without the cap a request of 4 GiB would become 0 and look like
    // the end of the file. A larger request is met only in part.
    const DWORD ask = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
    if (!ReadFile(static_cast<HANDLE>(FHandle), buffer, ask, &got, nullptr))
        throw std::runtime_error("Stream read error. " + SystemErrorText(GetLastError()));
    return got;
}

TFileStream::TFileStream(TFileStream&& other) noexcept
    : FHandle(std::exchange(other.FHandle, nullptr)), FSize(other.FSize)
{}

#else

TFileStream::TFileStream(const std::string& path)
{
    // O_NONBLOCK keeps open() from waiting on a FIFO; a regular file ignores it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        RaiseOpenError(path, std::strerror(errno));
    struct stat info {};
    // Asks about the open descriptor, not the path, so the answer concerns the very file that will
    // be read.
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        RaiseOpenError(path, std::strerror(error));
    }
    // open with O_RDONLY succeeds on a directory, so directories are turned away here, with the
    // system's own text for it.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        RaiseOpenError(path, S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "Not a regular file");
    }
    FHandle = fd;
    FSize = static_cast<uint64_t>(info.st_size);
}

void TFileStream::Close() noexcept
{
    if (FHandle >= 0)
        ::close(FHandle);
    FHandle = -1;
}

size_t TFileStream::Read(void* buffer, size_t count)
{
    for (;;) {
        const ssize_t got = ::read(FHandle, buffer, count);
        if (got >= 0)
            return static_cast<size_t>(got);
        // A signal that interrupts the read before data arrives is no failure; the read is tried
        // again.
        if (errno != EINTR)
            throw std::runtime_error(std::string("Stream read error. ") + std::strerror(errno));
    }
}

TFileStream::TFileStream(TFileStream&& other) noexcept : FHandle(std::exchange(other.FHandle, -1)), FSize(other.FSize)
{}

#endif

TFileStream::~TFileStream() { Close(); }

TFileStream& TFileStream::operator=(TFileStream&& other) noexcept
{
    // Without this test a self-assignment would close the stream's own handle and lose the file.
    if (this != &other) {
        Close();
#ifdef _WIN32
        FHandle = std::exchange(other.FHandle, nullptr);
#else
        FHandle = std::exchange(other.FHandle, -1);
#endif
        FSize = other.FSize;
    }
    return *this;
}

#ifdef _WIN32

// `directory` must end in a delimiter, since the pattern is simply appended. A directory that
// cannot be searched gives an empty list, as one without matches does.
std::vector<std::string> FindLocalizationFiles(const std::string& directory)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA((directory + "*.lng").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    constexpr DWORD kExcluded = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    do {
        // The wildcard also matches longer extensions ("x.lngx", through the short name or the system's
        // three-letter extension rule); only names that really end in ".lng" count.
        if ((data.dwFileAttributes & kExcluded) == 0 && HasLngSuffix(data.cFileName))
            names.emplace_back(data.cFileName);
    } while (FindNextFileA(search, &data));
    FindClose(search);
    return names;
}

// The leading :: picks the Windows function; without it this one would call itself without end.
uint16_t GetUserDefaultLangID() { return ::GetUserDefaultLangID(); }

std::optional<TFileStamp> FileStamp(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    TFileStamp stamp;
    stamp.Size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    stamp.Written = static_cast<int64_t>((static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                         data.ftLastWriteTime.dwLowDateTime);
    return stamp;
}

std::string PathForDisplay(const std::string& path)
{
    std::string out;
    MakeCodePage(GetACP())->AppendUtf8(out, path);
    return out;
}

bool DirectoryExists(const std::string& path)
{
    if (path.empty())
        return false;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so the directory bit alone would report a missing
    // path as a directory.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string ExpandFileName(const std::string& path)
{
    char buffer[MAX_PATH * 4];
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
    // When the buffer is too small the call returns the size it needs, not a length, hence the
    // second test.
    if (length == 0 || length >= sizeof buffer)
        return path;
    return std::string(buffer, length);
}

#else

std::vector<std::string> FindLocalizationFiles(const std::string& directory)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr)
        return names;
    // The descriptor belongs to `dir` and goes with closedir; it must not be closed separately.
    const int dirFd = ::dirfd(dir);
    while (const dirent* item = ::readdir(dir)) {
        const std::string name = item->d_name;
        if (name.empty() || name[0] == '.' || !HasLngSuffix(name))
            continue;
            // The directory tells most entries' type itself; a symbolic link, or an entry of a file system that
            // does not say, is looked up with stat, which follows links: a link counts as what it points to.
#ifdef _DIRENT_HAVE_D_TYPE
        const unsigned char type = item->d_type;
#else
        const unsigned char type = DT_UNKNOWN;
#endif
        if (type != DT_REG) {
            if (type != DT_LNK && type != DT_UNKNOWN)
                continue;
            struct stat info {};
            // Names are resolved against the open directory, not the working directory. A dangling
            // link fails here and is skipped.
            if (::fstatat(dirFd, name.c_str(), &info, 0) != 0 || !S_ISREG(info.st_mode))
                continue;
        }
        names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

uint16_t GetUserDefaultLangID()
{
    // This is the POSIX precedence, and an empty variable counts as unset: with LC_ALL empty,
    // LC_MESSAGES unset and LANG "de_DE.UTF-8" the result is 0x0407. The first value found
    // decides, even if its language is unknown.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return LangIdFromLocaleName(value);
    }
    return LangIdFromLocaleName("");
}

std::string PathForDisplay(const std::string& path) { return SanitizeUtf8(path); }

bool DirectoryExists(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<TFileStamp> FileStamp(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    TFileStamp stamp;
    stamp.Size = static_cast<uint64_t>(info.st_size);
    // Nanoseconds since 1970, where the Windows stamp counts 100-nanosecond steps since 1601:
    // stamps compare only within one system.
    stamp.Written = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.Identity = static_cast<uint64_t>(info.st_ino);
    return stamp;
}

// Joins without resolving: "../a.lng" in /home/u gives "/home/u/../a.lng". If the working
// directory cannot be had or does not fit the buffer, the path comes back as given.
std::string ExpandFileName(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    char buffer[4096];
    if (::getcwd(buffer, sizeof buffer) == nullptr)
        return path;
    std::string cwd = buffer;
    if (cwd.empty() || cwd.back() != '/')
        cwd += '/';
    return cwd + path;
}

#endif

}  // namespace quorvale
