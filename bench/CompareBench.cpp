// How fast the comparison is, next to the floor of merely reading and decoding the two files.
//
// The data is generated at start into a temporary directory: a reference of 1,000,000 entries, a
// comparison that lacks about 2% of its keys and has about 1% more, and a directory of 2,000 files for the
// scan. Run: ./build.sh bench   (or build-release/bench/quorvale_bench --benchmark_min_time=...)
#include "CodePage.h"
#include "Comparison.h"
#include "Localization.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

using namespace quorvale;

namespace {

constexpr int kModules = 100;
constexpr int kSubmodules = 100;
constexpr int kProps = 100;  // per submodule, at even numbers, so that extra entries can take odd ones

const char* const kWords[] = {"&File", "Open", "Save", "as", "the", "selected", "items", "Cancel", "Options...",
                              "Übersicht", "Größe", "Déjà", "vu", "%s", "files", "could", "not", "be", "copied",
                              "Warning", "Replace", "existing", "folder", "Ångström", "Connection", "timed", "out"};

class TFileWriter {
public:
    explicit TFileWriter(const std::string& path) : FOut(path, std::ios::binary) { FOut.write("\xFF\xFE", 2); }
    void Line(const std::string& utf8)
    {
        std::u16string units;
        for (size_t i = 0; i < utf8.size();) {
            const auto b = static_cast<unsigned char>(utf8[i]);
            if (b < 0x80) {
                units += b;
                ++i;
            } else {  // the vocabulary holds two-byte sequences only
                units += static_cast<char16_t>(((b & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
                i += 2;
            }
        }
        units += u"\r\n";
        FOut.write(reinterpret_cast<const char*>(units.data()), static_cast<std::streamsize>(units.size() * 2));
    }

private:
    std::ofstream FOut;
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

void WriteHeader(TFileWriter& out, const char* name, const char* id)
{
    out.Line("Localization[V1.0]");
    out.Line(std::string("0000-0000-0000-0:") + name);
    out.Line(std::string("0000-0000-0001-1:") + id);
    out.Line("0000-0000-0002-1:1");
}

struct TData {
    std::filesystem::path Dir;
    std::filesystem::path ScanDir;
    std::unique_ptr<TAvailableLocalizationList> List;
    uint64_t ReferenceBytes = 0;
    uint64_t ComparisonBytes = 0;

    TData()
    {
        Dir = std::filesystem::temp_directory_path() / ("quorvale-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(Dir);
        std::mt19937 random(20261215);
        TFileWriter reference((Dir / "reference.lng").string());
        TFileWriter comparison((Dir / "comparison.lng").string());
        WriteHeader(reference, "English", "0x0409");
        WriteHeader(comparison, "Deutsch", "0x0407");
        for (int m = 1; m <= kModules; ++m)
            for (int s = 0; s < kSubmodules; ++s)
                for (int p = 0; p < 2 * kProps; p += 2) {
                    const int type = random() % 20 == 0 ? 1 : 0;
                    const std::string value = type == 1 ? std::to_string(random() % 1000) : Sentence(random);
                    reference.Line(Key(m, s, p, type) + value);
                    if (random() % 50 != 0)  // about 2% missing
                        comparison.Line(Key(m, s, p, type) + value);
                    if (random() % 100 == 0)  // about 1% extra
                        comparison.Line(Key(m, s, p + 1, 0) + Sentence(random));
                }
        ReferenceBytes = std::filesystem::file_size(Dir / "reference.lng");
        ComparisonBytes = std::filesystem::file_size(Dir / "comparison.lng");
        List = GetAvailableLocalizations(Dir.string());

        ScanDir = Dir / "scan";
        std::filesystem::create_directories(ScanDir);
        for (int k = 0; k < 2000; ++k) {
            TFileWriter file((ScanDir / ("lang" + std::to_string(k) + ".lng")).string());
            WriteHeader(file, ("Language " + std::to_string(k)).c_str(), "0x0409");
            for (int p = 0; p < 50; ++p)
                file.Line(Key(1, 0, p, 0) + Sentence(random));
        }
    }
    ~TData()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Dir, ignored);
    }
};

TData& Data()
{
    static TData data;
    return data;
}

// The floor: read both files through a buffer and decode their UTF-16 to the program's code page.
void BM_ReadAndDecode(benchmark::State& state)
{
    const TCodePage& page = ActiveCodePage();
    std::vector<char> buffer(1 << 20);
    std::u16string units;
    std::string decoded;
    for (auto _ : state) {
        uint64_t total = 0;
        for (const char* name : {"reference.lng", "comparison.lng"}) {
            TFileStream file((Data().Dir / name).string());
            while (const size_t got = file.Read(buffer.data(), buffer.size())) {
                units.assign(reinterpret_cast<const char16_t*>(buffer.data()), got / 2);
                decoded.clear();
                page.AppendAnsi(decoded, units);
                total += decoded.size();
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (Data().ReferenceBytes + Data().ComparisonBytes)));
}

const TAvailableLocalization& Entry(const char* langName)
{
    for (const auto& entry : *Data().List)
        if (entry.LangName == langName)
            return entry;
    std::abort();
}

void BM_LoadBothTrees(benchmark::State& state)
{
    for (auto _ : state) {
        auto reference = LoadLocalization(&Entry("English"));
        auto comparison = LoadLocalization(&Entry("Deutsch"));
        benchmark::DoNotOptimize(reference->Modules.size() + comparison->Modules.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (Data().ReferenceBytes + Data().ComparisonBytes)));
}

void BM_WalkOnly(benchmark::State& state)
{
    const auto reference = LoadLocalization(&Entry("English"));
    const auto comparison = LoadLocalization(&Entry("Deutsch"));
    TStringList missing, unnecessary;
    for (auto _ : state) {
        missing.clear();
        unnecessary.clear();
        CompareTrees(*reference, *comparison, missing, unnecessary);
    }
    state.counters["missing"] = static_cast<double>(missing.size());
    state.counters["unnecessary"] = static_cast<double>(unnecessary.size());
}

void BM_WholeComparison(benchmark::State& state)
{
    const auto& list = *Data().List;
    const int reference = IndexOfLocalization(list, &Entry("English"));
    const int comparison = IndexOfLocalization(list, &Entry("Deutsch"));
    for (auto _ : state)
        benchmark::DoNotOptimize(CompareLanguages(list, reference, comparison));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (Data().ReferenceBytes + Data().ComparisonBytes)));
}

void BM_TreeMemory(benchmark::State& state)
{
    for (auto _ : state) {
        auto tree = LoadLocalization(&Entry("English"));
        size_t props = 0;
        for (const TModule& m : tree->Modules)
            for (const TSubmodule& s : m.Submodules)
                props += s.Props.size();
        state.counters["entries"] = static_cast<double>(props);
        state.counters["file_MB"] = static_cast<double>(Data().ReferenceBytes) / 1e6;
        state.counters["tree_MB"] = static_cast<double>(tree->StorageBytes()) / 1e6;
        state.counters["tree_per_file"] =
            static_cast<double>(tree->StorageBytes()) / static_cast<double>(Data().ReferenceBytes);
    }
}

void BM_DirectoryScan(benchmark::State& state)
{
    for (auto _ : state) {
        auto list = GetAvailableLocalizations(Data().ScanDir.string());
        if (list->size() != 2000)
            state.SkipWithError("the scan missed files");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 2000));
}

BENCHMARK(BM_ReadAndDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBothTrees)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeComparison)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DirectoryScan)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
