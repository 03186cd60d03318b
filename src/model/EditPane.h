// The edit pane under the result pages (Missing, Outdated and Suspicious Items), without its toolkit: for the
// item selected, the English, for an outdated item the English it was translated from and what changed since,
// word by word; the translation, as typed; what the checks find in it while it is typed; and the suggestions
// of the translation memory of the compared pair, the history and a second language, the first nine on
// Ctrl+1 to Ctrl+9. Each window implements IEditPaneView over its own controls and forwards the pane's
// events to TEditPane; TMainFormModel owns the pane and tells it the pair compared and the item selected.
//
// Nothing here writes a file. What is typed stays with its entry as a draft while the pair stays the same
// (select another item and come back: it is there), until a save takes it: CurrentEdit gives what a save
// needs, and Saved drops the draft the file now holds.
//
// Texts that cross the view interface are UTF-8.
#pragma once

#include "core/checks/CheckTable.h"
#include "core/lng/Catalogue.h"
#include "core/lng/EntryKey.h"
#include "core/memory/TranslationMemory.h"
#include "core/memory/WordDiff.h"
#include "core/outdated/OutdatedResult.h"
#include "model/MainFormModel.h"
#include "model/WindowJob.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvale::model {

// An item that the pane edits, as the page it was selected on knows it.
struct TPaneItem {
    TItemPage Page = TItemPage::Missing;
    TEntryKey Key;
    std::string English;             // the reference's text now
    std::string Translation;         // the comparison's text now; empty for a missing entry
    std::optional<std::string> Was;  // an outdated item: the English that was translated
};

// What the pane shows of an item besides its translation.
struct TPaneTexts {
    std::string Key;  // "MMMM-SSSS-PPPP"
    std::string English;
    bool Outdated = false;
    std::string Was;                // an outdated item: the English that was translated
    std::vector<TDiffRun> Changes;  // from Was to English
};

// One suggestion as the pane lists it.
struct TPaneSuggestion {
    std::string Shortcut;  // "Ctrl+1" to "Ctrl+9"
    int Percent = 0;
    std::string Source;  // "same English", "similar English", "earlier translation of this entry", "removed
                         // entry", or the second language's name
    std::string Translation;
    std::string English;               // the English it translates
    std::vector<TDiffRun> Difference;  // from the English asked for to its English; none where the same
    std::string Key;                   // "MMMM-SSSS-PPPP" of the entry it comes from
    std::string
        Line;  // all of it on one line: "Ctrl+1  81%  Datei öffnen  (similar English: Open file, 0001-0000-0004)"
};

// What a save of the pane's text needs (the save itself comes with the one write path of .lng files).
struct TPaneEdit {
    TItemPage Page = TItemPage::Missing;
    TEntryKey Key;
    std::string English;      // the English the translation is made for
    std::string Translation;  // as typed, right-trimmed as the file will read it
    // The comparison's text that the translation was typed over (empty for a missing entry): what the file
    // held when the item was selected, or when the typing began; a file that holds something else there
    // now was changed behind the window, and the save is refused.
    std::string Before;
    bool Changed = false;   // Translation differs from the comparison's text now
    bool HasError = false;  // the checks find an error in it: a save asks first
};

// What the pane needs of a window. Every call comes from the model on the window's thread.
class IEditPaneView {
public:
    virtual ~IEditPaneView() = default;

    // Shows the pane with an item, or hides it (no item selected, or a page that it does not edit): hidden,
    // the window keeps the layout it has without it.
    virtual void ShowEditPane(bool shown) = 0;
    virtual void SetPaneTexts(const TPaneTexts& texts) = 0;
    // Replaces the translation field's text. The window does not report this as typing.
    virtual void SetTranslationText(const std::string& text) = 0;
    // What the checks find in the text as typed: one line each, or kNoFindings.
    virtual void SetFindings(const std::vector<std::string>& lines) = 0;
    // The suggestions, best first; `note` says why there are none (kLookingForSuggestions, kNoSuggestions,
    // kSuggestionsFailed and why) and is empty when there are some.
    virtual void SetSuggestions(const std::vector<TPaneSuggestion>& suggestions, const std::string& note) = 0;
    // The second languages to pick from, kNoSecondLanguage first, and the one picked.
    virtual void SetSecondLanguages(const std::vector<std::string>& entries, int selected) = 0;
    // A one-shot timer for the pause in typing the translation: Start (re)starts it, and when it runs out
    // the window calls CheckTimerElapsed; Stop cancels it.
    virtual void StartCheckTimer(int milliseconds) = 0;
    virtual void StopCheckTimer() = 0;
    // The Save button (kSaveButtonCaption): enabled exactly while the text typed differs from the file's.
    // Its click and Ctrl+Enter anywhere in the pane go to TMainFormModel::SaveTranslationClick.
    virtual void SetSaveEnabled(bool enabled) = 0;
};

// The pane's logic. Its handlers run under the error report that the model gives it.
class TEditPane {
public:
    static constexpr int kCheckPause = 150;  // milliseconds after the last key before the checks run
    static constexpr int kMinimumSimilarity = kDefaultSimilarity;  // the suggestions the pane lists, in percent
    static constexpr size_t kMostSuggestions = 9;                  // Ctrl+1 to Ctrl+9
    // The longest English, in characters, for which similar English is looked for: the suggestions come on
    // the window's thread, and measuring long texts takes time (a longer one finds the same English only).
    static constexpr size_t kLongestFuzzy = 2000;
    static constexpr uint64_t kEagerBytes = 32 << 20;  // a file of about 270,000 entries

    using TReport = std::function<void(const std::string& text)>;
    // `post` hands work to the window's thread (the translation memory is built off it); empty: at once.
    TEditPane(TWindowJob::TPost post, TReport report);
    ~TEditPane();
    TEditPane(const TEditPane&) = delete;
    TEditPane& operator=(const TEditPane&) = delete;

    // The window's pane; without one the pane does nothing (and builds no memory).
    void SetView(IEditPaneView* view);

    // From the model. The pair compared, by its positions in the catalogue (-1 for none): a new pair of files
    // drops the memory; the same pair compared again keeps it. The texts typed and not saved (the drafts) stay
    // with their comparison file, for as long as the program runs. The memory is built anew
    // after every comparison, at once, so that it is there by the time an item is selected (the old one
    // serves until then); for files larger than kEagerBytes, only once the pane shows an item: the memory
    // of such a pair takes hundreds of megabytes, which a comparison alone should not cost.
    void SetPair(const TAvailableLocalizationList* catalogue, int reference, int comparison);
    // The outdated items of the pair once counted: their earlier translations join the memory.
    void SetOutdatedItems(const std::vector<TOutdatedItem>& items);
    // The translations of entries removed since (RemovedRule.h), with the English they were made for,
    // where a source of history knows them (Removed set): they join the memory as well, until the pair changes.
    // The pane reads them itself, off the window's thread, from the git history of a new pair's files
    // (history/OutdatedSource.h: FindRemovedTranslations).
    void SetRemovedTranslations(std::vector<THistoryTranslation> removed);
    // The item selected on the page in front, or none.
    void ShowItem(std::optional<TPaneItem> item);

    // From the window. The translation field's text as the user typed it.
    void TranslationChange(const std::string& text);
    void CheckTimerElapsed();
    // Ctrl+1 to Ctrl+9 (or the suggestion chosen otherwise): its translation replaces the field's text.
    void UseSuggestion(int number);
    // The user picked an entry of the second languages.
    void SecondLanguageChange(int index);

    // What the pane shows, for the window's tests and for saving: the item, the text as typed, the findings,
    // the suggestions.
    const std::optional<TPaneItem>& Item() const { return FItem; }
    const std::string& Translation() const { return FText; }
    const std::vector<std::string>& Findings() const { return FFindings; }
    const std::vector<TPaneSuggestion>& Suggestions() const { return FSuggestions; }
    // The item's edit as a save takes it; none without an item.
    std::optional<TPaneEdit> CurrentEdit() const;
    // A save wrote the entry: its draft goes.
    void Saved(const TEntryKey& key);
    // A save of the entry was refused, since the file holds `now` there, which the window has shown: the
    // text typed stays, made over `now` from here on.
    void Refused(const TEntryKey& key, const std::string& now);
    // Whether Save is enabled: an item whose text as typed, right-trimmed, differs from the file's.
    bool SaveEnabled() const;
    // How many entries hold a text typed and not saved, the one in the field included, in every comparison
    // file of this session.
    size_t UnsavedCount() const;
    // The memory is being built.
    bool Building() const { return FMemoryJob.Running(); }

private:
    template <class Body>
    void Handle(Body&& body);
    void BuildMemory();
    // Reads the second language's file off the window's thread; `picked` by the user (else read again).
    void LoadSecondLanguage(bool picked);
    void RunChecks();
    void ShowSuggestions();
    void ShowSecondLanguages();
    void KeepDraft();
    void ShowSaveState();

    IEditPaneView* FView = nullptr;
    TReport FReport;
    // The pair.
    bool FPaired = false;
    TAvailableLocalization FReference, FComparison;
    std::vector<TAvailableLocalization> FOthers;  // the second languages to pick from
    // The memory, its history and the second language.
    TWindowJob FMemoryJob;
    TWindowJob FSecondJob;
    TWindowJob FRemovedJob;
    void LoadRemovedTranslations();
    std::shared_ptr<TTranslationMemory> FMemory;
    bool FMemoryStale = true;  // the memory is not that of the pair compared last
    bool FUsed = false;        // the pane has shown an item for this pair
    std::string FMemoryError;
    std::vector<THistoryTranslation> FHistory;  // the outdated items' earlier translations
    std::vector<THistoryTranslation> FRemoved;
    // Both of them, to the memory.
    void ApplyHistory();
    std::string FSecondFile;  // the second language's file name; empty for none
    std::shared_ptr<const TSecondLanguage> FSecond;
    // The item and its text, and the comparison's text that it was typed over.
    std::optional<TPaneItem> FItem;
    std::string FText;
    std::string FBase;
    // A text typed and not saved, with the comparison's text it was typed over.
    struct TDraft {
        std::string Text;
        std::string Base;
    };
    // The drafts of each comparison file, by its name, and those of the file compared now.
    std::map<std::string, std::map<TEntryKey, TDraft>> FDrafts;
    std::map<TEntryKey, TDraft>& Drafts() { return FDrafts[FComparison.FileName]; }
    std::vector<std::string> FFindings;
    std::vector<TPaneSuggestion> FSuggestions;
};

// What the checks find in a translation of `english` as typed: "error: ... [check]" per finding, by the
// checks of the Suspicious Items on a text (placeholders, access keys, blank, ending, white space). Both
// texts are UTF-8 and are right-trimmed first, as the file will read them.
std::vector<TIssue> CheckTypedTranslation(std::string_view english, std::string_view translation);
std::string FindingLine(const TIssue& issue);

// What keeps a translation as typed (UTF-8, right-trimmed first) out of a .lng file, as a message goes on
// after "holds": "U+000A (a line break), which a .lng text cannot carry", as a paste of several lines brings;
// empty where every character can stand.
std::string CharacterTheFileCannotTake(std::string_view translation);

}  // namespace quorvale::model
