// A .lng file's bytes as the exchange code edits them: the document together with the tree loaded from the
// same bytes (the document finds its entries by the tree's line numbers).
#pragma once

#include "core/lng/Localization.h"
#include "core/platform/Platform.h"
#include "exchange/LngDocument.h"

#include <memory>
#include <string>

namespace quorvale::test {

struct TDocument {
    std::unique_ptr<TLocalization> Tree;
    std::unique_ptr<TLngDocument> Document;
};

inline TDocument LoadDocument(const std::string& bytes)
{
    TAvailableLocalization entry;
    entry.FileName = "test.lng";
    TMemorySource source(bytes.data(), bytes.size());
    TDocument result;
    result.Tree = LoadLocalization(entry, source, bytes.size());
    result.Document = std::make_unique<TLngDocument>(bytes, *result.Tree, entry.FileName);
    return result;
}

}  // namespace quorvale::test
