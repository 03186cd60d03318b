// The catalogue's reading of a header on arbitrary bytes: it never throws, and it accepts exactly the
// files that a plain reading of whole lines accepts, with the same language name, identifier and number.
// When it accepts a file that the loader can also read, the tree begins with header entry 0002 as
// property 2 of submodule 0 of module 0, an integer.
#include "FuzzCommon.h"

using namespace quorvale;
using namespace quorvale::fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The catalogue cuts a language name after 1000 bytes; in UTF-8 that cut can fall inside a character.
    SelectFuzzCodePage(65001);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemorySource source(data, size);
    TWideReader reader(source, size);
    TAvailableLocalization entry;
    entry.FileName = "untouched";
    const bool accepted = ReadLocalizationHeader(reader, entry);  // declared never to throw
    FUZZ_CHECK(reader.Position() <= size);
    FUZZ_CHECK(entry.FileName == "untouched");

    const auto expected = PlainHeader(data, size);
    FUZZ_CHECK(accepted == expected.has_value());
    if (!accepted)
        return 0;
    FUZZ_CHECK(entry.LangName.size() <= 1000);
    FUZZ_CHECK(entry.LangName == expected->LangName);
    FUZZ_CHECK(entry.LangID == expected->LangID);
    FUZZ_CHECK(entry.HeaderNumber == expected->HeaderNumber);

    TMemorySource again(data, size);
    try {
        const auto tree = LoadLocalization(entry, again, size);
        FUZZ_CHECK(!tree->Modules.empty());
        const TModule& first = tree->Modules[0];
        FUZZ_CHECK(first.Number == 0 && first.Submodules[0].Number == 0);
        const TProp& prop = first.Submodules[0].Props[0];
        FUZZ_CHECK(prop.Number == 2 && prop.PropType == 1);
    } catch (const ELocalization&) {
    } catch (const EConvertError&) {
    }
    return 0;
}
