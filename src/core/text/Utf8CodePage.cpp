// UTF-8 as a code page (65001), and the repair of broken UTF-8.
#include "core/text/CodePageConverters.h"

namespace quorvale {

namespace codepage {

namespace {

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

}  // namespace

std::unique_ptr<TCodePage> MakeUtf8CodePage() { return std::make_unique<TUtf8CodePage>(); }

}  // namespace codepage

using namespace codepage;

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
