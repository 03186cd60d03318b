#include "exchange/ImportJob.h"

#include <filesystem>

namespace quorvale {

TTransferFile ReadImportFile(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(std::filesystem::path(path), error);
    if (!error && size > kMaxExchangeBytes)
        throw EExchangeFormat("the file is larger than " + std::to_string(kMaxExchangeBytes >> 20) + " MiB", path);
    const TFileSnapshot read = ReadFileSnapshot(path);
    return ReadExchangeFile(read.Bytes, path);
}

TImportJob::TImportJob(const TAvailableLocalization& reference, const TAvailableLocalization& comparison,
                       const std::vector<TTransferUnit>& units, bool force)
    : FComparisonEntry(comparison)
{
    const TExchangeSide referenceSide = LoadExchangeSide(reference);
    FComparison = LoadExchangeSide(comparison);
    FPlan = PlanImport(*referenceSide.Document, *FComparison.Document, units, force);
}

void TImportJob::Write(const TReplaceOptions& options) const
{
    if (FPlan.Edits.empty())
        return;
    // What is written must load as the file did: the check reads the new content, not the file again.
    TMemorySource source(FPlan.NewBytes.data(), FPlan.NewBytes.size());
    LoadLocalization(FComparisonEntry, source, FPlan.NewBytes.size());
    ReplaceFileContent(FComparisonEntry.FileName, FPlan.NewBytes, FComparison.Snapshot, options);
}

}  // namespace quorvale
