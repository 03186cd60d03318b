// The loader on arbitrary bytes as a file: it either builds a tree that keeps every invariant the walk
// relies on, or throws ELocalization or EConvertError, and in both cases it agrees with a plain line-by-line
// reading of the same bytes (same properties, or the same error and message).
#include "FuzzCommon.h"
#include "core/text/AsciiCopy.h"

#include <cstdlib>

using namespace quorvale;
using namespace quorvale::fuzz;

namespace {

// The code pages the inputs are read under: Windows-1252 (whose Latin-1 letters the vector copy keeps),
// UTF-8 and Windows-1251; only the one QUORVALE_CODEPAGE names, when it is set.
std::vector<std::unique_ptr<TCodePage>> gPages;
size_t gActivePage = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* requested = std::getenv("QUORVALE_CODEPAGE");
    if (requested != nullptr && *requested != '\0') {
        gPages.push_back(MakeCodePage(RequestedCodePageNumber()));
    } else {
        for (const unsigned number : {1252u, 65001u, 1251u})
            gPages.push_back(MakeCodePage(number));
    }
    gPages[0] = ExchangeCodePage(std::move(gPages[0]));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TAvailableLocalization entry;
    entry.FileName = "/fuzz/input.lng";
    entry.LangName = "Fuzz";
    entry.LangID = 0x0409;

    // The input's size picks its code page and its form of the ASCII copy, so that each pairing meets
    // many inputs.
    const size_t page = size % gPages.size();
    if (page != gActivePage) {
        gPages[gActivePage] = ExchangeCodePage(std::move(gPages[page]));
        gActivePage = page;
    }
    SelectVectorPath(static_cast<TVectorPath>(size / gPages.size() % 3));

    const TPlainLoad expected = PlainLoad(data, size, entry.FileName);
    TMemorySource source(data, size);
    std::string kind, message;
    std::unique_ptr<TLocalization> tree;
    try {
        tree = LoadLocalization(entry, source, size);
    } catch (const ELocalization& error) {
        kind = "ELocalization";
        message = error.what();
    } catch (const EConvertError& error) {
        kind = "EConvertError";
        message = error.what();
    }
    FUZZ_CHECK(kind == expected.ErrorKind);
    FUZZ_CHECK(message == expected.Message);
    if (!tree)
        return 0;
    FUZZ_CHECK(tree->FileName == entry.FileName && tree->LangName == entry.LangName && tree->LangID == entry.LangID);
    FUZZ_CHECK(tree->HeaderNumber == 0);
    FUZZ_CHECK(FlattenTree(*tree) == expected.Props);
    FreeLocalization(tree);
    FUZZ_CHECK(tree == nullptr);
    return 0;
}
