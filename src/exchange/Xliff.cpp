// XLIFF through pugixml. pugixml expands only the five predefined entities and character references; a
// document type, and with it any entity of its own, is refused outright.
#include "exchange/Exchange.h"

#include "core/platform/LanguageTags.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <vector>

namespace quorvale {

namespace {

const char* StateOf(const TTransferUnit& unit)
{
    if (unit.Kind == TItemKind::Missing && unit.Target.empty())
        return "new";
    return unit.Unfinished ? "needs-review-translation" : "translated";
}

// A writer into a string.
struct TStringWriter : pugi::xml_writer {
    std::string Text;
    void write(const void* data, size_t size) override { Text.append(static_cast<const char*>(data), size); }
};

uint32_t LineOf(std::string_view bytes, ptrdiff_t offset)
{
    if (offset < 0)
        return 0;
    const auto end = bytes.begin() + std::min<ptrdiff_t>(offset, static_cast<ptrdiff_t>(bytes.size()));
    return static_cast<uint32_t>(std::count(bytes.begin(), end, '\n') + 1);
}

// The name without a namespace prefix.
std::string_view LocalName(const pugi::xml_node& node)
{
    std::string_view name = node.name();
    if (const size_t colon = name.find(':'); colon != std::string_view::npos)
        name.remove_prefix(colon + 1);
    return name;
}

pugi::xml_node Child(const pugi::xml_node& node, std::string_view name)
{
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element && LocalName(child) == name)
            return child;
    return {};
}

// All the text of an element, that of inline elements within it included.
std::string TextOf(const pugi::xml_node& node)
{
    std::string text;
    // Depth first, in document order.
    std::vector<pugi::xml_node> stack{node};
    while (!stack.empty()) {
        const pugi::xml_node current = stack.back();
        stack.pop_back();
        if (current.type() == pugi::node_pcdata || current.type() == pugi::node_cdata)
            text += current.value();
        std::vector<pugi::xml_node> children;
        for (pugi::xml_node child : current.children())
            children.push_back(child);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
    return text;
}

bool UnfinishedState(std::string_view state) { return state == "new" || state.starts_with("needs-"); }

}  // namespace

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
        pugi::xml_node target = node.append_child("target");
        target.append_attribute("state") = StateOf(unit);
        if (!unit.Target.empty())
            target.text().set(unit.Target.c_str());
        if (unit.ReferenceLine != 0) {
            pugi::xml_node group = node.append_child("context-group");
            group.append_attribute("name") = "location";
            group.append_attribute("purpose") = "location";
            pugi::xml_node sourceFile = group.append_child("context");
            sourceFile.append_attribute("context-type") = "sourcefile";
            sourceFile.text().set(file.ReferenceFile.c_str());
            pugi::xml_node line = group.append_child("context");
            line.append_attribute("context-type") = "linenumber";
            line.text().set(std::to_string(unit.ReferenceLine).c_str());
        }
        if (!unit.Note.empty())
            node.append_child("note").text().set(unit.Note.c_str());
    }
    TStringWriter writer;
    document.save(writer, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + writer.Text;
}

TTransferFile ReadXliff(std::string_view bytes, const std::string& fileName)
{
    if (bytes.size() > kMaxExchangeBytes)
        throw EExchangeFormat("the file is larger than " + std::to_string(kMaxExchangeBytes >> 20) + " MiB", fileName);
    pugi::xml_document document;
    // Blanks are text (xml:space="preserve"); the document type is parsed only to be refused.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_doctype;
    const pugi::xml_parse_result result =
        document.load_buffer(bytes.data(), bytes.size(), options, pugi::encoding_auto);
    if (!result)
        throw EExchangeFormat(std::string("malformed XML: ") + result.description(), fileName,
                              LineOf(bytes, result.offset));
    for (pugi::xml_node node : document.children())
        if (node.type() == pugi::node_doctype)
            throw EExchangeFormat("a document type declaration is not accepted", fileName,
                                  LineOf(bytes, node.offset_debug()));
    // The parser and the walks below need no stack of their own for deep nesting, but no XLIFF nests deep.
    {
        std::vector<std::pair<pugi::xml_node, size_t>> stack{{document.document_element(), 1}};
        while (!stack.empty()) {
            const auto [node, depth] = stack.back();
            stack.pop_back();
            if (depth > kMaxXmlDepth)
                throw EExchangeFormat("the XML nests deeper than " + std::to_string(kMaxXmlDepth) + " elements",
                                      fileName, LineOf(bytes, node.offset_debug()));
            for (pugi::xml_node child : node.children())
                if (child.type() == pugi::node_element)
                    stack.emplace_back(child, depth + 1);
        }
    }
    const pugi::xml_node xliff = document.document_element();
    if (LocalName(xliff) != "xliff")
        throw EExchangeFormat("no XLIFF document (its root is <" + std::string(xliff.name()) + ">)", fileName,
                              LineOf(bytes, xliff.offset_debug()));

    TTransferFile file;
    bool first = true;
    for (pugi::xml_node fileNode : xliff.children()) {
        if (fileNode.type() != pugi::node_element || LocalName(fileNode) != "file")
            continue;
        if (first) {
            file.Original = fileNode.attribute("original").value();
            file.SourceLanguage = fileNode.attribute("source-language").value();
            file.TargetLanguage = fileNode.attribute("target-language").value();
            first = false;
        }
        const pugi::xml_node body = Child(fileNode, "body");
        // Units may stand in groups.
        std::vector<pugi::xml_node> pending;
        for (pugi::xml_node child : body.children())
            pending.push_back(child);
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
            const uint32_t line = LineOf(bytes, node.offset_debug());
            // A gettext header that po2xliff carried over: the language is in it.
            if (std::string_view(node.attribute("restype").value()) == "x-gettext-domain-header") {
                const std::string header = TextOf(Child(node, "source"));
                if (const size_t at = header.find("Language:");
                    at != std::string::npos && file.TargetLanguage.empty()) {
                    std::string value = header.substr(at + 9, header.find('\n', at) - at - 9);
                    value.erase(0, value.find_first_not_of(' '));
                    file.TargetLanguage = LanguageTagFromLocaleName(value);
                }
                continue;
            }
            TTransferUnit unit;
            unit.Key = TEntryKey{-1, -1, -1};
            unit.Line = line;
            std::optional<TEntryKey> key = ParseEntryKey(node.attribute("id").value());
            if (!key)
                key = ParseEntryKey(node.attribute("resname").value());
            if (key) {
                unit.Key = *key;
            } else {
                for (pugi::xml_node group : node.children()) {
                    if (LocalName(group) != "context-group")
                        continue;
                    for (pugi::xml_node context : group.children())
                        if (std::string_view(context.attribute("context-type").value()) == "linenumber")
                            unit.ReferenceLine =
                                static_cast<uint32_t>(std::strtoul(TextOf(context).c_str(), nullptr, 10));
                }
                if (unit.ReferenceLine == 0)
                    throw EExchangeFormat(std::string("the unit '") + node.attribute("id").value() +
                                              "' names no key (MMMM-SSSS-PPPP) and no line of the reference file",
                                          fileName, line);
            }
            const pugi::xml_node source = Child(node, "source");
            if (!source)
                throw EExchangeFormat("a unit without <source>", fileName, line);
            unit.Source = TextOf(source);
            if (const pugi::xml_node target = Child(node, "target")) {
                unit.Target = TextOf(target);
                unit.Unfinished = UnfinishedState(target.attribute("state").value());
            }
            file.Units.push_back(std::move(unit));
        }
    }
    if (first)
        throw EExchangeFormat("the XLIFF document has no <file>", fileName, LineOf(bytes, xliff.offset_debug()));
    return file;
}

}  // namespace quorvale
