// export and import driven as a user drives them, and what real translators' tools make of the files:
// gettext (msgfmt -c, msgcat, msgmerge), Translate Toolkit (pocount, pofilter, po2xliff, xliff2po, pot2po),
// Qt's lconvert, and xmllint with the OASIS XLIFF 1.2 strict schema. A test that needs a tool that is not
// installed is skipped, not passed; CI installs them all.
#include "CliProcess.h"
#include "TestFiles.h"
#include "XliffSchema.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quorvale::test {
namespace {

#ifndef _WIN32
// The path of a tool on PATH (or where Qt keeps its tools); empty when there is none.
std::string FindTool(const std::string& name)
{
    std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    path += ":/usr/lib/qt6/bin";
    size_t begin = 0;
    while (begin <= path.size()) {
        const size_t end = std::min(path.find(':', begin), path.size());
        const std::filesystem::path candidate = std::filesystem::path(path.substr(begin, end - begin)) / name;
        begin = end + 1;
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate.string();
    }
    return {};
}

// Runs a tool with its output in `output`; returns its exit status.
int RunTool(const std::string& tool, const std::vector<std::string>& args, const std::string& output)
{
    std::string command = "'" + tool + "'";
    for (const std::string& arg : args)
        command += " '" + arg + "'";
    command += " >'" + output + "' 2>&1 </dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#define REQUIRE_TOOL(variable, name)                                                                                   \
    const std::string variable = FindTool(name);                                                                       \
    if (variable.empty())                                                                                              \
    GTEST_SKIP() << name << " is not installed"
#endif

// A translation that keeps the English's placeholders and access keys.
std::string Translate(const std::string& prefix, const std::string& english) { return prefix + " " + english; }

// Fills every empty target of an exported file with a translation.
std::string FillPo(const std::string& po, const std::string& prefix)
{
    std::istringstream in(po);
    std::string line, out, msgid;
    while (std::getline(in, line)) {
        if (line.starts_with("msgid \""))
            msgid = line.substr(7, line.size() - 8);
        else if (line == "msgstr \"\"" && !msgid.empty())
            line = "msgstr \"" + Translate(prefix, msgid) + "\"";
        out += line + "\n";
    }
    return out;
}

std::string FillXliff(std::string xliff, const std::string& prefix)
{
    size_t at = 0;
    while ((at = xliff.find("<source>", at)) != std::string::npos) {
        const size_t end = xliff.find("</source>", at);
        const std::string source = xliff.substr(at + 8, end - at - 8);
        const std::string empty = "<target state=\"new\" />";
        const size_t target = xliff.find(empty, end);
        if (target != std::string::npos && target < xliff.find("</trans-unit>", end))
            xliff.replace(target, empty.size(),
                          "<target state=\"translated\">" + Translate(prefix, source) + "</target>");
        at = end;
    }
    return xliff;
}

// A directory of an English file and one translation per script, each lacking some entries.
class CliExchange : public testing::Test {
protected:
    void SetUp() override
    {
        WriteLng(Dir.File("english.lng"), "English", 0x0409,
                 {"; menu", "0001-0000-0000-0:&File", "0001-0000-0001-0:&Open...", "0001-0000-0002-0:%d files copied",
                  "0001-0000-0003-1:5", "", "0002-0000-0000-0:Help", "0002-0001-0000-0:Save \"%s\"?",
                  "0003-0000-0000-0:A & B"});
    }

    // A translation with a comment, a blank line and two entries of its own, in CR LF.
    void WriteTranslation(const std::string& file, const std::string& name, unsigned langID, const std::string& prefix)
    {
        WriteLng(Dir.File(file), name, langID,
                 {"; " + prefix, "", "0001-0000-0000-0:" + Translate(prefix, "&File"), "0001-0000-0003-1:5",
                  "0002-0001-0000-0:" + Translate(prefix, "Save \"%s\"?")});
    }

    // What compare says of the file: nothing missing, nothing unnecessary, exit 0, once it is complete.
    std::string Compare(const std::string& file)
    {
        const TCliResult result = Cli({"compare", Dir.Text(), "--cmp", file});
        return std::to_string(result.ExitCode) + "\n" + result.Out;
    }
    const std::string Complete =
        "0\nMissing Items\nNo missing items found.\n\nUnnecessary Items\nNo unnecessary items found.\n";

    TempDir Dir;
};

struct TScript {
    const char* File;
    const char* Name;
    unsigned LangID;
    const char* Prefix;  // the translation: this, a blank, the English
    const char* Format;  // the exchange file's extension
};

class CliRoundTrip : public CliExchange, public testing::WithParamInterface<TScript> {};

TEST_P(CliRoundTrip, ExportFillImportLeavesNothingMissingAndEveryOtherByteAsItWas)
{
    const TScript& s = GetParam();
    WriteTranslation(s.File, s.Name, s.LangID, s.Prefix);
    const std::string path = Dir.File(s.File);
    const std::string before = ReadAll(path);
    const std::string exchange = Dir.File(std::string("work.") + s.Format);

    const TCliResult exported = Cli({"export", Dir.Text(), "--cmp", s.File, "-o", exchange});
    ASSERT_EQ(exported.ExitCode, 0) << exported.Err;
    if (std::string(s.Format) != "po") {
        EXPECT_TRUE(IsValidXliff(ReadAll(exchange)));
    }
    // Unedited, the file changes nothing.
    const TCliResult unedited = Cli({"import", Dir.Text(), exchange});
    EXPECT_EQ(unedited.ExitCode, 0) << unedited.Err;
    EXPECT_EQ(unedited.Out, std::string(s.File) + ": 0 added, 0 updated, 4 skipped (unfinished), 0 refused\n");
    EXPECT_EQ(ReadAll(path), before);

    const std::string text = ReadAll(exchange);
    WriteBytes(exchange, std::string(s.Format) == "po" ? FillPo(text, s.Prefix) : FillXliff(text, s.Prefix));
    const TCliResult imported = Cli({"import", Dir.Text(), exchange});
    EXPECT_EQ(imported.ExitCode, 0) << imported.Err;
    EXPECT_EQ(imported.Out, std::string(s.File) + ": 4 added, 0 updated, 0 skipped (unfinished), 0 refused\n");
    EXPECT_EQ(Compare(s.File), Complete);

    // Without the lines added, the file is what it was, byte for byte.
    std::string after = ReadAll(path);
    for (const std::string& added :
         {"0001-0000-0001-0:" + Translate(s.Prefix, "&Open..."),
          "0001-0000-0002-0:" + Translate(s.Prefix, "%d files copied"),
          "0002-0000-0000-0:" + Translate(s.Prefix, "Help"), "0003-0000-0000-0:" + Translate(s.Prefix, "A & B")}) {
        // A line inserted at the end of the file, which ends without a line end, comes behind one.
        std::string line = Utf16LeBytes(Utf16(added + "\r\n"), false);
        size_t at = after.find(line);
        if (at == std::string::npos) {
            line = Utf16LeBytes(Utf16("\r\n" + added), false);
            at = after.find(line);
            ASSERT_EQ(at + line.size(), after.size()) << added;
        }
        after.erase(at, line.size());
    }
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, CliRoundTrip,
    testing::Values(TScript{"russian.lng", "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9", 0x0419,
                            "\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB5\xD0\xB2\xD0\xBE\xD0\xB4", "po"},
                    TScript{"japanese.lng", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 0x0411, "\xE7\xBF\xBB\xE8\xA8\xB3",
                            "xlf"},
                    TScript{"greek.lng", "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC", 0x0408,
                            "\xCE\x9C\xCE\xB5\xCF\x84\xCE\xAC\xCF\x86\xCF\x81\xCE\xB1\xCF\x83\xCE\xB7", "xliff"},
                    TScript{"chinese.lng", "\xE4\xB8\xAD\xE6\x96\x87", 0x0804, "\xE8\xAF\x91", "po"},
                    TScript{"german.lng", "Deutsch", 0x0407, "\xF0\x9F\x98\x80\xF0\x9F\x8C\x8D", "po"},
                    TScript{"german.lng", "Deutsch", 0x0407, "\xF0\x9F\x98\x80\xF0\x9F\x8C\x8D", "xlf"}));

TEST_F(CliExchange, ImportRefusesWhatItCannotTakeAndSaysWhy)
{
    WriteTranslation("german.lng", "Deutsch", 0x0407, "DE");
    const std::string path = Dir.File("german.lng");
    const std::string before = ReadAll(path);
    const std::string po = Dir.File("de.po");
    ASSERT_EQ(Cli({"export", Dir.Text(), "--cmp", "german.lng", "-o", po}).ExitCode, 0);
    const std::string filled = FillPo(ReadAll(po), "DE");

    // The English changed since the export: refused, the rest taken, exit 1.
    WriteBytes(po, filled);
    WriteLng(Dir.File("english.lng"), "English", 0x0409,
             {"0001-0000-0000-0:&File", "0001-0000-0001-0:&Open a file...", "0001-0000-0002-0:%d files copied",
              "0001-0000-0003-1:5", "0002-0000-0000-0:Help", "0002-0001-0000-0:Save \"%s\"?",
              "0003-0000-0000-0:A & B"});
    TCliResult result = Cli({"import", Dir.Text(), po, "--dry-run"});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Out, "add 0001-0000-0002-0:DE %d files copied\n"
                          "add 0002-0000-0000-0:DE Help\n"
                          "add 0003-0000-0000-0:DE A & B\n"
                          "german.lng: 3 added, 0 updated, 0 skipped (unfinished), 1 refused (dry run: nothing "
                          "written)\n");
    // At the line where the message begins, behind the blank line before it.
    const size_t begins = filled.rfind("\n\n", filled.find("msgid \"&Open...\"")) + 2;
    const auto line = std::count(filled.begin(), filled.begin() + static_cast<std::ptrdiff_t>(begins), '\n') + 1;
    EXPECT_EQ(result.Err, po + ":" + std::to_string(line) +
                              ": refused: 0001-0000-0001 \"&Open...\": the English changed since the export; it is now "
                              "\"&Open a file...\"\n");
    EXPECT_EQ(ReadAll(path), before);

    // Another language than the file's: refused, nothing written.
    WriteTranslation("french.lng",
                     "Fran\xC3\xA7"
                     "ais",
                     0x040C, "FR");
    const std::string french = ReadAll(Dir.File("french.lng"));
    result = Cli({"import", Dir.Text(), po, "--cmp", "french.lng"});
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_NE(result.Err.find(po + ":1: the header is for de-DE, but french.lng is fr-FR (0x040C)"), std::string::npos)
        << result.Err;
    EXPECT_EQ(ReadAll(Dir.File("french.lng")), french);

    // Malformed: the file and the line, nothing written.
    WriteBytes(po, filled + "\nmsgid \"broken\n");
    result = Cli({"import", Dir.Text(), po});
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_NE(result.Err.find("de.po:" + std::to_string(std::count(filled.begin(), filled.end(), '\n') + 2) + ":"),
              std::string::npos)
        << result.Err;
    EXPECT_EQ(ReadAll(path), before);
}

TEST_F(CliExchange, ExportWritesNoLocalizationFileAndSaysWhatItCannotDeliver)
{
    WriteTranslation("german.lng", "Deutsch", 0x0407, "DE");
    TCliResult result = Cli({"export", Dir.Text(), "--cmp", "german.lng", "-o", Dir.File("new.lng")});
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_FALSE(std::filesystem::exists(Dir.File("new.lng")));
    // Outdated items asked for where no history tells them: said, but nothing found was left out.
    result = Cli({"export", Dir.Text(), "--cmp", "german.lng", "--items", "missing,outdated", "--format", "po"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_NE(result.Err.find("outdated items need a history source"), std::string::npos) << result.Err;
    EXPECT_NE(result.Out.find("msgctxt \"0002-0000-0000\""), std::string::npos);
}

TEST_F(CliExchange, ExportTakesTheOutdatedItemsFromAnOlderCopy)
{
    // The older copy: the same German, and an English "&File" that has since become "&File now".
    WriteTranslation("german.lng", "Deutsch", 0x0407, "DE");
    TempDir older;
    std::filesystem::copy_file(Dir.File("german.lng"), older.File("german.lng"));
    WriteLng(older.File("english.lng"), "English", 0x0409, {"0001-0000-0000-0:&Fil"});
    const std::string since = older.Text();

    TCliResult result = Cli({"export", Dir.Text(), "--cmp", "german.lng", "--since", since, "--format", "po"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_NE(result.Out.find("#, fuzzy\n#| msgctxt \"0001-0000-0000\"\n#| msgid \"&Fil\"\nmsgctxt \"0001-0000-0000\"\n"
                              "msgid \"&File\""),
              std::string::npos)
        << result.Out;
    result = Cli({"export", Dir.Text(), "--cmp", "german.lng", "--since", since, "--items", "outdated"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_TRUE(IsValidXliff(result.Out));
    EXPECT_NE(result.Out.find("<trans-unit id=\"0001-0000-0000\""), std::string::npos) << result.Out;
    EXPECT_NE(result.Out.find("state=\"needs-review-translation\""), std::string::npos) << result.Out;
    EXPECT_EQ(result.Out.find("0002-0000-0000"), std::string::npos) << "only the outdated item was asked for";
}

#ifndef _WIN32

TEST_F(CliExchange, GettextAndTranslateToolkitReadTheExportedPo)
{
    REQUIRE_TOOL(msgfmt, "msgfmt");
    REQUIRE_TOOL(pocount, "pocount");
    // A suspicious item too: a translation that lost its placeholder goes out fuzzy and c-format.
    WriteLng(Dir.File("german.lng"), "Deutsch", 0x0407, {"0001-0000-0002-0:Dateien kopiert"});
    const std::string po = Dir.File("de.po");
    ASSERT_EQ(Cli({"export", Dir.Text(), "--cmp", "german.lng", "--items", "missing,suspicious", "-o", po}).ExitCode,
              0);
    const std::string text = ReadAll(po);
    EXPECT_NE(text.find("#, fuzzy, c-format\nmsgctxt \"0001-0000-0002\""), std::string::npos) << text;
    const std::string log = Dir.File("log");
    EXPECT_EQ(RunTool(msgfmt, {"-c", "-o", Dir.File("de.mo"), po}, log), 0) << ReadAll(log);
    // A filled file passes gettext's checks of the C formats as well.
    WriteBytes(Dir.File("filled.po"), FillPo(text, "DE"));
    EXPECT_EQ(RunTool(msgfmt, {"-c", "-o", Dir.File("de.mo"), Dir.File("filled.po")}, log), 0) << ReadAll(log);
    EXPECT_EQ(RunTool(pocount, {po}, log), 0) << ReadAll(log);
    EXPECT_NE(ReadAll(log).find("Total:            6"), std::string::npos) << ReadAll(log);
}

TEST_F(CliExchange, APoThatGettextRewroteImports)
{
    REQUIRE_TOOL(msgcat, "msgcat");
    REQUIRE_TOOL(msgmerge, "msgmerge");
    WriteTranslation("german.lng", "Deutsch", 0x0407, "DE");
    const std::string po = Dir.File("de.po");
    ASSERT_EQ(Cli({"export", Dir.Text(), "--cmp", "german.lng", "-o", po}).ExitCode, 0);
    WriteBytes(Dir.File("filled.po"), FillPo(ReadAll(po), "DE"));
    const std::string log = Dir.File("log");
    // msgmerge: the translations of filled.po onto the exported file as the template; msgcat: rewrapped.
    ASSERT_EQ(RunTool(msgmerge, {"--width=20", "-o", Dir.File("merged.po"), Dir.File("filled.po"), po}, log), 0)
        << ReadAll(log);
    ASSERT_EQ(RunTool(msgcat, {"--width=20", "-o", Dir.File("cat.po"), Dir.File("merged.po")}, log), 0) << ReadAll(log);
    const TCliResult result = Cli({"import", Dir.Text(), Dir.File("cat.po")});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, "german.lng: 4 added, 0 updated, 0 skipped (unfinished), 0 refused\n");
    EXPECT_EQ(Compare("german.lng"), Complete);
}

TEST_F(CliExchange, TranslateToolkitConvertsBothWaysAndItsFilesImport)
{
    REQUIRE_TOOL(po2xliff, "po2xliff");
    REQUIRE_TOOL(xliff2po, "xliff2po");
    WriteTranslation("german.lng", "Deutsch", 0x0407, "DE");
    const std::string log = Dir.File("log");
    // PO, filled, through po2xliff: the key lives on in the reference line.
    const std::string po = Dir.File("de.po");
    ASSERT_EQ(Cli({"export", Dir.Text(), "--cmp", "german.lng", "-o", po}).ExitCode, 0);
    WriteBytes(Dir.File("filled.po"), FillPo(ReadAll(po), "DE"));
    ASSERT_EQ(RunTool(po2xliff, {Dir.File("filled.po"), Dir.File("from-po.xlf")}, log), 0) << ReadAll(log);
    TCliResult result = Cli({"import", Dir.Text(), Dir.File("from-po.xlf"), "--dry-run"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_NE(result.Out.find("german.lng: 4 added, 0 updated, 0 skipped (unfinished), 0 refused"), std::string::npos)
        << result.Out;
    // XLIFF through xliff2po: the unit's id becomes the reference.
    const std::string xlf = Dir.File("de.xlf");
    ASSERT_EQ(Cli({"export", Dir.Text(), "--cmp", "german.lng", "-o", xlf}).ExitCode, 0);
    EXPECT_TRUE(IsValidXliff(ReadAll(xlf)));
    ASSERT_EQ(RunTool(xliff2po, {xlf, Dir.File("from-xlf.po")}, log), 0) << ReadAll(log);
    WriteBytes(Dir.File("from-xlf.po"), FillPo(ReadAll(Dir.File("from-xlf.po")), "DE"));
    result = Cli({"import", Dir.Text(), Dir.File("from-xlf.po"), "--cmp", "german.lng"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, "german.lng: 4 added, 0 updated, 0 skipped (unfinished), 0 refused\n");
}

TEST_F(CliExchange, QtsLconvertReadsTheXliffAndItsXliffImports)
{
    REQUIRE_TOOL(lconvert, "lconvert");
    WriteTranslation("german.lng", "Deutsch", 0x0407, "DE");
    const std::string log = Dir.File("log");
    const std::string xlf = Dir.File("de.xlf");
    ASSERT_EQ(Cli({"export", Dir.Text(), "--cmp", "german.lng", "-o", xlf}).ExitCode, 0);
    EXPECT_TRUE(IsValidXliff(ReadAll(xlf)));
    // Approved, as a translator's tool marks what is done (lconvert takes any other unit as unfinished).
    std::string filled = FillXliff(ReadAll(xlf), "DE");
    const std::string approved = "approved=\"yes\" ";
    for (size_t at = 0; (at = filled.find("xml:space=\"preserve\">", at)) != std::string::npos;
         at += 2 * approved.size())
        filled.insert(at, approved);
    WriteBytes(xlf, filled);
    ASSERT_EQ(RunTool(lconvert, {"-i", xlf, "-o", Dir.File("de.ts")}, log), 0) << ReadAll(log);
    const std::string ts = ReadAll(Dir.File("de.ts"));
    EXPECT_NE(ts.find("<source>%d files copied</source>"), std::string::npos) << ts;
    EXPECT_NE(ts.find("<translation>DE %d files copied</translation>"), std::string::npos) << ts;
    // Back to XLIFF as lconvert writes it (it names the reference as the original; the language decides).
    ASSERT_EQ(RunTool(lconvert, {"-i", Dir.File("de.ts"), "-o", Dir.File("back.xlf")}, log), 0) << ReadAll(log);
    TCliResult result = Cli({"import", Dir.Text(), Dir.File("back.xlf"), "--dry-run"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_NE(result.Out.find("german.lng: 4 added, 0 updated, 0 skipped (unfinished), 0 refused"), std::string::npos)
        << result.Out;
    // And to PO as lconvert writes it, which names the language X-Language.
    ASSERT_EQ(RunTool(lconvert, {"-i", Dir.File("de.ts"), "-o", Dir.File("back.po")}, log), 0) << ReadAll(log);
    EXPECT_NE(ReadAll(Dir.File("back.po")).find("\"X-Language: de_DE\\n\""), std::string::npos);
    result = Cli({"import", Dir.Text(), Dir.File("back.po")});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, "german.lng: 4 added, 0 updated, 0 skipped (unfinished), 0 refused\n");
}

TEST_F(CliExchange, TranslateToolkitChecksTheAccessKeysOfTheExportedPo)
{
    REQUIRE_TOOL(pofilter, "pofilter");
    WriteTranslation("german.lng", "Deutsch", 0x0407, "DE");
    const std::string po = Dir.File("de.po");
    ASSERT_EQ(Cli({"export", Dir.Text(), "--cmp", "german.lng", "-o", po}).ExitCode, 0);
    // A translation that lost the access key of "&Open...".
    std::string text = FillPo(ReadAll(po), "DE");
    const std::string kept = "msgstr \"DE &Open...\"";
    ASSERT_NE(text.find(kept), std::string::npos) << text;
    text.replace(text.find(kept), kept.size(), "msgstr \"DE Open...\"");
    WriteBytes(po, text);
    // Translate Toolkit takes the checks of a file from its header: "X-Accelerator-Marker: &" is the style
    // whose access keys are "&" (mozilla), as its own Python reads it.
    std::ifstream script(pofilter);
    std::string shebang;
    std::getline(script, shebang);
    ASSERT_TRUE(shebang.starts_with("#!")) << shebang;
    const std::string style = Dir.File("style");
    ASSERT_EQ(RunTool(shebang.substr(2),
                      {"-c",
                       "import sys; from translate.storage import po; "
                       "print(po.pofile(open(sys.argv[1], \"rb\")).getprojectstyle())",
                       po},
                      style),
              0)
        << ReadAll(style);
    EXPECT_EQ(ReadAll(style), "mozilla\n");
    // Checked in that style, the lost access key is found, and "& " is no access key.
    const std::string found = Dir.File("found.po");
    ASSERT_EQ(RunTool(pofilter, {"-t", "accelerators", "--mozilla", po}, found), 0) << ReadAll(found);
    EXPECT_NE(ReadAll(found).find("# (pofilter) accelerators: Missing accelerator '&'"), std::string::npos)
        << ReadAll(found);
    EXPECT_NE(ReadAll(found).find("msgctxt \"0001-0000-0001\""), std::string::npos) << ReadAll(found);
    EXPECT_EQ(ReadAll(found).find("msgid \"A & B\""), std::string::npos) << ReadAll(found);
}

// One way a translator's tools may rewrite an exported file before it comes back: the steps, each a tool
// with its arguments, where {in} is what the step before wrote (first the filled export), {filled} the filled
// export, {export} the export as it was written, and {out} what this step writes, a file with the extension
// that the step names.
struct TStep {
    std::vector<std::string> Command;
    const char* Writes;
};

struct TRewrite {
    const char* Name;
    const char* Format;  // of the export
    std::vector<TStep> Steps;
    bool NamesNoLanguage = false;  // the tools leave the language out: the import is given --cmp
};

class CliRewrite : public CliExchange, public testing::WithParamInterface<TRewrite> {};

// What the export records of each unit (the base record) survives the rewrite: the suspicious item, whose
// entry the comparison holds, is updated, not taken for a colleague's change; and the keys come back too.
TEST_P(CliRewrite, TheRecordOfTheExportSurvivesTheTools)
{
    const TRewrite& r = GetParam();
    for (const TStep& step : r.Steps)
        if (FindTool(step.Command[0]).empty())
            GTEST_SKIP() << step.Command[0] << " is not installed";
    // German has "Datei" for "&File": suspicious, its access key lost.
    WriteLng(Dir.File("german.lng"), "Deutsch", 0x0407, {"0001-0000-0000-0:Datei", "0001-0000-0003-1:5"});
    const std::string exported = Dir.File(std::string("export.") + r.Format);
    ASSERT_EQ(
        Cli({"export", Dir.Text(), "--cmp", "german.lng", "--items", "missing,suspicious", "-o", exported}).ExitCode,
        0);
    std::string text = ReadAll(exported);
    if (std::string(r.Format) == "po") {
        text = FillPo(text, "DE");
        const std::string suspicious = "#, fuzzy\nmsgctxt \"0001-0000-0000\"\nmsgid \"&File\"\nmsgstr \"Datei\"";
        ASSERT_NE(text.find(suspicious), std::string::npos) << text;
        text.replace(text.find(suspicious), suspicious.size(),
                     "msgctxt \"0001-0000-0000\"\nmsgid \"&File\"\nmsgstr \"&Datei\"");
    } else {
        text = FillXliff(text, "DE");
        const std::string suspicious = "<target state=\"needs-review-translation\">Datei</target>";
        ASSERT_NE(text.find(suspicious), std::string::npos) << text;
        text.replace(text.find(suspicious), suspicious.size(), "<target state=\"translated\">&amp;Datei</target>");
        // Approved, as lconvert wants a finished unit.
        const std::string approved = "approved=\"yes\" ";
        for (size_t at = 0; (at = text.find("xml:space=\"preserve\">", at)) != std::string::npos;
             at += 2 * approved.size())
            text.insert(at, approved);
    }
    const std::string filled = Dir.File(std::string("filled.") + r.Format);
    WriteBytes(filled, text);
    std::string in = filled;
    const std::string log = Dir.File("log");
    for (size_t k = 0; k < r.Steps.size(); ++k) {
        const std::string out = Dir.File("step" + std::to_string(k) + "." + r.Steps[k].Writes);
        std::vector<std::string> args;
        for (size_t a = 1; a < r.Steps[k].Command.size(); ++a) {
            const std::string& arg = r.Steps[k].Command[a];
            args.push_back(arg == "{in}"       ? in
                           : arg == "{out}"    ? out
                           : arg == "{export}" ? exported
                           : arg == "{filled}" ? filled
                                               : arg);
        }
        ASSERT_EQ(RunTool(FindTool(r.Steps[k].Command[0]), args, log), 0)
            << r.Steps[k].Command[0] << ": " << ReadAll(log);
        in = out;
    }
    std::vector<std::string> import = {"import", Dir.Text(), in};
    if (r.NamesNoLanguage)
        import.insert(import.end(), {"--cmp", "german.lng"});
    const TCliResult result = Cli(import);
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, "german.lng: 5 added, 1 updated, 0 skipped (unfinished), 0 refused\n") << result.Err;
    EXPECT_EQ(Compare("german.lng"), Complete);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, CliRewrite,
    testing::Values(
        TRewrite{"msgmerge", "po", {{{"msgmerge", "-q", "-o", "{out}", "{in}", "{export}"}, "po"}}},
        TRewrite{"msgcat", "po", {{{"msgcat", "--width=30", "--sort-by-file", "-o", "{out}", "{in}"}, "po"}}},
        TRewrite{"po2xliff", "po", {{{"po2xliff", "{in}", "{out}"}, "xlf"}}},
        // The export as the template (.pot), the filled file as the translations to keep.
        TRewrite{"pot2po",
                 "po",
                 {{{"cp", "{export}", "{out}"}, "pot"}, {{"pot2po", "-t", "{filled}", "{in}", "{out}"}, "po"}}},
        TRewrite{
            "lconvertPoToTsToPo",
            "po",
            {{{"lconvert", "-i", "{in}", "-o", "{out}"}, "ts"}, {{"lconvert", "-i", "{in}", "-o", "{out}"}, "po"}}},
        TRewrite{"lconvertPoToXliff", "po", {{{"lconvert", "-i", "{in}", "-o", "{out}"}, "xlf"}}},
        TRewrite{"xliff2po", "xlf", {{{"xliff2po", "{in}", "{out}"}, "po"}}, true},
        TRewrite{"xliff2poThenPo2xliff",
                 "xlf",
                 {{{"xliff2po", "{in}", "{out}"}, "po"}, {{"po2xliff", "{in}", "{out}"}, "xlf"}},
                 true},
        TRewrite{
            "lconvertXliffToTsToXliff",
            "xlf",
            {{{"lconvert", "-i", "{in}", "-o", "{out}"}, "ts"}, {{"lconvert", "-i", "{in}", "-o", "{out}"}, "xlf"}}},
        TRewrite{"lconvertXliffToPo", "xlf", {{{"lconvert", "-i", "{in}", "-o", "{out}"}, "po"}}}),
    [](const testing::TestParamInfo<TRewrite>& param) { return param.param.Name; });

#endif

}  // namespace
}  // namespace quorvale::test

namespace quorvale::test {
namespace {

// export --suggest: German translates "Open file"; "Open a file" (81% similar) and "Open file" again (the same
// English) lack a translation, and so does "Quit without saving", like nothing else.
class CliSuggest : public testing::Test {
protected:
    void SetUp() override
    {
        WriteLng(Dir.File("english.lng"), "English", 0x0409,
                 {"0001-0000-0001-0:Open file", "0001-0000-0002-0:Open a file", "0001-0000-0003-0:Open file",
                  "0001-0000-0004-0:Quit without saving"});
        WriteLng(Dir.File("german.lng"), "Deutsch", 0x0407, {"0001-0000-0001-0:Datei öffnen"});
        Before = ReadAll(Dir.File("german.lng"));
    }
    TCliResult Export(const std::string& file, std::vector<std::string> more = {})
    {
        std::vector<std::string> args = {"export", Dir.Text(), "--cmp", "german.lng", "-o", Dir.File(file)};
        args.insert(args.end(), more.begin(), more.end());
        return Cli(args);
    }
    TempDir Dir;
    std::string Before;
};

TEST_F(CliSuggest, PoMarksEachSuggestionFuzzyAndNamesItsMatch)
{
    const TCliResult result = Export("de.po", {"--suggest"});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Err, Dir.File("de.po") + ": 3 units, 2 with a suggestion to review\n");
    const std::string po = ReadAll(Dir.File("de.po"));
    EXPECT_NE(po.find("#. Missing in german.lng.\n"
                      "#. [quorvale-base 0001-0000-0002 none]\n"
                      "# suggestion, 81% (similar English, from 0001-0000-0001): review it before it is imported\n"
                      "#: english.lng:6\n"
                      "#, fuzzy\n"
                      "#| msgctxt \"0001-0000-0001\"\n"
                      "#| msgid \"Open file\"\n"
                      "msgctxt \"0001-0000-0002\"\n"
                      "msgid \"Open a file\"\n"
                      "msgstr \"Datei öffnen\"\n"),
              std::string::npos)
        << po;
    EXPECT_NE(po.find("# suggestion, 100% (same English, from 0001-0000-0001): review it before it is imported\n"),
              std::string::npos)
        << po;
    // Nothing like it: no suggestion.
    EXPECT_NE(po.find("msgid \"Quit without saving\"\nmsgstr \"\"\n"), std::string::npos) << po;

    // Above the similar English's similarity, only the same English is suggested.
    ASSERT_EQ(Export("strict.po", {"--suggest", "--similarity", "82"}).ExitCode, 0);
    const std::string strict = ReadAll(Dir.File("strict.po"));
    EXPECT_EQ(strict.find("81%"), std::string::npos) << strict;
    EXPECT_NE(strict.find("100% (same English"), std::string::npos) << strict;
}

#ifndef _WIN32
TEST_F(CliSuggest, GettextAndTranslateToolkitSeeTheSuggestionsAsFuzzy)
{
    REQUIRE_TOOL(msgfmt, "msgfmt");
    REQUIRE_TOOL(xliff2po, "xliff2po");
    ASSERT_EQ(Export("de.po", {"--suggest"}).ExitCode, 0);
    const std::string log = Dir.File("log");
    ASSERT_EQ(RunTool(msgfmt, {"-c", "--statistics", "-o", Dir.File("de.mo"), Dir.File("de.po")}, log), 0)
        << ReadAll(log);
    EXPECT_EQ(ReadAll(log), "0 translated messages, 2 fuzzy translations, 1 untranslated message.\n");

    ASSERT_EQ(Export("de.xlf", {"--suggest"}).ExitCode, 0);
    ASSERT_EQ(RunTool(xliff2po, {Dir.File("de.xlf"), Dir.File("from-xlf.po")}, log), 0) << ReadAll(log);
    // (xliff2po writes a header of its own defaults, which msgfmt warns of.)
    ASSERT_EQ(RunTool(msgfmt, {"-c", "--statistics", "-o", Dir.File("de.mo"), Dir.File("from-xlf.po")}, log), 0)
        << ReadAll(log);
    EXPECT_TRUE(ReadAll(log).ends_with("\n0 translated messages, 2 fuzzy translations, 1 untranslated message.\n"))
        << ReadAll(log);
}
#endif

TEST_F(CliSuggest, XliffCarriesTheMatchAsAnAltTransValidAgainstTheSchema)
{
    ASSERT_EQ(Export("de.xlf", {"--suggest"}).ExitCode, 0);
    const std::string xlf = ReadAll(Dir.File("de.xlf"));
    EXPECT_TRUE(IsValidXliff(xlf));
    EXPECT_NE(xlf.find("<target state=\"needs-review-translation\">Datei öffnen</target>"), std::string::npos) << xlf;
    EXPECT_NE(
        xlf.find("<alt-trans match-quality=\"81\" origin=\"quorvale: similar English\" resname=\"0001-0000-0001\">\n"
                 "          <source>Open file</source>\n"
                 "          <target>Datei öffnen</target>\n"
                 "          <note from=\"quorvale\">suggestion, 81% (similar English, from 0001-0000-0001): review "
                 "it before it is imported</note>\n"
                 "        </alt-trans>"),
        std::string::npos)
        << xlf;
    EXPECT_NE(xlf.find("<target state=\"new\" />"), std::string::npos) << xlf;
}

TEST_F(CliSuggest, ImportTakesNoSuggestionUnreviewed)
{
    for (const char* file : {"de.po", "de.xlf"}) {
        ASSERT_EQ(Export(file, {"--suggest"}).ExitCode, 0);
        const TCliResult imported = Cli({"import", Dir.Text(), Dir.File(file)});
        EXPECT_EQ(imported.ExitCode, 0) << imported.Err;
        EXPECT_EQ(imported.Out, "german.lng: 0 added, 0 updated, 3 skipped (unfinished), 0 refused\n") << file;
        EXPECT_EQ(ReadAll(Dir.File("german.lng")), Before) << file;
    }
    // Reviewed (the mark taken away), the suggestion is taken.
    std::string po = ReadAll(Dir.File("de.po"));
    const std::string fuzzy = "#, fuzzy\n";
    po.erase(po.find(fuzzy), fuzzy.size());
    WriteBytes(Dir.File("de.po"), po);
    const TCliResult reviewed = Cli({"import", Dir.Text(), Dir.File("de.po")});
    EXPECT_EQ(reviewed.Out, "german.lng: 1 added, 0 updated, 2 skipped (unfinished), 0 refused\n") << reviewed.Err;
}

TEST_F(CliSuggest, ABadSimilarityIsBadUsage)
{
    const struct {
        std::vector<std::string> Args;
        const char* Error;
    } cases[] = {
        {{"--similarity", "80"}, "--similarity needs --suggest"},
        {{"--suggest", "--similarity", "101"}, "--similarity takes a percent from 50 to 100, not '101'"},
        {{"--suggest", "--similarity", "-5"}, "--similarity takes a percent from 50 to 100, not '-5'"},
        {{"--suggest", "--similarity", "49"}, "--similarity takes a percent from 50 to 100, not '49'"},
        {{"--suggest", "--similarity", "80%"}, "--similarity takes a percent from 50 to 100, not '80%'"},
    };
    for (const auto& c : cases) {
        const TCliResult result = Export("de.po", c.Args);
        EXPECT_EQ(result.ExitCode, 2) << c.Error;
        EXPECT_NE(result.Err.find(c.Error), std::string::npos) << result.Err;
        EXPECT_FALSE(std::filesystem::exists(Dir.File("de.po"))) << c.Error;
    }
}

}  // namespace
}  // namespace quorvale::test
