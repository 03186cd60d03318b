/*
 * Runs an export from two catalogued files to the finished text. Both sides are loaded, units are
 * collected from them, and suggestions may then fill units that are still open. Language tags are
 * set before the writer runs, because it takes them from the same result. The text is returned
 * whether or not it is also written to disk.
 */
#include "exchange/ExportJob.h"

#include "QuorvaleVersion.h"

#include "core/platform/LanguageTags.h"
#include "exchange/ExchangeSide.h"
#include "exchange/ExportSuggestions.h"

#include <filesystem>
#include <fstream>

namespace quorvale {

std::vector<TOutdatedInput> OutdatedExportItems(const std::vector<TOutdatedItem>& items)
{
    std::vector<TOutdatedInput> inputs;
    inputs.reserve(items.size());
    for (const TOutdatedItem& item : items)
        inputs.push_back({{item.Module, item.Submodule, item.Prop}, Utf8Text(item.Was)});
    return inputs;
}

TExportResult RunExportJob(const TAvailableLocalization& reference, const TAvailableLocalization& comparison,
                           const TExportJob& job)
{
    TExportResult result;
    {
        // This block ends the life of both trees and documents before the text is built, so they
        // do not occupy memory together with it.
        const TExchangeSide referenceSide = LoadExchangeSide(reference);
        const TExchangeSide comparisonSide = LoadExchangeSide(comparison);
        result.File = CollectExportUnits(*referenceSide.Document, reference, *comparisonSide.Document, comparison,
                                         *referenceSide.Tree, *comparisonSide.Tree, job.Items, result.LeftOut);
        if (job.SuggestSimilarity >= 0)
            result.Suggested = FillSuggestions(result.File, *referenceSide.Document, *comparisonSide.Document,
                                               job.Items.OutdatedItems, job.SuggestSimilarity);
    }
    result.File.SourceLanguage = LanguageTagFromLangID(reference.LangID);
    result.File.TargetLanguage = LanguageTagFromLangID(comparison.LangID);
    result.Text = job.Format == TExchangeFormat::Po ? WritePo(result.File, QUORVALE_VERSION)
                                                    : WriteXliff(result.File, QUORVALE_VERSION);
    if (!job.OutputFile.empty()) {
        std::ofstream out(std::filesystem::path(job.OutputFile), std::ios::binary | std::ios::trunc);
        out << result.Text;
        // Closing flushes the buffer, so a write that fails only then still shows in the stream
        // state; a failed open shows there too.
        out.close();
        result.WriteFailed = !out;
    }
    return result;
}

}  // namespace quorvale
