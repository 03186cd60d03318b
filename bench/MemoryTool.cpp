// The helper of bench/memory_pot2po.py, the translation memory side by side with Translate Toolkit:
//   quorvale_memorytool write DIR          writes the 100,000-entry pair (english.lng, german.lng) and the
//                                          same work for pot2po: missing.pot (the missing entries), memory.po
//                                          (every translated entry) and empty.po (a template of nothing)
//   quorvale_memorytool match DIR MIN OUT  the work of export --suggest: loads the pair, builds the memory and
//                                          finds the best suggestion at or above MIN percent for every missing
//                                          entry, on every processor; writes one line per entry to OUT:
//                                          KEY<TAB>SIMILARITY<TAB>KEY OF THE MATCH<TAB>ITS ENGLISH (no match:
//                                          KEY alone)
// Texts are written in UTF-8; run it with QUORVALE_CODEPAGE=65001.
#include "BenchData.h"

#include "core/compare/PairWalk.h"
#include "core/lng/Catalogue.h"
#include "core/lng/EntryKey.h"
#include "core/memory/TranslationMemory.h"
#include "core/platform/Parallel.h"
#include "core/text/CodePage.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace quorvale;

namespace {

struct TMissing {
    TEntryKey Key;
    std::string English;
};

struct TLoadedPair {
    std::unique_ptr<TLocalization> English, German;
};

TLoadedPair Load(const std::string& dir)
{
    TAvailableLocalization english, german;
    english.FileName = dir + "/english.lng";
    english.LangID = 0x0409;
    german.FileName = dir + "/german.lng";
    german.LangID = 0x0407;
    auto [a, b] = LoadLocalizationPair(english, german);
    return {std::move(a), std::move(b)};
}

std::vector<TMissing> MissingEntries(const TLoadedPair& pair)
{
    std::vector<TMissing> missing;
    const TCodePage& codePage = ActiveCodePage();
    WalkPair(*pair.English, *pair.German, [&](const TPairEntry& entry) {
        if (entry.Place == TPairPlace::Missing && entry.Reference->PropType == 0)
            missing.push_back(
                {TEntryKey{entry.Module, entry.Submodule, entry.Prop()}, codePage.ToUtf8(entry.Reference->Text())});
    });
    return missing;
}

// A PO string: quoted, with the escapes that PO readers take.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\t') {
            out += "\\t";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

constexpr char kPoHeader[] = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

int Write(const std::string& dir)
{
    bench::WriteMemoryPair(dir);
    const TLoadedPair pair = Load(dir);
    std::ofstream pot(dir + "/missing.pot", std::ios::binary), po(dir + "/memory.po", std::ios::binary),
        empty(dir + "/empty.po", std::ios::binary);
    pot << kPoHeader;
    po << kPoHeader;
    empty << kPoHeader;
    for (const TMissing& entry : MissingEntries(pair))
        pot << "msgctxt " << Quoted(EntryKeyText(entry.Key)) << "\nmsgid " << Quoted(entry.English)
            << "\nmsgstr \"\"\n\n";
    const TCodePage& codePage = ActiveCodePage();
    WalkPair(*pair.English, *pair.German, [&](const TPairEntry& entry) {
        if (entry.Place != TPairPlace::Common || entry.Reference->PropType != 0 || entry.Comparison->PropType != 0)
            return;
        po << "msgctxt " << Quoted(EntryKeyText({entry.Module, entry.Submodule, entry.Prop()})) << "\nmsgid "
           << Quoted(codePage.ToUtf8(entry.Reference->Text())) << "\nmsgstr "
           << Quoted(codePage.ToUtf8(entry.Comparison->Text())) << "\n\n";
    });
    return pot && po && empty ? 0 : 1;
}

int Match(const std::string& dir, int minimum, const std::string& output)
{
    const TLoadedPair pair = Load(dir);
    const TTranslationMemory memory = TTranslationMemory::FromTrees(*pair.English, *pair.German);
    const std::vector<TMissing> missing = MissingEntries(pair);
    std::vector<std::string> lines(missing.size());
    constexpr size_t kPiece = 256;
    RunInParallel((missing.size() + kPiece - 1) / kPiece, [&](size_t piece) {
        for (size_t k = piece * kPiece; k < std::min(missing.size(), (piece + 1) * kPiece); ++k) {
            TMemoryQuery query;
            query.English = missing[k].English;
            query.Key = missing[k].Key;
            query.MinimumSimilarity = minimum;
            query.MaxSuggestions = 1;
            query.Differences = false;
            const std::vector<TSuggestion> best = memory.Suggest(query);
            std::string& line = lines[k];
            line = EntryKeyText(missing[k].Key);
            if (!best.empty()) {
                char similarity[32];
                std::snprintf(similarity, sizeof similarity, "%.9f", best[0].Similarity);
                line += std::string("\t") + similarity + "\t" + EntryKeyText(best[0].Key) + "\t" + best[0].English;
            }
        }
    });
    std::ofstream out(output, std::ios::binary);
    for (const std::string& line : lines)
        out << line << '\n';
    return out ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "write" && argc == 3)
        return Write(argv[2]);
    if (command == "match" && argc == 5)
        return Match(argv[2], std::atoi(argv[3]), argv[4]);
    std::fprintf(stderr, "usage: quorvale_memorytool write DIR | match DIR MINIMUM OUTPUT\n");
    return 2;
}
