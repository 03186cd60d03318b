// The window's edits of the comparison file: the edit pane's Save, Undo, and the removal of unnecessary
// items, with what the model asks of the window for them. The work itself is TMainFormModel's
// SaveTranslationClick, UndoClick, RemoveItemClick and RemoveAllClick (EditActions.cpp), each written
// through the one write path of .lng edits (exchange/LngEdits.h): in place, atomically, every other byte
// kept, into the file as it is when it is written; an entry that changed since the window read it is
// refused and shown, never overwritten.
#pragma once

#include <string>

namespace quorvale::model {

// A modal question owned by the window, titled kApplicationTitle with the question icon and two buttons:
// Action and "Cancel". Enter presses Action where ActionIsDefault, else Cancel; Escape is Cancel.
struct TQuestion {
    std::string Text;  // UTF-8, lines separated by "\n"
    std::string Action;
    bool ActionIsDefault = false;
};

// The states of the edit items of the pages' menus (FormTable.h: PageEditMenuItems), the same on every page.
struct TEditMenuStates {
    bool Undo = false;        // a save or removal of this session can be taken back (and Ctrl+Z does)
    std::string UndoCaption;  // "&Undo Save of 0001-0000-0004 in german.lng", or kUndoCaption
    bool Remove = false;      // the Unnecessary Items page has a selected item line
    bool RemoveAll = false;   // the Unnecessary Items page holds an item
    bool operator==(const TEditMenuStates&) const = default;
};

class IEditActionsView {
public:
    virtual ~IEditActionsView() = default;

    // Asks `question`; true for its Action, false for Cancel (or the box closed).
    virtual bool Ask(const TQuestion& question) = 0;

    // The edit items' states and Undo's caption, set whenever they change (after every comparison, save,
    // undo or removal, every selection change, and when a page's menu is about to open).
    virtual void SetEditMenuStates(const TEditMenuStates& states) = 0;
};

}  // namespace quorvale::model
