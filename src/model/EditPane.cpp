/*
 * Keeps the text typed for the selected entry, checks it and lists suggestions for it, all on the
 * window's thread, while three background jobs read files and hand back a closure that stores the
 * result. SetPair comes first and fixes which draft map Drafts() returns; ShowItem then loads an
 * entry into FItem, FText and FBase, which typing, suggestions and saves work on. FMemory may be
 * missing or older than the pair, so history and second language are kept beside it and applied
 * whenever either side arrives.
 */
#include "model/EditPane.h"

#include "model/Application.h"
#include "model/FormTable.h"

#include "core/checks/TextChecks.h"
#include "core/lng/Scanner.h"
#include "core/platform/Parallel.h"
#include "core/platform/Platform.h"
#include "exchange/LngDocument.h"
#include "history/OutdatedSource.h"

#include <algorithm>
#include <utility>

namespace quorvale::model {

namespace {

// As the loader reads a text: without the blanks at its end.
std::string TrimRight(std::string_view text) { return std::string(TrimBlankEnd(text)); }

// The two endings beyond ASCII, in UTF-8: the checks here look at UTF-8 texts.
const TEndingMarks& Utf8EndingMarks()
{
    static const TEndingMarks marks{"\xE2\x80\xA6", "\xEF\xBC\x9A"};
    return marks;
}

std::string SuggestionLine(const TPaneSuggestion& suggestion, bool same)
{
    std::string line = suggestion.Shortcut + "  " + std::to_string(suggestion.Percent) + "%  " +
                       suggestion.Translation + "  (" + suggestion.Source;
    if (!same)
        line += ": " + suggestion.English;
    return line + ", " + suggestion.Key + ")";
}

}  // namespace

std::vector<TIssue> CheckTypedTranslation(std::string_view english, std::string_view translation)
{
    // Both sides are trimmed alike, so blanks at the end of the typed text never reach the checks:
    // "Open  " is checked as "Open".
    const std::string reference = TrimRight(english), typed = TrimRight(translation);
    std::vector<TIssue> issues;
    CheckPlaceholder(reference, typed, issues);
    CheckAccelerator(reference, typed, issues);
    CheckBlank(reference, typed, issues);
    CheckWhitespace(reference, typed, issues);
    CheckEnding(reference, typed, Utf8EndingMarks(), issues);
    return issues;
}

std::string CharacterTheFileCannotTake(std::string_view translation)
{
    const std::optional<char32_t> c = CharacterALngTextCannotCarry(std::string_view(TrimRight(translation)));
    if (!c)
        return std::string();
    // The kNoUtf8 test comes first because that value marks a bad byte, not a character that
    // CodePointText could name.
    const std::string name = *c == kNoUtf8              ? std::string("a byte that is no UTF-8")
                             : *c == '\n' || *c == '\r' ? CodePointText(*c) + " (a line break)"
                                                        : CodePointText(*c);
    return name + ", which a .lng text cannot carry";
}

std::string FindingLine(const TIssue& issue)
{
    return std::string(SeverityName(issue.Severity)) + ": " + issue.Message + " [" + CheckInfo(issue.Check).Name + "]";
}

// Each job gets its own copy of `post`, so one can be cancelled or restarted without touching the
// other two.
TEditPane::TEditPane(TWindowJob::TPost post, TReport report)
    : FReport(std::move(report)), FMemoryJob(post), FSecondJob(post), FRemovedJob(post)
{}

TEditPane::~TEditPane() = default;

template <class Body>
void TEditPane::Handle(Body&& body)
{
    RunReported(std::forward<Body>(body), FReport);
}

// A view set after SetPair gets the language list here; the memory waits for ShowItem, which finds
// FMemoryStale still set.
void TEditPane::SetView(IEditPaneView* view)
{
    FView = view;
    if (FView == nullptr || !FPaired)
        return;
    ShowSecondLanguages();
}

void TEditPane::SetPair(const TAvailableLocalizationList* catalogue, int reference, int comparison)
{
    const bool valid = catalogue != nullptr && reference >= 0 && comparison >= 0 &&
                       static_cast<size_t>(reference) < catalogue->size() &&
                       static_cast<size_t>(comparison) < catalogue->size();
    if (!valid) {
        // With FPaired false, the next valid pair counts as new even if its files are the same.
        // FItem, FComparison and the drafts stay, so a text still in the field can be filed under
        // its own file then.
        FPaired = false;
        FMemoryJob.Cancel();
        FSecondJob.Cancel();
        FRemovedJob.Cancel();
        FMemory.reset();
        FMemoryStale = true;
        FHistory.clear();
        FRemoved.clear();
        FSecond.reset();
        FOthers.clear();
        return;
    }
    const TAvailableLocalization& first = (*catalogue)[static_cast<size_t>(reference)];
    const TAvailableLocalization& second = (*catalogue)[static_cast<size_t>(comparison)];
    // The file names alone decide this, so comparing the same two files again keeps the item, the
    // history and the removed translations.
    const bool samePair = FPaired && FReference.FileName == first.FileName && FComparison.FileName == second.FileName;
    // This must run before FComparison is replaced below: Drafts() looks up its map by
    // FComparison.FileName, and the old pair's text would otherwise land among the new file's
    // drafts.
    if (!samePair) {
        // The text typed stays with the file it was typed for; the model shows an item of the new pair next.
        KeepDraft();
        FItem.reset();
    }
    FReference = first;
    FComparison = second;
    FPaired = true;
    // The second language's job is left alone, since its file does not depend on the pair.
    // Clearing FUsed makes a large new pair wait for its first item again.
    if (!samePair) {
        FMemoryJob.Cancel();
        FRemovedJob.Cancel();
        FMemory.reset();
        FHistory.clear();
        FRemoved.clear();
        FUsed = false;
    }
    // Set for the same pair too, because the files may have changed. FMemory itself is kept then
    // and goes on answering until BuildMemory's result replaces it.
    FMemoryStale = true;
    FMemoryError.clear();
    FOthers.clear();
    for (const TAvailableLocalization& entry : *catalogue)
        if (entry.FileName != first.FileName && entry.FileName != second.FileName)
            FOthers.push_back(entry);
    // The second language stays picked while its file is there, and is read again: it may have changed.
    const bool secondThere = std::any_of(FOthers.begin(), FOthers.end(), [&](const TAvailableLocalization& entry) {
        return entry.FileName == FSecondFile;
    });
    // A pick is also lost when its file becomes one of the compared two, since FOthers leaves
    // those out. The memory must let go of the language as well, or it would go on suggesting from
    // it.
    if (!secondThere) {
        FSecondFile.clear();
        FSecondJob.Cancel();
        FSecond.reset();
        if (FMemory)
            FMemory->SetSecondLanguage(nullptr);
    }
    if (FView == nullptr)
        return;
    ShowSecondLanguages();
    if (secondThere)
        LoadSecondLanguage(false);
    // Removed translations are read for a new pair only; for the same pair FRemoved is still
    // filled and BuildMemory applies it again.
    if (!samePair)
        LoadRemovedTranslations();
    // A file without a stamp counts as 0 bytes and so does not hold the build back; if it then
    // fails to load, the error ends up in FMemoryError.
    const auto size = [](const TAvailableLocalization& entry) {
        const std::optional<TFileStamp> stamp = FileStamp(entry.FileName);
        return stamp ? stamp->Size : 0;
    };
    // The larger file decides: with 10 MB and 40 MB the build waits for an item, while a file of
    // exactly 33,554,432 bytes is still built at once.
    if (FUsed || std::max(size(first), size(second)) <= kEagerBytes)
        BuildMemory();
}

void TEditPane::SetOutdatedItems(const std::vector<TOutdatedItem>& items)
{
    Handle([&] {
        // The list is replaced, not extended, so a new count of the same pair leaves no
        // duplicates.
        FHistory.clear();
        for (const TOutdatedItem& item : items)
            if (item.WasType == 0 && item.TranslationType == 0)
                FHistory.push_back({TEntryKey{item.Module, item.Submodule, item.Prop}, TrimRight(Utf8Text(item.Was)),
                                    TrimRight(Utf8Text(item.Translation)), false});
        // Without a memory nothing is lost: FHistory waits here until BuildMemory's closure calls
        // ApplyHistory.
        if (FMemory) {
            ApplyHistory();
            ShowSuggestions();
        }
    });
}

void TEditPane::SetRemovedTranslations(std::vector<THistoryTranslation> removed)
{
    Handle([&] {
        FRemoved = std::move(removed);
        for (THistoryTranslation& translation : FRemoved)
            translation.Removed = true;
        if (FMemory) {
            ApplyHistory();
            ShowSuggestions();
        }
    });
}

// SetHistory gets both lists together because either can be replaced on its own. Callers make sure
// that FMemory is not null.
void TEditPane::ApplyHistory()
{
    std::vector<THistoryTranslation> all = FHistory;
    all.insert(all.end(), FRemoved.begin(), FRemoved.end());
    FMemory->SetHistory(std::move(all));
}

void TEditPane::BuildMemory()
{
    if (!FPaired || FView == nullptr)
        return;
    // Cleared at the start, so that a SetPair during the build can set it again. After a failed
    // build it stays false, and ShowItem does not retry until the next comparison.
    FMemoryStale = false;
    // The two entries are captured by value: the worker must not read FReference and FComparison,
    // which SetPair may replace meanwhile.
    FMemoryJob.Start([this, reference = FReference,
                      comparison = FComparison](const std::atomic<bool>* cancel) -> std::function<void()> {
        std::shared_ptr<TTranslationMemory> memory;
        std::string error;
        try {
            const auto [first, second] = LoadLocalizationPair(reference, comparison);
            if (cancel != nullptr && *cancel)
                return {};
            memory = std::make_shared<TTranslationMemory>(TTranslationMemory::FromTrees(*first, *second));
        } catch (...) {
            error = CurrentErrorReportText();
        }
        // On the window's thread, while this pane still wants it.
        return [this, memory, error] {
            Handle([&] {
                // After a failure `memory` is null, so the old memory goes too, and
                // ShowSuggestions shows the error in place of outdated suggestions.
                FMemory = memory;
                FMemoryError = error;
                // The history and the second language may have arrived while this memory was being
                // built, so they are applied before the first query.
                if (FMemory) {
                    ApplyHistory();
                    FMemory->SetSecondLanguage(FSecond);
                }
                ShowSuggestions();
            });
        };
    });
}

void TEditPane::LoadRemovedTranslations()
{
    FRemovedJob.Start([this, reference = FReference,
                       comparison = FComparison](const std::atomic<bool>* cancel) -> std::function<void()> {
        std::vector<THistoryTranslation> removed;
        try {
            for (const TRemovedTranslation& found : FindRemovedTranslations(reference, comparison, cancel)) {
                std::string english = TrimRight(Utf8Text(found.English));
                std::string translation = TrimRight(Utf8Text(found.Translation));
                // A pair with either side empty after trimming is skipped, as it has nothing to
                // match or nothing to offer.
                if (!english.empty() && !translation.empty())
                    removed.push_back({TEntryKey{found.Module, found.Submodule, found.Prop}, std::move(english),
                                       std::move(translation), true});
            }
        } catch (...) {
            // A history that cannot be read gives no suggestions; the Outdated Items page says why.
            return {};
        }
        // The lambda is mutable so that the list can be moved out of its capture; a const capture
        // would be copied instead.
        return [this, removed = std::move(removed)]() mutable { SetRemovedTranslations(std::move(removed)); };
    });
}

void TEditPane::LoadSecondLanguage(bool picked)
{
    const auto entry = std::find_if(FOthers.begin(), FOthers.end(),
                                    [&](const TAvailableLocalization& other) { return other.FileName == FSecondFile; });
    if (entry == FOthers.end())
        return;
    // The entry is copied into the job, since SetPair can rebuild FOthers while the file is being
    // read.
    FSecondJob.Start([this, entry = *entry, picked](const std::atomic<bool>*) -> std::function<void()> {
        std::shared_ptr<const TSecondLanguage> language;
        std::string error;
        try {
            const std::unique_ptr<TLocalization> tree = LoadLocalization(&entry);
            language = std::make_shared<TSecondLanguage>(TSecondLanguage::FromTree(*tree, CatalogueDisplayText(entry)));
        } catch (...) {
            error = CurrentErrorReportText();
        }
        return [this, language, error, picked] {
            Handle([&] {
                // A failed read leaves `language` null, which drops the former language even when
                // the error is not reported.
                FSecond = language;
                if (FMemory)
                    FMemory->SetSecondLanguage(FSecond);
                ShowSuggestions();
                // A file that the user just picked and that does not load is said; one read again because
                // the files changed waits for the next change.
                if (!error.empty() && picked)
                    FReport(error);
            });
        };
    });
}

void TEditPane::ShowSecondLanguages()
{
    // The "none" entry takes position 0, so FOthers[i] is listed at i + 1; SecondLanguageChange
    // takes the 1 off again. The size before push_back is therefore the entry's own position.
    std::vector<std::string> entries = {kNoSecondLanguage};
    int selected = 0;
    for (const TAvailableLocalization& entry : FOthers) {
        if (entry.FileName == FSecondFile)
            selected = static_cast<int>(entries.size());
        entries.push_back(CatalogueDisplayText(entry));
    }
    FView->SetSecondLanguages(entries, selected);
}

void TEditPane::KeepDraft()
{
    if (!FItem)
        return;
    // A text typed back to the file's own removes its draft, so that the entry no longer counts as
    // unsaved. FBase is stored along, since a later save must know which text was typed over.
    if (FText != FItem->Translation)
        Drafts()[FItem->Key] = TDraft{FText, FBase};
    else
        Drafts().erase(FItem->Key);
}

void TEditPane::ShowItem(std::optional<TPaneItem> item)
{
    Handle([&] {
        if (FView == nullptr)
            return;
        // This has to come before FItem changes, because the draft is stored under the key of the
        // item being left.
        KeepDraft();
        const bool same = item && FItem && item->Page == FItem->Page && item->Key == FItem->Key;
        FItem = std::move(item);
        if (!FItem) {
            FView->StopCheckTimer();
            FFindings.clear();
            FSuggestions.clear();
            FView->ShowEditPane(false);
            return;
        }
        // The text typed for the entry before, else the comparison's as it stands now.
        const auto draft = Drafts().find(FItem->Key);
        const std::string text = draft != Drafts().end() ? draft->second.Text : FItem->Translation;
        // The draft's own base is restored, not the present translation: if the file changed since
        // the typing began, the save can still notice it through TPaneEdit::Before.
        FBase = draft != Drafts().end() ? draft->second.Base : FItem->Translation;
        TPaneTexts texts;
        texts.Key = EntryKeyText(FItem->Key);
        texts.English = FItem->English;
        if (FItem->Was) {
            texts.Outdated = true;
            texts.Was = *FItem->Was;
            texts.Changes = WordDifference(*FItem->Was, FItem->English);
        }
        FUsed = true;
        FView->ShowEditPane(true);
        FView->SetPaneTexts(texts);
        // When the same item is shown again with the same text, the field is left untouched, so a
        // new comparison does not disturb the typing.
        if (!same || text != FText) {
            FText = text;
            FView->SetTranslationText(FText);
        }
        RunChecks();
        ShowSaveState();
        // This starts the build that SetPair put off for large files or for want of a view.
        if (FMemoryStale && !FMemoryJob.Running())
            BuildMemory();
        ShowSuggestions();
    });
}

void TEditPane::RunChecks()
{
    if (!FItem || FView == nullptr)
        return;
    // The checks run now, so a timer still pending would only repeat them.
    FView->StopCheckTimer();
    FFindings.clear();
    if (const std::string character = CharacterTheFileCannotTake(FText); !character.empty())
        FFindings.push_back("error: the translation holds " + character);
    for (const TIssue& issue : CheckTypedTranslation(FItem->English, FText))
        FFindings.push_back(FindingLine(issue));
    // The placeholder line goes to the view only; FFindings stays empty when nothing is found.
    FView->SetFindings(FFindings.empty() ? std::vector<std::string>{kNoFindings} : FFindings);
}

void TEditPane::ShowSuggestions()
{
    if (FView == nullptr)
        return;
    FSuggestions.clear();
    if (!FItem) {
        FView->SetSuggestions({}, std::string());
        return;
    }
    if (!FMemory) {
        FView->SetSuggestions({}, FMemoryError.empty() ? std::string(kLookingForSuggestions)
                                                       : std::string(kSuggestionsFailed) + FMemoryError);
        return;
    }
    TMemoryQuery query;
    query.English = FItem->English;
    query.Key = FItem->Key;
    query.MinimumSimilarity = kMinimumSimilarity;
    query.MaxSuggestions = kMostSuggestions;
    query.LongestFuzzy = kLongestFuzzy;
    for (const TSuggestion& found : FMemory->Suggest(query)) {
        TPaneSuggestion suggestion;
        // The size before the push gives the number: the first suggestion gets "Ctrl+1", and
        // UseSuggestion(1) reads index 0.
        suggestion.Shortcut = "Ctrl+" + std::to_string(FSuggestions.size() + 1);
        suggestion.Percent = found.Percent();
        suggestion.Source = found.Source == TSuggestionSource::SecondLanguage && FSecond
                                ? FSecond->Name
                                : std::string(SuggestionSourceName(found.Source));
        suggestion.Translation = found.Translation;
        suggestion.English = found.English;
        suggestion.Difference = found.Difference;
        suggestion.Key = EntryKeyText(found.Key);
        // Built last, because SuggestionLine reads the fields filled above.
        suggestion.Line = SuggestionLine(suggestion, found.English == FItem->English);
        FSuggestions.push_back(std::move(suggestion));
    }
    FView->SetSuggestions(FSuggestions, FSuggestions.empty() ? std::string(kNoSuggestions) : std::string());
}

void TEditPane::TranslationChange(const std::string& text)
{
    Handle([&] {
        if (!FItem || FView == nullptr || text == FText)
            return;
        FText = text;
        KeepDraft();
        ShowSaveState();
        // Only the checks wait for the pause; the draft and the Save button follow every change.
        // Suggestions are not asked for again, as the query holds just the English and the key.
        FView->StartCheckTimer(kCheckPause);
    });
}

void TEditPane::CheckTimerElapsed()
{
    Handle([&] { RunChecks(); });
}

void TEditPane::UseSuggestion(int number)
{
    Handle([&] {
        if (!FItem || FView == nullptr || number < 1 || static_cast<size_t>(number) > FSuggestions.size())
            return;
        FText = FSuggestions[static_cast<size_t>(number) - 1].Translation;
        KeepDraft();
        FView->SetTranslationText(FText);
        RunChecks();
        ShowSaveState();
    });
}

void TEditPane::SecondLanguageChange(int index)
{
    Handle([&] {
        if (FView == nullptr)
            return;
        // Cancelled first, so that the file picked before does not come in after the new choice.
        FSecondJob.Cancel();
        FSecond.reset();
        FSecondFile = index >= 1 && static_cast<size_t>(index) <= FOthers.size()
                          ? FOthers[static_cast<size_t>(index) - 1].FileName
                          : std::string();
        if (FMemory)
            FMemory->SetSecondLanguage(nullptr);
        ShowSuggestions();
        LoadSecondLanguage(true);
    });
}

std::optional<TPaneEdit> TEditPane::CurrentEdit() const
{
    if (!FItem)
        return std::nullopt;
    TPaneEdit edit;
    edit.Page = FItem->Page;
    edit.Key = FItem->Key;
    edit.English = FItem->English;
    edit.Translation = TrimRight(FText);
    edit.Before = FBase;
    // This compares with the translation now, while Before holds the text typed over; the two
    // differ when a draft was begun on an older text.
    edit.Changed = edit.Translation != FItem->Translation;
    // A character the file cannot take counts as an error even if the checks find none; findings
    // below error severity do not set the flag.
    edit.HasError = !CharacterTheFileCannotTake(edit.Translation).empty();
    for (const TIssue& issue : CheckTypedTranslation(edit.English, edit.Translation))
        edit.HasError = edit.HasError || issue.Severity == TSeverity::Error;
    return edit;
}

void TEditPane::Saved(const TEntryKey& key)
{
    Drafts().erase(key);
    // For the item shown, text, translation and base become equal, which disables Save and lets
    // KeepDraft store nothing. Any other entry only loses its draft.
    if (FItem && FItem->Key == key) {
        FText = TrimRight(FText);
        FItem->Translation = FText;
        FBase = FText;
        ShowSaveState();
    }
}

void TEditPane::Refused(const TEntryKey& key, const std::string& now)
{
    // FItem->Translation is left as it is; only the base moves, both in the field and in a stored
    // draft, so the next save is measured against `now`.
    if (FItem && FItem->Key == key)
        FBase = now;
    if (const auto draft = Drafts().find(key); draft != Drafts().end())
        draft->second.Base = now;
}

bool TEditPane::SaveEnabled() const { return FItem && TrimRight(FText) != FItem->Translation; }

size_t TEditPane::UnsavedCount() const
{
    // The item in the field counts by its text as it stands, its draft being kept only once it is left.
    size_t count = SaveEnabled() ? 1 : 0;
    // The shown item's draft is taken off because SaveEnabled has already counted it: with drafts
    // for A and B and A changed in the field, the sum is 1 + 2 - 1 = 2.
    for (const auto& [file, drafts] : FDrafts)
        count += drafts.size() - (FItem && file == FComparison.FileName ? drafts.count(FItem->Key) : 0);
    return count;
}

void TEditPane::ShowSaveState()
{
    if (FView != nullptr)
        FView->SetSaveEnabled(SaveEnabled());
}

}  // namespace quorvale::model
