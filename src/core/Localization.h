// Localization files: the .lng format with its line reader and number conversions, the catalogue of a
// directory's files, and the loader that reads one file into a tree of modules, submodules and properties.
//
// A .lng file is UTF-16LE text behind the byte-order mark FF FE. Lines end at CR; LF is dropped wherever it
// stands. Line 1 is "Localization[V1.0]", lines 2 to 4 (and optionally 5) are header entries, and every
// later line is blank, a comment (";" in column 1) or an entry "MMMM-SSSS-PPPP-T:value".
#pragma once

#include "core/Platform.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvale {

class TCodePage;

// A localization file that breaks the format. The loader gives it the file and, where there is one, the
// line.
class ELocalization : public EFileError {
public:
    using EFileError::EFileError;
};

// A text that is no integer: "'<text>' is not a valid integer value". The conversion itself knows no file;
// the loader adds the file and the line of the value that failed.
class EConvertError : public EFileError {
public:
    using EFileError::EFileError;
};

// ---------------------------------------------------------------------------------------------------------
// The format

// A byte source read through a buffer, with the position and size that the loader's loop needs.
class TWideReader {
public:
    // `size` is the number of bytes the source holds; the reader never asks for more. It reads through a
    // buffer of `bufferBytes` (the scan, which wants only a header, asks for a small one).
    TWideReader(TByteSource& source, uint64_t size, size_t bufferBytes = 256 * 1024);

    uint64_t Position() const { return FPosition; }
    uint64_t Size() const { return FSize; }
    bool AtEnd() const { return FPosition >= FSize; }

    // Reads up to `count` bytes; returns how many came.
    size_t ReadBytes(void* buffer, size_t count);

    // Reads the next line into `line` (replacing its contents): the code units up to the next CR, without
    // the CR and without any LF. At the end of the data the line is empty; a single byte left over at the
    // end is consumed and ignored. At most `keep` code units are kept in `line`; the rest of the line is
    // read and dropped. Returns true when the line ended at a CR or at the end of the data, false when it
    // was given up after `stopAfter` code units (then the stream stands inside the line).
    bool ReadWideLine(std::u16string& line, size_t keep = SIZE_MAX, uint64_t stopAfter = UINT64_MAX);

    // What ReadAnsiLine does with a line longer than the bytes it keeps.
    enum class TLongLine {
        Stop,    // stop as soon as the kept part is full; the stream then stands inside the line
        ReadOn,  // read the line to its end, and tell whether anything but blanks followed the kept part
    };

    // A line as ReadAnsiLine gives it.
    struct TAnsiLine {
        std::string_view Text;  // valid until the next read
        bool Ended =
            true;  // read to its end: false only where TLongLine::Stop stopped inside it or left out a character
        bool NonBlankBeyond = false;  // TLongLine::ReadOn: more than blanks followed Text
    };

    // Reads the next line converted to the program's code page, in one pass over the buffer, keeping at most
    // `keepBytes` bytes of it. Under a code page of several bytes per character (UTF-8, the double-byte
    // code pages of East Asia) only whole characters are kept: a character that does not fit whole is left
    // out, with everything after it, rather than cut into a broken sequence.
    TAnsiLine ReadAnsiLine(size_t keepBytes, TLongLine longLine);

private:
    // Moves what is left of the buffer to its front and reads more; returns whether at least `minimum`
    // bytes are at hand.
    bool Fill(size_t minimum = 2);
    void Consume(size_t bytes)
    {
        FBegin += bytes;
        FPosition += bytes;
    }

    TByteSource& FSource;
    uint64_t FSize;
    uint64_t FPosition = 0;
    // Code units are read through the buffer as bytes; a unit always starts at an even offset.
    std::vector<char16_t> FBuffer;
    size_t FBegin = 0;  // in bytes
    size_t FEnd = 0;    // in bytes
    std::vector<char> FLine;
    std::string FConverted;
    // The program's code page and what the line reader needs to know of it, settled at the first line. A
    // reader lives for one file; the code page is never replaced while one is read.
    const TCodePage* FCodePage = nullptr;
    bool FWholeCharacters = false;
    bool FKeepLatin1 = false;
};

// Reads the next line of `reader` in full.
std::u16string ReadWideLine(TWideReader& reader);

// Reads a whole 8-bit text as an integer: optional leading spaces, an optional sign, then decimal digits or
// hexadecimal digits behind "$", "x", "X", "0x" or "0X", and nothing else. A NUL ends the text. No value
// on failure; never throws.
std::optional<int32_t> ParseInteger(std::string_view text);

// The integer of a header or property value: "0x" followed by hexadecimal digits, read leniently, or any
// text that ParseInteger accepts. Throws EConvertError otherwise.
int32_t StrToNumber(std::string_view text);

// Reads the byte-order mark; throws ELocalization "<fileName> is not a Unicode file!" when the first two
// bytes are not FF FE.
void CheckByteOrderMark(TWideReader& reader, const std::string& fileName);

// The text shown for an error, as the program's error report words it: a "." is appended when the
// message's last character sorts after ".".
std::string ErrorReportText(std::string message);

// ---------------------------------------------------------------------------------------------------------
// The catalogue

// One usable localization file of a directory.
class TAvailableLocalization {
public:
    uint16_t LangID = 0;
    std::string LangName;  // 8-bit text in the program's code page
    std::string FileName;  // the directory as given, a path delimiter, the file's name
    int32_t HeaderNumber = 0;
};

// The catalogue of one directory, sorted by LangName; it owns its entries.
using TAvailableLocalizationList = std::vector<TAvailableLocalization>;

// Scans `directory` for usable .lng files, reading only their headers. Never fails: files that cannot be
// used are left out, and a directory that cannot be read gives an empty list.
std::unique_ptr<TAvailableLocalizationList> GetAvailableLocalizations(const std::string& directory);

// The .lng files of `directory` that its catalogue `list` leaves out (a header that names no usable
// language, such as one whose language name holds a lone CR, or a file that cannot be read): their paths as
// the catalogue would give them, in the directory's order.
std::vector<std::string> FindUncataloguedFiles(const std::string& directory, const TAvailableLocalizationList& list);

// Frees a catalogue; given none, does nothing.
void FreeAvailableLocalizations(std::unique_ptr<TAvailableLocalizationList>& list);

// Reads the header of one file into `entry`. Returns false when the file is not usable (any failure,
// including one to open it); never throws. The catalogue's test of a single file.
bool ReadLocalizationHeader(TWideReader& reader, TAvailableLocalization& entry);

// The entry for a language: first an exact match of LangID, then one of the same primary language (low ten
// bits), then English (United States), 0x0409. 0 stands for the user's default language. Each pass takes the
// first match in list order; nullptr when none matches.
const TAvailableLocalization* FindLocalizationByLangID(const TAvailableLocalizationList& list, uint16_t langID);

// The position of `entry` in `list`, or -1 for none.
int IndexOfLocalization(const TAvailableLocalizationList& list, const TAvailableLocalization* entry);

// A language identifier as four upper-case hexadecimal digits behind "0x": 0x0407.
std::string LangIDText(uint16_t langID);

// The text that stands for an entry in the language lists, in UTF-8: "Deutsch (0x0407, german.lng)".
std::string CatalogueDisplayText(const TAvailableLocalization& entry);

// ---------------------------------------------------------------------------------------------------------
// The tree

// One entry of a loaded file, 16 bytes: a file of a million entries is a million of these. The text lives
// in the tree that holds the property. A property number has four digits (0 to 9999) and a text at most
// 99,999 bytes, so the number, the type and the text's length share one 32-bit word.
class TProp {
public:
    uint32_t Number : 14 = 0;
    uint32_t PropType : 1 = 0;  // 0 text, 1 integer

    // The value of an integer property; none for a text property.
    std::optional<int32_t> IntValue() const { return PropType == 1 ? std::optional<int32_t>(FInt) : std::nullopt; }
    // The value of a text property, right-trimmed; empty for an integer property.
    std::string_view Text() const { return PropType == 0 ? std::string_view(FText, FTextLength) : std::string_view(); }

private:
    friend class TLocalizationBuilder;
    uint32_t FTextLength : 17 = 0;  // a value holds at most 99999 bytes

public:
    uint32_t Line = 0;  // the entry's line in its file, from 1, counted as the loader's messages count it

private:
    union {
        const char* FText = "";
        int32_t FInt;
    };
};

class TSubmodule {
public:
    int32_t Number = 0;
    std::span<const TProp> Props;
};

class TModule {
public:
    int32_t Number = 0;
    std::span<const TSubmodule> Submodules;
};

// A loaded file: the catalogue entry's data and its modules in file order. The tree owns everything in it;
// it is not copied or moved once built.
class TLocalization : public TAvailableLocalization {
public:
    TLocalization() = default;
    TLocalization(const TLocalization&) = delete;
    TLocalization& operator=(const TLocalization&) = delete;

    std::span<const TModule> Modules;

    // The bytes that the tree holds, its blocks and its lists together.
    size_t StorageBytes() const;

    // A block of storage for properties and texts; freed blocks are kept for the next tree (see
    // BlockStorage.cpp), so that comparing again does not pay for fresh memory each time.
    class TBlock {
    public:
        static constexpr size_t kSize = 4 << 20;
        TBlock();
        ~TBlock();
        TBlock(TBlock&& other) noexcept : FData(std::exchange(other.FData, nullptr)) {}
        TBlock& operator=(TBlock&&) = delete;
        TBlock(const TBlock&) = delete;
        TBlock& operator=(const TBlock&) = delete;
        void* Data() const { return FData; }

    private:
        void* FData;
    };

private:
    friend class TLocalizationBuilder;
    std::vector<TModule> FModules;
    std::vector<TSubmodule> FSubmodules;
    std::vector<TBlock> FBlocks;
};

// Loads the file that `entry` names; nullptr when no entry is given. Throws ELocalization, EConvertError or
// EFOpenError; after a throw the file is closed and nothing of the tree is left.
std::unique_ptr<TLocalization> LoadLocalization(const TAvailableLocalization* entry);

// Loads from bytes already open (the file's data from its first byte).
std::unique_ptr<TLocalization> LoadLocalization(const TAvailableLocalization& entry, TByteSource& source,
                                                uint64_t size);

// Frees a tree; given none, does nothing.
void FreeLocalization(std::unique_ptr<TLocalization>& tree);

// The number of text entries (PropType 0) of a loaded file.
size_t CountTextEntries(const TLocalization& tree);

}  // namespace quorvale
