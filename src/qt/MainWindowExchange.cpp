// The main window's part in export and import: the dialogs that the model asks for.
#include "qt/ApplicationShell.h"
#include "qt/MainWindow.h"
#include "qt/WindowPaths.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace quorvale::qt {

namespace {

// Both dialogs offer the same two filters; Qt splits the string at ";;" and starts with the first,
// so XLIFF is preselected.
const QString kExchangeFilter = QStringLiteral("XLIFF 1.2 (*.xlf *.xliff);;PO (*.po)");

}  // namespace

// Returns false on cancel and leaves `path` as it was; only an accepted dialog writes it, after
// CorePath has converted the name for the model.
bool TMainForm::AskExportFileName(const std::string& suggested, std::string& path)
{
    QFileDialog dialog(this, QString::fromLatin1(model::kExportTitle), DirectoryEdit->text(), kExchangeFilter);
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile accepts a name that does not exist yet; in save mode the dialog itself asks before
    // it takes an existing file.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectFile(QString::fromStdString(suggested));
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = CorePath(dialog.selectedFiles().front());
    return true;
}

bool TMainForm::AskImportFileName(std::string& path)
{
    QFileDialog dialog(this, QString::fromLatin1(model::kImportTitle), DirectoryEdit->text(), kExchangeFilter);
    dialog.setObjectName(QStringLiteral("ImportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile limits the choice to one file that is already there, so the front of the list
    // is the whole answer.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = CorePath(dialog.selectedFiles().front());
    return true;
}

bool TMainForm::ConfirmImport(const model::TImportQuestion& question)
{
    return AskQuestion(this, QStringLiteral("ImportConfirmation"), QString::fromStdString(question.Text),
                       QString::fromStdString(question.Action), question.ActionIsDefault);
}

void TMainForm::ShowInformation(const std::string& text)
{
    QMessageBox box(QMessageBox::Information, QString::fromLatin1(model::kApplicationTitle),
                    QString::fromStdString(text), QMessageBox::Ok, this);
    // Without this, QMessageBox guesses the format, and a text that looks like markup would be
    // shown as rich text.
    box.setTextFormat(Qt::PlainText);
    ExecModal(box);
}

}  // namespace quorvale::qt
