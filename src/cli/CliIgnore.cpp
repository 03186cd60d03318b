/*
 * Reads the ignore file of lint, tests its rules against findings and writes the line that would
 * ignore a given finding. ReadIgnoreFile loads the text and hands it to ParseIgnoreRules, which
 * checks the check name and the key pattern, so RuleMatches can compare without checking them
 * again. The first fault throws EIgnoreFile, and no partial list is returned. IgnoreLine writes
 * the fields in the order the parser expects: check, language, key.
 */
#include "cli/CliIgnore.h"

#include "core/checks/CheckTable.h"
#include "core/lng/Localization.h"
#include "core/platform/Platform.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quorvale::cli {

namespace {

// Carriage return counts as blank, so lines ending in CR LF give the same fields as those ending
// in LF.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The fields are views into the caller's text and must not outlive it. A run of blanks separates
// like a single one, and a blank line gives no fields.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        const size_t begin = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        if (i > begin)
            fields.push_back(line.substr(begin, i - begin));
    }
    return fields;
}

// A language identifier written as 0x and four hexadecimal digits, any case.
std::optional<uint16_t> LangIDField(std::string_view text)
{
    if (text.size() != 6 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return std::nullopt;
    uint16_t value = 0;
    for (const char c : text.substr(2)) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        // The length test above leaves exactly four digits, so the value fits 16 bits: "0x0409"
        // runs through 0, 4, 64 and 1033.
        value = static_cast<uint16_t>(value * 16 + digit);
    }
    return value;
}

bool KeyPatternIsValid(std::string_view key)
{
    if (key == "*")
        return true;
    const bool prefix = key.ends_with('*');
    if (prefix)
        key.remove_suffix(1);
    // A pattern ending in a star may stop anywhere in the shape: "0001-00*" is tested as "0001-00"
    // against "dddd-dd". Without the star all 14 characters are required.
    static constexpr std::string_view kShape = "dddd-dddd-dddd";
    if (key.size() > kShape.size() || (!prefix && key.size() != kShape.size()))
        return false;
    for (size_t i = 0; i < key.size(); ++i)
        if (kShape[i] == 'd' ? !(key[i] >= '0' && key[i] <= '9') : key[i] != '-')
            return false;
    return true;
}

}  // namespace

std::vector<TIgnoreRule> ParseIgnoreRules(std::string_view text, const std::string& fileName)
{
    std::vector<TIgnoreRule> rules;
    uint32_t lineNumber = 0;
    size_t begin = 0;
    while (begin < text.size()) {
        // On a last line without a line break, find returns npos and min cuts it to the text's
        // size; begin then passes the end and the loop stops.
        const size_t end = std::min(text.find('\n', begin), text.size());
        const std::string_view line = text.substr(begin, end - begin);
        begin = end + 1;
        // Counted before blank and comment lines are skipped, so the number is the line's place in
        // the file.
        ++lineNumber;
        const std::vector<std::string_view> fields = Fields(line);
        if (fields.empty() || fields[0].starts_with('#'))
            continue;
        // This throws and does not return, so after the count test below fields[1] and fields[2]
        // exist.
        auto fail = [&](const std::string& message) { throw EIgnoreFile(message, fileName, lineNumber); };
        if (fields.size() != 3)
            fail("expected CHECK LANG KEY");
        const std::string_view check = fields[0];
        if (check != "*" && check != "unused-ignore" && !FindCheck(check))
            fail("no check '" + std::string(check) + "'");
        if (!KeyPatternIsValid(fields[2]))
            fail("the key '" + std::string(fields[2]) +
                 "' is not MMMM-SSSS-PPPP, a beginning of one ending in *, or *");
        // The language field is taken unchecked, because whatever is not an identifier is compared
        // as a file name.
        rules.push_back({std::string(check), std::string(fields[1]), std::string(fields[2]), lineNumber, false});
    }
    return rules;
}

bool RuleMatches(const TIgnoreRule& rule, const TIgnoreSubject& subject)
{
    if (rule.Check != "*" && rule.Check != subject.Check)
        return false;
    if (rule.Lang != "*") {
        const auto id = LangIDField(rule.Lang);
        // An identifier is compared by value, so "0X040a" equals "0x040A", and a subject without
        // one does not match. Other text must equal the file name exactly, including case.
        if (id ? subject.LangID != id : rule.Lang != subject.LangFileName)
            return false;
    }
    if (rule.Key == "*")
        return true;
    // A finding without a key is matched only by the key "*".
    if (!subject.Key)
        return false;
    if (rule.Key.ends_with('*'))
        return subject.Key->starts_with(std::string_view(rule.Key).substr(0, rule.Key.size() - 1));
    return *subject.Key == rule.Key;
}

std::string IgnoreLine(const TIgnoreSubject& subject)
{
    // A finding of no language (a file that is not catalogued) is named by its file, where the name makes
    // one field.
    std::string lang = "*";
    // The size comparison rejects names with blanks at either end: " a.lng" is one field, but a
    // shorter one than the name, and would not match when read back.
    if (subject.LangID)
        lang = LangIDText(*subject.LangID);
    else if (!subject.LangFileName.empty() && Fields(subject.LangFileName).size() == 1 &&
             Fields(subject.LangFileName)[0].size() == subject.LangFileName.size() &&
             !subject.LangFileName.starts_with('#'))
        lang = std::string(subject.LangFileName);
    return std::string(subject.Check) + " " + lang + " " + (subject.Key ? *subject.Key : std::string("*"));
}

namespace {

// Reads a whole file into `text`; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& text)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    // An empty file sets the failbit of buffer, not the badbit of in, so it counts as read and
    // gives no rules.
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

}  // namespace

std::vector<TIgnoreRule> ReadIgnoreFile(const std::string& path)
{
    std::string text;
    if (!ReadWholeFile(path, text))
        throw EIgnoreFile("cannot read the ignore file " + PathForDisplay(path), PathForDisplay(path));
    return ParseIgnoreRules(text, PathForDisplay(path));
}

}  // namespace quorvale::cli
