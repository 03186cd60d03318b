/*
 * Generates reproducible .lng files by drawing texts from fixed-seed Mersenne Twister generators
 * and passing each finished line through one UTF-16 writer. Every generator creates its directory,
 * opens its files, writes the header and then the entries, module by module, under keys that rise
 * in order. Because a generator's state is shared by all the draws made from it, adding, removing
 * or reordering a single draw changes everything after it. The later half builds phrases as word
 * lists before rendering them, so one phrase can yield both an English and a German text.
 */
#include "BenchData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace quorvale::bench {

namespace {

// The letters beyond ASCII must reach the program as UTF-8 bytes, since TFileWriter::Line decodes
// them as such. Words such as "%s" and "&File" put conversions and access keys into the random
// sentences.
const char* const kWords[] = {"&File",    "Open",       "Save",      "as",         "the",    "selected", "items",
                              "Cancel",   "Options...", "Übersicht", "Größe",      "Déjà",   "vu",       "%s",
                              "files",    "could",      "not",       "be",         "copied", "Warning",  "Replace",
                              "existing", "folder",     "Ångström",  "Connection", "timed",  "out"};

// Writes UTF-16LE lines behind the byte-order mark, each ended by CR LF. Lines are given in UTF-8 of one
// and two bytes per character, which is all the vocabulary needs.
class TFileWriter {
public:
    // Binary mode matters: in text mode some platforms would expand the 0x0A byte of a code unit
    // and shift all the UTF-16 after it.
    explicit TFileWriter(const std::filesystem::path& path) : FOut(path, std::ios::binary)
    {
        FOut.write("\xFF\xFE", 2);
    }
    void Line(const std::string& utf8)
    {
        FUnits.clear();
        for (size_t i = 0; i < utf8.size();) {
            const auto b = static_cast<unsigned char>(utf8[i]);
            if (b < 0x80) {
                FUnits += static_cast<char16_t>(b);
                ++i;
            } else {
                // The lead byte gives the upper five bits and the next byte the lower six. "Ü" is
                // C3 9C: 0x03 << 6 is 0xC0, and 0xC0 | 0x1C is U+00DC. A character of three or
                // more bytes would be decoded wrongly, and the text must not end after a lead
                // byte.
                FUnits += static_cast<char16_t>(((b & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
                i += 2;
            }
        }
        FUnits += u"\r\n";
        // The units go out in the machine's own byte order, which agrees with the FF FE mark on a
        // little-endian machine.
        FOut.write(reinterpret_cast<const char*>(FUnits.data()), static_cast<std::streamsize>(FUnits.size() * 2));
    }

private:
    std::ofstream FOut;
    // A member rather than a local, so that its storage can serve one line after another.
    std::u16string FUnits;
};

// For numbers of up to four digits and a one-digit type the key has 17 characters: Key(1, 0, 2, 0)
// gives "0001-0000-0002-0:". WriteLintSet cuts its lines at that length, so a change of format
// must be made there too.
std::string Key(int m, int s, int p, int type)
{
    char key[32];
    std::snprintf(key, sizeof key, "%04d-%04d-%04d-%d:", m, s, p, type);
    return key;
}

// Takes one draw for the length, 1 to 7 words, and one more for each word, so the number of draws
// varies with the text.
std::string Sentence(std::mt19937& random)
{
    std::string text;
    const int words = 1 + static_cast<int>(random() % 7);
    for (int w = 0; w < words; ++w) {
        if (w > 0)
            text += ' ';
        text += kWords[random() % std::size(kWords)];
    }
    return text;
}

// Must come before any entry. Its three entries use module 0, while the generators number their
// modules from 1, so the keys cannot collide. The id is written as given, whether hexadecimal
// ("0x0409") or decimal ("1025").
void WriteHeader(TFileWriter& out, const std::string& name, const std::string& id)
{
    out.Line("Localization[V1.0]");
    out.Line("0000-0000-0000-0:" + name);
    out.Line("0000-0000-0001-1:" + id);
    out.Line("0000-0000-0002-1:1");
}

// Entries at even property numbers, so that the extra entries of a translation can take odd ones.
void WriteEntries(std::mt19937& random, TFileWriter& reference, TFileWriter* translation, int modules,
                  int propsPerSubmodule)
{
    for (int m = 1; m <= modules; ++m)
        for (int s = 0; s < 100; ++s)
            for (int p = 0; p < 2 * propsPerSubmodule; p += 2) {
                // About one entry in twenty is of type 1 and holds a number from 0 to 999; the
                // others are of type 0 and hold a sentence.
                const int type = random() % 20 == 0 ? 1 : 0;
                const std::string value = type == 1 ? std::to_string(random() % 1000) : Sentence(random);
                reference.Line(Key(m, s, p, type) + value);
                // Without a translation the draws for missing and extra entries are not made
                // either. The stream then consists of the entries alone, which is what
                // WriteCheckSet replays.
                if (translation == nullptr)
                    continue;
                if (random() % 50 != 0)  // about 2% missing
                    translation->Line(Key(m, s, p, type) + value);
                // The extra entry takes the odd number after p, so it matches no reference key and
                // the keys still rise: after 4 comes 5, then 6.
                if (random() % 100 == 0)  // about 1% extra
                    translation->Line(Key(m, s, p + 1, 0) + Sentence(random));
            }
}

}  // namespace

void WritePair(const std::filesystem::path& dir, int modules)
{
    // An output file stream does not create missing directories. A directory that already exists
    // is accepted, and a failure throws.
    std::filesystem::create_directories(dir);
    std::mt19937 random(20261215);
    TFileWriter reference(dir / "reference.lng");
    TFileWriter comparison(dir / "comparison.lng");
    WriteHeader(reference, "English", "0x0409");
    WriteHeader(comparison, "Deutsch", "0x0407");
    WriteEntries(random, reference, &comparison, modules, 100);
}

// The count includes the reference, so the translations are numbered from 1 to languages - 1. The
// reference is written even when the count is 0 or 1.
void WriteCheckSet(const std::filesystem::path& dir, int languages, int modules)
{
    std::filesystem::create_directories(dir);
    {
        std::mt19937 random(20261216);
        TFileWriter reference(dir / "lang00.lng");
        WriteHeader(reference, "English", "0x0409");
        WriteEntries(random, reference, nullptr, modules, 50);
    }
    for (int k = 1; k < languages; ++k) {
        // Each language replays the reference's stream of entries and drops or adds its own.
        std::mt19937 random(20261216);
        // Drops and extras are decided by this second generator, seeded by the language's number.
        // Drawing them from the replayed one would put it out of step with the reference, and the
        // shared keys would get other texts.
        std::mt19937 own(static_cast<unsigned>(k));
        char name[32];
        std::snprintf(name, sizeof name, "lang%02d.lng", k);
        TFileWriter translation(dir / name);
        WriteHeader(translation, "Language " + std::to_string(k), std::to_string(0x0400 + k));
        // These loops and the two statements that draw type and value must mirror WriteEntries
        // called with 50 properties: p runs over the even numbers 0 to 98 there as well. A draw
        // changed in one place must be changed in the other.
        for (int m = 1; m <= modules; ++m)
            for (int s = 0; s < 100; ++s)
                for (int p = 0; p < 100; p += 2) {
                    const int type = random() % 20 == 0 ? 1 : 0;
                    const std::string value = type == 1 ? std::to_string(random() % 1000) : Sentence(random);
                    if (own() % 50 != 0)
                        translation.Line(Key(m, s, p, type) + value);
                    if (own() % 100 == 0)
                        translation.Line(Key(m, s, p + 1, 0) + Sentence(own));
                }
    }
}

void WriteLintSet(const std::filesystem::path& dir, int languages)
{
    std::filesystem::create_directories(dir);
    std::mt19937 random(20261216);
    // The 5 x 100 x 100 lines are kept in memory so that every language starts from identical
    // texts, while the generator simply runs on from one language to the next and picks different
    // lines to alter.
    std::vector<std::string> lines;
    for (int m = 1; m <= 5; ++m)
        for (int s = 0; s < 100; ++s)
            for (int p = 0; p < 100; ++p)
                lines.push_back(Key(m, s, p, 0) + Sentence(random));
    {
        TFileWriter reference(dir / "reference.lng");
        WriteHeader(reference, "English", "0x0409");
        for (const std::string& line : lines)
            reference.Line(line);
    }
    for (int k = 0; k < languages; ++k) {
        TFileWriter file(dir / ("lang" + std::to_string(k) + ".lng"));
        char id[16];
        // Languages 0 to 7 get 0x0401 to 0x0408; from 8 on the number is one higher, so language 8
        // gets 0x0401 + 8 + 1 = 0x040A.
        std::snprintf(id, sizeof id, "0x%04X", 0x0401 + k + (k >= 8 ? 1 : 0));  // all but 0x0409
        WriteHeader(file, "Language " + std::to_string(k), id);
        for (const std::string& line : lines) {
            // One roll decides both cases, so a line is either dropped (0), altered (1) or copied
            // unchanged (2 to 99).
            const auto roll = static_cast<unsigned>(random() % 100);
            if (roll == 0)
                continue;  // missing
            // The first 17 characters are the key, so the conversion lands at the start of the
            // text: "0001-0000-0000-0:Open" becomes "0001-0000-0000-0:%d Open".
            file.Line(roll == 1 ? line.substr(0, 17) + "%d " + line.substr(17) : line);
        }
    }
}

void WriteScanDirectory(const std::filesystem::path& dir, int files)
{
    std::filesystem::create_directories(dir);
    std::mt19937 random(20261217);
    for (int k = 0; k < files; ++k) {
        TFileWriter file(dir / ("lang" + std::to_string(k) + ".lng"));
        WriteHeader(file, "Language " + std::to_string(k), "0x0409");
        for (int p = 0; p < 50; ++p)
            file.Line(Key(1, 0, p, 0) + Sentence(random));
    }
}

namespace {

// The words of user-interface English, the commonest first (the texts draw on them so), in UTF-8.
// clang-format off
const char* const kUiWords[] = {
    "the", "file", "to", "a", "of", "not", "be", "is", "for", "folder", "open", "save", "cannot", "and", "in",
    "this", "all", "selected", "items", "settings", "new", "delete", "copy", "name", "error", "are", "you", "do",
    "want", "with", "could", "changes", "document", "window", "view", "edit", "show", "hide", "close", "options",
    "from", "on", "or", "by", "select", "print", "page", "insert", "format", "tools", "help", "about", "version",
    "update", "download", "install", "user", "password", "account", "connection", "server", "network", "timed",
    "out", "failed", "successfully", "completed", "please", "wait", "loading", "search", "replace", "find", "next",
    "previous", "first", "last", "add", "remove", "rename", "move", "paste", "cut", "undo", "redo", "zoom", "fit",
    "width", "height", "size", "color", "font", "bold", "italic", "underline", "align", "left", "right", "center",
    "table", "row", "column", "cell", "chart", "image", "picture", "link", "address", "email", "message", "send",
    "receive", "reply", "forward", "attachment", "calendar", "event", "reminder", "task", "note", "contact", "group",
    "share", "export", "import", "backup", "restore", "sync", "cloud", "storage", "disk", "space", "free", "used",
    "total", "available", "memory", "processor", "system", "language", "region", "time", "date", "zone", "automatic",
    "manual", "default", "custom", "advanced", "basic", "general", "privacy", "security", "permission", "access",
    "denied", "allowed", "blocked", "warning", "information", "question", "confirm", "cancel", "apply", "ok", "yes",
    "no", "retry", "ignore", "abort", "continue", "finish", "back", "start", "stop", "pause", "resume", "record",
    "play", "volume", "mute", "brightness", "contrast", "theme", "dark", "light", "mode", "full", "screen",
    "preview", "original", "modified", "created", "author", "title", "subject", "keywords", "comments", "properties",
    "details", "list", "icons", "tiles", "sort", "ascending", "descending", "type", "extension", "path", "location",
    "drive", "device", "printer", "scanner", "camera", "microphone", "speaker", "keyboard", "mouse", "touch", "pen",
    "caf\xC3\xA9", "na\xC3\xAF" "ve", "r\xC3\xA9" "sum\xC3\xA9", "entries", "records", "changed", "exists",
    "already", "overwrite", "existing", "read", "only", "write", "protected", "locked", "unlocked"};
// clang-format on

// clang-format off
const char* const kSyllables[] = {
    "ver", "ge", "bei", "schaf", "dat", "ord", "ei", "ung", "en", "lich", "keit", "ab", "an", "auf", "\xC3\xBC",
    "\xC3\xB6", "\xC3\xA4", "stel", "ner", "tor", "hal", "wer", "kom", "zei", "spei", "chern", "\xC3\xB6" "ff", "nen",
    "mel", "dung", "sch\xC3\xBC"};
// clang-format on

// A text as words and an ending; an access key marks a letter of one word.
struct TPhrase {
    // Holds the English words and must never be empty: Variant takes a remainder by its size.
    // NewPhrase makes at least one word and Variant never removes the last.
    std::vector<std::string> Words;
    std::string Ending;
    int KeyWord = -1;  // the word whose first letter is the access key; -1 for none
};

// Changes ASCII letters alone; a word that begins with a two-byte letter such as "ü" is returned
// as it is.
std::string Capitalized(std::string word)
{
    if (!word.empty() && word[0] >= 'a' && word[0] <= 'z')
        word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
}

// The same German word for the same English word, every run.
std::string GermanWord(const std::string& english)
{
    // Conversions pass through untranslated, so both languages carry the same ones.
    if (english[0] == '%')
        return english;
    // The FNV-1a hash in 32 bits, where unsigned overflow wraps by design. It depends on nothing
    // but the word's bytes, so no dictionary has to be kept.
    uint32_t hash = 2166136261u;
    for (const char c : english)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    std::string word;
    const int syllables = 1 + static_cast<int>(hash % 3);
    for (int k = 0; k < syllables; ++k) {
        word += kSyllables[hash % std::size(kSyllables)];
        // Changes the hash between syllables; otherwise a word of several syllables would repeat
        // the same one.
        hash = hash / 7 + 12345;
    }
    return word;
}

// The words "open" and "file" with the ending "..." and KeyWord 1 give "Open &file..." in English.
// In German each word is translated and capitalized, but order, ending and marked position stay
// the same.
std::string Render(const TPhrase& phrase, bool german)
{
    std::string text;
    for (size_t k = 0; k < phrase.Words.size(); ++k) {
        std::string word = german ? GermanWord(phrase.Words[k]) : phrase.Words[k];
        if (k == 0 || german)
            word = Capitalized(word);
        // Capitals come first, because Capitalized would see the "&" instead of the letter. A
        // conversion gets no mark even if KeyWord points to it.
        if (static_cast<int>(k) == phrase.KeyWord && word[0] != '%')
            word = "&" + word;
        text += (k > 0 ? " " : "") + word;
    }
    return text + phrase.Ending;
}

// Repeated entries act as weights: three in seven texts get no ending, two a full stop, and one
// each "..." and ":".
const char* const kEndings[] = {"", "", "", ".", ".", "...", ":"};
const char* const kConversions[] = {"%s", "%d", "%u", "%1$s", "%ld"};

std::string RandomWord(std::mt19937& random)
{
    // Commoner words more often: the square of a uniform draw leans to the front of the list.
    const double u = std::uniform_real_distribution<double>(0, 1)(random);
    // As u is below 1, so is its square, and the index stays inside the list. A draw of 0.5 gives
    // 0.25, so half of the draws fall in the first quarter of the words.
    return kUiWords[static_cast<size_t>(u * u * static_cast<double>(std::size(kUiWords)))];
}

TPhrase NewPhrase(std::mt19937& random)
{
    TPhrase phrase;
    const auto roll = random() % 100;
    // Of the phrases 30% have 1 to 3 words, 45% have 4 to 8, 20% have 9 to 16 and 5% have 17 to
    // 40.
    const auto words = roll < 30   ? 1 + random() % 3
                       : roll < 75 ? 4 + random() % 5
                       : roll < 95 ? 9 + random() % 8
                                   : 17 + random() % 24;
    for (unsigned k = 0; k < words; ++k)
        phrase.Words.push_back(RandomWord(random));
    // One phrase in ten has a word replaced by a conversion, which leaves the word count as drawn.
    if (random() % 10 == 0)
        phrase.Words[random() % words] = kConversions[random() % std::size(kConversions)];
    phrase.Ending = kEndings[random() % std::size(kEndings)];
    if (words <= 4 && random() % 4 == 0)
        phrase.KeyWord = static_cast<int>(random() % words);
    return phrase;
}

// An earlier text with one or two small changes, as a program's texts grow.
TPhrase Variant(TPhrase phrase, std::mt19937& random)
{
    const int changes = 1 + static_cast<int>(random() % 2);
    for (int c = 0; c < changes; ++c) {
        // Taken afresh for each change, since the one before may have altered the number of words.
        const size_t at = random() % phrase.Words.size();
        switch (random() % 6) {
        case 0: phrase.Words[at] = RandomWord(random); break;
        case 1: phrase.Words.insert(phrase.Words.begin() + static_cast<std::ptrdiff_t>(at), RandomWord(random)); break;
        case 2:
            if (phrase.Words.size() > 1)
                phrase.Words.erase(phrase.Words.begin() + static_cast<std::ptrdiff_t>(at));
            break;
        case 3: phrase.Ending = kEndings[random() % std::size(kEndings)]; break;
        case 4: phrase.KeyWord = phrase.KeyWord >= 0 ? -1 : static_cast<int>(at); break;
        default: phrase.Words[at] = kConversions[random() % std::size(kConversions)]; break;
        }
    }
    // Inserting or erasing does not shift KeyWord, so the mark may move to a neighbouring word. An
    // index past the end is cleared: with KeyWord 2 and three words, erasing one leaves two, and 2
    // >= 2 resets it to -1.
    if (phrase.KeyWord >= static_cast<int>(phrase.Words.size()))
        phrase.KeyWord = -1;
    return phrase;
}

}  // namespace

void WriteMemoryPair(const std::filesystem::path& dir, int modules, int missing)
{
    std::filesystem::create_directories(dir);
    std::mt19937 random(20270127);
    const int count = modules * 100 * 100;
    std::vector<bool> left(static_cast<size_t>(count), false);
    {
        // Shuffling all positions and marking the first ones leaves out exactly `missing` distinct
        // entries, or all of them if there are fewer; independent draws would give just an
        // approximate number.
        std::vector<int> order(static_cast<size_t>(count));
        for (int k = 0; k < count; ++k)
            order[static_cast<size_t>(k)] = k;
        std::shuffle(order.begin(), order.end(), random);
        for (int k = 0; k < std::min(missing, count); ++k)
            left[static_cast<size_t>(order[static_cast<size_t>(k)])] = true;
    }
    TFileWriter english(dir / "english.lng");
    TFileWriter german(dir / "german.lng");
    WriteHeader(english, "English", "0x0409");
    WriteHeader(german, "Deutsch", "0x0407");
    std::vector<TPhrase> phrases;
    phrases.reserve(static_cast<size_t>(count));
    // Runs on through all three loops as the index into `left`: module 2, submodule 3, property 4
    // is 10000 + 300 + 4 = 10304.
    int k = 0;
    for (int m = 1; m <= modules; ++m)
        for (int s = 0; s < 100; ++s)
            for (int p = 0; p < 100; ++p, ++k) {
                // 45% of the phrases are new, 15% repeat an earlier one and 40% vary one. The
                // first is always new, which also avoids a remainder by zero. Variants may
                // themselves be varied later, so families of similar texts build up.
                const auto roll = random() % 100;
                TPhrase phrase = phrases.empty() || roll < 45 ? NewPhrase(random)
                                 : roll < 60                  ? phrases[random() % phrases.size()]
                                                              : Variant(phrases[random() % phrases.size()], random);
                english.Line(Key(m, s, p, 0) + Render(phrase, false));
                if (!left[static_cast<size_t>(k)])
                    german.Line(Key(m, s, p, 0) + Render(phrase, true));
                // Stored even if the German line was left out, so later entries can resemble it.
                // This must follow both renderings, because the move gives the words away.
                phrases.push_back(std::move(phrase));
            }
}

}  // namespace quorvale::bench
