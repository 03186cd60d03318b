// XLIFF through pugixml. pugixml parses the document in place and leaves its references alone; they are
// decoded here, so that only the five entities that XML predefines and references of characters that XML
// allows are taken, and anything else is refused at its line. A document type, and with it any entity of its
// own, is refused outright.
#include "exchange/Exchange.h"

#include "core/platform/LanguageTags.h"
#include "core/text/Unicode.h"
#include "exchange/ExchangeText.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <vector>

namespace quorvale {

namespace {

// An empty target counts as new whatever Unfinished says. UnfinishedState reads "new" and
// "needs-review-translation" back as unfinished, and "translated" as done.
const char* StateOf(const TTransferUnit& unit)
{
    if (unit.Target.empty())
        return "new";
    return unit.Unfinished ? "needs-review-translation" : "translated";
}

// A writer into a string.
struct TStringWriter : pugi::xml_writer {
    std::string Text;
    // pugixml may hand the output over in several pieces, so each one is appended to what came
    // before.
    void write(const void* data, size_t size) override { Text.append(static_cast<const char*>(data), size); }
};

// The name without a namespace prefix.
std::string_view LocalName(const pugi::xml_node& node)
{
    // The view points into the node's own name, so it holds only while the document lives.
    // "xlf:source" gives "source", and a name without a colon is returned whole.
    std::string_view name = node.name();
    if (const size_t colon = name.find(':'); colon != std::string_view::npos)
        name.remove_prefix(colon + 1);
    return name;
}

// The gaps leave out the surrogates D800 to DFFF, and FFFE and FFFF. Decode asks this of numeric
// references; characters written as they are go through CheckCharacters instead.
bool IsChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// ASCII only. Decode therefore takes an & before any other letter for a bare one, and a blank ends
// a name too.
bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// The document as it is read: the file's name, its lines, and the decoding of its references.
class TXliffReader {
public:
    // The text is moved in, but the file name is kept by reference, so the caller's string must
    // outlive the reader.
    TXliffReader(std::string text, const std::string& fileName)
        : FText(std::move(text)), FFileName(fileName), FLines(FText)
    {}

    TTransferFile Read();

private:
    [[noreturn]] void Fail(const std::string& message, uint32_t line) const
    {
        throw EExchangeFormat(message, FFileName, line);
    }
    uint32_t LineOf(const pugi::xml_node& node) const
    {
        const ptrdiff_t offset = node.offset_debug();
        return offset < 0 ? 0 : FLines.LineOf(static_cast<size_t>(offset));
    }
    // Raw text with its references decoded; `line` is where the text begins.
    std::string Decode(std::string_view raw, uint32_t line) const;
    // An absent attribute reads as an empty string, so callers can't tell it from an empty one. A
    // bad reference in it is reported from the line of the element.
    std::string Attribute(const pugi::xml_node& node, const char* name) const
    {
        return Decode(node.attribute(name).value(), LineOf(node));
    }
    // All the text of an element, that of inline elements within it included. An empty placeholder of the
    // inline markup (<x/>, <bx/>, <ex/>) stands for something the unit does not hold, and is refused.
    std::string TextOf(const pugi::xml_node& node) const;
    void CheckCharacters() const;
    void CheckTree(const pugi::xml_node& root) const;
    void ReadUnit(const pugi::xml_node& node, TTransferFile& file) const;

    // Declared ahead of FLines, which is built from it: members are initialised in the order of
    // their declaration. The parsed nodes point into this buffer, so it must not change or move
    // while they are in use.
    std::string FText;
    const std::string& FFileName;
    TLineIndex FLines;
};

// One pass from left to right, in which decoded text is not looked at again: "&amp;lt;" gives
// "&lt;" and not "<". Text without an & is copied as it is.
std::string TXliffReader::Decode(std::string_view raw, uint32_t line) const
{
    size_t amp = raw.find('&');
    if (amp == std::string_view::npos)
        return std::string(raw);
    std::string out(raw.substr(0, amp));
    while (amp != std::string_view::npos) {
        const uint32_t at = line + static_cast<uint32_t>(std::count(raw.begin(), raw.begin() + amp, '\n'));
        const size_t semicolon = raw.find(';', amp);
        // Without a semicolon the name stays empty. With one further on, as in "R&D costs; more",
        // the name is "D costs", whose blank fails the check below, so both cases are reported as
        // a bare &.
        const std::string_view name =
            raw.substr(amp + 1, semicolon == std::string_view::npos ? 0 : semicolon - amp - 1);
        const bool isName =
            !name.empty() &&
            (name[0] == '#' || (IsNameStart(name[0]) && std::all_of(name.begin(), name.end(), IsNameChar)));
        if (semicolon == std::string_view::npos || !isName)
            Fail("a bare & (an access key's & is written &amp; in XML)", at);
        if (name[0] == '#') {
            // XML allows only a small x here, so "&#XA0;" is read as decimal and refused at the X.
            const bool hex = name.size() > 1 && name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            char32_t c = 0;
            // Eight digits can't overflow 32 bits, be they FFFFFFFF or 99999999. A longer number
            // may wrap in the loop, but it is already marked invalid.
            bool valid = !digits.empty() && digits.size() <= 8;
            for (const char d : digits) {
                // Setting bit 0x20 turns A to F into a to f. For "&#xA0;" the digits give 10, then
                // 10 * 16 + 0 = 160, the no-break space.
                const int value = d >= '0' && d <= '9'                            ? d - '0'
                                  : hex && (d | 0x20) >= 'a' && (d | 0x20) <= 'f' ? (d | 0x20) - 'a' + 10
                                                                                  : -1;
                valid &= value >= 0;
                c = c * (hex ? 16 : 10) + static_cast<char32_t>(std::max(value, 0));
            }
            if (!valid || !IsChar(c))
                Fail("&" + std::string(name) + "; is no character that XML 1.0 allows", at);
            AppendUtf8CodePoint(out, c);
        } else if (name == "amp") {
            out += '&';
        } else if (name == "lt") {
            out += '<';
        } else if (name == "gt") {
            out += '>';
        } else if (name == "quot") {
            out += '"';
        } else if (name == "apos") {
            out += '\'';
        } else {
            Fail("&" + std::string(name.substr(0, 40)) +
                     "; is no entity that XML defines (write the character itself, or a reference such as &#xA0;)",
                 at);
        }
        // The plain text up to the next reference is copied in one piece; without another
        // reference that is all the rest, and the loop ends.
        const size_t next = raw.find('&', semicolon + 1);
        out.append(
            raw.substr(semicolon + 1, next == std::string_view::npos ? std::string_view::npos : next - semicolon - 1));
        amp = next;
    }
    return out;
}

std::string TXliffReader::TextOf(const pugi::xml_node& node) const
{
    // A null node has no type and no children, so its text is empty. Read relies on this for a
    // gettext header without <source>.
    std::string text;
    // Depth first, in document order.
    std::vector<pugi::xml_node> stack{node};
    while (!stack.empty()) {
        const pugi::xml_node current = stack.back();
        stack.pop_back();
        // Only parsed text is decoded. A CDATA section is literal in XML, so "&amp;" in one stays
        // five characters.
        if (current.type() == pugi::node_pcdata)
            text += Decode(current.value(), LineOf(current));
        else if (current.type() == pugi::node_cdata)
            text += current.value();
        else if (current.type() == pugi::node_element && current != node &&
                 (LocalName(current) == "x" || LocalName(current) == "bx" || LocalName(current) == "ex"))
            Fail("an inline <" + std::string(LocalName(current)) +
                     "/> stands for something that the unit does not hold, which a .lng text cannot take",
                 LineOf(current));
        // Children go onto the stack last first, so that the first is taken next. For "a<g>b</g>c"
        // the stack gives a, then g, which puts b on top, then b and c: "abc".
        std::vector<pugi::xml_node> children;
        for (pugi::xml_node child : current.children())
            children.push_back(child);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
    return text;
}

void TXliffReader::CheckCharacters() const
{
    // Characters that XML 1.0 does not allow, written as they are: control characters but tab, LF and CR, and
    // U+FFFE and U+FFFF (EF BF BE, EF BF BF).
    for (size_t k = 0; k < FText.size(); ++k) {
        // This runs on the raw bytes before the parser sees them. In EF BF BE the last byte's low
        // bit is 0, which names U+FFFE; in EF BF BF it is 1, which names U+FFFF.
        const auto b = static_cast<unsigned char>(FText[k]);
        if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r') ||
            (b == 0xEF && k + 2 < FText.size() && static_cast<unsigned char>(FText[k + 1]) == 0xBF &&
             (static_cast<unsigned char>(FText[k + 2]) & 0xFE) == 0xBE))
            Fail("malformed XML: a character that XML 1.0 does not allow (" +
                     CodePointText(b < 0x20 ? b : 0xFFFE + (static_cast<unsigned char>(FText[k + 2]) & 1)) + ")",
                 FLines.LineOf(k));
    }
}

void TXliffReader::CheckTree(const pugi::xml_node& root) const
{
    // The parser and the walks below need no stack of their own for deep nesting, but no XLIFF nests deep.
    // Every reference in the document, in texts and attributes, must be one that XML defines.
    std::vector<std::pair<pugi::xml_node, size_t>> stack{{root, 1}};
    // The root counts as depth 1, and a node's depth is checked before its children are added, so
    // the walk stops at the first element found too deep.
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        if (depth > kMaxXmlDepth)
            Fail("the XML nests deeper than " + std::to_string(kMaxXmlDepth) + " elements", LineOf(node));
        // The decoded text is thrown away: Decode is called here for its refusals. This also
        // covers elements that no later step reads, such as <alt-trans>. CDATA is left out, as an
        // & in it is plain text.
        for (pugi::xml_attribute attribute : node.attributes())
            if (std::strchr(attribute.value(), '&') != nullptr)
                Decode(attribute.value(), LineOf(node));
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_element)
                stack.emplace_back(child, depth + 1);
            else if (child.type() == pugi::node_pcdata && std::strchr(child.value(), '&') != nullptr)
                Decode(child.value(), LineOf(child));
        }
    }
}

// A target without a state gives an empty string here and so counts as done.
bool UnfinishedState(std::string_view state) { return state == "new" || state.starts_with("needs-"); }

// Whether the text holds a tag of XLIFF's inline markup (<g>, <ph>, <mrk>, ...), where a blank between two
// elements belongs to a translation. Anywhere, a comment or CDATA section included: to find one too many only
// costs memory.
bool HasInlineMarkup(std::string_view text)
{
    // The name must match whole once its prefix is cut off: "<xlf:g id" counts, "<group" does not.
    // For a closing tag the name is empty, because the slash ends it at once, but its opening tag
    // has been seen by then.
    for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        size_t end = at + 1;
        while (end < text.size() && IsNameChar(text[end]))
            ++end;
        std::string_view name = text.substr(at + 1, end - at - 1);
        if (const size_t colon = name.rfind(':'); colon != std::string_view::npos)
            name.remove_prefix(colon + 1);
        for (const std::string_view inline_ : {"g", "bpt", "ept", "ph", "it", "mrk", "sub", "x", "bx", "ex"})
            if (name == inline_)
                return true;
    }
    return false;
}

// Reads one unit and appends it to the file. It sets the key, texts, base record, state and lines;
// Kind, Integer, OldSource, Note and Suggestion keep their defaults, so a caller can't take them
// from a unit that was read.
void TXliffReader::ReadUnit(const pugi::xml_node& node, TTransferFile& file) const
{
    const uint32_t line = LineOf(node);
    TTransferUnit unit;
    unit.Key = TEntryKey{-1, -1, -1};
    unit.Line = line;
    const std::string id = Attribute(node, "id");
    const std::string resname = Attribute(node, "resname");
    // Either attribute may name the entry, and one that is no key is passed over, as tools may put
    // an id of their own there. When both are keys they must agree, or the translation could go to
    // the wrong entry.
    const auto byId = ParseEntryKey(id);
    const auto byName = ParseEntryKey(resname);
    if (byId && byName && *byId != *byName)
        Fail("the unit's id names " + id + " and its resname " + resname + ": two entries", line);
    if (byId || byName)
        unit.Key = byId ? *byId : *byName;
    const std::string name = !resname.empty() ? resname : id;
    // Used in messages only. Ids of other tools can be long, so they are cut to 40 bytes.
    const std::string shown = unit.Key.Module >= 0 ? EntryKeyText(unit.Key) : "the unit '" + name.substr(0, 40) + "'";

    pugi::xml_node source, target;
    // Only direct children are looked at. The <source>, <target> and <note> within an <alt-trans>,
    // which WriteXliff writes for a suggestion, are thus not taken for the unit's own.
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const std::string_view local = LocalName(child);
        if (local == "source") {
            if (source)
                Fail(shown + " has two <source>s", LineOf(child));
            source = child;
        } else if (local == "target") {
            if (target)
                Fail(shown + " has two <target>s", LineOf(child));
            target = child;
        } else if (local == "note") {
            // A note without a record leaves one found earlier in place.
            if (const auto base = FindBaseRecord(TextOf(child)))
                unit.Base = base;
        } else if (local == "context-group") {
            for (pugi::xml_node context : child.children()) {
                if (context.type() != pugi::node_element || LocalName(context) != "context")
                    continue;
                const std::string type = Attribute(context, "context-type");
                const std::string text = TextOf(context);
                // The first line number other than 0 is kept. Text that is no number gives 0,
                // which means no line.
                if (type == "linenumber" && unit.ReferenceLine == 0)
                    unit.ReferenceLine = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
                else if (type == "x-gettext-msgctxt")
                    unit.ReferenceKey = ParseEntryKey(text);
                else if (const auto base = FindBaseRecord(text))
                    unit.Base = base;  // po2xliff keeps the PO's comments as contexts too
            }
        }
    }
    if (!source)
        Fail(shown + ": a unit without <source>", line);
    unit.Source = TextOf(source);
    // Without a <target> the translation stays empty and the unit is not marked unfinished. An
    // empty <target state="new"> gives the same empty translation, but marked unfinished.
    if (target) {
        unit.Target = TextOf(target);
        unit.Unfinished = UnfinishedState(Attribute(target, "state"));
        CheckTranslationText(unit.Target, "the translation of " + shown, FFileName, LineOf(target));
        if (const std::string language = Attribute(target, "xml:lang"); !language.empty())
            file.Languages.push_back({language, LineOf(target), "<target>"});
    }
    // Any one of the four is enough to go by; a unit with none of them could not be tied to an
    // entry.
    if (unit.Key.Module < 0 && !unit.ReferenceKey && !unit.Base && unit.ReferenceLine == 0)
        Fail(shown + " names no key (MMMM-SSSS-PPPP) and no line of the reference file", line);
    file.Units.push_back(std::move(unit));
}

// Parsing rewrites FText in place, so this can run once per reader, and whatever needs the text as
// it was written (the characters, the declaration, the search for inline markup) comes before it.
// CheckTree then runs ahead of all reading of units.
TTransferFile TXliffReader::Read()
{
    CheckCharacters();
    // The encoding that the declaration names must be one that the bytes were read in.
    if (FText.starts_with("<?xml")) {
        const std::string_view declaration = std::string_view(FText).substr(0, FText.find("?>"));
        if (const size_t at = declaration.find("encoding"); at != std::string_view::npos) {
            // The closing quote must be the same character as the opening one. Without a pair of
            // quotes the name is empty and is refused below.
            const size_t quote = declaration.find_first_of("\"'", at);
            const size_t end =
                quote == std::string_view::npos ? quote : declaration.find(declaration[quote], quote + 1);
            std::string encoding(end == std::string_view::npos ? std::string_view()
                                                               : declaration.substr(quote + 1, end - quote - 1));
            // Encoding names are compared without regard to case; only ASCII letters are raised,
            // so the locale plays no part.
            for (char& c : encoding)
                c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            if (encoding != "UTF-8" && encoding != "UTF8" && encoding != "UTF-16" && encoding != "UTF-16LE" &&
                encoding != "UTF-16BE" && encoding != "US-ASCII" && encoding != "ASCII")
                Fail("the XML declaration names the encoding '" + encoding.substr(0, 40) +
                         "'; XLIFF is read in UTF-8 or UTF-16",
                     1);
        }
    }
    pugi::xml_document document;
    // Blanks are text (xml:space="preserve"): an element's only text always, and between elements where inline
    // markup may put them into a translation (without it, the blanks of the layout would double the nodes);
    // references are decoded here; the document type is parsed only to be refused.
    const unsigned options = (pugi::parse_default & ~pugi::parse_escapes) |
                             (HasInlineMarkup(FText) ? pugi::parse_ws_pcdata : pugi::parse_ws_pcdata_single) |
                             pugi::parse_doctype;
    // The parser is told UTF-8 whatever the declaration names, so the text must have been
    // converted to it before it gets here.
    const pugi::xml_parse_result result =
        document.load_buffer_inplace(FText.data(), FText.size(), options, pugi::encoding_utf8);
    if (!result)
        Fail(std::string("malformed XML: ") + result.description(),
             result.offset < 0 ? 0 : FLines.LineOf(static_cast<size_t>(result.offset)));
    for (pugi::xml_node node : document.children())
        if (node.type() == pugi::node_doctype)
            Fail("a document type declaration is not accepted", LineOf(node));
    const pugi::xml_node xliff = document.document_element();
    if (!xliff)
        Fail("no XLIFF document (it has no root element)", 1);
    CheckTree(xliff);
    if (LocalName(xliff) != "xliff")
        Fail("no XLIFF document (its root is <" + std::string(xliff.name()).substr(0, 40) + ">)", LineOf(xliff));
    // Read only once the root is known to be <xliff>, so that another kind of XML is reported as
    // such and not as a wrong version.
    const std::string version = Attribute(xliff, "version");
    if (version != "1.2" && version != "1.1")
        Fail((version.empty() ? std::string("the XLIFF document names no version")
                              : "this is XLIFF " + version.substr(0, 20)) +
                 "; Quorvale reads XLIFF 1.2, and 1.1 as Translate Toolkit writes it",
             LineOf(xliff));

    TTransferFile file;
    bool first = true;
    std::string lconvertLanguage;  // lconvert's XLIFF from a PO file keeps the language in an element of its own
    for (pugi::xml_node child : xliff.children())
        if (child.type() == pugi::node_element && LocalName(child) == "po-header-language")
            lconvertLanguage = TextOf(child);
    for (pugi::xml_node fileNode : xliff.children()) {
        if (fileNode.type() != pugi::node_element || LocalName(fileNode) != "file")
            continue;
        // A file's language is taken from its own attribute, else from lconvert's element, else
        // from a gettext header among its units.
        std::string language = Attribute(fileNode, "target-language");
        if (language.empty() && !lconvertLanguage.empty())
            language = LanguageTagFromLocaleName(lconvertLanguage);
        if (first) {
            file.Original = Attribute(fileNode, "original");
            file.SourceLanguage = Attribute(fileNode, "source-language");
            first = false;
        }
        // Where this file's mentions begin. A gettext header found later is inserted here, ahead
        // of the <target> mentions of units read before it, so that TargetLanguage, the first of
        // the list, comes from the header.
        const size_t mentions = file.Languages.size();
        if (!language.empty())
            file.Languages.push_back({language, LineOf(fileNode), "<file>"});
        pugi::xml_node body;
        for (pugi::xml_node child : fileNode.children())
            if (child.type() == pugi::node_element && LocalName(child) == "body")
                body = child;
        // Units may stand in groups.
        std::vector<pugi::xml_node> pending;
        for (pugi::xml_node child : body.children())
            pending.push_back(child);
        // The vector is used as a stack, taken from its end. With u1, a group of u2 and u3, and u4
        // in the body, it holds u4, group, u1; the group is replaced by u3, u2, so the units come
        // out as u1, u2, u3, u4.
        std::reverse(pending.begin(), pending.end());
        while (!pending.empty()) {
            const pugi::xml_node node = pending.back();
            pending.pop_back();
            if (node.type() != pugi::node_element)
                continue;
            if (LocalName(node) == "group") {
                std::vector<pugi::xml_node> children;
                for (pugi::xml_node child : node.children())
                    children.push_back(child);
                pending.insert(pending.end(), children.rbegin(), children.rend());
                continue;
            }
            if (LocalName(node) != "trans-unit")
                continue;
            // A gettext header that po2xliff carried over: the language is in it.
            if (Attribute(node, "restype") == "x-gettext-domain-header") {
                pugi::xml_node source;
                for (pugi::xml_node child : node.children())
                    if (child.type() == pugi::node_element && LocalName(child) == "source")
                        source = child;
                const std::string header = TextOf(source);
                if (const size_t at = header.find("Language:"); at != std::string::npos && language.empty()) {
                    // "Language:" is 9 characters long, so "Language: de" followed by a line break
                    // gives " de", then "de". Without a line break the count is huge and substr
                    // stops at the end of the header.
                    std::string value = header.substr(at + 9, header.find('\n', at) - at - 9);
                    value.erase(0, value.find_first_not_of(' '));
                    language = LanguageTagFromLocaleName(value);
                    if (!language.empty())
                        file.Languages.insert(file.Languages.begin() + static_cast<ptrdiff_t>(mentions),
                                              {language, LineOf(node), "the gettext header"});
                }
                // The header is no entry of the file, so it must not reach ReadUnit, which would
                // look for a key in it.
                continue;
            }
            ReadUnit(node, file);
        }
    }
    if (first)
        Fail("the XLIFF document has no <file>", LineOf(xliff));
    // Stays empty when the file names no language at all.
    if (!file.Languages.empty())
        file.TargetLanguage = file.Languages.front().Tag;
    return file;
}

}  // namespace

// Builds the document in memory and saves it into a string. `version` is that of the program, not
// of XLIFF. pugixml copies the strings it is given, so the temporaries behind c_str() may go at
// once, and it escapes & and < when it saves.
std::string WriteXliff(const TTransferFile& file, std::string_view version)
{
    pugi::xml_document document;
    pugi::xml_node xliff = document.append_child("xliff");
    xliff.append_attribute("version") = "1.2";
    xliff.append_attribute("xmlns") = "urn:oasis:names:tc:xliff:document:1.2";
    pugi::xml_node fileNode = xliff.append_child("file");
    fileNode.append_attribute("original") = file.Original.c_str();
    fileNode.append_attribute("source-language") = file.SourceLanguage.c_str();
    fileNode.append_attribute("target-language") = file.TargetLanguage.c_str();
    fileNode.append_attribute("datatype") = "plaintext";
    pugi::xml_node tool = fileNode.append_child("header").append_child("tool");
    tool.append_attribute("tool-id") = "quorvale";
    tool.append_attribute("tool-name") = "Quorvale";
    tool.append_attribute("tool-version") = std::string(version).c_str();
    pugi::xml_node body = fileNode.append_child("body");
    for (const TTransferUnit& unit : file.Units) {
        const std::string key = EntryKeyText(unit.Key);
        pugi::xml_node node = body.append_child("trans-unit");
        node.append_attribute("id") = key.c_str();
        node.append_attribute("resname") = key.c_str();
        if (unit.Integer)
            node.append_attribute("restype") = "x-integer";
        node.append_attribute("xml:space") = "preserve";
        node.append_child("source").text().set(unit.Source.c_str());
        // The element is written even without a translation, in state "new", so that the state has
        // a place to stand.
        pugi::xml_node target = node.append_child("target");
        target.append_attribute("state") = StateOf(unit);
        if (!unit.Target.empty())
            target.text().set(unit.Target.c_str());
        if (unit.ReferenceLine != 0) {
            // No name: the names of context groups are unique within a <file>.
            pugi::xml_node group = node.append_child("context-group");
            group.append_attribute("purpose") = "location";
            pugi::xml_node sourceFile = group.append_child("context");
            sourceFile.append_attribute("context-type") = "sourcefile";
            sourceFile.text().set(file.ReferenceFile.c_str());
            pugi::xml_node line = group.append_child("context");
            line.append_attribute("context-type") = "linenumber";
            line.text().set(std::to_string(unit.ReferenceLine).c_str());
        }
        // One note, so that tools that keep one note per unit (lconvert) keep the record too; from the
        // developer, as xliff2po keeps it.
        std::string note = unit.Note;
        // The record gets a line of its own under the note, or is the whole note when there is
        // nothing else to tell.
        if (unit.Base)
            note += (note.empty() ? "" : "\n") + BaseRecordText(*unit.Base);
        if (!note.empty()) {
            pugi::xml_node noteNode = node.append_child("note");
            noteNode.append_attribute("from") = "developer";
            noteNode.text().set(note.c_str());
        }
        // A suggestion in the target: the match it comes from, as a translation memory's match is carried.
        if (unit.Suggestion) {
            // The unit's own <target> already shows the suggested text; this element adds the
            // English it was made for, the entry it comes from and the percentage, such as "87".
            const TUnitSuggestion& match = *unit.Suggestion;
            const std::string from = EntryKeyText(match.Key);
            pugi::xml_node alt = node.append_child("alt-trans");
            alt.append_attribute("match-quality") = std::to_string(match.Percent).c_str();
            alt.append_attribute("origin") = ("quorvale: " + match.SourceName).c_str();
            alt.append_attribute("resname") = from.c_str();
            alt.append_child("source").text().set(match.English.c_str());
            alt.append_child("target").text().set(match.Translation.c_str());
            pugi::xml_node altNote = alt.append_child("note");
            altNote.append_attribute("from") = "quorvale";
            altNote.text().set(SuggestionComment(match).c_str());
        }
    }
    TStringWriter writer;
    // Indentation goes between elements and not into those that hold text, so translations gain no
    // blanks. pugixml's own declaration is turned off because the one written below also names the
    // encoding.
    document.save(writer, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + writer.Text;
}

TTransferFile ReadXliffText(std::string text, const std::string& fileName)
{
    // The reader lives for this one statement, and the result owns its strings, so nothing in it
    // points into the parsed buffer.
    return TXliffReader(std::move(text), fileName).Read();
}

}  // namespace quorvale
