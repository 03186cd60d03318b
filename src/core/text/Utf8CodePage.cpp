// UTF-8 as a code page (65001).
#include "core/text/CodePageConverters.h"

namespace quorvale {

namespace codepage {

namespace {

class TUtf8CodePage final : public TCodePage {
public:
    TUtf8CodePage() { FUtf8Forms = true; }

    unsigned Number() const override { return 65001; }

    void AppendAnsi(std::string& out, std::u16string_view units) const override { quorvale::AppendUtf8(out, units); }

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

}  // namespace quorvale
