// Following the files behind the window: the stamps that tell whether the .lng files of a directory changed,
// and what the user saw of a page, kept by the keys of its lines, so that the same lines are selected and at
// the top once the files were compared again. No GUI library here.
#pragma once

#include "core/platform/Platform.h"

#include <map>
#include <string>
#include <vector>

namespace quorvale::model {

// The .lng files of a directory and their stamps, by name; none where the directory is not there.
std::map<std::string, TFileStamp> StampLocalizationFiles(const std::string& directory);

// What the user saw of a page, by the keys of its lines.
struct TKeptPage {
    std::vector<std::string> Selected;  // the keys of the selected lines, top to bottom
    std::string Top;                    // the key of the line at the top; empty where the page held none
    int TopRow = 0;
    // Where not empty, the line to select in place of Selected (after an edit: the next item): the first line
    // whose key begins with one of these, taken in this order; none where no line's does.
    std::vector<std::string> Next;
};

// A page of lines with `keys`, with `selected` rows (in any order; a row past the lines is dropped) and
// the line `topRow` at the top.
TKeptPage KeepPage(const std::vector<std::string>& keys, std::vector<int> selected, int topRow);

// The same page after the files were compared again, for lines with `keys`: the rows whose keys were
// selected, in order, and the row to show at the top. The line that was at the top stays there; where it is
// gone, the page stays about where it was. A page without lines selects nothing and has no top (-1).
struct TRestoredPage {
    std::vector<int> Selected;
    int Top = -1;
};
TRestoredPage RestorePage(const std::vector<std::string>& keys, const TKeptPage& kept);

}  // namespace quorvale::model
