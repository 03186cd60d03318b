#include "Localization.h"

#include "CodePage.h"

#include <algorithm>
#include <cstring>

namespace quorvale {

namespace {

constexpr size_t kBufferSize = 256 * 1024;
constexpr char kHeaderLine[] = "Localization[V1.0]";
constexpr size_t kKeyLength = 17;             // "0000-0000-0000-0:"
constexpr size_t kHeaderValueLength = 1000;   // the catalogue keeps at most this much of a header value
constexpr size_t kPropValueLength = 99999;    // the loader keeps at most this much of a value

bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= 0x20; }

bool IsBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), IsBlankByte);
}

std::string_view TrimRight(std::string_view text)
{
    size_t n = text.size();
    while (n > 0 && IsBlankByte(text[n - 1]))
        --n;
    return text.substr(0, n);
}

// Positions count from 1; a field the line does not reach is cut short or empty.
std::string_view Field(std::string_view line, size_t position, size_t length)
{
    if (position - 1 >= line.size())
        return {};
    return line.substr(position - 1, length);
}

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }

// Reads one line and converts it to the program's code page, keeping its first `keepBytes` bytes in `out`.
// Every character converts to at least one byte, so a piece of 2 * keepBytes + 2 code units always fills
// what is kept; with `stopWhenFull` the reading stops there, in the middle of the line. Otherwise the whole
// line is read, and `nonBlankBeyond` tells whether anything but blanks followed what was kept. Returns
// true when the line was read to its end.
class TAnsiLineReader {
public:
    explicit TAnsiLineReader(TWideReader& reader) : FReader(reader), FCodePage(ActiveCodePage()) {}

    bool Read(std::string& out, size_t keepBytes, bool stopWhenFull, bool* nonBlankBeyond = nullptr)
    {
        out.clear();
        if (nonBlankBeyond != nullptr)
            *nonBlankBeyond = false;
        const uint64_t piece = std::min<uint64_t>(2 * keepBytes + 2, 1 << 20);
        std::u16string carry;
        for (;;) {
            const bool ended = FReader.ReadWideLine(FWide, SIZE_MAX, piece);
            std::u16string_view units = FWide;
            if (!carry.empty()) {
                carry += FWide;
                units = carry;
            }
            // A high surrogate at a cut belongs with the unit that the next piece starts with.
            std::u16string held;
            if (!ended && !units.empty() && IsHighSurrogate(units.back())) {
                held.assign(1, units.back());
                units.remove_suffix(1);
            }
            const size_t room = keepBytes - out.size();
            if (room > 0) {
                FPiece.clear();
                FCodePage.AppendAnsi(FPiece, units);
                out.append(FPiece, 0, std::min(room, FPiece.size()));
                if (FPiece.size() > room && nonBlankBeyond != nullptr && !*nonBlankBeyond)
                    *nonBlankBeyond = !IsBlank(std::string_view(FPiece).substr(room));
            } else if (nonBlankBeyond != nullptr && !*nonBlankBeyond) {
                FPiece.clear();
                FCodePage.AppendAnsi(FPiece, units);
                *nonBlankBeyond = !IsBlank(FPiece);
            }
            if (ended)
                return true;
            if (out.size() >= keepBytes) {
                if (stopWhenFull)
                    return false;
                if (nonBlankBeyond == nullptr || *nonBlankBeyond) {
                    // Nothing more of this line can change the result: pass over the rest unconverted.
                    FReader.ReadWideLine(FWide, 0);
                    return true;
                }
            }
            carry = std::move(held);
        }
    }

    // Passes over the rest of the current line.
    void Skip() { FReader.ReadWideLine(FWide, 0); }

private:
    TWideReader& FReader;
    const TCodePage& FCodePage;
    std::u16string FWide;
    std::string FPiece;
};

[[noreturn]] void RaiseLineError(const char* what, uint64_t line)
{
    throw ELocalization(std::string("Invalid ") + what + " number in line " + std::to_string(line) + "!");
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// The format

TWideReader::TWideReader(TByteSource& source, uint64_t size)
    : FSource(source), FSize(size), FBuffer(static_cast<size_t>(std::min<uint64_t>(size, kBufferSize)) + 2)
{
}

// Moves what is left of the buffer to its front and reads more, never past Size(). Returns whether at
// least two bytes are now at hand. When the source ends early (the file shrank), Size() shrinks with it.
bool TWideReader::Fill()
{
    const size_t left = FEnd - FBegin;
    if (left > 0 && FBegin > 0)
        std::memmove(FBuffer.data(), FBuffer.data() + FBegin, left);
    FBegin = 0;
    FEnd = left;
    while (FEnd < 2) {
        const uint64_t requested = FPosition + FEnd;
        if (requested >= FSize)
            break;
        const size_t want = static_cast<size_t>(std::min<uint64_t>(FBuffer.size() - FEnd, FSize - requested));
        const size_t got = FSource.Read(FBuffer.data() + FEnd, want);
        if (got == 0) {
            FSize = requested;
            break;
        }
        FEnd += got;
    }
    return FEnd >= 2;
}

size_t TWideReader::ReadBytes(void* buffer, size_t count)
{
    auto* dest = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    while (done < count) {
        if (FBegin == FEnd) {
            if (FPosition >= FSize)
                break;
            FBegin = FEnd = 0;
            const size_t want = static_cast<size_t>(std::min<uint64_t>(FBuffer.size(), FSize - FPosition));
            const size_t got = FSource.Read(FBuffer.data(), want);
            if (got == 0) {
                FSize = FPosition;
                break;
            }
            FEnd = got;
        }
        const size_t n = std::min(count - done, FEnd - FBegin);
        std::memcpy(dest + done, FBuffer.data() + FBegin, n);
        FBegin += n;
        FPosition += n;
        done += n;
    }
    return done;
}

bool TWideReader::ReadWideLine(std::u16string& line, size_t keep, uint64_t stopAfter)
{
    line.clear();
    uint64_t taken = 0;
    for (;;) {
        if (FEnd - FBegin < 2 && !Fill()) {
            // The end of the data; a single byte left over is consumed and ignored.
            FPosition += FEnd - FBegin;
            FBegin = FEnd;
            return true;
        }
        const unsigned char* bytes = FBuffer.data() + FBegin;
        const size_t units = (FEnd - FBegin) / 2;
        size_t i = 0;
        while (i < units) {
            // The run of ordinary code units up to the next CR or LF.
            size_t j = i;
            while (j < units) {
                const char16_t u = static_cast<char16_t>(bytes[2 * j] | (bytes[2 * j + 1] << 8));
                if (u == 0x0D || u == 0x0A)
                    break;
                ++j;
            }
            size_t run = j - i;
            bool stopped = false;
            if (run > stopAfter - taken) {
                run = static_cast<size_t>(stopAfter - taken);
                j = i + run;
                stopped = true;
            }
            if (line.size() < keep) {
                const size_t copy = std::min(run, keep - line.size());
                const size_t old = line.size();
                line.resize(old + copy);
                char16_t* dest = line.data() + old;
                for (size_t k = i; k < i + copy; ++k)
                    *dest++ = static_cast<char16_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8));
            }
            taken += run;
            if (stopped) {
                FBegin += 2 * j;
                FPosition += 2 * j;
                return false;
            }
            if (j < units) {
                const char16_t u = static_cast<char16_t>(bytes[2 * j] | (bytes[2 * j + 1] << 8));
                if (u == 0x0D) {
                    FBegin += 2 * (j + 1);
                    FPosition += 2 * (j + 1);
                    return true;
                }
                ++j;  // an LF is dropped
            }
            i = j;
        }
        FBegin += 2 * units;
        FPosition += 2 * units;
    }
}

std::u16string ReadWideLine(TWideReader& reader)
{
    std::u16string line;
    reader.ReadWideLine(line);
    return line;
}

std::optional<int32_t> ParseInteger(std::string_view text)
{
    if (const auto nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);
    if (text.empty())
        return std::nullopt;
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::string_view rest = text.substr(i);
    const bool hex = !rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X' ||
                                       (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')));
    if (hex) {
        const std::string_view digits = rest.substr(rest[0] == '0' ? 2 : 1);
        if (digits.empty())
            return std::nullopt;
        uint32_t value = 0;
        for (const char c : digits) {
            uint32_t digit;
            if (c >= '0' && c <= '9')
                digit = static_cast<uint32_t>(c - '0');
            else if (c >= 'A' && c <= 'F')
                digit = static_cast<uint32_t>(c - 'A' + 10);
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<uint32_t>(c - 'a' + 10);
            else
                return std::nullopt;
            if (value > 0x0FFFFFFFu)
                return std::nullopt;
            value = value * 16 + digit;
        }
        if (negative)
            value = 0u - value;
        return static_cast<int32_t>(value);
    }
    if (rest.empty())
        return std::nullopt;
    uint32_t value = 0;
    for (const char c : rest) {
        if (c < '0' || c > '9')
            return std::nullopt;
        if (value > 214748364u)
            return std::nullopt;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (!negative)
        return value <= 2147483647u ? std::optional<int32_t>(static_cast<int32_t>(value)) : std::nullopt;
    if (value > 2147483648u)
        return std::nullopt;
    return static_cast<int32_t>(0u - value);
}

int32_t StrToNumber(std::string_view text)
{
    if (text.size() >= 2 && text[0] == '0' && text[1] == 'x') {
        static constexpr std::string_view kDigits = "0123456789ABCDEF";
        uint32_t value = 0;
        for (char c : text.substr(2, 1000)) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            const size_t place = kDigits.find(c);
            // A character that is no digit counts as -1; the arithmetic keeps the low 32 bits.
            value = value * 16 + (place == std::string_view::npos ? 0xFFFFFFFFu : static_cast<uint32_t>(place));
        }
        return static_cast<int32_t>(value);
    }
    if (const auto value = ParseInteger(text))
        return *value;
    throw EConvertError("'" + ActiveCodePage().ToUtf8(text) + "' is not a valid integer value");
}

void CheckByteOrderMark(TWideReader& reader, const std::string& fileName)
{
    unsigned char mark[2];
    if (reader.ReadBytes(mark, 2) < 2 || mark[0] != 0xFF || mark[1] != 0xFE)
        throw ELocalization(PathForDisplay(fileName) + " is not a Unicode file!");
}

std::string ErrorReportText(std::string message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        message += '.';
    return message;
}

// ---------------------------------------------------------------------------------------------------------
// The catalogue

bool ReadLocalizationHeader(TWideReader& reader, TAvailableLocalization& entry)
{
    try {
        unsigned char mark[2];
        if (reader.ReadBytes(mark, 2) < 2 || mark[0] != 0xFF || mark[1] != 0xFE)
            return false;
        TAnsiLineReader lines(reader);
        std::string text;

        // Line 1 is exactly the header text; a longer line is rejected as soon as it is longer.
        constexpr size_t kHeaderLength = sizeof kHeaderLine - 1;
        if (!lines.Read(text, kHeaderLength + 1, true) || text != kHeaderLine)
            return false;

        // Lines 2 to 4: a key, then a value of which at most 1000 characters count.
        auto readEntry = [&](const char* key, bool last) -> std::optional<std::string> {
            const bool ended = lines.Read(text, kKeyLength + kHeaderValueLength, true);
            if (text.compare(0, kKeyLength, key) != 0 || text.size() < kKeyLength)
                return std::nullopt;
            if (!ended && !last)
                lines.Skip();
            return text.substr(kKeyLength);
        };
        const auto name = readEntry("0000-0000-0000-0:", false);
        if (!name)
            return false;
        const auto langID = readEntry("0000-0000-0001-1:", false);
        if (!langID)
            return false;
        const int32_t langNumber = StrToNumber(*langID);
        // The header is complete with line 4; line 5, the optional header entry 0003, adds nothing.
        const auto header = readEntry("0000-0000-0002-1:", true);
        if (!header)
            return false;
        entry.HeaderNumber = StrToNumber(*header);
        entry.LangName = *name;
        entry.LangID = static_cast<uint16_t>(static_cast<uint32_t>(langNumber) & 0xFFFF);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::unique_ptr<TAvailableLocalizationList> GetAvailableLocalizations(const std::string& directory)
{
    auto list = std::make_unique<TAvailableLocalizationList>();
    std::string folder = directory;
    if (folder.empty() || folder.back() != kPathDelimiter)
        folder += kPathDelimiter;
    for (const std::string& name : FindLocalizationFiles(folder)) {
        TAvailableLocalization entry;
        try {
            TFileStream file(folder + name);
            TWideReader reader(file, file.Size());
            if (!ReadLocalizationHeader(reader, entry))
                continue;
        } catch (const std::exception&) {
            continue;  // a file that cannot be opened is no usable file
        }
        entry.FileName = folder + name;
        list->push_back(std::move(entry));
    }
    std::sort(list->begin(), list->end(), [](const TAvailableLocalization& a, const TAvailableLocalization& b) {
        return a.LangName < b.LangName;  // std::string compares bytes as unsigned values
    });
    return list;
}

void FreeAvailableLocalizations(std::unique_ptr<TAvailableLocalizationList>& list)
{
    list.reset();
}

const TAvailableLocalization* FindLocalizationByLangID(const TAvailableLocalizationList& list, uint16_t langID)
{
    if (langID == 0)
        langID = GetUserDefaultLangID();
    auto first = [&](auto matches) -> const TAvailableLocalization* {
        const auto it = std::find_if(list.begin(), list.end(), matches);
        return it != list.end() ? &*it : nullptr;
    };
    if (const auto* exact = first([&](const TAvailableLocalization& e) { return e.LangID == langID; }))
        return exact;
    constexpr uint16_t kPrimaryMask = 0x3FF;
    if (const auto* primary = first([&](const TAvailableLocalization& e) {
            return (e.LangID & kPrimaryMask) == (langID & kPrimaryMask);
        }))
        return primary;
    return first([](const TAvailableLocalization& e) { return e.LangID == 0x0409; });
}

int IndexOfLocalization(const TAvailableLocalizationList& list, const TAvailableLocalization* entry)
{
    if (entry == nullptr || list.empty() || entry < list.data() || entry >= list.data() + list.size())
        return -1;
    return static_cast<int>(entry - list.data());
}

std::string CatalogueDisplayText(const TAvailableLocalization& entry)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = ActiveCodePage().ToUtf8(entry.LangName);
    text += " (0x";
    for (int shift = 12; shift >= 0; shift -= 4)
        text += kHex[(entry.LangID >> shift) & 0xF];
    text += ", ";
#ifdef _WIN32
    const size_t cut = entry.FileName.find_last_of("\\:");
#else
    const size_t cut = entry.FileName.find_last_of(kPathDelimiter);
#endif
    text += PathForDisplay(cut == std::string::npos ? entry.FileName : entry.FileName.substr(cut + 1));
    text += ')';
    return text;
}

// ---------------------------------------------------------------------------------------------------------
// The tree

// Builds a tree line by line. Properties, submodules and modules are kept in three flat arrays, and the
// texts in large blocks, so that a file of a million entries costs a handful of allocations rather than
// one per entry; the spans of the tree are laid over the arrays once the file has been read.
class TLocalizationBuilder {
public:
    TLocalizationBuilder(TLocalization& tree, uint64_t fileSize) : FTree(tree)
    {
        // The shortest entry line is 16 code units and a CR: an upper bound that costs address space
        // only, not memory, since pages that are never written are never handed out.
        constexpr uint64_t kShortestLine = 34;
        constexpr uint64_t kLargestReserve = uint64_t{1} << 22;
        const auto estimate = static_cast<size_t>(std::min(fileSize / kShortestLine + 8, kLargestReserve));
        FTree.FProps.reserve(estimate);
    }

    void OpenModule(int32_t number)
    {
        FTree.FModules.push_back(TModule{number, {}});
        FModuleFirst.push_back(static_cast<uint32_t>(FTree.FSubmodules.size()));
    }

    void OpenSubmodule(int32_t number)
    {
        FTree.FSubmodules.push_back(TSubmodule{number, {}});
        FSubmoduleFirst.push_back(static_cast<uint32_t>(FTree.FProps.size()));
    }

    void AddText(int32_t number, std::string_view text)
    {
        TProp& prop = FTree.FProps.emplace_back();
        prop.Number = number;
        prop.PropType = 0;
        prop.FText = Store(text);
        prop.FTextLength = static_cast<uint32_t>(text.size());
    }

    void AddInteger(int32_t number, int32_t value)
    {
        TProp& prop = FTree.FProps.emplace_back();
        prop.Number = number;
        prop.PropType = 1;
        prop.FInt = value;
        prop.FHasInt = true;
    }

    void Finish()
    {
        auto& t = FTree;
        for (size_t s = 0; s < t.FSubmodules.size(); ++s) {
            const size_t end = s + 1 < t.FSubmodules.size() ? FSubmoduleFirst[s + 1] : t.FProps.size();
            t.FSubmodules[s].Props = std::span<const TProp>(t.FProps.data() + FSubmoduleFirst[s], end - FSubmoduleFirst[s]);
        }
        for (size_t m = 0; m < t.FModules.size(); ++m) {
            const size_t end = m + 1 < t.FModules.size() ? FModuleFirst[m + 1] : t.FSubmodules.size();
            t.FModules[m].Submodules =
                std::span<const TSubmodule>(t.FSubmodules.data() + FModuleFirst[m], end - FModuleFirst[m]);
        }
        t.Modules = std::span<const TModule>(t.FModules.data(), t.FModules.size());
    }

private:
    const char* Store(std::string_view text)
    {
        if (text.empty())
            return "";
        constexpr size_t kBlockSize = 1 << 20;
        if (text.size() > FRoom) {
            const size_t size = std::max(kBlockSize, text.size());
            FTree.FTextBlocks.push_back(std::make_unique_for_overwrite<char[]>(size));
            FNext = FTree.FTextBlocks.back().get();
            FRoom = size;
        }
        char* stored = FNext;
        std::memcpy(stored, text.data(), text.size());
        FNext += text.size();
        FRoom -= text.size();
        return stored;
    }

    TLocalization& FTree;
    std::vector<uint32_t> FModuleFirst;
    std::vector<uint32_t> FSubmoduleFirst;
    char* FNext = nullptr;
    size_t FRoom = 0;
};

std::unique_ptr<TLocalization> LoadLocalization(const TAvailableLocalization& entry, TByteSource& source, uint64_t size)
{
    auto tree = std::make_unique<TLocalization>();
    tree->LangName = entry.LangName;
    tree->LangID = entry.LangID;
    tree->FileName = entry.FileName;

    TWideReader reader(source, size);
    CheckByteOrderMark(reader, entry.FileName);
    TAnsiLineReader lines(reader);
    // The header line and header entries 0000 and 0001 are passed over unseen.
    for (int k = 0; k < 3; ++k)
        lines.Skip();

    TLocalizationBuilder builder(*tree, size);
    uint64_t lineNumber = 3;
    int32_t lastModule = -1;
    int32_t lastSubmodule = -1;
    int32_t lastProp = -1;
    std::string line;
    auto number = [](std::string_view field) { return ParseInteger(field).value_or(-1); };

    while (!reader.AtEnd()) {
        bool nonBlankBeyond = false;
        lines.Read(line, kKeyLength + kPropValueLength, false, &nonBlankBeyond);
        ++lineNumber;
        if ((IsBlank(line) && !nonBlankBeyond) || line[0] == ';')
            continue;

        const int32_t module = number(Field(line, 1, 4));
        const int32_t submodule = number(Field(line, 6, 4));
        const int32_t prop = number(Field(line, 11, 4));
        const int32_t type = number(Field(line, 16, 1));

        if (type != 0 && type != 1)
            throw ELocalization("Invalid property type in line " + std::to_string(lineNumber) + "!");
        // A field that fails reads -1, where the last numbers start: on the first entry line, or the first
        // of a new module, it would pass the checks without opening the module or submodule it needs, so
        // there it is rejected with its field's message as everywhere else.
        if (module < lastModule || module < 0)
            RaiseLineError("module", lineNumber);
        if (module > lastModule) {
            builder.OpenModule(module);
            lastModule = module;
            lastSubmodule = -1;
            lastProp = -1;
        }
        if (submodule < lastSubmodule || submodule < 0)
            RaiseLineError("submodule", lineNumber);
        if (submodule > lastSubmodule) {
            builder.OpenSubmodule(submodule);
            lastSubmodule = submodule;
            lastProp = -1;
        }
        if (prop <= lastProp)
            RaiseLineError("property", lineNumber);
        lastProp = prop;

        const std::string_view value = TrimRight(std::string_view(line).substr(std::min(line.size(), kKeyLength)));
        if (type == 0)
            builder.AddText(prop, value);
        else
            builder.AddInteger(prop, StrToNumber(value));
    }
    builder.Finish();
    return tree;
}

std::unique_ptr<TLocalization> LoadLocalization(const TAvailableLocalization* entry)
{
    if (entry == nullptr)
        return nullptr;
    TFileStream file(entry->FileName);
    return LoadLocalization(*entry, file, file.Size());
}

void FreeLocalization(std::unique_ptr<TLocalization>& tree)
{
    tree.reset();
}

} // namespace quorvale
