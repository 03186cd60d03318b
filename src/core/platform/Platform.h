// The thin layer over the operating system: files opened for reading, the directory search, the user's
// language and the directory separator. Windows calls on Windows, POSIX calls elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvale {

#ifdef _WIN32
inline constexpr char kPathDelimiter = '\\';
#else
inline constexpr char kPathDelimiter = '/';
#endif

// English (United States): the window's preferred reference language and the catalogue's last resort.
inline constexpr uint16_t kEnglishUnitedStates = 0x0409;

// The directory as the catalogue searches it: with the path delimiter appended when its last character is
// not one. An empty text gives the delimiter alone (the root of the current drive on Windows).
std::string NormalizeDirectory(const std::string& directory);

// The name of the file that `path` names, without its directory: what follows the last path delimiter,
// on Windows also the last "/" or a drive's ":" ("C:x.lng" gives x.lng); the whole path when it has none.
std::string ExtractFileName(const std::string& path);

// Whether a file name ends in ".lng", in any letter case (".lng" alone included).
bool HasLngSuffix(std::string_view name);

// An error about one file. The message is the text the program reports; where it happened travels beside
// it, so that a face can name the file and the line without changing the message.
class EFileError : public std::runtime_error {
public:
    explicit EFileError(const std::string& message, std::string fileName = {}, uint64_t line = 0)
        : std::runtime_error(message), FileName(std::move(fileName)), Line(line)
    {}

    std::string FileName;  // the file as the catalogue names it (8-bit path); empty when not known
    uint64_t Line = 0;     // the line in that file, from 1; 0 when the error belongs to no line
};

// The error raised when a file cannot be opened: "Cannot open file "<full path>". <system's text>".
class EFOpenError : public EFileError {
public:
    using EFileError::EFileError;
};

// A source of bytes read front to back.
class TByteSource {
public:
    virtual ~TByteSource() = default;
    // Reads up to `count` bytes into `buffer` and returns how many came; 0 only at the end of the data.
    virtual size_t Read(void* buffer, size_t count) = 0;
};

// Bytes already in memory, read front to back; the memory must outlive the source.
class TMemorySource final : public TByteSource {
public:
    TMemorySource(const void* data, size_t size) : FData(static_cast<const unsigned char*>(data)), FSize(size) {}
    size_t Read(void* buffer, size_t count) override;
    size_t Size() const { return FSize; }

private:
    const unsigned char* FData;
    size_t FSize;
    size_t FPosition = 0;
};

// A regular file opened for reading only. On Windows other programs may read it meanwhile but not write
// it; elsewhere the file is opened read-only. Move-only; closes the file when it goes.
class TFileStream final : public TByteSource {
public:
    // Opens `path`; throws EFOpenError. Anything but a regular file (a FIFO, a device, a directory) is
    // refused without being read, so that a reader can never block on it.
    explicit TFileStream(const std::string& path);
    ~TFileStream() override;
    TFileStream(TFileStream&& other) noexcept;
    TFileStream& operator=(TFileStream&& other) noexcept;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    size_t Read(void* buffer, size_t count) override;
    // The size of the file when it was opened.
    uint64_t Size() const { return FSize; }

private:
    void Close() noexcept;
#ifdef _WIN32
    void* FHandle = nullptr;
#else
    int FHandle = -1;
#endif
    uint64_t FSize = 0;
};

// The names of the files in `directory` (which ends with the path delimiter) whose names end in ".lng" in
// any letter case, in the order the system returns them. Leaves out hidden files (the Windows attribute;
// elsewhere a name that begins with "."), system files on Windows, directories, and, elsewhere, anything
// that is not a regular file once symbolic links are followed. Never opens a file. A directory that cannot
// be read gives an empty list.
std::vector<std::string> FindLocalizationFiles(const std::string& directory);

// What tells one version of a file from the next without opening it: its size, its time of last write in
// the system's own units and, where the system has one, the number of the file itself (a file saved by
// writing a new one and renaming it over the old has a new number).
struct TFileStamp {
    uint64_t Size = 0;
    int64_t Written = 0;
    uint64_t Identity = 0;
    bool operator==(const TFileStamp&) const = default;
};

// The stamp of the file at `path`, following symbolic links; none when it cannot be looked at.
std::optional<TFileStamp> FileStamp(const std::string& path);

// The user's default language identifier: GetUserDefaultLangID on Windows, elsewhere the first set of
// LC_ALL, LC_MESSAGES and LANG mapped through LangIdFromLocaleName.
uint16_t GetUserDefaultLangID();

// Maps a POSIX locale name (de_DE.UTF-8, fr_CA, pt_BR@euro) to a Windows language identifier. A known
// language with an unknown or missing region gives that language's default sublanguage; C, POSIX, an
// empty or unknown name gives 0x0409.
uint16_t LangIdFromLocaleName(const std::string& name);

// A path as a person reads it, in UTF-8: on Windows decoded from the ANSI code page, elsewhere the file
// system's bytes with invalid UTF-8 replaced.
std::string PathForDisplay(const std::string& path);

// Whether `path` names a directory (following symbolic links); false for the empty text.
bool DirectoryExists(const std::string& path);

// The absolute form of `path`, for messages: relative paths are resolved against the working directory.
std::string ExpandFileName(const std::string& path);

}  // namespace quorvale
