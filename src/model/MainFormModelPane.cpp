// The window model and its edit pane: the pane told the pair compared and the item selected.
#include "model/MainFormModel.h"

#include "model/Application.h"
#include "model/EditPane.h"
#include "model/ItemPages.h"

#include "core/lng/Scanner.h"
#include "core/text/CodePage.h"

namespace quorvale::model {

namespace {

// The key at the start of an item line or a key text ("MMMM-SSSS-PPPP...").
std::optional<TEntryKey> LeadingKey(std::string_view text)
{
    return text.size() >= 14 ? ParseEntryKey(text.substr(0, 14)) : std::nullopt;
}

// The text of an item line after "MMMM-SSSS-PPPP-T:".
std::string_view ItemText(std::string_view line)
{
    const size_t colon = line.find(':');
    return colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
}

// A value as stored, as the loader reads it: without its blanks at the end, in UTF-8.
std::string TrimmedUtf8(std::u16string_view text) { return Utf8Text(TrimBlankEnd(text)); }

}  // namespace

void TMainFormModel::SetEditPaneView(IEditPaneView* view) { FEditPane->SetView(view); }

void TMainFormModel::ItemSelectionChange(TItemPage page)
{
    const THandlingScope handling(FHandling);
    RunReported(
        [this, page] {
            FPanePage = page;
            ShowPaneItem();
            ShowEditStates();
        },
        [this](const std::string& text) { FView.ShowError(text); });
}

void TMainFormModel::ShowPaneItem()
{
    std::optional<TPaneItem> item;
    const std::vector<int> rows = FView.SelectedItems(FPanePage);
    const std::vector<std::string>& lines = Lines(FPanePage);
    if (rows.size() == 1 && rows[0] >= 0 && static_cast<size_t>(rows[0]) < lines.size()) {
        const auto row = static_cast<size_t>(rows[0]);
        const TCodePage& codePage = ActiveCodePage();
        TPaneItem found;
        found.Page = FPanePage;
        std::optional<TEntryKey> key;
        switch (FPanePage) {
        case TItemPage::Missing:
            // The page's lines are the item lines in UTF-8 (or the line that says there are none).
            key = LeadingKey(lines[row]);
            found.English = ItemText(lines[row]);
            break;
        case TItemPage::Suspicious:
            if (row < FSuspiciousItems.size() && !FSuspiciousItems[row].ItemLine.empty()) {
                const TSuspiciousItem& suspicious = FSuspiciousItems[row];
                key = LeadingKey(suspicious.ItemLine);
                found.English = codePage.ToUtf8(suspicious.ReferenceText);
                found.Translation = codePage.ToUtf8(ItemText(suspicious.ItemLine));
            }
            break;
        case TItemPage::Outdated:
            if (row < FOutdatedItems.size()) {
                const TOutdatedItem& outdated = FOutdatedItems[row];
                key = TEntryKey{outdated.Module, outdated.Submodule, outdated.Prop};
                found.English = TrimmedUtf8(outdated.Text);
                found.Was = TrimmedUtf8(outdated.Was);
                found.Translation = TrimmedUtf8(outdated.Translation);
            }
            break;
        case TItemPage::Unnecessary: break;
        }
        if (key) {
            found.Key = *key;
            // The translation as the file stores it, where it is still what the comparison read: the loaded
            // text passed through the program's code page, which may lack some of its characters.
            if (found.Page != TItemPage::Missing && StoredValuesNow()) {
                const std::optional<TLngValue> stored = StoredValue(found.Key);
                if (stored && stored->Type == 0)
                    found.Translation = TrimmedUtf8(stored->Text);
            }
            item = std::move(found);
        }
    }
    // An item selected on any page may be edited: what the file held is read while it still holds it.
    if (!rows.empty())
        StoredValuesNow();
    FEditPane->ShowItem(std::move(item));
}

}  // namespace quorvale::model
