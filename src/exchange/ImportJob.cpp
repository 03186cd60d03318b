/*
 * Brings an exchange file into memory under a size limit and carries one import from loading to
 * writing. The constructor checks the languages, loads both sides and makes the plan; Write then
 * hands the planned edits on and turns conflicts into one exception.
 */
#include "exchange/ImportJob.h"

#include "exchange/ExchangeText.h"

#include <filesystem>

namespace quorvale {

TTransferFile ReadImportFile(const std::string& path)
{
    std::error_code error;
    // The form with an error code does not throw: when the size cannot be told, the read below
    // goes ahead and meets the problem itself.
    const auto size = std::filesystem::file_size(std::filesystem::path(path), error);
    if (!error)
        CheckExchangeSize(size, path);
    TFileSnapshot read = ReadFileSnapshot(path);
    return ReadExchangeBytes(std::move(read.Bytes), path);
}

TTransferFile ReadImportStream(std::istream& in, const std::string& name)
{
    std::string bytes;
    char buffer[1 << 16];
    // The last block is usually short, which makes `read` fail although bytes arrived; `gcount`
    // keeps them.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<size_t>(in.gcount()));
        CheckExchangeSize(bytes.size(), name);
    }
    if (in.bad())
        throw EFOpenError("Cannot read " + name, name);
    return ReadExchangeBytes(std::move(bytes), name);
}

TImportJob::TImportJob(const TAvailableLocalization& reference, const TAvailableLocalization& comparison,
                       const TTransferFile& file, const std::string& exchangeFile, bool force)
    : FComparisonEntry(comparison)
{
    CheckExchangeLanguages(exchangeFile, file, comparison);
    // The reference is needed for planning only and goes when the constructor ends; the comparison
    // stays, since Comparison() hands it out.
    const TExchangeSide referenceSide = LoadExchangeSide(reference);
    FComparison = LoadExchangeSide(comparison);
    FPlan = PlanImport(*referenceSide.Document, *FComparison.Document, file.Units, force);
}

void TImportJob::Write(bool backup) const
{
    if (FPlan.Edits.empty())
        return;
    TLngWriteOptions options;
    options.Backup = backup;
    const TLngEditResult result = WriteLngEdits(FComparisonEntry, FPlan.Edits, options);
    if (result.Conflicts.empty())
        return;
    const std::string name = PathForDisplay(ExtractFileName(FComparisonEntry.FileName));
    std::string where;
    for (const TLngConflict& conflict : result.Conflicts)
        where += (where.empty() ? "" : ", ") + EntryKeyText(conflict.Key) +
                 (conflict.Line != 0 ? " (line " + std::to_string(conflict.Line) + ")" : "");
    throw EFileChanged(name + " was changed at " + where +
                           " while the import ran; nothing was written; run the import again",
                       FComparisonEntry.FileName);
}

}  // namespace quorvale
