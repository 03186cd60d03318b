// PO files, as GNU gettext's manual describes them: a header entry, then one message per unit with the
// key as msgctxt, so that two equal English texts stay two messages.
#include "exchange/Exchange.h"

#include "core/checks/FormatArguments.h"
#include "core/platform/LanguageTags.h"

#include <cctype>
#include <cstdlib>
#include <ctime>

namespace quorvale {

namespace {

std::string Quote(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

// A note as comment lines of one kind ("#." or "#|"), one per line of the text.
std::string CommentLines(std::string_view prefix, std::string_view text)
{
    std::string out;
    size_t begin = 0;
    while (begin <= text.size()) {
        const size_t end = std::min(text.find('\n', begin), text.size());
        out += std::string(prefix) + " " + std::string(text.substr(begin, end - begin)) + "\n";
        begin = end + 1;
    }
    return out;
}

// Whether gettext's check of C formats can read every conversion of the English: the standard ones only,
// without the sizes and letters of Windows' own (I64, w, %S, %C) and without %n.
bool IsCFormat(std::string_view english)
{
    const TFormatArguments arguments = ParseFormatArguments(english);
    if (arguments.Conversions == 0 || !arguments.Problem.empty())
        return false;
    for (const TFormatArgument& argument : arguments.Arguments) {
        if (argument.Size == "I64" || argument.Size == "I32" || argument.Size == "I" || argument.Size == "w")
            return false;
        if (argument.Class == 'S' || argument.Class == 'C' || argument.Class == 'n')
            return false;
    }
    return true;
}

std::string RevisionDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M+0000", &utc);
    return text;
}

// ---------------------------------------------------------------------------------------------------------
// Reading

class TPoReader {
public:
    TPoReader(std::string_view bytes, const std::string& fileName) : FBytes(bytes), FFileName(fileName) {}
    TTransferFile Read();

private:
    struct TMessage {
        uint32_t Line = 0;
        bool Obsolete = false;
        bool Fuzzy = false;
        uint32_t ReferenceLine = 0;
        std::optional<TEntryKey> ReferenceKey;
        std::optional<std::string> Context;
        std::optional<std::string> Id;
        std::optional<std::string> Str;
        bool Plural = false;
    };

    [[noreturn]] void Fail(const std::string& message, uint32_t line) const
    {
        throw EExchangeFormat(message, FFileName, line);
    }
    std::string Unquote(std::string_view text, uint32_t line) const;
    void Finish(TMessage& message, TTransferFile& file);

    std::string_view FBytes;
    const std::string& FFileName;
    bool FHeaderSeen = false;
    std::string FIgnored;  // the plural forms beyond the first, which a .lng entry cannot hold
};

std::string TPoReader::Unquote(std::string_view text, uint32_t line) const
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        Fail("a string in double quotes expected", line);
    text = text.substr(1, text.size() - 2);
    std::string out;
    for (size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (c == '"')
            Fail("a double quote inside a string must be escaped", line);
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++k >= text.size())
            Fail("a string ends in a backslash", line);
        switch (text[k]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'v': out += '\v'; break;
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case '?': out += '?'; break;
        case '\'': out += '\''; break;
        default:
            if (text[k] >= '0' && text[k] <= '7') {
                int value = 0;
                for (int n = 0; n < 3 && k < text.size() && text[k] >= '0' && text[k] <= '7'; ++n, ++k)
                    value = value * 8 + (text[k] - '0');
                --k;
                out += static_cast<char>(value & 0xFF);
            } else if (text[k] == 'x') {
                int value = 0;
                size_t digits = 0;
                while (k + 1 < text.size() && std::isxdigit(static_cast<unsigned char>(text[k + 1])) && digits < 2) {
                    const char d = text[++k];
                    value = value * 16 + (d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10);
                    ++digits;
                }
                if (digits == 0)
                    Fail("\\x without a hexadecimal digit", line);
                out += static_cast<char>(value);
            } else {
                Fail(std::string("an unknown escape \\") + text[k], line);
            }
        }
    }
    return out;
}

void TPoReader::Finish(TMessage& message, TTransferFile& file)
{
    if (!message.Id && !message.Str && !message.Context) {
        message = TMessage{};
        return;
    }
    const uint32_t line = message.Line;
    if (!message.Id || !message.Str)
        Fail(message.Id ? "a message without msgstr" : "a message without msgid", line);
    for (const std::optional<std::string>* text : {&message.Context, &message.Id, &message.Str})
        if (*text && !Utf8ToUtf16(**text))
            Fail("a string that is no valid UTF-8 (PO files are read as UTF-8)", line);
    if (!message.Obsolete) {
        if (!message.Context && message.Id->empty()) {
            // The header.
            if (FHeaderSeen)
                Fail("a second header entry", line);
            FHeaderSeen = true;
            const std::string& header = *message.Str;
            size_t begin = 0;
            while (begin < header.size()) {
                const size_t end = std::min(header.find('\n', begin), header.size());
                const std::string field = header.substr(begin, end - begin);
                begin = end + 1;
                const size_t colon = field.find(':');
                if (colon == std::string::npos)
                    continue;
                const std::string name = field.substr(0, colon);
                std::string value = field.substr(colon + 1);
                value.erase(0, value.find_first_not_of(" \t"));
                while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
                    value.pop_back();
                if (name == "Language" && !value.empty())
                    file.TargetLanguage = LanguageTagFromLocaleName(value);
                if (name == "Content-Type") {
                    std::string charset;
                    if (const size_t at = value.find("charset="); at != std::string::npos)
                        charset = value.substr(at + 8);
                    for (char& c : charset)
                        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                    if (!charset.empty() && charset != "UTF-8" && charset != "UTF8" && charset != "ASCII" &&
                        charset != "US-ASCII" && charset != "CHARSET")
                        Fail("the file is in " + charset + "; only UTF-8 is read", line);
                }
            }
        } else {
            TTransferUnit unit;
            unit.Key = TEntryKey{-1, -1, -1};
            unit.Line = line;
            std::optional<TEntryKey> key;
            if (message.Context)
                key = ParseEntryKey(*message.Context);
            if (!key)
                key = message.ReferenceKey;
            if (key)
                unit.Key = *key;
            else if (message.ReferenceLine != 0)
                unit.ReferenceLine = message.ReferenceLine;
            else
                Fail("a message whose context is no key (MMMM-SSSS-PPPP) and that names no line of the reference file",
                     line);
            unit.Source = *message.Id;
            unit.Target = *message.Str;
            unit.Unfinished = message.Fuzzy;
            file.Units.push_back(std::move(unit));
        }
    }
    message = TMessage{};
}

TTransferFile TPoReader::Read()
{
    if (FBytes.size() > kMaxExchangeBytes)
        Fail("the file is larger than " + std::to_string(kMaxExchangeBytes >> 20) + " MiB", 0);
    std::string_view rest = FBytes;
    if (rest.starts_with("\xEF\xBB\xBF"))
        rest.remove_prefix(3);
    TTransferFile file;
    TMessage message;
    std::string* last = nullptr;  // the string that a continuation line extends
    enum class TPart { None, Context, Id, Str } part = TPart::None;
    uint32_t lineNumber = 0;
    size_t begin = 0;
    while (begin < rest.size()) {
        size_t end = rest.find('\n', begin);
        if (end == std::string_view::npos)
            end = rest.size();
        std::string_view line = rest.substr(begin, end - begin);
        begin = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) {
            continue;
        }
        line.remove_prefix(first);
        bool obsolete = false;
        if (line.starts_with("#~")) {
            obsolete = true;
            line.remove_prefix(2);
            line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
            if (line.empty())
                continue;
        } else if (line.starts_with("#")) {
            // A comment begins the next message once this one has its msgstr.
            if (part == TPart::Str)
                Finish(message, file), part = TPart::None, last = nullptr;
            if (message.Line == 0)
                message.Line = lineNumber;
            if (line.starts_with("#,")) {
                if (line.find("fuzzy") != std::string_view::npos)
                    message.Fuzzy = true;
            } else if (line.starts_with("#:")) {
                // "#: english.lng:12": the first reference with a line; "#: 0001-0000-0004" (as xliff2po
                // writes a unit's id): a key.
                std::string_view references = line.substr(2);
                while (!references.empty()) {
                    references.remove_prefix(std::min(references.find_first_not_of(" \t"), references.size()));
                    const std::string_view token = references.substr(0, references.find_first_of(" \t"));
                    references.remove_prefix(token.size());
                    if (token.empty())
                        break;
                    if (const auto key = ParseEntryKey(token); key && !message.ReferenceKey)
                        message.ReferenceKey = *key;
                    const size_t colon = token.rfind(':');
                    if (colon != std::string_view::npos && message.ReferenceLine == 0)
                        message.ReferenceLine = static_cast<uint32_t>(
                            std::strtoul(std::string(token.substr(colon + 1)).c_str(), nullptr, 10));
                }
            }
            continue;
        }
        if (line.front() == '"') {
            if (last == nullptr)
                Fail("a string that continues nothing", lineNumber);
            *last += Unquote(line, lineNumber);
            continue;
        }
        const size_t space = line.find_first_of(" \t");
        const std::string_view keyword = line.substr(0, space);
        const std::string_view value = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        const auto start = [&](TPart next, std::optional<std::string>& field) {
            if (part == TPart::Str || (next == TPart::Context && part != TPart::None) ||
                (next == TPart::Id && part == TPart::Id))
                Finish(message, file), part = TPart::None;
            if (message.Line == 0)
                message.Line = lineNumber;
            message.Obsolete |= obsolete;
            field = Unquote(value, lineNumber);
            last = &*field;
            part = next;
        };
        if (keyword == "msgctxt") {
            start(TPart::Context, message.Context);
        } else if (keyword == "msgid") {
            start(TPart::Id, message.Id);
        } else if (keyword == "msgid_plural") {
            if (part != TPart::Id)
                Fail("msgid_plural without msgid", lineNumber);
            message.Plural = true;
            FIgnored = Unquote(value, lineNumber);
            last = &FIgnored;
        } else if (keyword == "msgstr" || keyword.starts_with("msgstr[")) {
            if (part != TPart::Id && part != TPart::Str)
                Fail("msgstr without msgid", lineNumber);
            if (keyword == "msgstr" || keyword == "msgstr[0]") {
                message.Str = Unquote(value, lineNumber);
                last = &*message.Str;
            } else {
                FIgnored = Unquote(value, lineNumber);
                last = &FIgnored;
            }
            part = TPart::Str;
        } else {
            Fail("unknown keyword '" + std::string(keyword.substr(0, 40)) + "'", lineNumber);
        }
    }
    Finish(message, file);
    return file;
}

}  // namespace

std::string WritePo(const TTransferFile& file, std::string_view version)
{
    const std::string language = LocaleNameFromLanguageTag(file.TargetLanguage);
    // A name that holds a line end or another control character is shown without it in the comment.
    std::string title = file.Original + ": texts to translate from " + file.ReferenceFile;
    for (char& c : title)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    std::string out = "# " + title + "\n";
    out += "msgid \"\"\nmsgstr \"\"\n";
    for (const std::string& field :
         {"Project-Id-Version: " + file.Original, "PO-Revision-Date: " + RevisionDate(),
          std::string("Last-Translator: "), std::string("Language-Team: "), "Language: " + language,
          std::string("MIME-Version: 1.0"), std::string("Content-Type: text/plain; charset=UTF-8"),
          std::string("Content-Transfer-Encoding: 8bit"), "X-Generator: Quorvale " + std::string(version)})
        out += Quote(field + "\n") + "\n";
    for (const TTransferUnit& unit : file.Units) {
        const std::string key = EntryKeyText(unit.Key);
        out += "\n";
        if (!unit.Note.empty())
            out += CommentLines("#.", unit.Note);
        if (unit.ReferenceLine != 0)
            out += "#: " + file.ReferenceFile + ":" + std::to_string(unit.ReferenceLine) + "\n";
        std::string flags;
        if (unit.Unfinished)
            flags += ", fuzzy";
        if (!unit.Integer && IsCFormat(unit.Source))
            flags += ", c-format";
        if (!flags.empty())
            out += "#" + flags + "\n";
        if (!unit.OldSource.empty()) {
            out += "#| msgctxt " + Quote(key) + "\n";
            out += "#| msgid " + Quote(unit.OldSource) + "\n";
        }
        out += "msgctxt " + Quote(key) + "\n";
        out += "msgid " + Quote(unit.Source) + "\n";
        out += "msgstr " + Quote(unit.Target) + "\n";
    }
    return out;
}

TTransferFile ReadPo(std::string_view bytes, const std::string& fileName) { return TPoReader(bytes, fileName).Read(); }

}  // namespace quorvale
