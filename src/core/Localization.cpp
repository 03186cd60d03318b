#include "Localization.h"

#include "AsciiCopy.h"
#include "CodePage.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>

namespace quorvale {

namespace {

constexpr size_t kHeaderBufferSize = 4096;  // a header fits, the entries after it mostly do not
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
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

static_assert(std::endian::native == std::endian::little, "code units are read from the buffer as they lie");

[[noreturn]] void RaiseLineError(const char* what, uint64_t line)
{
    throw ELocalization(std::string("Invalid ") + what + " number in line " + std::to_string(line) + "!");
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// The format

TWideReader::TWideReader(TByteSource& source, uint64_t size, size_t bufferBytes)
    : FSource(source), FSize(size), FBuffer(static_cast<size_t>(std::min<uint64_t>(size, bufferBytes)) / 2 + 2)
{
}

// Never reads past Size(). When the source ends early (the file shrank), Size() shrinks with it.
bool TWideReader::Fill(size_t minimum)
{
    auto* bytes = reinterpret_cast<unsigned char*>(FBuffer.data());
    const size_t capacity = FBuffer.size() * 2;
    const size_t left = FEnd - FBegin;
    if (FBegin > 0) {
        if (left > 0)
            std::memmove(bytes, bytes + FBegin, left);
        FBegin = 0;
        FEnd = left;
    }
    while (FEnd < minimum) {
        const uint64_t requested = FPosition + FEnd;
        if (requested >= FSize)
            break;
        const size_t want = static_cast<size_t>(std::min<uint64_t>(capacity - FEnd, FSize - requested));
        const size_t got = FSource.Read(bytes + FEnd, want);
        if (got == 0) {
            FSize = requested;
            break;
        }
        FEnd += got;
    }
    return FEnd >= minimum;
}

size_t TWideReader::ReadBytes(void* buffer, size_t count)
{
    auto* dest = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    while (done < count) {
        if (FBegin == FEnd && !Fill(1))
            break;
        const size_t n = std::min(count - done, FEnd - FBegin);
        std::memcpy(dest + done, reinterpret_cast<const unsigned char*>(FBuffer.data()) + FBegin, n);
        Consume(n);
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
            Consume(FEnd - FBegin);
            return true;
        }
        const char16_t* units = FBuffer.data() + FBegin / 2;
        const size_t count = (FEnd - FBegin) / 2;
        size_t i = 0;
        while (i < count) {
            // The run of ordinary code units up to the next CR or LF.
            size_t j = i;
            while (j < count && units[j] != 0x0D && units[j] != 0x0A)
                ++j;
            const bool stopped = j - i > stopAfter - taken;
            if (stopped)
                j = i + static_cast<size_t>(stopAfter - taken);
            if (line.size() < keep)
                line.append(units + i, std::min(j - i, keep - line.size()));
            taken += j - i;
            if (stopped) {
                Consume(2 * j);
                return false;
            }
            if (j < count && units[j] == 0x0D) {
                Consume(2 * (j + 1));
                return true;
            }
            i = j < count ? j + 1 : j;  // an LF is dropped
        }
        Consume(2 * count);
    }
}

std::string_view TWideReader::ReadAnsiLine(size_t keepBytes, bool stopWhenFull, bool* nonBlankBeyond, bool* ended)
{
    const TCodePage& codePage = ActiveCodePage();
    // Room for what is kept, and for the longest form one character can convert to beyond it.
    if (FLine.size() < keepBytes + 64)
        FLine.resize(keepBytes + 64);
    char* const begin = FLine.data();
    char* const limit = begin + keepBytes;
    char* dest = begin;
    bool beyond = false;
    // A high surrogate at the end of a run waits for the next unit that is not an LF: LFs are dropped
    // before the line is converted, so a low surrogate behind them, even in the next buffer, completes it.
    char16_t held[2] = {0, 0};
    auto finish = [&](bool lineEnded) {
        if (nonBlankBeyond != nullptr)
            *nonBlankBeyond = beyond;
        if (ended != nullptr)
            *ended = lineEnded;
        return std::string_view(begin, static_cast<size_t>(dest - begin));
    };
    auto convert = [&](std::u16string_view run) {
        if (dest < limit || (nonBlankBeyond != nullptr && !beyond)) {
            FConverted.clear();
            codePage.AppendAnsi(FConverted, run);
            const size_t room = static_cast<size_t>(limit - dest);
            const size_t copy = std::min(room, FConverted.size());
            std::memcpy(dest, FConverted.data(), copy);
            dest += copy;
            if (FConverted.size() > copy)
                beyond = beyond || !IsBlank(std::string_view(FConverted).substr(copy));
        }
    };
    // Converts the held high surrogate, with `next` when that completes the pair; true when it did.
    auto release = [&](char16_t next) {
        if (held[0] == 0)
            return false;
        const bool pair = IsLowSurrogate(next);
        held[1] = next;
        convert(std::u16string_view(held, pair ? 2 : 1));
        held[0] = 0;
        return pair;
    };

    for (;;) {
        if (FEnd - FBegin < 2 && !Fill())
            break;
        const char16_t* units = FBuffer.data() + FBegin / 2;
        const size_t count = (FEnd - FBegin) / 2;
        size_t i = 0;
        while (i < count) {
            // The common case first: plain ASCII while there is room, copied without further tests.
            if (held[0] == 0) {
                const size_t n = std::min(count - i, static_cast<size_t>(limit - dest));
                const size_t k = CopyAsciiUnits<true>(units + i, n, dest);
                dest += k;
                i += k;
                if (i >= count)
                    break;
            }
            const char16_t u = units[i];
            if (u == 0x0A) {
                ++i;
                continue;
            }
            if (held[0] != 0 && release(u)) {
                ++i;
                continue;
            }
            if (u < 0x80) {
                if (u == 0x0D) {
                    Consume(2 * (i + 1));
                    return finish(true);
                }
                if (dest < limit) {
                    *dest++ = static_cast<char>(u);
                } else if (stopWhenFull) {
                    Consume(2 * i);
                    return finish(false);
                } else {
                    beyond = beyond || u > 0x20;
                }
                ++i;
                continue;
            }
            // A run of other code units goes through the code page.
            size_t j = i;
            while (j < count && units[j] >= 0x80)
                ++j;
            if (dest >= limit && stopWhenFull) {
                Consume(2 * i);
                return finish(false);
            }
            const size_t last = IsHighSurrogate(units[j - 1]) ? j - 1 : j;
            if (last > i)
                convert(std::u16string_view(units + i, last - i));
            if (last < j)
                held[0] = units[last];
            i = j;
        }
        Consume(2 * count);
    }
    // The end of the data; a single byte left over is consumed and ignored.
    release(0);
    Consume(FEnd - FBegin);
    return finish(true);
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

        // Line 1 is exactly the header text; a longer line is given up as soon as it is longer.
        constexpr size_t kHeaderLength = sizeof kHeaderLine - 1;
        if (reader.ReadAnsiLine(kHeaderLength + 1, true) != kHeaderLine)
            return false;

        // Lines 2 to 4: a key, then a value of which at most 1000 characters count. Only the part that
        // counts is kept; the rest of lines 2 and 3 is passed over to reach the next line.
        std::string value;
        auto readEntry = [&](const char* key, bool last) {
            bool ended = false;
            const std::string_view text = reader.ReadAnsiLine(kKeyLength + kHeaderValueLength, true, nullptr, &ended);
            if (text.substr(0, kKeyLength) != key)
                return false;
            value.assign(text.substr(kKeyLength));
            if (!ended && !last) {
                std::u16string rest;
                reader.ReadWideLine(rest, 0);
            }
            return true;
        };
        if (!readEntry("0000-0000-0000-0:", false))
            return false;
        const std::string name = value;
        if (!readEntry("0000-0000-0001-1:", false))
            return false;
        const int32_t langNumber = StrToNumber(value);
        // The header is complete with line 4; line 5, the optional header entry 0003, adds nothing.
        if (!readEntry("0000-0000-0002-1:", true))
            return false;
        entry.HeaderNumber = StrToNumber(value);
        entry.LangName = name;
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
            TWideReader reader(file, file.Size(), kHeaderBufferSize);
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

std::string LangIDText(uint16_t langID)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 12; shift >= 0; shift -= 4)
        text += kHex[(langID >> shift) & 0xF];
    return text;
}

std::string CatalogueDisplayText(const TAvailableLocalization& entry)
{
    std::string text = ActiveCodePage().ToUtf8(entry.LangName);
    text += " (" + LangIDText(entry.LangID) + ", ";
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

// Blocks of freed trees wait here for the next tree, up to a bound, so that comparing again reuses memory
// that the system has already handed out instead of paying for fresh pages.
class TBlockCache {
public:
    static TBlockCache& Instance()
    {
        static TBlockCache cache;
        return cache;
    }

    void* Take()
    {
        {
            std::lock_guard lock(FMutex);
            if (!FFree.empty()) {
                void* block = FFree.back();
                FFree.pop_back();
                return block;
            }
        }
        return ::operator new(TLocalization::TBlock::kSize);
    }

    void Give(void* block) noexcept
    {
        {
            std::lock_guard lock(FMutex);
            if (FFree.size() < kKeptBlocks) {
                FFree.push_back(block);
                return;
            }
        }
        ::operator delete(block);
    }

    ~TBlockCache()
    {
        for (void* block : FFree)
            ::operator delete(block);
    }

private:
    TBlockCache() { FFree.reserve(kKeptBlocks); }
    static constexpr size_t kKeptBlocks = 64;  // 256 MiB
    std::mutex FMutex;
    std::vector<void*> FFree;
};

TLocalization::TBlock::TBlock() : FData(TBlockCache::Instance().Take()) {}

TLocalization::TBlock::~TBlock()
{
    if (FData != nullptr)
        TBlockCache::Instance().Give(FData);
}

size_t TLocalization::StorageBytes() const
{
    return FBlocks.size() * TBlock::kSize + FModules.capacity() * sizeof(TModule) +
           FSubmodules.capacity() * sizeof(TSubmodule) + FBlocks.capacity() * sizeof(TBlock);
}

// Builds a tree line by line. Properties and texts go into large blocks, so that a file of a million
// entries costs a few dozen allocations rather than one per entry; a submodule's properties always lie
// together in one block, so its span can be laid over them.
class TLocalizationBuilder {
public:
    explicit TLocalizationBuilder(TLocalization& tree) : FTree(tree) {}

    void OpenModule(int32_t number)
    {
        CloseSubmodule();
        FTree.FModules.push_back(TModule{number, {}});
        FModuleFirst.push_back(FTree.FSubmodules.size());
    }

    void OpenSubmodule(int32_t number)
    {
        CloseSubmodule();
        FTree.FSubmodules.push_back(TSubmodule{number, {}});
        FSubmoduleProps = FNextProp;
        FSubmoduleCount = 0;
    }

    void AddText(int32_t number, std::string_view text)
    {
        TProp& prop = NewProp(number, 0);
        prop.FText = Store(text);
        prop.FTextLength = static_cast<uint32_t>(text.size()) & 0xFFFFFF;
    }

    void AddInteger(int32_t number, int32_t value) { NewProp(number, 1).FInt = value; }

    void Finish()
    {
        CloseSubmodule();
        auto& t = FTree;
        for (size_t m = 0; m < t.FModules.size(); ++m) {
            const size_t end = m + 1 < t.FModules.size() ? FModuleFirst[m + 1] : t.FSubmodules.size();
            t.FModules[m].Submodules =
                std::span<const TSubmodule>(t.FSubmodules.data() + FModuleFirst[m], end - FModuleFirst[m]);
        }
        t.Modules = std::span<const TModule>(t.FModules.data(), t.FModules.size());
    }

private:
    static constexpr size_t kPropsPerBlock = TLocalization::TBlock::kSize / sizeof(TProp);

    void CloseSubmodule()
    {
        if (!FTree.FSubmodules.empty() && FSubmoduleProps != nullptr)
            FTree.FSubmodules.back().Props = std::span<const TProp>(FSubmoduleProps, FSubmoduleCount);
    }

    TProp& NewProp(int32_t number, uint8_t type)
    {
        if (FPropsLeft == 0) {
            // A submodule holds at most 10,000 properties, far fewer than a block: move the ones it has
            // so far into the new block, where the rest will follow them.
            auto* props = static_cast<TProp*>(FTree.FBlocks.emplace_back().Data());
            for (size_t k = 0; k < FSubmoduleCount; ++k)
                new (props + k) TProp(FSubmoduleProps[k]);
            FSubmoduleProps = props;
            FNextProp = props + FSubmoduleCount;
            FPropsLeft = kPropsPerBlock - FSubmoduleCount;
        }
        TProp* prop = new (FNextProp++) TProp();
        --FPropsLeft;
        ++FSubmoduleCount;
        prop->Number = number;
        prop->PropType = type;
        return *prop;
    }

    const char* Store(std::string_view text)
    {
        if (text.empty())
            return "";
        if (text.size() > FTextLeft) {
            FNextText = static_cast<char*>(FTree.FBlocks.emplace_back().Data());
            FTextLeft = TLocalization::TBlock::kSize;
        }
        char* stored = FNextText;
        std::memcpy(stored, text.data(), text.size());
        FNextText += text.size();
        FTextLeft -= text.size();
        return stored;
    }

    TLocalization& FTree;
    std::vector<size_t> FModuleFirst;
    TProp* FSubmoduleProps = nullptr;
    size_t FSubmoduleCount = 0;
    TProp* FNextProp = nullptr;
    size_t FPropsLeft = 0;
    char* FNextText = nullptr;
    size_t FTextLeft = 0;
};

static_assert(kPropValueLength < TLocalization::TBlock::kSize);
static_assert(std::is_trivially_copyable_v<TProp> && std::is_trivially_destructible_v<TProp>);

// The four digits of a canonical number field, or -1 when the field needs the full rules.
int32_t FourDigits(const char* field)
{
    int32_t value = 0;
    for (int k = 0; k < 4; ++k) {
        const unsigned digit = static_cast<unsigned char>(field[k]) - '0';
        if (digit > 9)
            return -1;
        value = value * 10 + static_cast<int32_t>(digit);
    }
    return value;
}

std::unique_ptr<TLocalization> LoadLocalization(const TAvailableLocalization& entry, TByteSource& source, uint64_t size)
{
    auto tree = std::make_unique<TLocalization>();
    tree->LangName = entry.LangName;
    tree->LangID = entry.LangID;
    tree->FileName = entry.FileName;

    TWideReader reader(source, size);
    CheckByteOrderMark(reader, entry.FileName);
    // The header line and header entries 0000 and 0001 are passed over unseen.
    std::u16string skipped;
    for (int k = 0; k < 3; ++k)
        reader.ReadWideLine(skipped, 0);

    TLocalizationBuilder builder(*tree);
    uint64_t lineNumber = 3;
    int32_t lastModule = -1;
    int32_t lastSubmodule = -1;
    int32_t lastProp = -1;
    auto number = [](std::string_view field) { return ParseInteger(field).value_or(-1); };

    while (!reader.AtEnd()) {
        bool nonBlankBeyond = false;
        const std::string_view line = reader.ReadAnsiLine(kKeyLength + kPropValueLength, false, &nonBlankBeyond);
        ++lineNumber;
        if ((IsBlank(line) && !nonBlankBeyond) || line[0] == ';')
            continue;

        int32_t module, submodule, prop, type;
        if (line.size() >= 16 && (module = FourDigits(&line[0])) >= 0 && (submodule = FourDigits(&line[5])) >= 0 &&
            (prop = FourDigits(&line[10])) >= 0 && (line[15] == '0' || line[15] == '1')) {
            type = line[15] - '0';  // the canonical form, read without the general rules
        } else {
            module = number(Field(line, 1, 4));
            submodule = number(Field(line, 6, 4));
            prop = number(Field(line, 11, 4));
            type = number(Field(line, 16, 1));
        }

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

        const std::string_view value = TrimRight(line.substr(std::min(line.size(), kKeyLength)));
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
