// The window's export and import: TMainFormModel's handlers for them, kept apart from the rest of the model.
#include "model/ExchangeActions.h"

#include "exchange/ExportJob.h"
#include "exchange/ImportJob.h"
#include "history/OutdatedSource.h"
#include "model/Application.h"
#include "model/FormTable.h"
#include "model/MainFormModel.h"

namespace quorvale::model {

namespace {

// Turns a list box's index into the entry it stands for. A missing list, a negative index and one
// past the end all give null, so with three entries 2 gives the last and 3 gives null. The pointer
// leads into the list itself and is good only while that list stays as it is.
const TAvailableLocalization* Selected(const TAvailableLocalizationList* list, int index)
{
    return list != nullptr && index >= 0 && static_cast<size_t>(index) < list->size()
               ? &(*list)[static_cast<size_t>(index)]
               : nullptr;
}

}  // namespace

TImportQuestion ImportQuestion(const std::string& fileName, const std::string& summary)
{
    const std::string shown = PathForDisplay(fileName);
    // The false keeps Import off the Enter key, so Enter answers with Cancel.
    return TImportQuestion{summary + "\n\n" + shown +
                               " will be rewritten in place with these translations; every other line stays as it is.",
                           "Import", false};
}

// Resolves both chosen languages, asks for a file name, then fills a TExportJob with the kind of
// items that `page` shows and runs it. Failures are thrown with text meant for the user, which the
// second lambda shows as an error.
void TMainFormModel::ExportForTranslationClick(TItemPage page)
{
    // Lives until the handler returns, so it spans the dialog as well as the job.
    const THandlingScope handling(FHandling);
    RunReported(
        [&] {
            EndNote();
            const TAvailableLocalization* reference =
                Selected(FAvailable.get(), FView.LanguageSelection(TLanguageBox::Reference));
            const TAvailableLocalization* comparison =
                Selected(FAvailable.get(), FView.LanguageSelection(TLanguageBox::Comparison));
            // Tested before the dialog opens, so that the user isn't asked for a name when there
            // is nothing to export. These cases end without a message.
            if (FExchangeView == nullptr || reference == nullptr || comparison == nullptr ||
                page == TItemPage::Unnecessary)
                return;
            // Cuts a four-character extension by length: "german.lng" leads to the suggestion
            // "german.xlf". A name of four characters or fewer is kept whole, so it can't become
            // empty.
            std::string name = ExtractFileName(comparison->FileName);
            if (name.size() > 4)
                name.resize(name.size() - 4);
            std::string path;
            if (!FExchangeView->AskExportFileName(name + ".xlf", path))
                return;
            // The format follows the name the user confirmed, not the suggested one, so typing .po
            // over .xlf switches it. Another ending stops here, before the job runs.
            const auto format = ExchangeFormatFromFileName(path);
            if (!format)
                throw std::runtime_error("The file name must end in .xlf, .xliff or .po");

            TExportJob job;
            job.Format = *format;
            job.OutputFile = path;
            // On the Outdated Items page both flags stay false; that page sets its own flag and
            // list below.
            job.Items.Missing = page == TItemPage::Missing;
            job.Items.Suspicious = page == TItemPage::Suspicious;
            if (page == TItemPage::Outdated) {
                // The page's items, from the source it counted them from: the chosen older copy, else history.
                TOutdatedSource source;
                if (!FBaseline.empty())
                    source = {TOutdatedSource::TKind::Directory, FBaseline};
                const TOutdatedReport report = FindOutdatedItems(*reference, *comparison, source);
                // A report that is not available is an error, but an available one without items
                // goes on to the job.
                if (!report.Available)
                    throw std::runtime_error("There are no outdated items to export without a history or a baseline");
                job.Items.Outdated = true;
                job.Items.OutdatedItems = OutdatedExportItems(report.Result.Items);
            }
            const TExportResult result = RunExportJob(*reference, *comparison, job);
            // The job returns a failed write as a flag. Throwing here keeps the note below from
            // announcing a file that was not written. The message holds the path as displayed, the
            // exception also the path itself.
            if (result.WriteFailed)
                throw EFileError("Cannot write \"" + PathForDisplay(path) + "\"", path);
            const size_t units = result.File.Units.size();
            ShowNote(std::to_string(units) + (units == 1 ? " item" : " items") + " exported to " +
                     PathForDisplay(ExtractFileName(path)) + ".");
            // Entries left out don't undo the export: the file is written by now, and the warning
            // names each entry with its reason.
            if (!result.LeftOut.empty()) {
                std::string warning = "Left out of the export:";
                for (const TLeftOut& item : result.LeftOut)
                    warning += "\n" + EntryKeyText(item.Key) + ": " + item.Reason;
                FView.ShowWarning(warning);
            }
        },
        [this](const std::string& text) { FView.ShowError(text); });
}

// Reads the exchange file first and lets its language pick the file to change, then plans, asks
// and writes. Each return or throw before job.Write() leaves the localization file as it was.
void TMainFormModel::ImportTranslationsClick()
{
    const THandlingScope handling(FHandling);
    RunReported(
        [&] {
            EndNote();
            const TAvailableLocalization* reference =
                Selected(FAvailable.get(), FView.LanguageSelection(TLanguageBox::Reference));
            // A reference that is not null also proves that FAvailable is set, which the
            // dereference below relies on. The comparison may still be unselected here.
            if (FExchangeView == nullptr || reference == nullptr)
                return;
            std::string path;
            if (!FExchangeView->AskImportFileName(path))
                return;
            const TTransferFile file = ReadImportFile(path);
            // The file of the exchange file's language; without one, the chosen comparison language.
            int index = FindExchangeTarget(*FAvailable, file);
            // Only a file that names no language falls back on the selection. One that names a
            // language without a match keeps its negative index and fails below, so its
            // translations can't land in another language's file.
            if (index < 0 && file.TargetLanguage.empty())
                index = FView.LanguageSelection(TLanguageBox::Comparison);
            const TAvailableLocalization* comparison = Selected(FAvailable.get(), index);
            if (comparison == nullptr)
                throw std::runtime_error(ExtractFileName(path) + " is for " + file.TargetLanguage +
                                         ", and the directory holds no file of that language");
            // Comparing addresses is enough, as both pointers lead into the same list.
            if (comparison == reference)
                throw std::runtime_error("The file is for the reference language itself");

            // The plan is read for the summary and the question before anything is written;
            // job.Write() follows only after the user's consent.
            const TImportJob job(*reference, *comparison, file, ExtractFileName(path), false);
            const TImportPlan& plan = job.Plan();
            const std::string fileName = ExtractFileName(comparison->FileName);
            const std::string summary = ImportSummary(fileName, plan);
            // The refusals and conflicts, worded as the command line words them, before anything is written.
            std::string details = RefusalsText(plan, ExtractFileName(path), fileName);
            if (plan.Conflicts > 0)
                details += kImportConflictsKept;
            // The blank line is added only when there are refusals or conflicts, so a plain
            // summary gets no gap after it.
            if (!details.empty())
                details = "\n\n" + details;
            // With no edits there is nothing to confirm, but refusals and conflicts are still
            // shown, since they may be why nothing is left.
            if (plan.Edits.empty()) {
                FExchangeView->ShowInformation(summary + details + "\n\nNothing to write.");
                return;
            }
            if (!FExchangeView->ConfirmImport(ImportQuestion(fileName, summary + details)))
                return;
            job.Write();
            // Compared again as the files' change is followed: the reference picked, the file just written
            // as the comparison, the lines in view on each page.
            CompareAfterEdit(comparison->FileName, TItemPage::Missing, nullptr);
            // Comes after the new comparison, and without the details, which the question has
            // already shown.
            ShowNote(summary);
        },
        [this](const std::string& text) { FView.ShowError(text); });
}

}  // namespace quorvale::model
