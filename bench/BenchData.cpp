#include "BenchData.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace quorvale::bench {

namespace {

const char* const kWords[] = {"&File",    "Open",       "Save",      "as",         "the",    "selected", "items",
                              "Cancel",   "Options...", "Übersicht", "Größe",      "Déjà",   "vu",       "%s",
                              "files",    "could",      "not",       "be",         "copied", "Warning",  "Replace",
                              "existing", "folder",     "Ångström",  "Connection", "timed",  "out"};

// Writes UTF-16LE lines behind the byte-order mark, each ended by CR LF. Lines are given in UTF-8 of one
// and two bytes per character, which is all the vocabulary needs.
class TFileWriter {
public:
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
                FUnits += static_cast<char16_t>(((b & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
                i += 2;
            }
        }
        FUnits += u"\r\n";
        FOut.write(reinterpret_cast<const char*>(FUnits.data()), static_cast<std::streamsize>(FUnits.size() * 2));
    }

private:
    std::ofstream FOut;
    std::u16string FUnits;
};

std::string Key(int m, int s, int p, int type)
{
    char key[32];
    std::snprintf(key, sizeof key, "%04d-%04d-%04d-%d:", m, s, p, type);
    return key;
}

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
                const int type = random() % 20 == 0 ? 1 : 0;
                const std::string value = type == 1 ? std::to_string(random() % 1000) : Sentence(random);
                reference.Line(Key(m, s, p, type) + value);
                if (translation == nullptr)
                    continue;
                if (random() % 50 != 0)  // about 2% missing
                    translation->Line(Key(m, s, p, type) + value);
                if (random() % 100 == 0)  // about 1% extra
                    translation->Line(Key(m, s, p + 1, 0) + Sentence(random));
            }
}

}  // namespace

void WritePair(const std::filesystem::path& dir, int modules)
{
    std::filesystem::create_directories(dir);
    std::mt19937 random(20261215);
    TFileWriter reference(dir / "reference.lng");
    TFileWriter comparison(dir / "comparison.lng");
    WriteHeader(reference, "English", "0x0409");
    WriteHeader(comparison, "Deutsch", "0x0407");
    WriteEntries(random, reference, &comparison, modules, 100);
}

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
        std::mt19937 own(static_cast<unsigned>(k));
        char name[32];
        std::snprintf(name, sizeof name, "lang%02d.lng", k);
        TFileWriter translation(dir / name);
        WriteHeader(translation, "Language " + std::to_string(k), std::to_string(0x0400 + k));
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
        std::snprintf(id, sizeof id, "0x%04X", 0x0401 + k + (k >= 8 ? 1 : 0));  // all but 0x0409
        WriteHeader(file, "Language " + std::to_string(k), id);
        for (const std::string& line : lines) {
            const auto roll = static_cast<unsigned>(random() % 100);
            if (roll == 0)
                continue;  // missing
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

}  // namespace quorvale::bench
