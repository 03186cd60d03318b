/*
 * Stamps the files of a directory, and carries a page's selection and scroll position over to a
 * new list of lines. Row numbers may shift between two comparisons, so KeepPage turns them into
 * keys and RestorePage looks those keys up among the new lines. No state is held here: the caller
 * keeps the stamps and the TKeptPage in between.
 */
#include "model/FileFollowing.h"

#include <algorithm>
#include <optional>

namespace quorvale::model {

std::map<std::string, TFileStamp> StampLocalizationFiles(const std::string& directory)
{
    std::map<std::string, TFileStamp> stamps;
    if (!DirectoryExists(directory))
        return stamps;
    const std::string searched = NormalizeDirectory(directory);
    // The name is appended directly, so `searched` has to end in a separator. A file that yields
    // no stamp is left out, just like one that is gone.
    for (const std::string& name : FindLocalizationFiles(searched))
        if (std::optional<TFileStamp> stamp = FileStamp(searched + name))
            stamps.emplace(name, *stamp);
    return stamps;
}

TKeptPage KeepPage(const std::vector<std::string>& keys, std::vector<int> selected, int topRow)
{
    TKeptPage kept;
    // Sorting the rows first is what puts the kept keys in top to bottom order.
    std::sort(selected.begin(), selected.end());
    for (const int row : selected)
        if (row >= 0 && static_cast<size_t>(row) < keys.size())
            kept.Selected.push_back(keys[static_cast<size_t>(row)]);
    kept.TopRow = std::max(0, topRow);
    if (static_cast<size_t>(kept.TopRow) < keys.size())
        kept.Top = keys[static_cast<size_t>(kept.TopRow)];
    return kept;
}

TRestoredPage RestorePage(const std::vector<std::string>& keys, const TKeptPage& kept)
{
    TRestoredPage restored;
    if (keys.empty())
        return restored;
    if (kept.Next.empty()) {
        for (size_t row = 0; row < keys.size(); ++row)
            if (std::find(kept.Selected.begin(), kept.Selected.end(), keys[row]) != kept.Selected.end())
                restored.Selected.push_back(static_cast<int>(row));
    }
    // The order of Next outranks the order of the lines: a later prefix is tried only when no line
    // begins with the earlier one.
    for (const std::string& next : kept.Next) {
        const auto found = std::find_if(keys.begin(), keys.end(),
                                        [&](const std::string& key) { return key.compare(0, next.size(), next) == 0; });
        if (found != keys.end()) {
            restored.Selected.push_back(static_cast<int>(found - keys.begin()));
            break;
        }
    }
    // The fallback when the top line's key is gone: a kept row 40 among 10 lines becomes row 9.
    restored.Top = std::min(kept.TopRow, static_cast<int>(keys.size()) - 1);
    const auto found = std::find(keys.begin(), keys.end(), kept.Top);
    if (!kept.Top.empty() && found != keys.end())
        restored.Top = static_cast<int>(found - keys.begin());
    return restored;
}

}  // namespace quorvale::model
