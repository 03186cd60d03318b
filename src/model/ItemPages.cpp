/*
 * Turns item lines and check findings into the UTF-8 text that a page shows or copies, and into
 * the keys of those lines. The text and key functions keep the order of their input, so position k
 * of a page's lines matches position k of its keys, placeholder included. Item text is converted
 * through the active code page; keys are cut from the unconverted line.
 */
#include "model/ItemPages.h"

#include "core/text/CodePage.h"

namespace quorvale::model {

TCheckSet SuspiciousChecks() { return TCheckSet::Defaults().Remove(TCheck::Missing).Remove(TCheck::Unnecessary); }

std::vector<std::string> ToPageLines(const TStringList& lines, const char* placeholder)
{
    std::vector<std::string> out;
    if (lines.empty()) {
        out.emplace_back(placeholder);
        return out;
    }
    const TCodePage& codePage = ActiveCodePage();
    out.reserve(lines.size());
    for (const std::string& line : lines)
        out.push_back(codePage.ToUtf8(line));
    return out;
}

// Without a colon, find gives npos and the whole line is the key.
std::string ItemKey(const std::string& itemLine) { return itemLine.substr(0, itemLine.find(':')); }

std::vector<std::string> ItemKeys(const TStringList& lines, const char* placeholder)
{
    if (lines.empty())
        return {placeholder};
    std::vector<std::string> keys;
    keys.reserve(lines.size());
    for (const std::string& line : lines)
        keys.push_back(ItemKey(line));
    return keys;
}

std::string SuspiciousLine(const TSuspiciousItem& item)
{
    std::string line = "[" + item.Check + "] " + item.Message;
    if (!item.ItemLine.empty())
        line += "  " + ActiveCodePage().ToUtf8(item.ItemLine);
    return line;
}

std::string SuspiciousCopyLine(const TSuspiciousItem& item)
{
    std::string line = ActiveCodePage().ToUtf8(item.ItemLine);
    // A finding about a file has no item line, so its copy starts at the bracket without leading
    // spaces.
    if (!line.empty())
        line += "  ";
    line += "[" + item.Check + "] " + item.Message;
    return line;
}

std::string SuspiciousToolTip(const std::string& referenceText)
{
    constexpr size_t kToolTipBytes = 1000;
    std::string tip = ActiveCodePage().ToUtf8(referenceText);
    if (tip.size() <= kToolTipBytes)
        return tip;
    size_t end = kToolTipBytes;
    // tip[end] is the first byte dropped; while it is a continuation byte (10xxxxxx), the cut
    // would split a character. With a three-byte character at 999 to 1001, end moves from 1000 to
    // 999.
    while (end > 0 && (static_cast<unsigned char>(tip[end]) & 0xC0) == 0x80)
        --end;
    tip.resize(end);
    return tip + "...";
}

std::string SuspiciousKey(const TSuspiciousItem& item)
{
    // The newline separates the two parts. An entry's key omits the message, so several findings
    // of one check on one entry share a key.
    return item.ItemLine.empty() ? item.Check + '\n' + item.Message : ItemKey(item.ItemLine) + '\n' + item.Check;
}

std::vector<std::string> OutdatedKeys(const std::vector<std::string>& lines, const std::vector<std::string>& copyLines)
{
    std::vector<std::string> keys;
    for (size_t k = 0; k < lines.size(); ++k) {
        // copyLines may be shorter than lines; a missing position counts as empty, so the line
        // becomes its own key.
        const std::string copy = k < copyLines.size() ? copyLines[k] : std::string();
        keys.push_back(copy.empty() ? lines[k] : copy.substr(0, copy.find('=')));
    }
    return keys;
}

std::string CountedCaption(const std::string& caption, const std::vector<std::string>& lines)
{
    // Only a sole line is tested against the placeholder texts: one real item counts 1, an empty
    // list 0.
    const bool placeholder = lines.size() == 1 && (lines[0] == kNoMissingItems || lines[0] == kNoUnnecessaryItems ||
                                                   lines[0] == kNoSuspiciousItems);
    return caption + " (" + std::to_string(placeholder ? 0 : lines.size()) + ")";
}

}  // namespace quorvale::model
