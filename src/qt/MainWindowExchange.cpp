// The main window's part in export and import: the menu entries and the dialogs that the model asks for.
#include "qt/ApplicationShell.h"
#include "qt/MainWindow.h"
#include "qt/WindowPaths.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace quorvale::qt {

namespace {

const QString kExchangeFilter = QStringLiteral("XLIFF 1.2 (*.xlf *.xliff);;PO (*.po)");

}  // namespace

void TMainForm::AddExchangeMenuItems(QMenu* menu, model::TItemPage page)
{
    menu->addSeparator();
    const int index = static_cast<int>(page);
    if (page != model::TItemPage::Unnecessary) {
        QAction* exportItem = menu->addAction(QString::fromLatin1(model::kExportMenuText));
        ExportMenuItems[index] = exportItem;
        connect(exportItem, &QAction::triggered, this,
                [this, page] { RunHandler(this, [this, page] { FModel->ExportForTranslationClick(page); }); });
    }
    QAction* importItem = menu->addAction(QString::fromLatin1(model::kImportMenuText));
    ImportMenuItems[index] = importItem;
    connect(importItem, &QAction::triggered, this,
            [this] { RunHandler(this, [this] { FModel->ImportTranslationsClick(); }); });
}

bool TMainForm::AskExportFileName(const std::string& suggested, std::string& path)
{
    QFileDialog dialog(this, QString::fromLatin1(model::kExportTitle), DirectoryEdit->text(), kExchangeFilter);
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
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
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = CorePath(dialog.selectedFiles().front());
    return true;
}

bool TMainForm::ConfirmImport(const std::string& summary)
{
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(model::kApplicationTitle),
                    QString::fromStdString(summary), QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("ImportConfirmation"));
    box.setTextFormat(Qt::PlainText);
    QPushButton* import = box.addButton(QStringLiteral("Import"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(import);
    ExecModal(box);
    return box.clickedButton() == import;
}

void TMainForm::ShowInformation(const std::string& text)
{
    QMessageBox box(QMessageBox::Information, QString::fromLatin1(model::kApplicationTitle),
                    QString::fromStdString(text), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    ExecModal(box);
}

}  // namespace quorvale::qt
