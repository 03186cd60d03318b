// The XLIFF reader on arbitrary bytes: it throws nothing but EExchangeFormat, what it reads survives a
// write and a second reading, and the import's plan of its units gives bytes that load.
#include "FuzzExchange.h"

using namespace quorvale;
using namespace quorvale::fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectFuzzCodePage(65001);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TPlanFiles files;
    TTransferFile file;
    try {
        file = ReadXliff(std::string_view(reinterpret_cast<const char*>(data), size), "in.xlf");
    } catch (const EExchangeFormat&) {
        return 0;
    }
    file.Units = Carried(file.Units, true);
    const std::string written = WriteXliff(file, "fuzz");
    const TTransferFile again = ReadXliff(written, "out.xlf");
    CheckSameUnits(again.Units, file.Units);
    files.Check(file.Units, size % 2 == 0);
    return 0;
}
