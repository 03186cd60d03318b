/*
 * Reads JSON text by recursive descent in a single pass and builds a tree of TJson values.
 * Document reads one value and refuses anything but white space after it; Value chooses the
 * reading method by the first character, and Object and Array call Value again for what they
 * contain. The methods share one position, which only moves forward: each starts at the first
 * character of its token and leaves the position just past the last. Any breach of the grammar
 * throws through Fail, so a caller gets a whole tree or none.
 */
#include "JsonReader.h"

#include <cstdlib>
#include <stdexcept>

namespace quorvale::test {

namespace {

// Keeps a view of the text and no copy, so the text must outlive the parser. The position is not
// reset, so one parser reads one document.
class TJsonParser {
public:
    explicit TJsonParser(std::string_view text) : FText(text) {}

    TJson Document()
    {
        TJson value = Value();
        SkipSpace();
        if (FPos != FText.size())
            Fail("text after the value");
        return value;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const
    {
        // The offset counts bytes from zero and tells where reading stopped, which may be after
        // the start of the faulty token.
        throw std::runtime_error("JSON: " + what + " at offset " + std::to_string(FPos));
    }

    // A NUL stands for the end of the text. A real NUL byte looks the same, but no token begins
    // with one, so both lead to a failure.
    char Peek() const { return FPos < FText.size() ? FText[FPos] : '\0'; }

    void SkipSpace()
    {
        while (FPos < FText.size() &&
               (FText[FPos] == ' ' || FText[FPos] == '\t' || FText[FPos] == '\n' || FText[FPos] == '\r'))
            ++FPos;
    }

    void Expect(std::string_view word)
    {
        // Near the end substr gives a shorter piece, which then differs from the word, so a text
        // cut short fails here without reading past its end.
        if (FText.substr(FPos, word.size()) != word)
            Fail("expected " + std::string(word));
        FPos += word.size();
    }

    TJson Value()
    {
        SkipSpace();
        const char c = Peek();
        if (c == '{')
            return Object();
        if (c == '[')
            return Array();
        if (c == '"')
            return TJson{String()};
        if (c == 't') {
            Expect("true");
            return TJson{true};
        }
        if (c == 'f') {
            Expect("false");
            return TJson{false};
        }
        if (c == 'n') {
            Expect("null");
            return TJson{nullptr};
        }
        // Whatever begins no other value ends up here, so an empty text or a stray letter is
        // reported as a missing digit.
        return Number();
    }

    TJson Object()
    {
        auto object = std::make_shared<TJsonObject>();
        ++FPos;
        SkipSpace();
        // The empty object is handled before the loop, because the loop demands a member each time
        // round; that is also what refuses the trailing comma in {"a":1,}.
        if (Peek() == '}') {
            ++FPos;
            return TJson{object};
        }
        for (;;) {
            SkipSpace();
            if (Peek() != '"')
                Fail("expected a member name");
            std::string key = String();
            SkipSpace();
            Expect(":");
            // The value is read before emplace runs, and emplace does not replace a member that
            // exists, so without this check the second of two equal names would vanish unnoticed.
            if (!object->emplace(key, Value()).second)
                Fail("duplicate member " + key);
            SkipSpace();
            if (Peek() == ',') {
                ++FPos;
                continue;
            }
            Expect("}");
            return TJson{object};
        }
    }

    TJson Array()
    {
        auto array = std::make_shared<TJsonArray>();
        ++FPos;
        SkipSpace();
        if (Peek() == ']') {
            ++FPos;
            return TJson{array};
        }
        for (;;) {
            // After a comma a value must follow: in [1,] the bracket reaches Number, which fails.
            array->push_back(Value());
            SkipSpace();
            if (Peek() == ',') {
                ++FPos;
                continue;
            }
            Expect("]");
            return TJson{array};
        }
    }

    TJson Number()
    {
        const size_t start = FPos;
        if (Peek() == '-')
            ++FPos;
        // At least one digit is required wherever this is called, which refuses "-", "1." and
        // "1e".
        auto digits = [&] {
            const size_t from = FPos;
            while (Peek() >= '0' && Peek() <= '9')
                ++FPos;
            if (FPos == from)
                Fail("expected a digit");
        };
        // A leading zero stands alone: in "01" the number ends after the 0, and the 1 is left over
        // for the caller to refuse.
        if (Peek() == '0')
            ++FPos;
        else
            digits();
        if (Peek() == '.') {
            ++FPos;
            digits();
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++FPos;
            if (Peek() == '+' || Peek() == '-')
                ++FPos;
            digits();
        }
        // The piece is copied into a string because strtod needs a terminating NUL, which a view
        // does not have.
        return TJson{std::strtod(std::string(FText.substr(start, FPos - start)).c_str(), nullptr)};
    }

    unsigned Hex4()
    {
        unsigned value = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = Peek();
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0)
                Fail("bad \\u escape");
            // Each digit moves the earlier ones up by four bits: "00e9" gives 0, 0, 14 and then 14
            // * 16 + 9 = 233, or 0xE9.
            value = value * 16 + static_cast<unsigned>(digit);
            ++FPos;
        }
        return value;
    }

    // Expects a code point up to 0x10FFFF that is no surrogate, which the caller has checked. For
    // 0xE9 the two-byte form gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
    static void AppendUtf8(std::string& out, char32_t c)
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

    // A raw UTF-8 sequence inside a string: checked to be well formed (no overlong form, no surrogate).
    void CopyUtf8(std::string& out)
    {
        const auto b = static_cast<unsigned char>(Peek());
        // Bytes 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only begin an overlong
        // one, and those from 0xF5 lie beyond Unicode; all of them get length 0.
        size_t length = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
        if (length == 0 || FPos + length > FText.size())
            Fail("invalid UTF-8");
        char32_t c = b & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(FText[FPos + k]);
            if ((next & 0xC0) != 0x80)
                Fail("invalid UTF-8");
            c = (c << 6) | (next & 0x3F);
        }
        const char32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        // The lead byte alone does not show every error: ED A0 80 is well formed byte by byte but
        // gives 0xD800, a surrogate, and E0 80 80 gives 0, which is below the minimum for three
        // bytes.
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            Fail("invalid UTF-8");
        out.append(FText.substr(FPos, length));
        FPos += length;
    }

    std::string String()
    {
        std::string out;
        ++FPos;
        for (;;) {
            // The size is tested rather than Peek, so a NUL byte inside the string is reported as
            // a control character and not as the end.
            if (FPos >= FText.size())
                Fail("unterminated string");
            const auto c = static_cast<unsigned char>(FText[FPos]);
            if (c == '"') {
                ++FPos;
                return out;
            }
            if (c < 0x20)
                Fail("raw control character in a string");
            if (c >= 0x80) {
                CopyUtf8(out);
                continue;
            }
            ++FPos;
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            // If the text ends right after the backslash, Peek gives NUL and the default case
            // refuses it.
            const char e = Peek();
            ++FPos;
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                char32_t unit = Hex4();
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    Expect("\\u");
                    const char32_t low = Hex4();
                    if (low < 0xDC00 || low > 0xDFFF)
                        Fail("lone surrogate");
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                    Fail("lone surrogate");
                }
                AppendUtf8(out, unit);
                break;
            }
            default: Fail("bad escape");
            }
        }
    }

    std::string_view FText;
    size_t FPos = 0;
};

}  // namespace

std::vector<std::string> TJson::Strings() const
{
    std::vector<std::string> out;
    // Array and String throw std::bad_variant_access when the value is no array or an item is no
    // string, so a wrong type fails the test instead of being skipped.
    for (const TJson& item : Array())
        out.push_back(item.String());
    return out;
}

// The tree owns copies of its strings, so the text need not outlive this call.
TJson ParseJson(std::string_view text) { return TJsonParser(text).Document(); }

}  // namespace quorvale::test
