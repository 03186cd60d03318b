// The popup menus of the pages' lists: made with the window, opened at the mouse or for the keyboard, their
// copy items enabled as the model says.
#include "win32/MainWindow.h"

#include "model/Application.h"
#include "model/FormTable.h"
#include "win32/MessageBoxes.h"
#include "win32/WinText.h"

namespace quorvale::win32 {

// Each page's list has a popup menu, its items as the window's table lists them: the copy items, the
// baseline of the Outdated Items, export and import.
void TMainForm::CreatePopupMenus()
{
    for (int page = 0; page < model::kItemPageCount; ++page) {
        FPopupMenus[page] = CreatePopupMenu();
        for (const model::TPageMenuItem item : model::PageMenuItems(page)) {
            int id = 0;
            switch (item) {
            case model::TPageMenuItem::Copy: id = kCopyItems[page]; break;
            case model::TPageMenuItem::CopyAll: id = kCopyAllItems[page]; break;
            case model::TPageMenuItem::ChooseBaseline: id = kChooseBaselineMenuItem; break;
            case model::TPageMenuItem::Export: id = kExportItems[page]; break;
            case model::TPageMenuItem::Import: id = kImportTranslationsMenuItem; break;
            case model::TPageMenuItem::Separator: break;
            }
            if (item == model::TPageMenuItem::Separator)
                AppendMenuA(FPopupMenus[page], MF_SEPARATOR, 0, nullptr);
            else if (id != 0)
                AppendMenuA(FPopupMenus[page], MF_STRING, static_cast<UINT_PTR>(id), model::PageMenuCaption(item));
        }
        // Behind one more separator, the items that change the comparison file, disabled until the model
        // says otherwise.
        AppendMenuA(FPopupMenus[page], MF_SEPARATOR, 0, nullptr);
        for (const model::TEditMenuItem item : model::PageEditMenuItems(page)) {
            const int id = item == model::TEditMenuItem::Remove      ? kRemoveItemMenuItem
                           : item == model::TEditMenuItem::RemoveAll ? kRemoveAllMenuItem
                                                                     : kUndoMenuItem;
            AppendMenuA(FPopupMenus[page], MF_STRING | MF_GRAYED, static_cast<UINT_PTR>(id),
                        model::EditMenuCaption(item));
        }
    }
}

// The same on every page's menu (a page without Remove ignores its state); Undo's caption names what it takes
// back, in Unicode (a file's name may hold any letter).
void TMainForm::SetEditMenuStates(const model::TEditMenuStates& states)
{
    std::wstring undo = Utf8ToWide(states.UndoCaption.empty() ? model::kUndoCaption : states.UndoCaption);
    for (const HMENU menu : FPopupMenus) {
        if (menu == nullptr)
            continue;
        EnableMenuItem(menu, kRemoveItemMenuItem, MF_BYCOMMAND | (states.Remove ? MF_ENABLED : MF_GRAYED));
        EnableMenuItem(menu, kRemoveAllMenuItem, MF_BYCOMMAND | (states.RemoveAll ? MF_ENABLED : MF_GRAYED));
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_STRING | MIIM_STATE;
        item.dwTypeData = undo.data();
        item.fState = states.Undo ? MFS_ENABLED : MFS_GRAYED;
        SetMenuItemInfoW(menu, kUndoMenuItem, FALSE, &item);
    }
}

bool TMainForm::Ask(const model::TQuestion& question)
{
    return AskToProceed(FHandle, model::kApplicationTitle, question.Text, question.Action, question.ActionIsDefault);
}

// The popup menu of a page's list at the mouse, or for the keyboard (-1) under the list's current line where
// it is in view, else at the list's top left.
void TMainForm::ShowPopupMenu(int page, HWND list, LPARAM where)
{
    POINT at{static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
    if (where == -1) {
        RECT line{}, client{};
        GetClientRect(list, &client);
        const auto caret = SendMessageA(list, LB_GETCARETINDEX, 0, 0);
        at = POINT{0, 0};
        if (caret >= 0 &&
            SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(caret), reinterpret_cast<LPARAM>(&line)) != LB_ERR &&
            line.bottom > client.top && line.bottom <= client.bottom)
            at = POINT{client.left, line.bottom};
        ClientToScreen(list, &at);
    }
    TrackPopupMenu(FPopupMenus[page], TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, FHandle, nullptr);
}

void TMainForm::SetCopyEnabled(model::TItemPage page, bool copySelected, bool copyAll)
{
    const int index = static_cast<int>(page);
    EnableMenuItem(FPopupMenus[index], static_cast<UINT>(kCopyItems[index]),
                   MF_BYCOMMAND | (copySelected ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(FPopupMenus[index], static_cast<UINT>(kCopyAllItems[index]),
                   MF_BYCOMMAND | (copyAll ? MF_ENABLED : MF_GRAYED));
}

}  // namespace quorvale::win32
