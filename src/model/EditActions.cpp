// The window's edits of the comparison file: TMainFormModel's Save, Undo and the removal of unnecessary
// items, kept apart from the rest of the model. Every one of them goes through the one write path.
#include "model/EditActions.h"

#include "model/Application.h"
#include "model/EditPane.h"
#include "model/EditState.h"
#include "model/FormTable.h"
#include "model/MainFormModel.h"

#include "core/compare/PairWalk.h"
#include "core/lng/Scanner.h"
#include "core/outdated/OutdatedResult.h"
#include "core/platform/Platform.h"
#include "core/text/Unicode.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace quorvale::model {

namespace {

// The entry at the start of a page line's key ("MMMM-SSSS-PPPP..."); none for a line that is no item.
std::optional<TEntryKey> EntryOfKey(const std::string& key)
{
    // 14 is 4 + 1 + 4 + 1 + 4, the length of "MMMM-SSSS-PPPP". The length is checked first, so a
    // shorter key counts as no item; what follows the 14 characters plays no part in the result.
    return key.size() >= 14 ? ParseEntryKey(std::string_view(key).substr(0, 14)) : std::nullopt;
}

// The entries to select after an edit of the lines at `rows` of a page whose lines have `keys`: those of the
// lines after the last of them, top to bottom, then those before the first, nearest first; none of an entry
// edited.
std::vector<std::string> NextEntries(const std::vector<std::string>& keys, std::vector<int> rows)
{
    // Sorted, so that front() and back() are the first and the last line edited, from which the
    // two walks below start.
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> edited, next;
    for (const int row : rows)
        if (row >= 0 && static_cast<size_t>(row) < keys.size())
            edited.push_back(keys[static_cast<size_t>(row)].substr(0, 14));
    // Past this point at least one row is a real line, so rows.back() is not negative and can be
    // cast; rows.front() still can be, hence the max below.
    if (edited.empty())
        return next;
    // Adds the entry of one line, unless it was edited or is in the list already: an entry with
    // several lines on the page is offered once.
    const auto take = [&](size_t row) {
        if (!EntryOfKey(keys[row]))
            return;
        std::string entry = keys[row].substr(0, 14);
        if (std::find(edited.begin(), edited.end(), entry) == edited.end() &&
            std::find(next.begin(), next.end(), entry) == next.end())
            next.push_back(std::move(entry));
    };
    // With five entries A to E and rows 1 and 3 edited, this walk starts at row 4 and takes E, and
    // the next one starts below row 1 and takes A. C, between the edited lines, is not offered.
    for (size_t row = static_cast<size_t>(rows.back()) + 1; row < keys.size(); ++row)
        take(row);
    // The test comes before the decrement, so the body sees front - 1 down to 0, and a front of 0
    // gives no step at all.
    for (size_t row = static_cast<size_t>(std::max(rows.front(), 0)); row-- > 0;)
        take(row);
    return next;
}

// A value as a message shows it: its text in quotes, or what stands in for it.
std::string ValueText(const std::optional<TLngValue>& value)
{
    if (!value)
        return "(no entry)";
    const std::string text = Utf8Text(TrimBlankEnd(std::u16string_view(value->Text)));
    return value->Type == 1 ? "the integer " + text : "\"" + text + "\"";
}

// Throws for text that is not valid UTF-8. SaveTranslationClick calls it before it puts a step on
// the undo list, so such a failure leaves both the list and the file as they were.
std::u16string Utf16OfTyped(const std::string& text)
{
    std::optional<std::u16string> units = Utf8ToUtf16(text);
    if (!units)
        throw std::runtime_error("The translation is not valid UTF-8");
    return std::move(*units);
}

}  // namespace

void TMainFormModel::SetEditActionsView(IEditActionsView* view)
{
    // Shown is what the last view was told. It is cleared so that ShowEditStates does not take the
    // states for known and leave a new view without them.
    FEditView = view;
    FEdits->Shown.reset();
    ShowEditStates();
}

void TMainFormModel::ComparingFile(int comparison)
{
    // Everything kept about the previous file goes first, so that an index outside the list leaves
    // no file to edit. Clearing Stored also makes ReadStoredValues read the new file instead of
    // answering from the old one.
    FEdits->Stored.reset();
    FEdits->Compared.reset();
    FEdits->ComparedStamp.reset();
    if (!FAvailable || comparison < 0 || static_cast<size_t>(comparison) >= FAvailable->size())
        return;
    FEdits->Compared = (*FAvailable)[static_cast<size_t>(comparison)];
    // The stamp has to be taken before the comparison reads the file: ReadStoredValues later
    // relies on it to tell whether the file still has the bytes that the window shows.
    FEdits->ComparedStamp = FileStamp(FEdits->Compared->FileName);
}

// Reads the entries of the compared file when an edit first needs them and keeps them until
// ComparingFile clears them. Gives false where no file is compared or the file has changed since;
// an error while reading is thrown on.
bool TMainFormModel::ReadStoredValues()
{
    TEditState& state = *FEdits;
    if (state.Stored)
        return true;
    if (!state.Compared || !state.ComparedStamp)
        return false;
    const std::string& path = state.Compared->FileName;
    // The bytes are read before the stamp is looked at again, so that a change during the reading
    // shows up in the stamp too. The other order would miss it.
    const TFileSnapshot snapshot = ReadFileSnapshot(path);
    // Read whole while it kept the stamp it had before the comparison read it: the same bytes.
    if (FileStamp(path) != state.ComparedStamp || snapshot.Size != state.ComparedStamp->Size)
        return false;
    state.Stored = TStoredEntries::Parse(snapshot.Bytes, path);
    return true;
}

// The same as ReadStoredValues, except that an error while reading counts as having no values and
// goes no further.
bool TMainFormModel::StoredValuesNow()
{
    try {
        return ReadStoredValues();
    } catch (...) {
        return false;
    }
}

std::optional<TLngValue> TMainFormModel::StoredValue(const TEntryKey& key) const
{
    // Stored is used without a check, so ReadStoredValues must have given true before. The text is
    // copied into the result, which can therefore outlive Stored in a step of the undo list.
    const TStoredEntries::TEntry* entry = FEdits->Stored->Find(quorvale::ItemKey(key.Module, key.Submodule, key.Prop));
    if (entry == nullptr)
        return std::nullopt;
    return TLngValue{entry->Type, std::u16string(FEdits->Stored->Value(*entry))};
}

void TMainFormModel::ShowEditRefusal(const std::string& refusal)
{
    if (!refusal.empty())
        FView.ShowWarning(refusal);
}

void TMainFormModel::RefuseChangedFile(TItemPage page)
{
    // Copied before the new comparison, since ComparingFile clears Compared and the warning still
    // needs the name. The comparison runs before the warning, so the window already shows what the
    // warning speaks of.
    const std::string path = FEdits->Compared ? FEdits->Compared->FileName : std::string();
    CompareAfterEdit(path, page, nullptr);
    FView.ShowWarning(PathForDisplay(ExtractFileName(path)) +
                      " changed since the window read it, and nothing was written. The window shows it as it "
                      "is now: look at the entry again, then try once more.");
}

// Writes the last step of the undo list, or takes it back. The caller must have put the step there
// first. Gives true when there was no conflict; on a conflict it drops the step, fills `refusal`
// and gives false. Other errors are thrown on.
bool TMainFormModel::WriteStep(bool undo, std::string& refusal)
{
    TEditState::TStep& step = FEdits->Undo.back();
    std::vector<TLngEdit> edits = step.Edits;
    // Taking back is the same write with the two values exchanged: a removal has a value before
    // and none after, so its undo expects no entry and puts the value there.
    if (undo)
        for (TLngEdit& edit : edits)
            std::swap(edit.Before, edit.After);
    const std::string shown = PathForDisplay(ExtractFileName(step.File.FileName));
    TLngEditResult result;
    try {
        result = WriteLngEdits(step.File, edits);
    } catch (...) {
        // A new step whose write failed must not be offered for Undo. A step being taken back
        // stays in the list, so that Undo can be tried again.
        if (!undo)
            FEdits->Undo.pop_back();
        throw;
    }
    if (result.Conflicts.empty()) {
        if (undo || result.Made == 0)
            FEdits->Undo.pop_back();  // taken back; or the file held it already, and there is nothing to undo
        return true;
    }
    // `step` refers into the undo list, so the text has to be complete before pop_back below ends
    // the step's life.
    std::string text = undo ? "Not undone: " + step.What + " in " + shown + ", since the file changed there:"
                            : "Not written: " + shown + " changed since the window read it:";
    for (const TLngConflict& conflict : result.Conflicts) {
        text += "\n" + EntryKeyText(conflict.Key) +
                (conflict.Line > 0 ? " (line " + std::to_string(conflict.Line) + ")" : "") + " now holds " +
                ValueText(conflict.Found) + " where the window read " + ValueText(conflict.Expected);
    }
    text += undo ? "\n\nThe file keeps what it holds now, and Undo no longer offers this step."
                 : "\n\nThe window shows the file as it is now; nothing was written.";
    FEdits->Undo.pop_back();
    refusal = std::move(text);
    return false;
}

// Compares again after an edit or a refusal, and puts the view back as it was. `next` lists the
// entries to select on `page`, in order of preference; null leaves the selection that KeepView
// recorded.
void TMainFormModel::CompareAfterEdit(std::string fileName, TItemPage page, const std::vector<std::string>* next)
{
    const std::unique_ptr<TKeptView> kept = KeepView();
    // The file written stays (or becomes) the comparison where it is one of the directory's.
    if (FAvailable && std::any_of(FAvailable->begin(), FAvailable->end(),
                                  [&](const TAvailableLocalization& entry) { return entry.FileName == fileName; }))
        kept->Files[static_cast<int>(TLanguageBox::Comparison)] = ExtractFileName(fileName);
    if (next != nullptr)
        kept->Pages[static_cast<int>(page)].Next = *next;
    Rescan(FDirectory, kept.get());
    ShowKeptView(*kept);
    // A directory being typed meanwhile is still scanned once typing pauses.
    if (FView.DirectoryText() != FDirectory)
        FView.StartRescanTimer(kTypingPause);
}

// Works out the menu's states from the undo list and the Unnecessary page. It must run after each
// change of either, which is why the edits call it after CompareAfterEdit.
void TMainFormModel::ShowEditStates()
{
    if (FEditView == nullptr)
        return;
    TEditMenuStates states;
    states.UndoCaption = kUndoCaption;
    if (!FEdits->Undo.empty()) {
        // Only the last step can be undone next, so the caption names that one, for instance with
        // "Removal of 3 items in german.lng" after the plain caption.
        const TEditState::TStep& step = FEdits->Undo.back();
        states.Undo = true;
        states.UndoCaption += " " + step.What + " in " + PathForDisplay(ExtractFileName(step.File.FileName));
    }
    const std::vector<std::string>& keys = FKeys[static_cast<int>(TItemPage::Unnecessary)];
    // (Before the first comparison the window is not asked: it may still be building its controls.)
    for (const int row : keys.empty() ? std::vector<int>{} : FView.SelectedItems(TItemPage::Unnecessary))
        states.Remove = states.Remove || (row >= 0 && static_cast<size_t>(row) < keys.size() &&
                                          EntryOfKey(keys[static_cast<size_t>(row)]).has_value());
    states.RemoveAll =
        std::any_of(keys.begin(), keys.end(), [](const std::string& key) { return EntryOfKey(key).has_value(); });
    // Without a difference the view is left alone, so a call too many costs it nothing.
    if (FEdits->Shown && *FEdits->Shown == states)
        return;
    FEdits->Shown = states;
    FEditView->SetEditMenuStates(states);
}

void TMainFormModel::SaveTranslationClick()
{
    Handle([this] {
        EndNote();
        const std::optional<TPaneEdit> edit = FEditPane->CurrentEdit();
        if (FEditView == nullptr || !edit || !edit->Changed || !FEdits->Compared)
            return;
        const std::string key = EntryKeyText(edit->Key);
        // A copy, because ComparingFile clears Compared during a new comparison while the name is
        // still needed after it.
        const TAvailableLocalization file = *FEdits->Compared;
        const std::string shown = PathForDisplay(ExtractFileName(file.FileName));
        // A text that the file cannot take is said at once, not asked about.
        if (const std::string character = CharacterTheFileCannotTake(edit->Translation); !character.empty()) {
            FView.ShowWarning("The translation of " + key + " holds " + character + ": nothing was written.");
            return;
        }
        if (edit->HasError) {
            std::string text = "The checks find errors in the translation of " + key + ":";
            for (const TIssue& issue : CheckTypedTranslation(edit->English, edit->Translation))
                text += "\n" + FindingLine(issue);
            text += "\n\nSave it in " + shown + " all the same?";
            if (!FEditView->Ask(TQuestion{text, "Save", false}))
                return;
        }
        // Converted before the file is read, so that text which cannot be converted stops the save
        // early. Type 0 makes it a text; 1 would be an integer.
        TLngValue after{0, Utf16OfTyped(edit->Translation)};
        if (!ReadStoredValues()) {
            RefuseChangedFile(edit->Page);
            return;
        }
        // Worked out before the write, while the rows selected still match the keys of the page;
        // the comparison afterwards can renumber them. An edit of another page than the pane's has
        // no rows to go by and gives an empty list.
        const std::vector<std::string> next =
            NextEntries(FKeys[static_cast<int>(edit->Page)],
                        edit->Page == FPanePage ? FView.SelectedItems(edit->Page) : std::vector<int>{});
        // The text was typed over what the entry held then. Where the file holds something else there now
        // (the window followed a change of it while the text stood typed), the save is refused as a
        // change of that very entry: over what the window showed when the typing began.
        std::optional<TLngValue> before = StoredValue(edit->Key);
        const std::string now = before ? Utf8Text(TrimBlankEnd(std::u16string_view(before->Text))) : std::string();
        // If the typing began over "Open" and the file now holds "Close", the step expects "Open"
        // and WriteStep reports the conflict. An empty text on the Missing page stands for no
        // entry. Where both agree, the stored value is kept as read, with its type and any blanks
        // at its end.
        if (now != edit->Before)
            before = edit->Before.empty() && edit->Page == TItemPage::Missing
                         ? std::nullopt
                         : std::optional<TLngValue>(TLngValue{0, Utf16OfTyped(edit->Before)});
        // The step goes on the list before the write, because WriteStep works on the last one and
        // takes it off again if nothing comes of it.
        FEdits->Undo.push_back(
            {file, edit->Page, {TLngEdit{edit->Key, std::move(before), std::move(after)}}, "Save of " + key});
        std::string refusal;
        if (!WriteStep(false, refusal)) {
            // The text typed stays, over what the box shows the entry holds now; and the file as it is now
            // behind the box that says why.
            FEditPane->Refused(edit->Key, now);
            CompareAfterEdit(file.FileName, edit->Page, nullptr);
            ShowEditStates();
            ShowEditRefusal(refusal);
            return;
        }
        // The pane is told before the pages are filled again, as in the refused case above.
        FEditPane->Saved(edit->Key);
        CompareAfterEdit(file.FileName, edit->Page, &next);
        ShowEditStates();
        ShowNote(key + " saved in " + shown + ".");
    });
}

void TMainFormModel::UndoClick()
{
    Handle([this] {
        EndNote();
        if (FEditView == nullptr || FEdits->Undo.empty())
            return;
        // A copy, since WriteStep removes the step from the list both when it is undone and when
        // it is refused, and the page, file and wording are still needed below.
        const TEditState::TStep step = FEdits->Undo.back();
        std::string refusal;
        const bool done = WriteStep(true, refusal);
        // The entries of the step become the selection once they are back in the file. After a
        // refusal they are not passed on, and the selection stays as it was.
        std::vector<std::string> entries;
        for (const TLngEdit& edit : step.Edits)
            entries.push_back(EntryKeyText(edit.Key));
        CompareAfterEdit(step.File.FileName, step.Page, done ? &entries : nullptr);
        // The entry taken back in front, where another page was.
        if (done && step.Page != FPanePage)
            FView.ShowPage(step.Page);
        ShowEditStates();
        ShowEditRefusal(refusal);
        if (done)
            ShowNote(step.What + " undone in " + PathForDisplay(ExtractFileName(step.File.FileName)) + ".");
    });
}

void TMainFormModel::RemoveItemClick()
{
    Handle([this] {
        EndNote();
        if (FEditView == nullptr || !FEdits->Compared)
            return;
        const std::vector<std::string>& keys = FKeys[static_cast<int>(TItemPage::Unnecessary)];
        const std::vector<std::string>& lines = Lines(TItemPage::Unnecessary);
        std::vector<int> rows;
        // Rows outside the page and lines that are no item are dropped here, so the count in the
        // question is that of the entries removed, and EntryOfKey below can be dereferenced.
        for (const int row : FView.SelectedItems(TItemPage::Unnecessary))
            if (row >= 0 && static_cast<size_t>(row) < keys.size() && EntryOfKey(keys[static_cast<size_t>(row)]))
                rows.push_back(row);
        if (rows.empty())
            return;
        std::sort(rows.begin(), rows.end());
        const std::string shown = PathForDisplay(ExtractFileName(FEdits->Compared->FileName));
        std::string text;
        if (rows.size() == 1) {
            text = "Remove the unnecessary item " + lines[static_cast<size_t>(rows[0])] + " from " + shown + "?";
        } else {
            text = "Remove these " + std::to_string(rows.size()) + " unnecessary items from " + shown + "?";
            // A box has room for a few of them.
            constexpr size_t kListed = 10;
            // 12 rows give 10 lines and "... and 2 more"; exactly 10 give 10 lines and no such
            // ending.
            for (size_t k = 0; k < rows.size() && k < kListed; ++k)
                text += "\n" + lines[static_cast<size_t>(rows[k])];
            if (rows.size() > kListed)
                text += "\n... and " + std::to_string(rows.size() - kListed) + " more";
        }
        text += "\n\nThe reference has no such entry. Undo puts it back.";
        if (!FEditView->Ask(TQuestion{text, "Remove", true}))
            return;
        if (!ReadStoredValues()) {
            RefuseChangedFile(TItemPage::Unnecessary);
            return;
        }
        TEditState::TStep step{*FEdits->Compared, TItemPage::Unnecessary, {}, {}};
        for (const int row : rows) {
            const TEntryKey key = *EntryOfKey(keys[static_cast<size_t>(row)]);
            // No value after means removal. The stored value goes in as the one before: WriteStep
            // checks the file against it, and Undo writes it back.
            step.Edits.push_back({key, StoredValue(key), std::nullopt});
        }
        step.What = rows.size() == 1 ? "Removal of " + EntryKeyText(step.Edits[0].Key)
                                     : "Removal of " + std::to_string(rows.size()) + " items";
        const std::vector<std::string> next = NextEntries(keys, rows);
        // Name and wording are copied out before the step is moved into the list, where a refused
        // write would delete it.
        const std::string fileName = step.File.FileName;
        const std::string what = step.What;
        FEdits->Undo.push_back(std::move(step));
        std::string refusal;
        const bool written = WriteStep(false, refusal);
        CompareAfterEdit(fileName, TItemPage::Unnecessary, written ? &next : nullptr);
        ShowEditStates();
        ShowEditRefusal(refusal);
        // The note reuses the step's wording without its start: "Removal of 3 items" becomes "3
        // items removed from german.lng." Both wordings of What above must therefore begin with
        // "Removal of ".
        if (written)
            ShowNote(what.substr(std::string("Removal of ").size()) + " removed from " + shown + ".");
    });
}

void TMainFormModel::RemoveAllClick()
{
    Handle([this] {
        EndNote();
        if (FEditView == nullptr || !FEdits->Compared)
            return;
        std::vector<TEntryKey> entries;
        // Lines that are no item are passed over, so a page holding only such lines ends at the
        // check below without a question.
        for (const std::string& key : FKeys[static_cast<int>(TItemPage::Unnecessary)])
            if (const std::optional<TEntryKey> entry = EntryOfKey(key))
                entries.push_back(*entry);
        if (entries.empty())
            return;
        const std::string shown = PathForDisplay(ExtractFileName(FEdits->Compared->FileName));
        const std::string count = std::to_string(entries.size()) + (entries.size() == 1 ? " item" : " items");
        const std::string text = "Remove all " + std::to_string(entries.size()) +
                                 (entries.size() == 1 ? " unnecessary item" : " unnecessary items") + " from " + shown +
                                 "?\n\nThe reference has none of these entries. Undo puts them back.";
        if (!FEditView->Ask(TQuestion{text, "Remove All", false}))
            return;
        if (!ReadStoredValues()) {
            RefuseChangedFile(TItemPage::Unnecessary);
            return;
        }
        TEditState::TStep step{*FEdits->Compared, TItemPage::Unnecessary, {}, "Removal of " + count};
        for (const TEntryKey& key : entries)
            step.Edits.push_back({key, StoredValue(key), std::nullopt});
        const std::string fileName = step.File.FileName;
        FEdits->Undo.push_back(std::move(step));
        std::string refusal;
        const bool written = WriteStep(false, refusal);
        // No entries to select next, since the ones listed on this page were all part of the step.
        CompareAfterEdit(fileName, TItemPage::Unnecessary, nullptr);
        ShowEditStates();
        ShowEditRefusal(refusal);
        if (written)
            ShowNote(count + " removed from " + shown + ".");
    });
}

bool TMainFormModel::CanClose()
{
    // Stays true unless the question is asked and answered with no: without typed text or without
    // a view, nothing holds the window open.
    bool close = true;
    Handle([&] {
        const size_t unsaved = FEditView != nullptr ? FEditPane->UnsavedCount() : 0;
        if (unsaved == 0)
            return;
        const std::string text =
            unsaved == 1 ? "A translation typed in the window is not saved.\n\nClose the window, and lose it?"
                         : std::to_string(unsaved) +
                               " translations typed in the window are not saved.\n\nClose the window, and lose them?";
        close = FEditView->Ask(TQuestion{text, "Close", false});
    });
    return close;
}

}  // namespace quorvale::model
