// PO files, as GNU gettext's manual describes them: a header entry, then one message per unit with the
// key as msgctxt, so that two equal English texts stay two messages.
#include "exchange/Exchange.h"

#include "core/checks/FormatArguments.h"
#include "core/lng/Scanner.h"
#include "core/platform/LanguageTags.h"
#include "exchange/ExchangeText.h"

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <unordered_map>

namespace quorvale {

namespace {

// Line ends become escapes, so the result stays on one physical line however long the text is.
// Bytes without a case here, UTF-8 among them, pass unchanged. Unquote reverses each escape
// written here.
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
    // Each line needs its own prefix, or the rest of a note would be read as a keyword.
    std::string out;
    size_t begin = 0;
    // With <=, an empty text still gives one comment line, and "a\n" gives two, the second empty.
    // When no line end is left, begin becomes size + 1 and the loop ends.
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
    // A text without conversions is not marked, nor is one that the parser finds a problem in.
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

// The time is taken in UTC, which is what makes the fixed "+0000" in the pattern true.
std::string RevisionDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
#ifdef _WIN32
    // The two platform functions take their arguments in opposite order.
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    // A date such as "2030-01-02 03:04+0000" takes 21 characters and the closing zero, so 32 are
    // enough.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M+0000", &utc);
    return text;
}

// ---------------------------------------------------------------------------------------------------------
// Reading

class TPoReader {
public:
    // The reader keeps a view of the text and a reference to the name; both must outlive it.
    TPoReader(std::string_view text, const std::string& fileName) : FText(text), FFileName(fileName) {}
    TTransferFile Read();

private:
    // Gathers comments and strings until Finish turns them into a unit and resets it. The optional
    // strings keep a missing keyword apart from an empty string, which matters for the header,
    // whose msgid is present but empty.
    struct TMessage {
        uint32_t Line = 0;
        uint32_t StrLine = 0;
        bool Obsolete = false;  // a keyword behind #~
        bool Current = false;   // a keyword without it
        bool Fuzzy = false;
        uint32_t ReferenceLine = 0;
        std::optional<TEntryKey> ReferenceKey;
        std::optional<TBaseRecord> Base;
        std::optional<std::string> Context;
        std::optional<std::string> Id;
        std::optional<std::string> Str;
        bool Plural = false;
        bool PluralForms = false;  // msgstr[N]
    };

    [[noreturn]] void Fail(const std::string& message, uint32_t line) const
    {
        throw EExchangeFormat(message, FFileName, line);
    }
    std::string Unquote(std::string_view text, uint32_t line) const;
    void Comment(std::string_view line, TMessage& message) const;
    void Finish(TMessage& message, TTransferFile& file);

    std::string_view FText;
    const std::string& FFileName;
    bool FHeaderSeen = false;
    std::string FIgnored;                                // the plural forms, read only to be refused
    std::unordered_map<std::string, uint32_t> FDefined;  // context \x04 id (or \x05 id) of each message: its line
};

// Decodes one quoted piece, on one line. Escapes can yield single bytes of a longer UTF-8
// character, so validity is left to Finish, which sees the joined string.
std::string TPoReader::Unquote(std::string_view text, uint32_t line) const
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // The length test refuses a lone quote, which would otherwise pass as both the opening and the
    // closing one.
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
        // Reached for "abc\": its last quote was taken as the closing one, which leaves the
        // backslash with nothing to escape.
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
                // Up to three octal digits: \101 gives 1, 8, then 65, the letter A. The loop stops
                // one past the last digit, so k goes back one for the outer loop's own step. \777
                // is 511 and is cut to the byte 255.
                for (int n = 0; n < 3 && k < text.size() && text[k] >= '0' && text[k] <= '7'; ++n, ++k)
                    value = value * 8 + (text[k] - '0');
                --k;
                out += static_cast<char>(value & 0xFF);
            } else if (text[k] == 'x') {
                int value = 0;
                size_t digits = 0;
                // At most two hexadecimal digits are taken, so \x412 is the letter A followed by
                // "2". The loop looks one character ahead and leaves k on the last digit, so no
                // step back is needed here.
                while (k + 1 < text.size() && std::isxdigit(static_cast<unsigned char>(text[k + 1])) && digits < 2) {
                    const char d = text[++k];
                    // Setting bit 0x20 turns capitals into small letters: for 'C' this gives 'c' -
                    // 'a' + 10 = 12.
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

// Collects what comments say about the message being built. The first key and the first line
// number other than 0 are kept, whereas a later base record replaces an earlier one. Flag lines
// are searched for "fuzzy" only.
void TPoReader::Comment(std::string_view line, TMessage& message) const
{
    if (line.starts_with("#,")) {
        if (line.find("fuzzy") != std::string_view::npos)
            message.Fuzzy = true;
        return;
    }
    // The base record, wherever a tool put it: an extracted comment, a translator's comment, or one line that
    // lconvert joined from several.
    if (const auto base = FindBaseRecord(line))
        message.Base = base;
    if (line.starts_with("#:")) {
        // "#: english.lng:12": the first reference with a line; "#: 0001-0000-0004" (as xliff2po writes a
        // unit's id): a key.
        std::string_view references = line.substr(2);
        while (!references.empty()) {
            // The bound is needed when only blanks are left: find_first_not_of then gives npos,
            // and removing more than the view holds is undefined.
            references.remove_prefix(std::min(references.find_first_not_of(" \t"), references.size()));
            const std::string_view token = references.substr(0, references.find_first_of(" \t"));
            references.remove_prefix(token.size());
            if (token.empty())
                break;
            if (const auto key = ParseEntryKey(token); key && !message.ReferenceKey)
                message.ReferenceKey = *key;
            // The last colon counts, so a path with a drive letter, as in "C:\english.lng:12",
            // still gives 12. Where no number follows it, strtoul gives 0 and a later reference
            // can still supply the line.
            const size_t colon = token.rfind(':');
            if (colon != std::string_view::npos && message.ReferenceLine == 0)
                message.ReferenceLine =
                    static_cast<uint32_t>(std::strtoul(std::string(token.substr(colon + 1)).c_str(), nullptr, 10));
        }
    } else if (line.starts_with("#.")) {
        // lconvert keeps the id of a unit it read from XLIFF or TS as "#. ts-id 0001-0000-0004".
        std::string_view text = line.substr(2);
        text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
        if (text.starts_with("ts-id ")) {
            if (const auto key = ParseEntryKey(TrimBlankEnd(text.substr(6))); key && !message.ReferenceKey)
                message.ReferenceKey = *key;
        }
    }
}

// Checks a complete message and adds it to the file as a unit, or takes it as the header or drops
// it. Each path that returns leaves an empty message behind, so nothing carries over into the next
// one.
void TPoReader::Finish(TMessage& message, TTransferFile& file)
{
    // No keyword was seen: the end of the text came after nothing, or after comments that belong
    // to no message.
    if (!message.Id && !message.Str && !message.Context) {
        message = TMessage{};
        return;
    }
    const uint32_t line = message.Line;
    if (!message.Id || !message.Str)
        Fail(message.Id ? "a message without msgstr (msgfmt: missing 'msgstr' section)"
                        : "a message without msgid (msgfmt: missing 'msgid' section)",
             line);
    if (message.Obsolete && message.Current)
        Fail("one message both behind #~ and without it (msgfmt: inconsistent use of #~)", line);
    // Runs ahead of the return for obsolete messages, so a bad byte behind #~ is refused too.
    for (const std::optional<std::string>* text : {&message.Context, &message.Id, &message.Str})
        if (*text && !Utf8ToUtf16(**text))
            Fail("a string that is no valid UTF-8 (PO files are read as UTF-8)", line);
    // Obsolete messages leave before the duplicate check, so one may repeat the context and id of
    // a live message.
    if (message.Obsolete) {
        message = TMessage{};
        return;
    }
    // The two separators keep an empty context apart from none: with the id "a" the first gives
    // \x04a, the second \x05a.
    std::string definition = (message.Context ? *message.Context + '\x04' : std::string("\x05")) + *message.Id;
    if (const auto [at, fresh] = FDefined.try_emplace(std::move(definition), line); !fresh)
        Fail("a second definition of one message (msgfmt: duplicate message definition); the first is at line " +
                 std::to_string(at->second),
             line);
    if (!message.Context && message.Id->empty()) {
        // The header.
        if (FHeaderSeen)
            Fail("a second header entry", line);
        FHeaderSeen = true;
        const std::string& header = *message.Str;
        std::string language, lconvertLanguage;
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
            // For a value of blanks only, the search gives npos and the erase empties it, so the
            // field counts as not given.
            value.erase(0, value.find_first_not_of(" \t"));
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
                value.pop_back();
            if (name == "Language" && !value.empty())
                language = value;
            if (name == "X-Language" && !value.empty())
                lconvertLanguage = value;
            if (name == "Content-Type") {
                std::string charset;
                // The name with its equals sign is 8 characters long; "text/plain; charset=utf-8"
                // yields "utf-8", which is put in capitals before it is compared.
                if (const size_t at = value.find("charset="); at != std::string::npos)
                    charset = value.substr(at + 8);
                for (char& c : charset)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                // ASCII is accepted as a subset of UTF-8, and CHARSET is the placeholder in
                // gettext's templates. A header that names no charset passes as well.
                if (!charset.empty() && charset != "UTF-8" && charset != "UTF8" && charset != "ASCII" &&
                    charset != "US-ASCII" && charset != "CHARSET")
                    Fail("the file is in " + charset + "; only UTF-8 is read", line);
            }
        }
        // The fallback waits until all fields are read, so Language wins over X-Language whichever
        // comes first.
        if (language.empty())
            language = lconvertLanguage;
        if (!language.empty()) {
            file.TargetLanguage = LanguageTagFromLocaleName(language);
            file.Languages.push_back({file.TargetLanguage, line, "the header"});
        }
        message = TMessage{};
        return;
    }
    TTransferUnit unit;
    // A Module of -1 means that the context gave no key; the tests below depend on it.
    unit.Key = TEntryKey{-1, -1, -1};
    unit.Line = line;
    if (message.Context)
        if (const auto key = ParseEntryKey(*message.Context))
            unit.Key = *key;
    unit.ReferenceKey = message.ReferenceKey;
    unit.Base = message.Base;
    unit.ReferenceLine = message.ReferenceLine;
    const std::string shown = unit.Key.Module >= 0 ? EntryKeyText(unit.Key) : "\"" + message.Id->substr(0, 40) + "\"";
    // Plurals are refused here and not while reading lines, so that the message can name the key
    // and obsolete plurals are passed over.
    if (message.Plural)
        Fail("the plural message " + shown + " (msgid_plural): a .lng entry holds one text, not plural forms", line);
    // One of four things must be there to find the entry by: a key as context, a key from a
    // comment, a base record or a reference line.
    if (unit.Key.Module < 0 && !unit.ReferenceKey && !unit.Base && unit.ReferenceLine == 0)
        Fail("a message whose context is no key (MMMM-SSSS-PPPP) and that names no line of the reference file", line);
    unit.Source = *message.Id;
    unit.Target = *message.Str;
    unit.Unfinished = message.Fuzzy;
    // Uses the line of msgstr, since the message itself may begin many comment lines earlier.
    CheckTranslationText(unit.Target, "the translation of " + shown, FFileName, message.StrLine);
    file.Units.push_back(std::move(unit));
    message = TMessage{};
}

// Goes through the text once, line by line. `part` is the last keyword section seen and decides
// which keyword may follow and when a message is complete. A message ends when the next one
// begins, which shows only at a later comment or keyword.
TTransferFile TPoReader::Read()
{
    TTransferFile file;
    FDefined.reserve(FText.size() / 128);  // about the messages of an export
    TMessage message;
    // Points into `message` or at FIgnored. Finish empties the message, so after it the pointer
    // must be cleared or set anew before a continuation line uses it.
    std::string* last = nullptr;  // the string that a continuation line extends
    enum class TPart { None, Context, Id, Str } part = TPart::None;
    uint32_t lineNumber = 0;
    size_t begin = 0;
    const std::string_view rest = FText;
    while (begin < rest.size()) {
        size_t end = rest.find('\n', begin);
        if (end == std::string_view::npos)
            end = rest.size();
        std::string_view line = rest.substr(begin, end - begin);
        begin = end + 1;
        ++lineNumber;
        // Removes the CR of a CR LF line end, which would otherwise stand behind the closing quote
        // and make Unquote fail.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos)
            continue;
        line.remove_prefix(first);
        bool obsolete = false;
        // Only the mark is taken off; what follows runs through the same keyword and string rules
        // as a live message.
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
            // The message's line is that of its first comment, where it has one. A comment between
            // msgid and msgstr still belongs to the current message.
            if (message.Line == 0)
                message.Line = lineNumber;
            Comment(line, message);
            continue;
        }
        // Pieces are joined with nothing between them: "ab\n" and "c" on two lines give one string
        // with a single line end, the one from the escape.
        if (line.front() == '"') {
            if (last == nullptr)
                Fail("a string that continues nothing", lineNumber);
            *last += Unquote(line, lineNumber);
            continue;
        }
        const size_t space = line.find_first_of(" \t");
        const std::string_view keyword = line.substr(0, space);
        // A keyword with nothing behind it gets an empty value, which Unquote refuses.
        const std::string_view value = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        // Begins a context or an id, closing the message before it where needed. A msgid behind a
        // msgctxt goes on with the same message; a msgctxt or a second msgid behind a msgid closes
        // it without a msgstr, and Finish then fails.
        const auto start = [&](TPart next, std::optional<std::string>& field) {
            if (part == TPart::Str || (next == TPart::Context && part != TPart::None) ||
                (next == TPart::Id && part == TPart::Id))
                Finish(message, file), part = TPart::None;
            if (message.Line == 0)
                message.Line = lineNumber;
            field = Unquote(value, lineNumber);
            last = &*field;
            part = next;
        };
        // Must be called after start, which may finish the previous message; marked earlier, the
        // flag would land on that one.
        const auto mark = [&] { (obsolete ? message.Obsolete : message.Current) = true; };
        if (keyword == "msgctxt") {
            start(TPart::Context, message.Context);
            mark();
        } else if (keyword == "msgid") {
            start(TPart::Id, message.Id);
            mark();
        } else if (keyword == "msgid_plural") {
            // `part` stays at Id afterwards, so that msgstr[0] can follow.
            if (part != TPart::Id || message.Plural)
                Fail("msgid_plural without msgid (msgfmt: syntax error)", lineNumber);
            mark();
            message.Plural = true;
            // The plural text is decoded for its syntax errors alone. `last` moves along, or
            // continuation lines would be added to the msgid.
            FIgnored = Unquote(value, lineNumber);
            last = &FIgnored;
        } else if (keyword == "msgstr" || keyword.starts_with("msgstr[")) {
            if (part != TPart::Id && part != TPart::Str)
                Fail("msgstr without msgid (msgfmt: syntax error)", lineNumber);
            mark();
            const bool form = keyword != "msgstr";
            // After one msgstr another is accepted only when both have an index, as msgstr[0] and
            // msgstr[1] do.
            if (part == TPart::Str && (!form || !message.PluralForms))
                Fail("a second msgstr in one message (msgfmt: syntax error)", lineNumber);
            if (form && !message.Plural)
                Fail(std::string(keyword.substr(0, 12)) +
                         " without msgid_plural (msgfmt: missing 'msgid_plural' section)",
                     lineNumber);
            if (!form && message.Plural)
                Fail("a plural message takes msgstr[0], msgstr[1], ..., not msgstr (msgfmt: syntax error)", lineNumber);
            // The first form is kept as the string, so that Finish finds the message complete;
            // later forms are decoded and dropped.
            if (!message.Str) {
                message.Str = Unquote(value, lineNumber);
                message.StrLine = lineNumber;
                last = &*message.Str;
            } else {
                FIgnored = Unquote(value, lineNumber);
                last = &FIgnored;
            }
            message.PluralForms = form;
            part = TPart::Str;
        } else {
            Fail("unknown keyword '" + std::string(keyword.substr(0, 40)) + "'", lineNumber);
        }
    }
    // No later line closes the last message, so the end of the text does.
    Finish(message, file);
    return file;
}

}  // namespace

// Writes the header and then each unit, in the order of file.Units. Within a unit the comments
// come first, because Read gives a comment behind a msgstr to the next message.
std::string WritePo(const TTransferFile& file, std::string_view version)
{
    const std::string language = LocaleNameFromLanguageTag(file.TargetLanguage);
    // A name that holds a line end or another control character is shown without it in the comment.
    std::string title = file.Original + ": texts to translate from " + file.ReferenceFile;
    for (char& c : title)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    std::string out = "# " + title + "\n";
    // The header's msgstr starts empty, and each field follows as a quoted continuation line that
    // ends in an escaped line end.
    out += "msgid \"\"\nmsgstr \"\"\n";
    for (const std::string& field :
         {"Project-Id-Version: " + file.Original, "PO-Revision-Date: " + RevisionDate(),
          std::string("Last-Translator: "), std::string("Language-Team: "), "Language: " + language,
          std::string("MIME-Version: 1.0"), std::string("Content-Type: text/plain; charset=UTF-8"),
          std::string("Content-Transfer-Encoding: 8bit"), "X-Generator: Quorvale " + std::string(version),
          // The access keys of the texts, for Translate Toolkit's checks (pofilter -t accelerators).
          std::string("X-Accelerator-Marker: &")})
        out += Quote(field + "\n") + "\n";
    for (const TTransferUnit& unit : file.Units) {
        const std::string key = EntryKeyText(unit.Key);
        out += "\n";
        if (!unit.Note.empty())
            out += CommentLines("#.", unit.Note);
        // Written as an extracted comment in the form of BaseRecordText; Comment looks for it
        // again through FindBaseRecord.
        if (unit.Base)
            out += "#. " + BaseRecordText(*unit.Base) + "\n";
        if (unit.Suggestion)
            out += "# " + SuggestionComment(*unit.Suggestion) + "\n";
        if (unit.ReferenceLine != 0)
            out += "#: " + file.ReferenceFile + ":" + std::to_string(unit.ReferenceLine) + "\n";
        std::string flags;
        // Fuzzy marks a translation to review; a message without one is untranslated already.
        if (unit.Unfinished && !unit.Target.empty())
            flags += ", fuzzy";
        if (!unit.Integer && IsCFormat(unit.Source))
            flags += ", c-format";
        // Each flag brings its own leading comma, so "#" before them gives "#, fuzzy, c-format".
        if (!flags.empty())
            out += "#" + flags + "\n";
        // At most one previous message is written, and the entry's own old English goes before a
        // suggestion. The old text stands under the same key, a suggestion under the key it was
        // taken from.
        if (!unit.OldSource.empty()) {
            out += "#| msgctxt " + Quote(key) + "\n";
            out += "#| msgid " + Quote(unit.OldSource) + "\n";
        } else if (unit.Suggestion) {
            // The message that the fuzzy translation was made for, as msgmerge names it: tools show the
            // difference to the English now.
            out += "#| msgctxt " + Quote(EntryKeyText(unit.Suggestion->Key)) + "\n";
            out += "#| msgid " + Quote(unit.Suggestion->English) + "\n";
        }
        // The key as context lets ReadPoText find the entry again even where two units have the
        // same English. An untranslated unit gets an empty msgstr, as Finish requires one.
        out += "msgctxt " + Quote(key) + "\n";
        out += "msgid " + Quote(unit.Source) + "\n";
        out += "msgstr " + Quote(unit.Target) + "\n";
    }
    return out;
}

// The reader lives only within this statement, so its view and its reference stay valid
// throughout.
TTransferFile ReadPoText(std::string_view text, const std::string& fileName)
{
    return TPoReader(text, fileName).Read();
}

}  // namespace quorvale
