// A catalogued file read once for export and import: its bytes as read, the tree the loader builds from
// them, and the document that finds the tree's entries among the bytes.
#pragma once

#include "core/LngDocument.h"
#include "core/Localization.h"
#include "core/SafeWrite.h"

#include <memory>
#include <optional>

namespace quorvale::cli {

struct TLoadedFile {
    TFileSnapshot Snapshot;
    std::unique_ptr<TLocalization> Tree;
    std::optional<TLngDocument> Document;
};

// Reads and loads the file of `entry`. Throws what the loader throws.
inline TLoadedFile LoadForExchange(const TAvailableLocalization& entry)
{
    TLoadedFile file;
    file.Snapshot = ReadFileSnapshot(entry.FileName);
    TMemorySource source(file.Snapshot.Bytes.data(), file.Snapshot.Bytes.size());
    file.Tree = LoadLocalization(entry, source, file.Snapshot.Bytes.size());
    file.Document.emplace(file.Snapshot.Bytes, *file.Tree, entry.FileName);
    return file;
}

}  // namespace quorvale::cli
