#include "core/CodePage.h"

#include "core/AsciiCopy.h"

#include <algorithm>
#include <atomic>
#include <bitset>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <clocale>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#endif

namespace quorvale {

std::string TCodePage::ToAnsi(std::u16string_view units) const
{
    std::string out;
    AppendAnsi(out, units);
    return out;
}

std::string TCodePage::ToUtf8(std::string_view ansi) const
{
    std::string out;
    AppendUtf8(out, ansi);
    return out;
}

size_t TCodePage::CharacterPrefix(std::string_view ansi, size_t maxBytes) const
{
    return std::min(maxBytes, ansi.size());
}

namespace {

void AppendUtf8CodePoint(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr char32_t kReplacementCharacter = 0xFFFD;

// The length of the UTF-8 sequence that `lead` begins, or 0 when no valid sequence begins with it.
size_t Utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Whether `next` may follow `lead` as the second byte of a sequence. The bounds after E0, ED, F0 and F4
// keep out overlong forms, encoded surrogates and code points above U+10FFFF.
bool IsUtf8SecondByte(unsigned char lead, unsigned char next)
{
    unsigned char low = 0x80, high = 0xBF;
    if (lead == 0xE0)
        low = 0xA0;
    else if (lead == 0xED)
        high = 0x9F;
    else if (lead == 0xF0)
        low = 0x90;
    else if (lead == 0xF4)
        high = 0x8F;
    return next >= low && next <= high;
}

// Copies the run of ASCII code units that starts at `i` and returns the position behind it. Every code
// page the program supports keeps ASCII as it is, and most text is ASCII, so this is the hot path. With
// `keepLatin1` the run takes in U+00A0 to U+00FF too, for a code page that holds them at their own bytes.
size_t AppendAsciiRun(std::string& out, std::u16string_view units, size_t i, bool keepLatin1 = false)
{
    // In blocks, so that the string grows by what is copied and not by all that might be.
    constexpr size_t kBlock = 256;
    for (;;) {
        const size_t n = std::min(kBlock, units.size() - i);
        const size_t old = out.size();
        out.resize(old + n);
        const size_t copied = keepLatin1 ? CopyAsciiUnits<false, true>(units.data() + i, n, out.data() + old)
                                         : CopyAsciiUnits<false>(units.data() + i, n, out.data() + old);
        out.resize(old + copied);
        i += copied;
        if (copied < n || i >= units.size())
            return i;
    }
}

// Reads one character at `i`: a surrogate pair as one code point, a lone surrogate as a replacement.
// Returns the number of code units taken, and sets `lone` for a lone surrogate.
size_t TakeCharacter(std::u16string_view units, size_t i, char32_t& c, bool& lone)
{
    const char16_t u = units[i];
    lone = false;
    if (IsHighSurrogate(u) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
        c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
        return 2;
    }
    c = u;
    lone = IsHighSurrogate(u) || IsLowSurrogate(u);
    return 1;
}

// Copies ASCII as it is and hands every other character, with whether it is a lone surrogate, to
// `convert`.
template <typename TConvert>
void AppendEach(std::string& out, std::u16string_view units, TConvert&& convert, bool keepLatin1 = false)
{
    size_t i = 0;
    while (i < units.size()) {
        i = AppendAsciiRun(out, units, i, keepLatin1);
        if (i >= units.size())
            break;
        char32_t c;
        bool lone;
        i += TakeCharacter(units, i, c, lone);
        convert(c, lone);
    }
}

class TUtf8CodePage final : public TCodePage {
public:
    TUtf8CodePage() { FUtf8Forms = true; }

    unsigned Number() const override { return 65001; }

    void AppendAnsi(std::string& out, std::u16string_view units) const override
    {
        AppendEach(out, units,
                   [&](char32_t c, bool lone) { AppendUtf8CodePoint(out, lone ? kReplacementCharacter : c); });
    }

    void AppendUtf8(std::string& out, std::string_view ansi) const override { out += SanitizeUtf8(ansi); }

    size_t CharacterPrefix(std::string_view ansi, size_t maxBytes) const override
    {
        if (maxBytes >= ansi.size())
            return ansi.size();
        // Back from the cut to the lead byte of the character that holds it, if it is one that the cut
        // splits.
        for (size_t start = maxBytes; start > 0 && maxBytes - start < 3;) {
            --start;
            const auto b = static_cast<unsigned char>(ansi[start]);
            if ((b & 0xC0) != 0x80)
                return start + Utf8SequenceLength(b) > maxBytes ? start : maxBytes;
        }
        return maxBytes;
    }
};

#ifdef _WIN32

class TWindowsCodePage final : public TCodePage {
public:
    explicit TWindowsCodePage(unsigned number) : FNumber(number)
    {
        FKeepsLatin1 = true;
        for (wchar_t c = 0xA0; c <= 0xFF && FKeepsLatin1; ++c) {
            char bytes[4];
            const int length = WideCharToMultiByte(FNumber, 0, &c, 1, bytes, sizeof bytes, nullptr, nullptr);
            FKeepsLatin1 = length == 1 && static_cast<unsigned char>(bytes[0]) == c;
        }
    }

    unsigned Number() const override { return FNumber; }

    void AppendAnsi(std::string& out, std::u16string_view units) const override
    {
        size_t i = AppendAsciiRun(out, units, 0, FKeepsLatin1);
        if (i >= units.size())
            return;
        const auto* wide = reinterpret_cast<const wchar_t*>(units.data() + i);
        const int count = static_cast<int>(units.size() - i);
        const int needed = WideCharToMultiByte(FNumber, 0, wide, count, nullptr, 0, nullptr, nullptr);
        if (needed <= 0)
            return;
        const size_t old = out.size();
        out.resize(old + static_cast<size_t>(needed));
        WideCharToMultiByte(FNumber, 0, wide, count, out.data() + old, needed, nullptr, nullptr);
    }

    void AppendUtf8(std::string& out, std::string_view ansi) const override
    {
        if (ansi.empty())
            return;
        const int count = static_cast<int>(ansi.size());
        const int wideCount = MultiByteToWideChar(FNumber, 0, ansi.data(), count, nullptr, 0);
        if (wideCount <= 0)
            return;
        std::wstring wide(static_cast<size_t>(wideCount), L'\0');
        MultiByteToWideChar(FNumber, 0, ansi.data(), count, wide.data(), wideCount);
        const int needed = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideCount, nullptr, 0, nullptr, nullptr);
        const size_t old = out.size();
        out.resize(old + static_cast<size_t>(needed));
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideCount, out.data() + old, needed, nullptr, nullptr);
    }

    size_t CharacterPrefix(std::string_view ansi, size_t maxBytes) const override
    {
        if (maxBytes >= ansi.size() || !FDoubleByte)
            return std::min(maxBytes, ansi.size());
        // A trail byte can look like a lead byte, so the characters are counted from the start.
        size_t i = 0;
        while (i < maxBytes) {
            const bool pair = IsDBCSLeadByteEx(FNumber, static_cast<BYTE>(ansi[i])) && i + 1 < ansi.size();
            const size_t next = i + (pair ? 2 : 1);
            if (next > maxBytes)
                return i;
            i = next;
        }
        return maxBytes;
    }

private:
    static bool HasLeadBytes(unsigned number)
    {
        CPINFO info{};
        return GetCPInfo(number, &info) && info.MaxCharSize == 2;
    }

    unsigned FNumber;
    bool FDoubleByte = HasLeadBytes(FNumber);
};

#else

// The iconv name of a Windows code page that iconv may offer: 874, 1250 to 1258, and the double-byte code
// pages of East Asia (932, 936, 949, 950); empty for any other number.
std::string IconvCharset(unsigned number)
{
    if (number >= 1250 && number <= 1258)
        return "WINDOWS-" + std::to_string(number);
    if (number == 874 || number == 932 || number == 936 || number == 949 || number == 950)
        return "CP" + std::to_string(number);
    return {};
}

// An iconv conversion descriptor that closes itself.
class TIconv {
public:
    TIconv(const std::string& to, const std::string& from) : FHandle(iconv_open(to.c_str(), from.c_str())) {}
    ~TIconv()
    {
        if (Valid())
            iconv_close(FHandle);
    }
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;

    bool Valid() const { return FHandle != reinterpret_cast<iconv_t>(-1); }

    // Converts all of `in` from the start state; false when it is not converted in whole. An input that
    // ends inside a character fails with errno EINVAL.
    bool Convert(const void* in, size_t inBytes, void* out, size_t& outBytes)
    {
        iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
        char* inPtr = static_cast<char*>(const_cast<void*>(in));
        size_t inLeft = inBytes;
        char* outPtr = static_cast<char*>(out);
        size_t outLeft = outBytes;
        const size_t r = iconv(FHandle, &inPtr, &inLeft, &outPtr, &outLeft);
        outBytes -= outLeft;
        return r != static_cast<size_t>(-1) && inLeft == 0;
    }

private:
    iconv_t FHandle;
};

bool IconvOffers(const std::string& charset)
{
    return !charset.empty() && TIconv("UTF-32LE", charset).Valid() &&
           TIconv(charset + "//TRANSLIT", "UTF-32LE").Valid();
}

// A Windows code page converted with iconv: a single-byte one, or a double-byte one whose lead bytes each
// begin a character of two bytes. Both directions go through tables that are built once from iconv's
// decoding; a character that the code page lacks is transliterated by iconv on first use and the answer
// kept, so a file in a foreign script costs one iconv call per distinct character.
class TIconvCodePage final : public TCodePage {
public:
    explicit TIconvCodePage(unsigned number) : FNumber(number), FCharset(IconvCharset(number)), FTable(0x10000)
    {
        FUnitForms = FTable.data();
        if (!IconvOffers(FCharset))
            throw std::runtime_error("Code page " + std::to_string(number) + " is not supported on this platform");
        TIconv decode("UTF-32LE", FCharset);
        std::vector<char32_t> duplicates;
        // The character that `bytes` decode to, entered in both tables; false when they are none.
        auto enter = [&](const unsigned char* bytes, size_t length, char32_t& c) {
            size_t outBytes = sizeof c;
            if (!decode.Convert(bytes, length, &c, outBytes) || outBytes != sizeof c)
                return false;
            if (c < 0x10000) {
                const std::string text(reinterpret_cast<const char*>(bytes), length);
                if (FTable[c].load(std::memory_order_relaxed) == 0)
                    FTable[c].store(Pack(text), std::memory_order_relaxed);
                else
                    duplicates.push_back(c);
            }
            return true;
        };
        for (unsigned b = 0; b < 256; ++b) {
            const unsigned char byte = static_cast<unsigned char>(b);
            char32_t c = 0;
            const bool ok = enter(&byte, 1, c);
            // A byte that is an incomplete character on its own is a lead byte.
            FLead[b] = !ok && errno == EINVAL;
            std::string utf8;
            AppendUtf8CodePoint(utf8, ok ? c : kReplacementCharacter);
            FDecode[b] = utf8;
        }
        if (FLead.any()) {
            FPairs.assign(0x10000, 0);
            for (unsigned lead = 0x80; lead < 256; ++lead) {
                if (!FLead[lead])
                    continue;
                for (unsigned trail = 0; trail < 256; ++trail) {
                    const unsigned char bytes[2] = {static_cast<unsigned char>(lead),
                                                    static_cast<unsigned char>(trail)};
                    char32_t c = 0;
                    if (enter(bytes, 2, c))
                        FPairs[lead << 8 | trail] = c;
                }
            }
        }
        // A character with several byte forms takes the one that iconv's encoder gives, the code page's
        // own choice.
        for (const char32_t c : duplicates)
            FTable[c].store(Pack(Transliterate(c)), std::memory_order_relaxed);
        FKeepsLatin1 = true;
        for (char16_t c = 0xA0; c <= 0xFF; ++c)
            FKeepsLatin1 = FKeepsLatin1 && FTable[c].load(std::memory_order_relaxed) == (1u << 24 | c);
    }

    unsigned Number() const override { return FNumber; }

    void AppendAnsi(std::string& out, std::u16string_view units) const override
    {
        AppendEach(
            out, units,
            [&](char32_t c, bool lone) {
                if (lone) {
                    out += '?';
                    return;
                }
                const uint32_t packed = c < 0x10000 ? Lookup(c) : 0xFFu << 24;
                const unsigned length = packed >> 24;
                if (length <= 3) {
                    for (unsigned k = 0; k < length; ++k)
                        out += static_cast<char>((packed >> (8 * k)) & 0xFF);
                } else {
                    out += LongForm(c);
                }
            },
            FKeepsLatin1);
    }

    void AppendUtf8(std::string& out, std::string_view ansi) const override
    {
        for (size_t i = 0; i < ansi.size(); ++i) {
            const auto b = static_cast<unsigned char>(ansi[i]);
            if (b < 0x80) {
                out += static_cast<char>(b);
            } else if (!FLead[b]) {
                out += FDecode[b];
            } else {
                // A lead byte at the end, or before a byte that is no trail byte of it, stands alone.
                const char32_t c = i + 1 < ansi.size() ? FPairs[b << 8 | static_cast<unsigned char>(ansi[i + 1])] : 0;
                if (c != 0)
                    ++i;
                AppendUtf8CodePoint(out, c != 0 ? c : kReplacementCharacter);
            }
        }
    }

    size_t CharacterPrefix(std::string_view ansi, size_t maxBytes) const override
    {
        if (maxBytes >= ansi.size() || FLead.none())
            return std::min(maxBytes, ansi.size());
        // A trail byte can look like a lead byte, so the characters are counted from the start.
        size_t i = 0;
        while (i < maxBytes) {
            const bool pair = FLead[static_cast<unsigned char>(ansi[i])] && i + 1 < ansi.size();
            const size_t next = i + (pair ? 2 : 1);
            if (next > maxBytes)
                return i;
            i = next;
        }
        return maxBytes;
    }

private:
    // A table entry holds up to three bytes and, in its top byte, their count; 0 means not known yet and
    // a count of 0xFF means the form is longer and kept in FLong.
    static uint32_t Pack(const std::string& bytes)
    {
        if (bytes.size() > 3)
            return 0xFFu << 24;
        uint32_t packed = static_cast<uint32_t>(bytes.size()) << 24;
        for (size_t k = 0; k < bytes.size(); ++k)
            packed |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])) << (8 * k);
        return packed;
    }

    uint32_t Lookup(char32_t c) const
    {
        uint32_t packed = FTable[c].load(std::memory_order_relaxed);
        if (packed != 0)
            return packed;
        const std::string bytes = Transliterate(c);
        packed = Pack(bytes);
        if (bytes.size() > 3) {
            std::lock_guard lock(FMutex);
            FLong[c] = bytes;
        }
        FTable[c].store(packed, std::memory_order_relaxed);
        return packed;
    }

    std::string LongForm(char32_t c) const
    {
        {
            std::lock_guard lock(FMutex);
            if (auto it = FLong.find(c); it != FLong.end())
                return it->second;
        }
        std::string bytes = Transliterate(c);
        std::lock_guard lock(FMutex);
        FLong[c] = bytes;
        return bytes;
    }

    // iconv's transliteration depends on the LC_CTYPE locale of the calling thread; C.UTF-8 carries
    // glibc's table of look-alikes (U+0100 gives A), which the plain C locale lacks.
    std::string Transliterate(char32_t c) const
    {
        static const locale_t translitLocale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        locale_t previous = static_cast<locale_t>(nullptr);
        if (translitLocale != static_cast<locale_t>(nullptr))
            previous = uselocale(translitLocale);

        std::string result;
        TIconv encode(FCharset + "//TRANSLIT", "UTF-32LE");
        char buffer[64];
        size_t outBytes = sizeof buffer;
        if (encode.Valid() && encode.Convert(&c, sizeof c, buffer, outBytes))
            result.assign(buffer, outBytes);
        if (previous != static_cast<locale_t>(nullptr))
            uselocale(previous);
        // Windows gives every character at least its default character; so do we.
        if (result.empty())
            result = "?";
        return result;
    }

    unsigned FNumber;
    std::string FCharset;
    std::string FDecode[256];      // the UTF-8 form of each single byte; U+FFFD for none and lead bytes
    std::bitset<256> FLead;        // the lead bytes of a double-byte code page
    std::vector<char32_t> FPairs;  // lead << 8 | trail to its character, 0 for none; empty for single bytes
    mutable std::vector<std::atomic<uint32_t>> FTable;
    mutable std::mutex FMutex;
    mutable std::unordered_map<char32_t, std::string> FLong;
};

#endif

// The Windows code page of a character set named as locales name it, or 0. Names are compared by their
// letters and digits alone, without regard to case, so UTF-8, utf8 and UTF_8 are one name.
unsigned CodePageFromCharset(std::string_view charset)
{
    std::string key;
    for (const char c : charset) {
        if (c >= 'A' && c <= 'Z')
            key += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            key += c;
    }
    struct TCharset {
        std::string_view Key;
        unsigned CodePage;
    };
    static constexpr TCharset kCharsets[] = {
        {"utf8", 65001},    {"iso88591", 1252}, {"iso885915", 1252}, {"iso88592", 1250}, {"koi8r", 1251},
        {"iso88595", 1251}, {"cp1251", 1251},   {"iso88597", 1253},  {"iso88599", 1254}, {"eucjp", 932},
        {"ujis", 932},      {"shiftjis", 932},  {"sjis", 932},       {"gb2312", 936},    {"gbk", 936},
        {"gb18030", 936},   {"euckr", 949},     {"big5", 950},
    };
    for (const TCharset& known : kCharsets)
        if (known.Key == key)
            return known.CodePage;
    return 0;
}

std::unique_ptr<TCodePage>& ActiveSlot()
{
    static std::unique_ptr<TCodePage> active;
    return active;
}

}  // namespace

std::unique_ptr<TCodePage> MakeCodePage(unsigned number)
{
#ifdef _WIN32
    if (number == CP_UTF8)
        return std::make_unique<TUtf8CodePage>();
    if (!IsValidCodePage(number))
        throw std::runtime_error("Code page " + std::to_string(number) + " is not supported on this platform");
    return std::make_unique<TWindowsCodePage>(number);
#else
    if (number == 65001)
        return std::make_unique<TUtf8CodePage>();
    return std::make_unique<TIconvCodePage>(number);
#endif
}

unsigned RequestedCodePageNumber()
{
    const char* text = std::getenv("QUORVALE_CODEPAGE");
    if (text != nullptr && *text != '\0') {
        char* end = nullptr;
        errno = 0;
        const unsigned long value = std::strtoul(text, &end, 10);
        if (*end != '\0' || errno != 0 || value == 0 || value > 65535 || text[0] == '-' || text[0] == '+')
            throw std::runtime_error(std::string("QUORVALE_CODEPAGE is not a code page number: ") + text);
        return static_cast<unsigned>(value);
    }
#ifdef _WIN32
    return GetACP();
#else
    return LocaleCodePageNumber();
#endif
}

unsigned CodePageFromLocaleName(std::string_view name)
{
    // language[_territory][.codeset][@modifier]
    name = name.substr(0, name.find('@'));
    const size_t dot = name.find('.');
    if (dot == std::string_view::npos)
        return 0;
    return CodePageFromCharset(name.substr(dot + 1));
}

#ifndef _WIN32

unsigned LocaleCodePageNumber()
{
    constexpr unsigned kFallback = 1252;
    std::string name;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            name = value;
            break;
        }
    }
    unsigned number = CodePageFromLocaleName(name);
    if (number == 0 && !name.empty() && name.find('.') == std::string::npos) {
        // A name without a character set has the one that the system's locale of that name was built
        // with (ru_RU is ISO-8859-5 where it exists); a name the system does not know names none.
        const locale_t locale = newlocale(LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(nullptr));
        if (locale != static_cast<locale_t>(nullptr)) {
            number = CodePageFromCharset(nl_langinfo_l(CODESET, locale));
            freelocale(locale);
        }
    }
    if (number == 0 || (number != 65001 && !IconvOffers(IconvCharset(number))))
        return kFallback;
    return number;
}

#endif

const TCodePage& ActiveCodePage()
{
    auto& active = ActiveSlot();
    if (!active)
        active = MakeCodePage(RequestedCodePageNumber());
    return *active;
}

void SelectCodePage(unsigned number) { ActiveSlot() = MakeCodePage(number); }

void SelectCodePage(std::unique_ptr<TCodePage> codePage)
{
    if (codePage)
        ActiveSlot() = std::move(codePage);
}

std::unique_ptr<TCodePage> ExchangeCodePage(std::unique_ptr<TCodePage> page)
{
    std::swap(ActiveSlot(), page);
    return page;
}

std::string SanitizeUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    const size_t n = bytes.size();
    auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    while (i < n) {
        const unsigned char b = at(i);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        // The bytes that may begin a sequence of `length`; a sequence broken after them, a character cut
        // off at the end included, is one replacement character, and the byte that breaks it starts afresh.
        const size_t length = Utf8SequenceLength(b);
        size_t valid = length == 0 ? 0 : 1;
        while (valid > 0 && valid < length && i + valid < n &&
               (valid == 1 ? IsUtf8SecondByte(b, at(i + 1)) : (at(i + valid) & 0xC0) == 0x80))
            ++valid;
        if (length != 0 && valid == length) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            AppendUtf8CodePoint(out, kReplacementCharacter);
            i += valid == 0 ? 1 : valid;
        }
    }
    return out;
}

}  // namespace quorvale
