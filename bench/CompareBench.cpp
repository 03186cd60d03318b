// How fast the comparison is, next to the floor of merely reading and decoding the two files; and the lint
// of the same pair, and of a directory of many languages.
//
// The data is generated at start into a temporary directory: a reference of 1,000,000 entries, a
// comparison that lacks about 2% of its keys and has about 1% more, and a directory of 2,000 files for the
// scan. The lint of many languages writes its set of 40 languages when it runs.
// Run: ./build.sh bench   (or build-release/bench/quorvale_bench --benchmark_min_time=...)
#include "BenchData.h"
#include "core/checks/CheckTable.h"
#include "core/checks/Lint.h"
#include "core/checks/PairChecks.h"
#include "core/checks/TextChecks.h"
#include "core/compare/Comparison.h"
#include "core/lng/Localization.h"
#include "core/outdated/StoredEntries.h"
#include "core/text/AsciiCopy.h"
#include "core/text/CodePage.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

using namespace quorvale;

namespace {

struct TData {
    std::filesystem::path Dir;
    std::filesystem::path ScanDir;
    std::unique_ptr<TAvailableLocalizationList> List;
    uint64_t ReferenceBytes = 0;
    uint64_t ComparisonBytes = 0;

    TData()
    {
        Dir = std::filesystem::temp_directory_path() / ("quorvale-bench-" + std::to_string(::getpid()));
        bench::WritePair(Dir);
        ReferenceBytes = std::filesystem::file_size(Dir / "reference.lng");
        ComparisonBytes = std::filesystem::file_size(Dir / "comparison.lng");
        List = GetAvailableLocalizations(Dir.string());

        ScanDir = Dir / "scan";
        bench::WriteScanDirectory(ScanDir);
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
    const auto& data = Data();  // generated here on first use, before the timing starts
    std::vector<char> buffer(1 << 20);
    std::u16string units;
    std::string decoded;
    for (auto _ : state) {
        uint64_t total = 0;
        for (const char* name : {"reference.lng", "comparison.lng"}) {
            TFileStream file((data.Dir / name).string());
            while (const size_t got = file.Read(buffer.data(), buffer.size())) {
                units.assign(reinterpret_cast<const char16_t*>(buffer.data()), got / 2);
                decoded.clear();
                page.AppendAnsi(decoded, units);
                total += decoded.size();
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (data.ReferenceBytes + data.ComparisonBytes)));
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
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations() * (Data().ReferenceBytes + Data().ComparisonBytes)));
}

// The stored values of a reference read from bytes already in memory, as the history reads a file's version
// from a commit: what the outdated rule pays for each version of each file. The argument is the number of
// modules of 10,000 entries: 100 gives the pair's reference of 1,000,000 entries; 5 a file of 50,000, whose
// memory is used again from one version to the next, as in most histories.
void BM_StoredValuesParse(benchmark::State& state)
{
    const auto& data = Data();
    std::filesystem::path dir = data.Dir;
    if (state.range(0) != 100) {
        dir = data.Dir / ("stored-" + std::to_string(state.range(0)));
        if (!std::filesystem::exists(dir / "reference.lng"))
            bench::WritePair(dir, static_cast<int>(state.range(0)));
    }
    std::string bytes;
    {
        TFileStream file((dir / "reference.lng").string());
        bytes.resize(static_cast<size_t>(file.Size()));
        size_t got = 0;
        while (const size_t n = file.Read(bytes.data() + got, bytes.size() - got))
            got += n;
        bytes.resize(got);
    }
    for (auto _ : state) {
        const auto entries = TStoredEntries::Parse(bytes, "reference.lng");
        benchmark::DoNotOptimize(entries.Entries().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// A version of the same file read after the one before it, as the history reads consecutive versions: ten
// values changed, one a line longer, in a file of 50,000 entries (argument 5) or of 1,000,000 (100). Only the
// lines that differ are parsed; next to BM_StoredValuesParse.
void BM_StoredValuesParseAfter(benchmark::State& state)
{
    const auto& data = Data();
    std::filesystem::path dir = data.Dir;
    if (state.range(0) != 100) {
        dir = data.Dir / ("stored-" + std::to_string(state.range(0)));
        if (!std::filesystem::exists(dir / "reference.lng"))
            bench::WritePair(dir, static_cast<int>(state.range(0)));
    }
    std::string bytes;
    {
        TFileStream file((dir / "reference.lng").string());
        bytes.resize(static_cast<size_t>(file.Size()));
        size_t got = 0;
        while (const size_t n = file.Read(bytes.data() + got, bytes.size() - got))
            got += n;
        bytes.resize(got);
    }
    const TStoredEntries before = TStoredEntries::Parse(bytes, "reference.lng");
    // Ten values a tenth of the file apart, each made one letter longer (a UTF-16 'x' after its first unit).
    std::string after = bytes;
    const auto entries = before.Entries();
    for (size_t k = 10; k-- > 0;) {
        size_t index = entries.size() / 10 * k;
        while (entries[index].Type != 0)
            ++index;
        after.insert(2 * (entries[index].LineBegin + 18), std::string("x\0", 2));
    }
    for (auto _ : state) {
        const auto read = TStoredEntries::ParseAfter(before, after, "reference.lng");
        benchmark::DoNotOptimize(read.Entries().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * after.size()));
}

// Reading one file with each form of the ASCII copy: 0 plain code, 1 SSE2, 2 AVX2 (where offered).
void BM_LoadWithVectorPath(benchmark::State& state)
{
    const TVectorPath best = BestVectorPath();
    SelectVectorPath(static_cast<TVectorPath>(state.range(0)));
    if (static_cast<int64_t>(ActiveVectorPath()) != state.range(0))
        state.SkipWithError("this processor does not offer that form");
    for (auto _ : state) {
        auto reference = LoadLocalization(&Entry("English"));
        benchmark::DoNotOptimize(reference->Modules.size());
    }
    SelectVectorPath(best);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Data().ReferenceBytes));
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
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations() * (Data().ReferenceBytes + Data().ComparisonBytes)));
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

// The lint of the same pair as BM_WholeComparison, with the default checks: load both (in parallel, as
// compare does), walk once running the checks on every shared key, free. Both are also measured in the CPU
// time of the whole process, which counts the second loading thread too.
void BM_LintPair(benchmark::State& state)
{
    const auto& list = *Data().List;
    const auto reference = static_cast<size_t>(IndexOfLocalization(list, &Entry("English")));
    const size_t comparison[] = {static_cast<size_t>(IndexOfLocalization(list, &Entry("Deutsch")))};
    size_t findings = 0;
    for (auto _ : state)
        findings = LintCatalogue(list, reference, comparison).size();
    state.counters["findings"] = static_cast<double>(findings);
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations() * (Data().ReferenceBytes + Data().ComparisonBytes)));
}

// The checks' walk alone over two loaded trees, next to BM_WalkOnly.
void BM_CheckPairOnly(benchmark::State& state)
{
    const auto reference = LoadLocalization(&Entry("English"));
    const auto comparison = LoadLocalization(&Entry("Deutsch"));
    const TEndingMarks marks = TEndingMarks::ForActiveCodePage();
    size_t findings = 0;
    for (auto _ : state)
        findings = CheckPair(*reference, *comparison, TCheckSet::Defaults(), marks).size();
    state.counters["findings"] = static_cast<double>(findings);
}

// The set of 40 languages of 50,000 entries (BenchData.h), written when the first benchmark asks for it.
struct TManyLanguages {
    std::unique_ptr<TAvailableLocalizationList> List;
    size_t Reference = 0;
    std::vector<size_t> Comparisons;

    TManyLanguages()
    {
        const std::filesystem::path dir = Data().Dir / "many";
        bench::WriteLintSet(dir);
        List = GetAvailableLocalizations(dir.string());
        for (size_t k = 0; k < List->size(); ++k)
            if ((*List)[k].LangName == "English")
                Reference = k;
            else
                Comparisons.push_back(k);
    }
};

// Arg: 0 one language after the other, 1 in parallel. The CPU time is the whole process's, so CPU over real time
// tells how many cores the lint kept busy.
void BM_LintManyLanguages(benchmark::State& state)
{
    static TManyLanguages many;
    TLintOptions options;
    options.Parallel = state.range(0) != 0;
    size_t findings = 0;
    for (auto _ : state)
        findings = LintCatalogue(*many.List, many.Reference, many.Comparisons, options).size();
    state.counters["findings"] = static_cast<double>(findings);
    state.counters["languages"] = static_cast<double>(many.Comparisons.size());
}

BENCHMARK(BM_ReadAndDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBothTrees)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoredValuesParse)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(5);
BENCHMARK(BM_StoredValuesParseAfter)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(5);
BENCHMARK(BM_LoadWithVectorPath)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_WalkOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeComparison)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DirectoryScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LintPair)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeComparison)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_LintPair)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_CheckPairOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LintManyLanguages)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
