/*
 * Turns the run's messages and the lint findings into GitHub Actions workflow commands, one per
 * output line. FormatLintGithub starts with the text of FormatGithubMessages, adds the findings
 * and ends with a summary notice. File names, titles and messages are escaped by GithubEscape as
 * they enter a line, and the finished line then goes through ForStream.
 */
#include "cli/CliFormatGithub.h"

#include "cli/CliFormatText.h"
#include "cli/CliText.h"

#include <string_view>

namespace quorvale::cli {

namespace {

std::string_view GithubCommand(TSeverity severity)
{
    switch (severity) {
    case TSeverity::Error: return "error";
    case TSeverity::Warning: return "warning";
    case TSeverity::Info: return "notice";
    }
    // Reached only by a value outside the enumeration, which is then shown at the gravest level.
    return "error";
}

// GitHub's escaping of a workflow command: in the message "%", CR and LF; in a property also ":" and ",".
std::string GithubEscape(std::string_view text, bool property)
{
    std::string out;
    for (const char c : text) {
        // The percent sign is escaped as well, so a literal "%0A" in a text becomes "%250A" and is
        // not read back as a line break.
        if (c == '%')
            out += "%25";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else if (property && c == ':')
            out += "%3A";
        else if (property && c == ',')
            out += "%2C";
        else
            out += c;
    }
    return out;
}

}  // namespace

std::string FormatGithubMessages(const TRunMessages& messages, bool terminal)
{
    std::string out;
    for (const auto& [command, list] : {std::pair{"error", &messages.Errors}, {"warning", &messages.Warnings}}) {
        for (const TRunMessage& message : *list) {
            std::string line = "::" + std::string(command);
            // The first property follows a space, later ones a comma: "::error
            // file=a.lng,line=3,title=..." with a file, "::error title=..." without one.
            if (!message.File.empty()) {
                line += " file=" + GithubEscape(message.File, true);
                if (message.Line > 0)
                    line += ",line=" + std::to_string(message.Line);
                line += ",";
            } else {
                line += " ";
            }
            line += "title=" + GithubEscape("quorvale-cli " + message.Code, true) +
                    "::" + GithubEscape(message.Message, false);
            out += ForStream(line, terminal) + '\n';
        }
    }
    return out;
}

std::string FormatLintGithub(const std::vector<TLintRecord>& records, const TRunMessages& messages, bool terminal)
{
    std::string out = FormatGithubMessages(messages, terminal);
    for (const TLintRecord& record : records) {
        std::string line = "::" + std::string(GithubCommand(record.Severity));
        line += " file=" + GithubEscape(record.File, true);
        if (record.Line > 0)
            line += ",line=" + std::to_string(record.Line);
        line += ",title=" + GithubEscape(record.Check, true) + "::" + GithubEscape(KeyedMessage(record), false);
        out += ForStream(line, terminal) + '\n';
    }
    // The counts cover the records alone, not the run's messages. The commas of the summary may
    // stay, as it is the message part.
    out += "::notice title=quorvale-cli lint::" + FormatLintSummary(SummarizeLint(records)) + '\n';
    return out;
}

}  // namespace quorvale::cli
