// How fast the translation memory is on a pair of 100,000 entries of which 20,000 are missing from the
// translation (BenchData.h): building it from the loaded pair, the suggestions for one item as the window
// asks for them, the best one alone as an export asks for it, the matching of all 20,000 missing entries,
// and the window model's call when the user selects an item (the memory is built off the window's thread
// right after each comparison: BM_MemoryLoadAndBuild is that work).
//
// The data is generated at start into a temporary directory. Run: ./build.sh bench (or
// build-bench/bench/quorvale_memory_bench).
#include "BenchData.h"
#include "FakeMainFormView.h"

#include "core/compare/PairWalk.h"
#include "core/lng/Localization.h"
#include "core/memory/TranslationMemory.h"
#include "core/platform/Parallel.h"
#include "core/text/CodePage.h"
#include "model/EditPane.h"
#include "model/MainFormModel.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

using namespace quorvale;

namespace {

struct TMissing {
    TEntryKey Key;
    std::string English;
};

struct TData {
    std::filesystem::path Dir;
    TAvailableLocalization English, German;
    std::unique_ptr<TLocalization> EnglishTree, GermanTree;
    std::vector<TMissing> Missing;
    std::unique_ptr<TTranslationMemory> Memory;

    TData()
    {
        Dir = std::filesystem::temp_directory_path() / ("quorvale-memory-bench-" + std::to_string(::getpid()));
        bench::WriteMemoryPair(Dir);
        English.FileName = (Dir / "english.lng").string();
        English.LangID = 0x0409;
        German.FileName = (Dir / "german.lng").string();
        German.LangID = 0x0407;
        auto [english, german] = LoadLocalizationPair(English, German);
        EnglishTree = std::move(english);
        GermanTree = std::move(german);
        const TCodePage& codePage = ActiveCodePage();
        WalkPair(*EnglishTree, *GermanTree, [&](const TPairEntry& entry) {
            if (entry.Place == TPairPlace::Missing && entry.Reference->PropType == 0)
                Missing.push_back(
                    {TEntryKey{entry.Module, entry.Submodule, entry.Prop()}, codePage.ToUtf8(entry.Reference->Text())});
        });
        Memory = std::make_unique<TTranslationMemory>(TTranslationMemory::FromTrees(*EnglishTree, *GermanTree));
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

TMemoryQuery Query(const TMissing& missing, int minimum, size_t most)
{
    TMemoryQuery query;
    query.English = missing.English;
    query.Key = missing.Key;
    query.MinimumSimilarity = minimum;
    query.MaxSuggestions = most;
    query.Differences = most > 1;
    return query;
}

void BM_MemoryBuild(benchmark::State& state)
{
    const TData& data = Data();
    for (auto _ : state) {
        const TTranslationMemory memory = TTranslationMemory::FromTrees(*data.EnglishTree, *data.GermanTree);
        benchmark::DoNotOptimize(memory.Size());
    }
    state.counters["pairs"] = static_cast<double>(data.Memory->Size());
    state.counters["MB"] = static_cast<double>(data.Memory->StorageBytes()) / 1e6;
}

// The pane's job: the pair loaded again and the memory built.
void BM_MemoryLoadAndBuild(benchmark::State& state)
{
    const TData& data = Data();
    for (auto _ : state) {
        const auto [english, german] = LoadLocalizationPair(data.English, data.German);
        const TTranslationMemory memory = TTranslationMemory::FromTrees(*english, *german);
        benchmark::DoNotOptimize(memory.Size());
    }
}

// The suggestions for one missing item after another: the window's query (75%, up to nine, with the words
// that differ), the export's (75%, the best alone), and the window's at 60%.
void BM_SuggestOne(benchmark::State& state)
{
    const TData& data = Data();
    const int minimum = static_cast<int>(state.range(0));
    const auto most = static_cast<size_t>(state.range(1));
    size_t k = 0, found = 0;
    for (auto _ : state) {
        found += data.Memory->Suggest(Query(data.Missing[k], minimum, most)).size();
        k = (k + 7919) % data.Missing.size();
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

// All missing items, the best at 75% each, as export --suggest matches them: on one thread and on all.
void BM_MatchAllMissing(benchmark::State& state)
{
    const TData& data = Data();
    const bool parallel = state.range(0) != 0;
    for (auto _ : state) {
        std::vector<size_t> found(data.Missing.size());
        constexpr size_t kPiece = 256;
        auto piece = [&](size_t p) {
            for (size_t k = p * kPiece; k < std::min(data.Missing.size(), (p + 1) * kPiece); ++k)
                found[k] = data.Memory->Suggest(Query(data.Missing[k], kDefaultSimilarity, 1)).size();
        };
        const size_t pieces = (data.Missing.size() + kPiece - 1) / kPiece;
        if (parallel) {
            RunInParallel(pieces, piece);
        } else {
            for (size_t p = 0; p < pieces; ++p)
                piece(p);
        }
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["items"] = static_cast<double>(data.Missing.size());
}

// The window model with its pane on the pair's directory, as a window without its own thread drives it: the
// memory is built at once after the comparison.
struct TWindow {
    test::TFakeMainFormView View;
    test::TFakeEditPaneView Pane;
    model::TMainFormModel Model;

    TWindow() : Model(View, 0x0407)
    {
        View.Model = &Model;
        Pane.Pane = &Model.EditPane();
        Model.SetEditPaneView(&Pane);
        View.Directory = Data().Dir.string();
        Model.RefreshButtonClick();
    }
};

// Selecting one missing item after another, the memory built: the item, its checks and its suggestions.
void BM_PaneSelect(benchmark::State& state)
{
    TWindow window;
    const int lines = static_cast<int>(window.View.PageLines(model::TItemPage::Missing).size());
    window.View.Select(model::TItemPage::Missing, {0});
    int row = 0;
    for (auto _ : state) {
        row = (row + 101) % lines;
        window.View.Select(model::TItemPage::Missing, {row});
        benchmark::DoNotOptimize(window.Pane.Suggestions.size());
    }
}

}  // namespace

BENCHMARK(BM_MemoryBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryLoadAndBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuggestOne)
    ->Unit(benchmark::kMicrosecond)
    ->Args({model::TEditPane::kMinimumSimilarity, static_cast<int64_t>(model::TEditPane::kMostSuggestions)})
    ->Args({kDefaultSimilarity, 1})
    ->Args({60, static_cast<int64_t>(model::TEditPane::kMostSuggestions)});
BENCHMARK(BM_MatchAllMissing)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(0)->Arg(1);
BENCHMARK(BM_PaneSelect)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
