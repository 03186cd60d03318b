// The ignore file of lint: one line "CHECK LANG KEY" per finding to drop, "#" comment lines, "*" in any
// field and at the end of KEY. LANG is a language identifier (0x0407) or the file name of a catalogued
// file; KEY is MMMM-SSSS-PPPP, or "*" (which also matches a finding about a whole file).
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvale::cli {

// An ignore file that cannot be read or holds a line that is not CHECK LANG KEY; what() names the file and
// the line before the message ("lint-ignore.txt:2: expected CHECK LANG KEY").
class EIgnoreFile : public std::runtime_error {
public:
    EIgnoreFile(const std::string& message, std::string fileName, uint32_t line = 0)
        : std::runtime_error((line != 0 ? fileName + ":" + std::to_string(line) + ": " : std::string()) + message),
          Message(message), FileName(std::move(fileName)), Line(line)
    {}

    std::string Message;   // without the file and the line
    std::string FileName;  // UTF-8, for messages
    uint32_t Line = 0;     // 0: the file as a whole
};

struct TIgnoreRule {
    std::string Check;  // a check name or "*"
    std::string Lang;   // "0x0407", a file name or "*"
    std::string Key;    // "0012-0003-0004", "0012-0003-*" or "*"
    uint32_t Line = 0;  // in the ignore file
    bool Used = false;
};

// What a rule is matched against.
struct TIgnoreSubject {
    std::string_view Check;
    std::optional<uint16_t> LangID;  // none for a finding of no language
    std::string_view LangFileName;   // the language's file name without its directory
    std::optional<std::string> Key;  // none for a finding about a whole file
};

// Reads the rules of an ignore file's text; `fileName` is for messages. Throws EIgnoreFile.
std::vector<TIgnoreRule> ParseIgnoreRules(std::string_view text, const std::string& fileName);

// Reads the rules of the ignore file that `path` names. Throws EIgnoreFile, also when it cannot be read.
std::vector<TIgnoreRule> ReadIgnoreFile(const std::string& path);

bool RuleMatches(const TIgnoreRule& rule, const TIgnoreSubject& subject);

// The line of an ignore file that matches exactly this finding: "placeholder 0x0407 0001-0002-0003".
std::string IgnoreLine(const TIgnoreSubject& subject);

}  // namespace quorvale::cli
