// import as a careless or hostile user drives it: exchange files written here, one for each way a file can
// go wrong, each refused with its file and line and the exit status, and no byte of the directory changed;
// a colleague's edit since the export kept as a conflict; standard input and output as "-".
#include "CliProcess.h"
#include "TestFiles.h"
#include "XliffSchema.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quorvale::test {
namespace {

// Every file of a directory with its bytes.
std::map<std::string, std::string> Contents(const TempDir& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files[entry.path().filename().string()] = ReadAll(entry.path().string());
    return files;
}

// A PO file of German messages, as an export writes them; `messages` follow the header.
std::string Po(const std::string& messages, const std::string& language = "de_DE")
{
    return "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Language: " + language +
           "\\n\"\n\n" + messages;
}

// One keyed message: line 6 of the file is its msgctxt.
std::string Message(const std::string& key, const std::string& english, const std::string& target)
{
    return "msgctxt \"" + key + "\"\nmsgid \"" + english + "\"\nmsgstr \"" + target + "\"\n";
}

// An XLIFF file; line 5 is the unit's <target>.
std::string Xliff(const std::string& target, const std::string& more = {}, const std::string& version = "1.2")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xliff version=\"" + version +
           "\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
           "<file original=\"german.lng\" source-language=\"en-US\" target-language=\"de-DE\" datatype=\"plaintext\">"
           "<body>\n<trans-unit id=\"0001-0000-0001\"><source>&amp;Open...</source>\n<target>" +
           target + "</target></trans-unit>\n</body></file>\n" + more + "</xliff>\n";
}

struct THostileCase {
    const char* Name;
    const char* File;
    std::string Text;
    int ExitCode;
    std::string Message;  // a part of standard error; FILE stands for the exchange file's path
};

class CliImport : public testing::Test {
protected:
    void SetUp() override
    {
        // The English holds "Help" twice, which only keys tell apart.
        WriteLng(
            Dir.File("english.lng"), "English", 0x0409,
            {"0001-0000-0000-0:&File", "0001-0000-0001-0:&Open...", "0002-0000-0000-0:Help", "0003-0000-0000-0:Help"});
        WriteLng(Dir.File("german.lng"), "Deutsch", 0x0407, {"; Men\xC3\xBC", "0001-0000-0000-0:&Datei"});
    }

    TempDir Dir;
};

TEST_F(CliImport, HostileExchangeFilesAreRefusedAtTheirLineAndNothingIsWritten)
{
    const std::string open = "0001-0000-0001";
    const std::string ru = "<file original=\"german.lng\" source-language=\"en-US\" target-language=\"ru-RU\" "
                           "datatype=\"plaintext\"><body>\n<trans-unit id=\"0002-0000-0000\"><source>Help</source>"
                           "<target>Spravka</target></trans-unit></body></file>\n";
    const THostileCase cases[] = {
        // 1. Characters that a .lng text cannot carry, however they are written.
        {"PO \\0", "de.po", Po(Message(open, "&Open...", "\\303\\226&ffnen\\0")), 2,
         "FILE:8: the translation of 0001-0000-0001 holds the control character U+0000"},
        {"PO raw NUL", "de.po", Po(Message(open, "&Open...", std::string("\xC3\x96&ff\0nen", 10))), 2,
         "FILE:8: the translation of 0001-0000-0001 holds the control character U+0000"},
        {"PO \\a", "de.po", Po(Message(open, "&Open...", "\\a\xC3\x96&ffnen")), 2,
         "FILE:8: the translation of 0001-0000-0001 holds the control character U+0007"},
        {"PO \\x01", "de.po", Po(Message(open, "&Open...", "\\x01\xC3\x96&ffnen")), 2,
         "FILE:8: the translation of 0001-0000-0001 holds the control character U+0001"},
        {"XLIFF &#x1;", "de.xlf", Xliff("&#x1;&amp;Offnen"), 2, "FILE:5: &#x1; is no character that XML 1.0 allows"},
        {"XLIFF &#xFFFE;", "de.xlf", Xliff("&#xFFFE;&amp;Offnen"), 2,
         "FILE:5: &#xFFFE; is no character that XML 1.0 allows"},
        {"XLIFF &#0; cutting the text", "de.xlf", Xliff("Spei&#0;chern"), 2, "FILE:5: &#0; is no character"},
        {"a line break", "de.xlf", Xliff("&amp;Offnen&#13;&#10;zwei"), 2,
         "FILE:5: the translation of 0001-0000-0001 holds a line break"},
        // 2. A unit without its key where the line moved, and one whose English two entries hold.
        {"no key, a line added above since", "de.po", Po("#: english.lng:6\nmsgid \"&File\"\nmsgstr \"&Datei\"\n"), 1,
         "FILE:6: refused: \"&File\": the unit names no key, and the English at line 6 of the reference is now "
         "\"&Open...\", so it cannot be placed"},
        {"no key, an English held twice", "de.po", Po("#: english.lng:7\nmsgid \"Help\"\nmsgstr \"Hilfe\"\n"), 1,
         "FILE:6: refused: \"Help\": the unit names no key, and 2 entries of the reference hold its English"},
        // 3. Units of another language in a second <file>.
        {"a ru-RU <file>", "de.xlf", Xliff("&amp;Offnen", ru), 2,
         "FILE:7: this <file> is for ru-RU, but german.lng is de-DE (0x0407)"},
        // 4. A colleague filled the entry since the export (the unit records that it was missing then).
        {"a colleague's translation", "de.po",
         Po("#. [quorvale-base 0001-0000-0000 none]\n" + Message("0001-0000-0000", "&File", "&Ablage")), 1,
         "FILE:6: conflict: 0001-0000-0000 \"&File\": someone translated it in german.lng after the export; yours was "
         "not taken\n    now in german.lng:6: \"&Datei\"\n    yours:               \"&Ablage\"\n"},
        // 6. XLIFF in UTF-16 is XLIFF, and XLIFF 2.0 is said to be what it is.
        {"UTF-16 XLIFF", "de.xlf", Utf16LeBytes(Utf16(Xliff("a &nbsp; b"))), 2, "FILE:5: &nbsp; is no entity"},
        {"UTF-16 big-endian XLIFF", "de.xlf",
         [] {
             std::string bytes = "\xFE\xFF";
             for (const char16_t u : Utf16(Xliff("a &amp b")))
                 bytes += {static_cast<char>(u >> 8), static_cast<char>(u & 0xFF)};
             return bytes;
         }(),
         2, "FILE:5: a bare &"},
        {"XLIFF 2.0", "de.xlf", Xliff("x", "", "2.0"), 2, "FILE:2: this is XLIFF 2.0; Quorvale reads XLIFF 1.2"},
        // 8. Malformed input.
        {"&nbsp;", "de.xlf", Xliff("&amp;Offnen&nbsp;"), 2, "FILE:5: &nbsp; is no entity that XML defines"},
        {"a bare &", "de.xlf", Xliff("& Offnen"), 2, "FILE:5: a bare & (an access key's & is written &amp; in XML)"},
        {"two msgstr", "de.po", Po(Message(open, "&Open...", "\xC3\x96&ffnen") + "msgstr \"Auf\"\n"), 2,
         "FILE:9: a second msgstr in one message"},
        {"a plural message", "de.po",
         Po("msgctxt \"" + open +
            "\"\nmsgid \"&Open...\"\nmsgid_plural \"&Open...\"\nmsgstr[0] \"a\"\nmsgstr[1] \"b\"\n"),
         2, "FILE:6: the plural message 0001-0000-0001 (msgid_plural)"},
        {"a document type", "de.xlf",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE x [<!ENTITY e SYSTEM \"/etc/passwd\">]>\n<xliff/>", 2,
         "FILE:2: a document type declaration is not accepted"},
        {"a language without its file", "de.po", Po(Message(open, "&Open...", "\xC3\x96&ffnen"), "fr_FR"), 2,
         "error: FILE is for fr-FR, and " + Dir.Text() + " holds no file of that language. Nothing was written.\n"},
    };
    const auto before = Contents(Dir);
    for (const THostileCase& c : cases) {
        TempDir elsewhere;  // the exchange file lies outside the directory that is imported into
        const std::string path = elsewhere.File(c.File);
        WriteBytes(path, c.Text);
        const TCliResult result = Cli({"import", Dir.Text(), path});
        EXPECT_EQ(result.ExitCode, c.ExitCode) << c.Name << "\n" << result.Err;
        std::string message = c.Message;
        if (const size_t at = message.find("FILE"); at != std::string::npos)
            message.replace(at, 4, path);
        EXPECT_NE(result.Err.find(message), std::string::npos) << c.Name << "\n" << result.Err;
        if (c.ExitCode == 2) {
            EXPECT_NE(result.Err.find("Nothing was written."), std::string::npos) << c.Name << "\n" << result.Err;
        }
        EXPECT_EQ(Contents(Dir), before) << c.Name;
    }
}

TEST_F(CliImport, AColleaguesEditSinceTheExportIsAConflictThatOnlyForceOverrides)
{
    const std::string po = Dir.File("de.po");
    ASSERT_EQ(Cli({"export", Dir.Text(), "--cmp", "german.lng", "-o", po}).ExitCode, 0);
    std::string text = ReadAll(po);
    const std::string empty = "msgid \"&Open...\"\nmsgstr \"\"";
    ASSERT_NE(text.find(empty), std::string::npos) << text;
    text.replace(text.find(empty), empty.size(), "msgid \"&Open...\"\nmsgstr \"\xC3\x96&ffnen...\"");
    WriteBytes(po, text);
    // Meanwhile a colleague translates the same entry in german.lng.
    WriteLng(Dir.File("german.lng"), "Deutsch", 0x0407,
             {"; Men\xC3\xBC", "0001-0000-0000-0:&Datei", "0001-0000-0001-0:Auf&machen..."});
    const std::string theirs = ReadAll(Dir.File("german.lng"));

    TCliResult result = Cli({"import", Dir.Text(), po});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Out, "german.lng: 0 added, 0 updated, 2 skipped (unfinished), 0 refused, 1 conflict\n");
    EXPECT_NE(result.Err.find(": conflict: 0001-0000-0001 \"&Open...\": someone translated it in german.lng after the "
                              "export; yours was not taken\n"
                              "    now in german.lng:7: \"Auf&machen...\"\n"
                              "    yours:               \"\xC3\x96&ffnen...\"\n"
                              "note: a conflict keeps what german.lng holds; import with --force to put your "
                              "translation in its place\n"),
              std::string::npos)
        << result.Err;
    EXPECT_EQ(ReadAll(Dir.File("german.lng")), theirs);

    result = Cli({"import", Dir.Text(), po, "--force"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, "german.lng: 0 added, 1 updated, 2 skipped (unfinished), 0 refused\n");
    EXPECT_EQ(ReadAll(Dir.File("german.lng")),
              LngBytes(LngLines("Deutsch", 0x0407,
                                {"; Men\xC3\xBC", "0001-0000-0000-0:&Datei", "0001-0000-0001-0:\xC3\x96&ffnen..."})));
}

TEST_F(CliImport, ADashIsStandardOutputAndStandardInput)
{
    TCliResult exported = Cli({"export", Dir.Text(), "--cmp", "german.lng", "-o", "-", "--format", "po"});
    EXPECT_EQ(exported.ExitCode, 0) << exported.Err;
    EXPECT_TRUE(exported.Out.starts_with("# german.lng: texts to translate")) << exported.Out;
    EXPECT_FALSE(std::filesystem::exists(Dir.File("-")));
    exported = Cli({"export", Dir.Text(), "--cmp", "german.lng", "-o", "-"});
    EXPECT_TRUE(exported.Out.starts_with("<?xml")) << exported.Out;
    EXPECT_TRUE(IsValidXliff(exported.Out));

    std::string text = exported.Out;
    const std::string empty = "<target state=\"new\" />";
    text.replace(text.find(empty), empty.size(), "<target state=\"translated\">\xC3\x96&amp;ffnen...</target>");
    const std::string input = Dir.File("input");
    WriteBytes(input, text);
    TCliRun run;
    run.Args = {"import", Dir.Text(), "-"};
    run.StdinPath = input;
    const TCliResult imported = Cli(run);
    EXPECT_EQ(imported.ExitCode, 0) << imported.Err;
    EXPECT_EQ(imported.Out, "german.lng: 1 added, 0 updated, 2 skipped (unfinished), 0 refused\n");
    // Messages name standard input as the gettext tools do.
    WriteBytes(input, "msgid \"a\n");
    const TCliResult broken = Cli(run);
    EXPECT_EQ(broken.ExitCode, 2);
    EXPECT_NE(broken.Err.find("error: <stdin>:1: "), std::string::npos) << broken.Err;
}

}  // namespace
}  // namespace quorvale::test
