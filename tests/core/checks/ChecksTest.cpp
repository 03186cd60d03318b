// The checks on a pair of texts, each with a table of cases; the walk that runs them over two files; and
// the lint of a directory with its file-level findings.
#include "ScopedSettings.h"
#include "TestFiles.h"
#include "core/checks/Accelerators.h"
#include "core/checks/CheckTable.h"
#include "core/checks/FormatArguments.h"
#include "core/checks/Lint.h"
#include "core/checks/PairChecks.h"
#include "core/checks/TextChecks.h"
#include "core/text/CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quorvale;
using namespace quorvale::test;

namespace {

// What a check said, as "severity: message" lines, for comparing with a table.
struct TExpected {
    const char* Reference;
    const char* Comparison;
    // An empty list demands silence. The whole list is compared in order, so a finding too many
    // fails a row just as a missing one does.
    std::vector<std::string> Issues;  // "error: ...", "warning: ..." or "info: ..."
};

// Puts severity and message in one string, so a table row pins both. The check's identity is
// tested here once for all tables; a wrong one is recorded and the loop goes on.
std::vector<std::string> Said(const std::vector<TIssue>& issues, TCheck check)
{
    std::vector<std::string> out;
    for (const TIssue& issue : issues) {
        EXPECT_EQ(issue.Check, check);
        out.push_back(std::string(SeverityName(issue.Severity)) + ": " + issue.Message);
    }
    return out;
}

// `run` is called with the two texts and an empty issue list. The tables pass lambdas, which lets
// a check that needs more arguments, such as CheckEnding with its marks, go through the same loop.
template <typename Check>
void RunTable(TCheck check, const std::vector<TExpected>& cases, Check run)
{
    for (const TExpected& c : cases) {
        // A fresh list for each row, since the checks append to what they are given.
        std::vector<TIssue> issues;
        run(c.Reference, c.Comparison, issues);
        EXPECT_EQ(Said(issues, check), c.Issues)
            << "reference '" << c.Reference << "', comparison '" << c.Comparison << "'";
    }
}

TEST(FormatArguments, ReadsTheConversionsOfAText)
{
    // Conversions and arguments are counted apart: "%*d" is one conversion that reads two
    // arguments, and "%1$s %1$s" is two conversions that read one.
    struct Case {
        const char* Text;
        size_t Conversions;
        std::vector<std::string> Arguments;  // "N:size:class" in number order
        bool Malformed;
    };
    // The size is empty where the text names none, so %d is "1::i". The class joins letters that
    // read the same kind of argument: d and i give i; u, x, X and o give u; and the floating-point
    // letters all give f. C, S, n and p stand for themselves. A percent sign that starts no
    // complete conversion is plain text and not an error; mixing numbered and unnumbered
    // conversions is malformed, as is giving one argument two types.
    const Case cases[] = {
        {"no conversion", 0, {}, false},
        {"100%% sure", 0, {}, false},
        {"100% sicher", 1, {"1::s"}, false},  // "% s": a space flag, then s
        {"%d of %s", 2, {"1::i", "2::s"}, false},
        {"%-+ #08.3lf", 1, {"1:l:f"}, false},
        {"%I64d %I32u %Iu %hhx %lld %zu %ls %wc",
         8,
         {"1:I64:i", "2:I32:u", "3:I:u", "4:hh:u", "5:ll:i", "6:z:u", "7:l:s", "8:w:c"},
         false},
        {"%*d", 1, {"1::i", "2::i"}, false},
        {"%*.*s", 1, {"1::i", "2::i", "3::s"}, false},
        {"%2$s %1$d", 2, {"1::i", "2::s"}, false},
        {"%1$s %1$s", 2, {"1::s"}, false},
        {"%3$s", 1, {"3::s"}, false},
        {"%1$s %d", 2, {}, true},
        {"%1$s %1$d", 2, {}, true},
        {"%1$*d", 1, {}, true},
        {"%0$d", 0, {}, false},  // 0 is no argument number, and "$" no conversion letter
        {"%q %", 0, {}, false},
        {"%.f", 0, {}, false},  // a precision needs its digits or "*"
        {"%5", 0, {}, false},
        {"%%%d", 1, {"1::i"}, false},
        {"%n%p%C%S%a%E%G%X%o", 9, {"1::n", "2::p", "3::C", "4::S", "5::f", "6::f", "7::f", "8::u", "9::u"}, false},
    };
    for (const Case& c : cases) {
        const TFormatArguments parsed = ParseFormatArguments(c.Text);
        EXPECT_EQ(parsed.Conversions, c.Conversions) << c.Text;
        EXPECT_EQ(!parsed.Problem.empty(), c.Malformed) << c.Text << ": " << parsed.Problem;
        // A malformed text is compared by its conversion count and its Problem; its argument list
        // is not looked at.
        if (c.Malformed)
            continue;
        std::vector<std::string> arguments;
        for (const TFormatArgument& a : parsed.Arguments)
            arguments.push_back(std::to_string(a.Number) + ":" + std::string(a.Size) + ":" + a.Class);
        EXPECT_EQ(arguments, c.Arguments) << c.Text;
    }
}

TEST(CheckPlaceholder, ArgumentListsMustBeEqual)
{
    // Arguments are matched by number, then by size and class, so a translation may reorder them
    // if it numbers them. In "%.*s" against "%s" the reference reads an int and then a string; the
    // translation reads a string first, which gives a wrong type at 1 and a missing argument 2. In
    // "%d" against "%*s" the star takes the int at 1, and the string is the extra argument 2.
    RunTable(TCheck::Placeholder,
             {
                 {"%d files", "%d Dateien", {}},
                 {"%d files", "%i Dateien", {}},  // d and i are both int
                 {"%u of %x", "%x von %u", {}},   // as are u and x
                 {"", "", {}},
                 {"100%% sure", "100%% sicher", {}},
                 {"%s and %d", "%2$d und %1$s", {}},  // reordered by number
                 {"%1$s %2$d", "%2$d %1$s", {}},
                 {"%d files",
                  "%u Dateien",
                  {"error: argument 1 of the wrong type: %u (unsigned int) where the reference reads %d (int)"}},
                 {"%d", "%ld", {"error: argument 1 of the wrong type: %ld (l int) where the reference reads %d (int)"}},
                 {"%I64d",
                  "%d",
                  {"error: argument 1 of the wrong type: %d (int) where the reference reads %I64d (I64 int)"}},
                 {"%d of %d", "%d", {"error: missing argument 2: the reference reads %d (int)"}},
                 {"%s", "%s %s", {"error: extra argument 2: %s (string), which the reference does not read"}},
                 // A "*" width is one more int before the conversion's own argument.
                 {"%*d", "%d", {"error: missing argument 2: the reference reads %*d (int)"}},
                 {"%d", "%*s", {"error: extra argument 2: %*s (string), which the reference does not read"}},
                 {"%.*s",
                  "%s",
                  {"error: argument 1 of the wrong type: %s (string) where the reference reads the * of %.*s (int)",
                   "error: missing argument 2: the reference reads %.*s (string)"}},
                 {"%s", "%1$s %d", {"error: malformed: numbered and unnumbered conversions mixed"}},
                 // Without conversions in the reference the text may be no format at all: a warning.
                 {"100 percent sure",
                  "100% sicher",
                  {"warning: 1 conversion (first % s) where the reference has none; if the text is a format, this "
                   "reads an argument that is not there"}},
                 {"Done",
                  "%d%%",
                  {"warning: 1 conversion (first %d) where the reference has none; if the text is a "
                   "format, this reads an argument that is not there"}},
                 {"Done", "100%% fertig", {}},
                 // A reference that is malformed itself says nothing about its translation.
                 {"%1$s %d", "%s", {}},
             },
             [](auto a, auto b, auto& out) { CheckPlaceholder(a, b, out); });
}

TEST(CheckAccelerator, CountsMarkersLeftToRight)
{
    struct Case {
        const char* Text;
        size_t Markers;
    };
    // An ampersand is a marker when another character than a space or an ampersand follows it.
    // Pairs are taken first from the left: "&&&Open" is a literal pair and then the marker before
    // the O, while "&&&" is a pair and a lone one at the end, which marks nothing.
    const Case cases[] = {
        {"&File", 1},   {"File", 0},      {"Save && Exit", 0}, {"Save & Exit", 0}, {"Fish &", 0},
        {"&&&Open", 1}, {"&Save &As", 2}, {"&&", 0},           {"&", 0},           {"&&&", 0},
        {"a&&b&c", 1},  {"&&&&x", 0},     {"&&x&", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountAccelerators(c.Text), c.Markers) << c.Text;
    // The marker before the A goes; the pair and the lone ampersand at the end stay as they are.
    EXPECT_EQ(RemoveAcceleratorMarkers("&Save && &As &"), "Save && As &");
}

TEST(CheckAccelerator, ComparesTheCounts)
{
    // A reference with exactly one marker makes any other count an error. Where the reference has
    // none or several, a different count is a warning. The position does not matter: "Da&tei"
    // passes.
    RunTable(TCheck::Accelerator,
             {
                 {"&File", "&Datei", {}},
                 {"&File", "Da&tei", {}},
                 {"Save && Exit", "Speichern && Beenden", {}},
                 {"File", "Datei & mehr", {}},  // "& " is literal
                 {"&File", "Datei", {"error: accelerator missing: the reference has one (&)"}},
                 {"&File", "Datei &", {"error: accelerator missing: the reference has one (&)"}},
                 {"&File", "&Da&tei", {"error: more than one accelerator: 2 where the reference has one"}},
                 {"File", "&Datei", {"warning: 1 accelerator where the reference has none"}},
                 {"&Save &As", "&Speichern unter", {"warning: 1 accelerator where the reference has 2"}},
                 {"&Save &As", "&Speichern &unter", {}},
             },
             [](auto a, auto b, auto& out) { CheckAccelerator(a, b, out); });
}

TEST(CheckBlank, EmptyTranslationOfAText)
{
    // One direction counts: an empty reference with a filled translation is not reported.
    RunTable(TCheck::Blank,
             {
                 {"Open", "", {"error: empty translation of a text that is not empty"}},
                 {"", "", {}},
                 {"", "Offen", {}},
                 {"Open", " ", {}},  // a loaded text is right-trimmed, so this cannot come from a file, and it is
                                     // not empty
             },
             [](auto a, auto b, auto& out) { CheckBlank(a, b, out); });
}

TEST(CheckWhitespace, LeadingSpaceOrTabOnOneSideOnly)
{
    // What is compared is whether there is any leading space or tab, not which or how many: a tab
    // against a space passes. The literals are split after \xFC because the c that follows would
    // be read as part of the hex escape.
    RunTable(
        TCheck::Whitespace,
        {
            {"  indented",
             "  einger\xFC"
             "ckt",
             {}},
            {"\tTab", " Tab", {}},
            {"plain", "einfach", {}},
            {"  indented",
             "einger\xFC"
             "ckt",
             {"warning: the reference begins with a space or tab and the translation does not"}},
            {"plain", "\teinfach", {"warning: the translation begins with a space or tab and the reference does not"}},
        },
        [](auto a, auto b, auto& out) { CheckWhitespace(a, b, out); });
}

TEST(CheckEnding, EllipsisAndColonAreKept)
{
    // Windows-1252 writes the ellipsis as one byte and has no full-width colon.
    TCodePageGuard codePage(1252);
    // The marks are the spellings in the code page that is active at this call, so the page has to
    // be selected first.
    const TEndingMarks marks1252 = TEndingMarks::ForActiveCodePage();
    EXPECT_EQ(marks1252.Ellipsis, "\x85");
    EXPECT_EQ(marks1252.FullwidthColon, "");
    // Three dots and the one-byte ellipsis stand for each other in both directions, but a single
    // full stop does not replace them. The reference's ending sets the rule: "Name" against
    // "Name." passes, although the translation has added something.
    RunTable(TCheck::Ending,
             {
                 {"Open...",
                  "\xD6"
                  "ffnen...",
                  {}},
                 {"Open...",
                  "\xD6"
                  "ffnen\x85",
                  {}},
                 {"Open\x85",
                  "\xD6"
                  "ffnen...",
                  {}},
                 {"Name:", "Name:", {}},
                 {"Name", "Name.", {}},
                 {"Open...",
                  "\xD6"
                  "ffnen",
                  {"warning: the reference ends in an ellipsis and the translation does not"}},
                 {"Open\x85",
                  "\xD6"
                  "ffnen.",
                  {"warning: the reference ends in an ellipsis and the translation does not"}},
                 {"Name:", "Name", {"warning: the reference ends in a colon and the translation does not"}},
                 {"Name:", "Name?", {"warning: the reference ends in a colon and the translation does not"}},
             },
             [&](auto a, auto b, auto& out) { CheckEnding(a, b, marks1252, out); });

    // In UTF-8 both have their spellings; the full-width colon stands for a colon.
    codePage.Select(65001);
    // The marks are taken under UTF-8 and used after the page has gone back to 1252, so the rows
    // below hold only if CheckEnding goes by the marks it is given and not by the active page. The
    // texts end in EF BC 9A, the full-width colon, and E2 80 A6, the ellipsis.
    const TEndingMarks marksUtf8 = TEndingMarks::ForActiveCodePage();
    codePage.Select(1252);
    RunTable(TCheck::Ending,
             {
                 {"Name:", "\xE5\x90\x8D\xE5\x89\x8D\xEF\xBC\x9A", {}},
                 {"Open...", "\xE9\x96\x8B\xE3\x81\x8F\xE2\x80\xA6", {}},
                 {"Name:",
                  "\xE5\x90\x8D\xE5\x89\x8D",
                  {"warning: the reference ends in a colon and the translation does not"}},
             },
             [&](auto a, auto b, auto& out) { CheckEnding(a, b, marksUtf8, out); });
}

TEST(CheckType, TextAgainstInteger)
{
    struct Case {
        uint8_t Reference, Comparison;
        std::vector<std::string> Issues;
    };
    // 0 is a text and 1 an integer, the same digits that stand before the colon in an entry's
    // line.
    const Case cases[] = {
        {0, 0, {}},
        {1, 1, {}},
        {0, 1, {"warning: an integer where the reference has a text"}},
        {1, 0, {"warning: a text where the reference has an integer"}},
    };
    for (const Case& c : cases) {
        std::vector<TIssue> issues;
        CheckType(c.Reference, c.Comparison, issues);
        EXPECT_EQ(Said(issues, TCheck::Type), c.Issues) << int(c.Reference) << " " << int(c.Comparison);
    }
}

TEST(CheckUntranslated, EqualTextsInAnotherLanguage)
{
    // Bytes such as \xC9 and \xBD are letters or signs by the code page alone, so the page is
    // fixed before the texts are judged.
    TCodePageGuard westernEuropean(1252);
    struct Case {
        const char* Reference;
        const char* Comparison;
        uint16_t ComparisonLangID;
        bool Found;
    };
    // The reference is 0x0409 in all rows. The low ten bits of an identifier are its primary
    // language: 0x0409 and 0x0809 both give 9 and are not compared, while 0x0407 gives 7. Equal
    // texts are reported from two letters on, so "OK" is found, and "X", "%d" and the fraction are
    // not.
    const Case cases[] = {
        {"Cancel", "Cancel", 0x0407, true},
        {"&Cancel", "Can&cel", 0x0407, true},  // markers aside
        {"Cancel", "Abbrechen", 0x0407, false},
        {"Colour", "Colour", 0x0809, false},  // English (United Kingdom): the same primary language
        {"OK", "OK", 0x040C, true},
        {"X", "X", 0x040C, false},  // fewer than two letters
        {"%d", "%d", 0x040C, false},
        {"...", "...", 0x040C, false},
        {"\xC9t\xE9", "\xC9t\xE9", 0x0407, true},  // letters beyond ASCII count
        {"1/2 \xBD", "1/2 \xBD", 0x0407, false},
        {"Save && Exit", "Save && Exit", 0x0407, true},
    };
    for (const Case& c : cases) {
        std::vector<TIssue> issues;
        CheckUntranslated(c.Reference, c.Comparison, 0x0409, c.ComparisonLangID, issues);
        EXPECT_EQ(Said(issues, TCheck::Untranslated),
                  c.Found ? std::vector<std::string>{"info: the same text as the reference"}
                          : std::vector<std::string>{})
            << c.Reference;
    }
}

TEST(CheckTable, NamesAreStableAndUnique)
{
    std::vector<std::string> names;
    for (const TCheckInfo& info : CheckTable()) {
        names.push_back(info.Name);
        EXPECT_EQ(FindCheck(info.Name), info.Check);
        // Compares addresses: CheckInfo must return the table's own row and not a copy.
        EXPECT_EQ(&CheckInfo(info.Check), &info);
    }
    // The list fixes the spelling and the order of the names; a new check has to be added here at
    // its place in the table.
    EXPECT_EQ(names, (std::vector<std::string>{"placeholder", "accelerator", "blank", "whitespace", "ending", "type",
                                               "untranslated", "duplicate-language", "missing", "unnecessary", "format",
                                               "outdated"}));
    // The lookup is case-sensitive and gives an empty result for a name it does not know.
    EXPECT_FALSE(FindCheck("Placeholder"));
    EXPECT_FALSE(TCheckSet::Defaults().Has(TCheck::Untranslated));
    EXPECT_TRUE(TCheckSet::Defaults().Has(TCheck::Placeholder));
    EXPECT_EQ(CheckInfo(TCheck::Untranslated).Severity, TSeverity::Info);
}

// A text of 99,999 characters built from a pattern costs a number of steps in proportion to its length,
// whatever the pattern: no "%" or "&" is read again for each one after it.
TEST(HostileTexts, LongRunsOfPercentAndAmpersandCostLinearSteps)
{
    // Most patterns stop short of a complete conversion, so a parser that ran ahead from each
    // percent sign would read the same characters again and again. The last one has an argument
    // number of fourteen digits, too long for 32 bits.
    const char* patterns[] = {"%",   "%%",   "%1", "%1$", "%-", "%*", "%.",   "%l",
                              "%I6", "%1$*", "&",  "&&",  "& ", "%d", "%1$d", "%99999999999999$d"};
    for (const char* pattern : patterns) {
        std::string text;
        while (text.size() < 99999)
            text += pattern;
        // Cuts the text to the exact length, which may leave part of a pattern at its end.
        text.resize(99999);
        const TFormatArguments parsed = ParseFormatArguments(text);
        // Forty steps for each character allow about 4 million. Reading the rest of the text again
        // at each character would take around 5 thousand million.
        EXPECT_LE(parsed.Steps, 40 * text.size()) << pattern;
        size_t steps = 0;
        CountAccelerators(text, &steps);
        // One step for each character at most: the scan for markers does not go back.
        EXPECT_LE(steps, text.size()) << pattern;
        // And the whole check stays linear too: its findings are bounded by the text.
        std::vector<TIssue> issues;
        // The reference has a conversion, so the two argument lists are really compared. A
        // conversion has at least two characters, which leaves room for 49,999 in the text; the
        // bound is 50,000.
        CheckPlaceholder("%d", text, issues);
        EXPECT_LE(issues.size(), text.size() / 2 + 1) << pattern;
    }
    // The step count is an honest count: a run of conversions reads every character.
    EXPECT_GE(ParseFormatArguments(std::string(99999, 'x')).Steps, 99999u);
}

// ---------------------------------------------------------------------------------------------------------
// Two files and a directory

class LintFixture : public testing::Test {
protected:
    // Lists the files that are in the directory at the time of the call, so a test writes all its
    // files first.
    std::unique_ptr<TAvailableLocalizationList> Catalogue() { return GetAvailableLocalizations(FDir.Text()); }

    // Set before the test body runs, so the texts of the files are loaded as 1252 bytes.
    TCodePageGuard FWesternEuropean{1252};
    TempDir FDir;
};

TEST_F(LintFixture, PairFindingsComeInKeyOrderOnTheirSide)
{
    // Each entry is there for one finding: a lost marker, a wrong conversion, an entry the other
    // file lacks, two type changes in opposite directions and an equal text. The German file adds
    // one entry of its own.
    WriteLng(FDir.File("en.lng"), "English", 0x0409,
             {"0001-0001-0001-0:&File", "0001-0001-0002-0:%d files", "0001-0001-0003-0:Only here",
              "0001-0001-0004-0:Text", "0001-0001-0005-1:5", "0001-0001-0006-0:Same"});
    WriteLng(FDir.File("de.lng"), "Deutsch", 0x0407,
             {"0001-0001-0001-0:Datei", "0001-0001-0002-0:%s Dateien", "0001-0001-0004-1:4",
              "0001-0001-0005-0:F\xC3\xBC"
              "nf",
              "0001-0001-0006-0:Same", "0002-0000-0000-0:Extra"});
    const auto list = Catalogue();
    // The list is sorted and not in the order of writing, so English is at index 1.
    ASSERT_EQ(list->size(), 2u);  // Deutsch, English
    const auto reference = LoadLocalization(&(*list)[1]);
    const auto comparison = LoadLocalization(&(*list)[0]);
    const std::vector<TFinding> findings =
        CheckPair(*reference, *comparison, TCheckSet::Defaults().Add(TCheck::Untranslated));
    std::vector<std::string> seen;
    for (const TFinding& f : findings)
        seen.push_back(FindingKeyText(f) + " " + CheckInfo(f.Check).Name + " " +
                       (f.Side == TSide::Reference ? "reference" : "comparison"));
    // The missing entry is placed in key order among the others, though it stands on the reference
    // side. Where the types differ, the type finding is the only one for that key: the texts are
    // not compared further.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "0001-0001-0001 accelerator comparison",
                        "0001-0001-0002 placeholder comparison",
                        "0001-0001-0003 missing reference",
                        "0001-0001-0004 type comparison",
                        "0001-0001-0005 type comparison",
                        "0001-0001-0006 untranslated comparison",
                        "0002-0000-0000 unnecessary comparison",
                    }));
    // The finding stands on the reference's side, so its message has to name the language that
    // lacks the entry.
    EXPECT_EQ(findings[2].Message, "missing in Deutsch (0x0407, de.lng)");

    // Without the untranslated check, and with missing taken away, those two are gone.
    const std::vector<TFinding> fewer =
        CheckPair(*reference, *comparison, TCheckSet::Defaults().Remove(TCheck::Missing));
    // Seven findings less two. The untranslated one goes because the defaults leave that check
    // out.
    EXPECT_EQ(fewer.size(), 5u);
}

TEST_F(LintFixture, EveryLanguageInOrderWhateverTheThreads)
{
    // Each of the twelve languages below has the first entry without its marker and lacks the
    // second, which makes one accelerator finding and one missing finding for each.
    WriteLng(FDir.File("en.lng"), "English", 0x0409, {"0001-0000-0000-0:&Open", "0001-0000-0001-0:Save"});
    for (int k = 0; k < 12; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "L%02d", k);
        // The identifiers run from 0x0501 to 0x050C, all different, so the twin's 0x0501 makes the
        // one duplicate.
        WriteLng(FDir.File(std::string(name) + ".lng"), name, 0x0500u + static_cast<unsigned>(k) + 1,
                 {"0001-0000-0000-0:Offen"});
    }
    WriteBytes(FDir.File("broken.lng"), LngBytes(LngLines("Broken", 0x0416, {"0001-0000-0000-2:bad type"})));
    WriteLng(FDir.File("twin.lng"), "Zwilling", 0x0501, {});  // the same identifier as L00
    const auto list = Catalogue();
    size_t reference = 0;
    std::vector<size_t> comparisons;
    // Finds the reference by its identifier, since its index depends on the sorting. The others
    // are collected in list order, which is the order the findings are expected in.
    for (size_t k = 0; k < list->size(); ++k)
        if ((*list)[k].LangID == 0x0409)
            reference = k;
        else
            comparisons.push_back(k);

    // Turns findings into text so that two runs can be compared whole. File is where the finding
    // stands and Language is the language examined: for a missing entry File is the English file.
    auto describe = [&](const std::vector<TLintFinding>& findings) {
        std::vector<std::string> out;
        for (const TLintFinding& f : findings)
            out.push_back(std::string(CheckInfo(f.Finding.Check).Name) + " " + (*list)[f.File].LangName + " " +
                          (*list)[f.Language].LangName + " " + f.Finding.Message);
        return out;
    };
    TLintOptions one;
    one.Parallel = false;
    TLintOptions many;
    many.Parallel = true;
    const auto single = describe(LintCatalogue(*list, reference, comparisons, one));
    // Equality of the whole lists, order included: the threads may finish in any order and the
    // result must not show it.
    EXPECT_EQ(describe(LintCatalogue(*list, reference, comparisons, many)), single);

    // Broken sorts first: its load fails, and it is a finding like any other.
    ASSERT_FALSE(single.empty());
    EXPECT_EQ(single.front(), "format Broken Broken Invalid property type in line 5!");
    size_t accelerators = 0, missing = 0, duplicates = 0;
    for (const std::string& line : single) {
        // A bool adds 0 or 1, so each sum is the number of matching lines.
        accelerators += line.starts_with("accelerator ");
        missing += line.starts_with("missing English ");
        duplicates += line == "duplicate-language Zwilling Zwilling the same language identifier 0x0501 as "
                              "L00 (0x0501, L00.lng), which the lookup of that identifier takes";
    }
    EXPECT_EQ(accelerators, 12u);
    EXPECT_EQ(missing, 12u + 2u);  // "Save" of each language, and both entries for the twin that has none
    EXPECT_EQ(duplicates, 1u);
}

// A reference that fails to load is a finding of its own; each language is still loaded and reported
// when it fails too, and nothing is compared.
TEST_F(LintFixture, AReferenceThatFailsToLoadLeavesOnlyFormatFindings)
{
    WriteLng(FDir.File("en.lng"), "English", 0x0409, {"0001-0000-0001-0:b", "0001-0000-0000-0:a"});
    WriteLng(FDir.File("de.lng"), "Deutsch", 0x0407, {"0001-0000-0000-0:a"});
    WriteLng(FDir.File("fr.lng"), "Francais", 0x040C, {"0001-0000-0000-2:a"});
    const auto list = Catalogue();  // Deutsch, English, Francais
    // Indexes into the sorted list; 1 is the reference and is passed by itself.
    const size_t comparisons[] = {0, 2};
    for (const bool parallel : {false, true}) {
        TLintOptions options;
        options.Parallel = parallel;
        std::vector<std::string> seen;
        for (const TLintFinding& f : LintCatalogue(*list, 1, comparisons, options))
            seen.push_back((*list)[f.File].LangName + ":" + std::to_string(f.Finding.Line) + " " +
                           CheckInfo(f.Finding.Check).Name);
        // The reference's failure comes first although it is in the middle of the list.
        EXPECT_EQ(seen, (std::vector<std::string>{"English:6 format", "Francais:5 format"})) << parallel;
    }
}

// check's counts: the two lists of each language against the reference, in the order asked, the same on one
// thread and on many; a language that fails to load keeps its failure and counts nothing.
TEST_F(LintFixture, CountCatalogueCountsTheTwoListsOfEachLanguage)
{
    WriteLng(FDir.File("en.lng"), "English", 0x0409,
             {"0001-0000-0000-0:a", "0001-0000-0001-0:b", "0001-0000-0002-1:5", "0002-0000-0000-0:c"});
    // Against the reference's texts a, b and c this file has b, so two are missing, and x is
    // unnecessary. The integer entries on either side add nothing, which gives the 2 and 1
    // expected below.
    WriteLng(FDir.File("de.lng"), "Deutsch", 0x0407,
             {"0001-0000-0001-0:b", "0003-0000-0000-0:x", "0003-0000-0001-1:1"});
    // The entries run backwards, so this file does not load.
    WriteLng(FDir.File("fr.lng"), "Francais", 0x040C, {"0001-0000-0001-0:b", "0001-0000-0000-0:a"});
    WriteLng(FDir.File("it.lng"), "Italiano", 0x0410,
             {"0001-0000-0000-0:a", "0001-0000-0001-0:b", "0002-0000-0000-0:c"});
    const auto list = Catalogue();  // Deutsch, English, Francais, Italiano
    // Deliberately not the list order: row 0 must be Italiano, row 1 Deutsch and row 2 Francais.
    const size_t comparisons[] = {3, 0, 2};
    using TCounts = std::pair<size_t, size_t>;
    for (const bool parallel : {false, true}) {
        const TCatalogueCounts counts = CountCatalogue(*list, 1, comparisons, parallel);
        // Four entries, of which one is an integer and is not counted.
        EXPECT_EQ(counts.ReferenceTextEntries, 3u) << parallel;
        EXPECT_FALSE(counts.ReferenceEmpty);
        ASSERT_EQ(counts.Rows.size(), 3u);
        // Integers are in neither list.
        EXPECT_EQ(std::make_pair(counts.Rows[0].Missing, counts.Rows[0].Unnecessary), TCounts(0, 0));
        EXPECT_EQ(std::make_pair(counts.Rows[1].Missing, counts.Rows[1].Unnecessary), TCounts(2, 1));
        EXPECT_FALSE(counts.Rows[1].Failure);
        // Must be an ASSERT: rethrow_exception below may not be given a null pointer.
        ASSERT_TRUE(counts.Rows[2].Failure);
        // The failure is kept as an exception pointer, so the caller can raise it again with its
        // own type even when the load ran on another thread.
        EXPECT_THROW(std::rethrow_exception(counts.Rows[2].Failure), ELocalization);
        EXPECT_EQ(std::make_pair(counts.Rows[2].Missing, counts.Rows[2].Unnecessary), TCounts(0, 0));
    }
    // A reference that fails to load fails the count.
    EXPECT_THROW(CountCatalogue(*list, 2, std::vector<size_t>{0, 1}), ELocalization);
}

}  // namespace
