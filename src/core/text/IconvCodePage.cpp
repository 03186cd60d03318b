// The code pages that iconv converts, off Windows.
#ifndef _WIN32

#include "core/text/CodePageConverters.h"

#include <atomic>
#include <bitset>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include <iconv.h>

namespace quorvale::codepage {

std::string IconvCharset(unsigned number)
{
    if (number >= 1250 && number <= 1258)
        return "WINDOWS-" + std::to_string(number);
    if (number == 874 || number == 932 || number == 936 || number == 949 || number == 950)
        return "CP" + std::to_string(number);
    return {};
}

namespace {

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

}  // namespace

bool IconvOffers(const std::string& charset)
{
    return !charset.empty() && TIconv("UTF-32LE", charset).Valid() &&
           TIconv(charset + "//TRANSLIT", "UTF-32LE").Valid();
}

namespace {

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

}  // namespace

std::unique_ptr<TCodePage> MakeIconvCodePage(unsigned number) { return std::make_unique<TIconvCodePage>(number); }

}  // namespace quorvale::codepage

#endif
