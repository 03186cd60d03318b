// The state of the window's edits of the comparison file, TMainFormModel's own (EditActions.cpp): the steps
// that Undo takes back, and what the comparison file held when the window read it.
#pragma once

#include "core/outdated/StoredEntries.h"
#include "exchange/LngEdits.h"
#include "model/EditActions.h"
#include "model/MainFormModel.h"

#include <optional>
#include <string>
#include <vector>

namespace quorvale::model {

struct TMainFormModel::TEditState {
    // One save or removal, as it was written into one file.
    struct TStep {
        TAvailableLocalization File;
        TItemPage Page = TItemPage::Missing;
        std::vector<TLngEdit> Edits;  // Before: what the file held; After: what was written
        std::string What;             // "Save of 0001-0000-0004", "Removal of 3 items"
    };
    std::vector<TStep> Undo;  // the last one last

    // The comparison file as the last comparison read it: the file and its stamp taken just before. Its values
    // as stored are read once an edit needs them, and only while the file still has that stamp: then they are
    // what the comparison read.
    std::optional<TAvailableLocalization> Compared;
    std::optional<TFileStamp> ComparedStamp;
    std::optional<TStoredEntries> Stored;

    std::optional<TEditMenuStates> Shown;  // what the window was told last
};

}  // namespace quorvale::model
