// The loader on arbitrary bytes as a file: it either builds a tree that keeps every invariant the walk
// relies on, or throws ELocalization or EConvertError, and in both cases it agrees with a plain line-by-line
// reading of the same bytes (same properties, or the same error and message).
#include "FuzzCommon.h"

using namespace quorvale;
using namespace quorvale::fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectFuzzCodePage(1252);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TAvailableLocalization entry;
    entry.FileName = "/fuzz/input.lng";
    entry.LangName = "Fuzz";
    entry.LangID = 0x0409;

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
