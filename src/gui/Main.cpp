/*
 * Builds the main window's controls and stands between them and the model that drives them.
 * Control signals go through Handle, whose handlers pass the event to FModel or do the layout;
 * FModel works the controls through the view methods in the last part. Display text crosses that
 * border as UTF-8, while paths go through CorePath and WindowPath. The controls and then FModel
 * must exist before the window is shown, because showing it hands the start-up paths to the model
 * and the forwarding handlers use FModel unchecked.
 */
#include "Main.h"

#include "Dirselct.h"
#include "IconUtils.h"
#include "Info.h"
#include "Quorvale.h"

#include "CodePage.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QKeyEvent>
#include <QShowEvent>
#include <QStringListModel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QItemSelectionModel>

#include <algorithm>

namespace quorvale::gui {

namespace {

// The core's 8-bit form of a path typed or picked in the window, and back.
std::string CorePath(const QString& path)
{
#ifdef _WIN32
    // On Windows the UTF-16 text is converted to the active code page; WindowPath reverses this by
    // way of UTF-8, which is what QString::fromStdString expects.
    return ActiveCodePage().ToAnsi(path.toStdU16String());
#else
    // encodeName uses the encoding Qt applies to file names, and decodeName in WindowPath is its
    // counterpart.
    return QFile::encodeName(path).toStdString();
#endif
}

QString WindowPath(const std::string& path)
{
#ifdef _WIN32
    return QString::fromStdString(ActiveCodePage().ToUtf8(path));
#else
    return QFile::decodeName(QByteArray::fromStdString(path));
#endif
}

QStringList ToQStringList(const std::vector<std::string>& utf8)
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(utf8.size()));
    for (const std::string& text : utf8)
        out.append(QString::fromStdString(text));
    return out;
}

int Scaled(int value, int dpi)
{
    return model::ScaleToDpi(value, dpi);
}

// Fills `page` with a read-only, single-selection list. The page owns the list and the layout, but
// a view does not take ownership of its model, so the caller must keep `model` alive.
QListView* MakeItemList(QWidget* page, const char* name, QStringListModel* model)
{
    auto* list = new QListView(page);
    list->setObjectName(QLatin1String(name));
    list->setModel(model);
    list->setUniformItemSizes(true);  // tens of thousands of lines fill at once
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    return list;
}

} // namespace

// Needs the application object to exist, since both values are read from it. The directory ends in
// exactly one added separator when it had none: "/opt/app" becomes "/opt/app/", while "/" stays as
// it is.
TStartup TStartup::FromApplication()
{
    TStartup startup;
    startup.ProgramDirectory = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    if (!startup.ProgramDirectory.endsWith(QDir::separator()))
        startup.ProgramDirectory += QDir::separator();
    // Entry 0 is the program's own name, so the arguments proper start at 1.
    startup.Arguments = QCoreApplication::arguments().mid(1);
    return startup;
}

// An empty `startup` makes FormShow ask the application instead. FormCreate sets the window's
// size, so the centring comes after it.
TMainForm::TMainForm(std::optional<TStartup> startup, QWidget* parent)
    : QWidget(parent), FStartup(std::move(startup))
{
    setObjectName(QStringLiteral("MainForm"));
    CreateControls();
    Handle(&TMainForm::FormCreate);
    CentreOnScreen(this);
}

// The model goes first (it frees the catalogue); the controls it drove go with the widget.
TMainForm::~TMainForm() = default;

void TMainForm::CreateControls()
{
    // The labels inherit this font and adjustSize measures their text with it, so it is set before
    // any of them is made.
    setFont(DesignFont());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    // Read once, so that all controls created here are scaled by the same value.
    const int dpi = ScreenDpi();
    const auto place = [dpi](QWidget* control, int left, int top, int width, int height) {
        control->setGeometry(Scaled(left, dpi), Scaled(top, dpi), Scaled(width, dpi), Scaled(height, dpi));
    };
    const auto makeLabel = [&](const char* name, const char* text, int left, int top) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setObjectName(QLatin1String(name));
        label->move(Scaled(left, dpi), Scaled(top, dpi));
        label->adjustSize();
        return label;
    };
    const auto makeButton = [&](const char* name, const char* text, int top, int width, int height) {
        auto* button = new QPushButton(QString::fromLatin1(text), this);
        button->setObjectName(QLatin1String(name));
        button->setAutoDefault(false);
        // The left edge of 0 is provisional: FormResize moves the three buttons made here to their
        // common column.
        place(button, 0, top, width, height);
        return button;
    };

    Label1 = makeLabel("Label1", "Directory:", 8, 11);
    Label2 = makeLabel("Label2", "Reference language:", 8, 43);
    Label3 = makeLabel("Label3", "Comparision language:", 8, 67);

    // The initial text is given before textChanged is connected below, so it does not reach the
    // model as a change.
    DirectoryEdit = new QLineEdit(QStringLiteral("DirectoryEdit"), this);
    DirectoryEdit->setObjectName(QStringLiteral("DirectoryEdit"));
    place(DirectoryEdit, 64, 8, 250, 21);

    SelDirButton = new QPushButton(QStringLiteral("..."), this);
    SelDirButton->setObjectName(QStringLiteral("SelDirButton"));
    SelDirButton->setAutoDefault(false);
    place(SelDirButton, 314, 8, 23, 21);

    // Drop-down lists limited to their entries: a QComboBox that is not editable.
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    place(ComboBox1, 128, 40, 209, 21);
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    place(ComboBox2, 128, 64, 209, 21);

    AboutButton = makeButton("AboutButton", "About...", 64, 75, 23);
    RefreshButton = makeButton("RefreshButton", "Refresh", 36, 75, 23);
    CloseButton = makeButton("CloseButton", "Close", 8, 75, 23);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // Only the position is set here, as FormResize works out the size from the window and from
    // this top edge.
    PageControl->move(Scaled(8, dpi), Scaled(96, dpi));
    // Both pages are created without a parent; addTab hands them to the tab widget, which then
    // owns them.
    MissingItemsTabSheet = new QWidget;
    MissingItemsTabSheet->setObjectName(QStringLiteral("MissingItemsTabSheet"));
    UnnecessaryItemsTabSheet = new QWidget;
    UnnecessaryItemsTabSheet->setObjectName(QStringLiteral("UnnecessaryItemsTabSheet"));
    // The form owns both string models, and the view methods refill them without touching the list
    // widgets.
    FMissingModel = new QStringListModel(this);
    FUnnecessaryModel = new QStringListModel(this);
    MissingItemsListBox = MakeItemList(MissingItemsTabSheet, "MissingItemsListBox", FMissingModel);
    UnnecessaryItemsListBox = MakeItemList(UnnecessaryItemsTabSheet, "UnnecessaryItemsListBox", FUnnecessaryModel);
    PageControl->addTab(MissingItemsTabSheet, QStringLiteral("Missing Items"));
    PageControl->addTab(UnnecessaryItemsTabSheet, QStringLiteral("Unnecessary Items"));
    PageControl->setCurrentIndex(0);

    // Never shown: it holds the program's icon for the About box.
    IconImage = new TIconImage(this);
    IconImage->setObjectName(QStringLiteral("IconImage"));
    place(IconImage, 368, 56, 32, 32);
    IconImage->SetIconData(ProgramIconData());
    IconImage->hide();

    MissingListPopupMenu = new QMenu(this);
    MissingListPopupMenu->setObjectName(QStringLiteral("MissingListPopupMenu"));
    CopyMissingMenuItem = MissingListPopupMenu->addAction(QStringLiteral("&Copy Item"));
    CopyMissingMenuItem->setObjectName(QStringLiteral("CopyMissingMenuItem"));
    MissingItemsListBox->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as a list view the signal reports viewport coordinates, hence the
    // mapping through the viewport and not through the list itself.
    connect(MissingItemsListBox, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        MissingListPopupMenu->popup(MissingItemsListBox->viewport()->mapToGlobal(at));
    });
    UnnecessaryItemsListBox->setContextMenuPolicy(Qt::NoContextMenu);

    // Each call places its second control right after its first, so the chain has to be set from
    // front to back.
    setTabOrder(DirectoryEdit, SelDirButton);
    setTabOrder(SelDirButton, ComboBox1);
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, AboutButton);
    setTabOrder(AboutButton, RefreshButton);
    setTabOrder(RefreshButton, CloseButton);
    setTabOrder(CloseButton, PageControl);

    // Events. The text's change event fires on every real change, typed or set by the program; the
    // drop-down lists report only the user's picks (activated), never the program's own selections.
    connect(DirectoryEdit, &QLineEdit::textChanged, this, [this] { Handle(&TMainForm::DirectoryEditChange); });
    connect(ComboBox1, &QComboBox::activated, this, [this] { Handle(&TMainForm::ComboBoxChange); });
    connect(ComboBox2, &QComboBox::activated, this, [this] { Handle(&TMainForm::ComboBoxChange); });
    connect(RefreshButton, &QPushButton::clicked, this, [this] { Handle(&TMainForm::RefreshButtonClick); });
    connect(SelDirButton, &QPushButton::clicked, this, [this] { Handle(&TMainForm::SelDirButtonClick); });
    connect(AboutButton, &QPushButton::clicked, this, [this] { Handle(&TMainForm::AboutButtonClick); });
    connect(CloseButton, &QPushButton::clicked, this, [this] { Handle(&TMainForm::CloseButtonClick); });
    // aboutToShow comes before the menu is drawn, so a SetCopyItemEnabled call made by the handler
    // already counts for this opening.
    connect(MissingListPopupMenu, &QMenu::aboutToShow, this, [this] { Handle(&TMainForm::MissingListPopupMenuPopup); });
    connect(CopyMissingMenuItem, &QAction::triggered, this, [this] { Handle(&TMainForm::CopyMissingMenuItemClick); });
}

// The cancel button: an Escape that no control takes for itself (an open drop-down list does) clicks
// Close.
void TMainForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Going through click() takes the same route as the mouse, by way of the clicked signal
        // and Handle.
        CloseButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Wraps a member function in a closure for RunHandler, so that events from signals, show, resize
// and construction share one way in.
void TMainForm::Handle(void (TMainForm::*handler)())
{
    RunHandler(this, [this, handler] { (this->*handler)(); });
}

// A positive FScreenDpi overrides the screen. Otherwise the screen's fractional value is rounded,
// for example 95.6 to 96, and 96 also stands in when there is no screen.
int TMainForm::ScreenDpi() const
{
    if (FScreenDpi > 0)
        return FScreenDpi;
    const QScreen* shownOn = screen();
    return shownOn != nullptr ? qRound(shownOn->logicalDotsPerInch()) : 96;
}

QStringList TMainForm::MissingItems() const
{
    return FMissingModel->stringList();
}

QStringList TMainForm::UnnecessaryItems() const
{
    return FUnnecessaryModel->stringList();
}

void TMainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored,
    // and must not start the model again. A show() by the program after a hide() does run this
    // branch again.
    if (!event->spontaneous()) {
        // The frame's size is not known before the window is shown, so the limit cannot be set in
        // the constructor.
        ApplyMinimumOuterSize();
        Handle(&TMainForm::FormShow);
    }
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Handle(&TMainForm::FormResize);
}

// The window may not be made smaller than 440 x 250 with its frame; Qt limits the client area, so the
// frame that the window system reports is taken off.
void TMainForm::ApplyMinimumOuterSize()
{
    // With a frame that adds 16 x 39, the client area's minimum becomes 424 x 211. The lower bound
    // of 0 keeps a very large frame from giving a negative size.
    const QSize frame = frameGeometry().size() - geometry().size();
    setMinimumSize(std::max(0, 440 - frame.width()), std::max(0, 250 - frame.height()));
}

void TMainForm::FormCreate()
{
    setWindowTitle(QString::fromLatin1(model::kApplicationTitle));
    resize(435, 350);
    model::IMainFormView& view = *this;
    // The form passes itself as the view, so the controls that the view methods reach must have
    // been created by now. The event handlers dereference FModel without a test.
    FModel = std::make_unique<model::TMainFormModel>(view);
}

// Takes the start-up data given to the constructor, or else the application's own, and converts
// the directory and each argument to the core's path form before the model sees them.
void TMainForm::FormShow()
{
    const TStartup startup = FStartup ? *FStartup : TStartup::FromApplication();
    model::TStartup paths;
    paths.ProgramDirectory = CorePath(startup.ProgramDirectory);
    for (const QString& argument : startup.Arguments)
        paths.Arguments.push_back(CorePath(argument));
    FModel->FormShow(paths);
    // Lays the controls out once more after the model has run, without waiting for a resize event.
    FormResize();
}

// Derives the layout from the current client size, the buttons' width and the tab widget's top
// edge. The buttons move sideways only and share one left edge; the tab widget changes only its
// size. FModel is not involved, so a resize never starts model work.
void TMainForm::FormResize()
{
    const model::TFormLayout layout =
        model::FormResizeLayout(width(), height(), CloseButton->width(), PageControl->y(), ScreenDpi());
    CloseButton->move(layout.ButtonLeft, CloseButton->y());
    RefreshButton->move(layout.ButtonLeft, RefreshButton->y());
    AboutButton->move(layout.ButtonLeft, AboutButton->y());
    PageControl->resize(layout.PageControlWidth, layout.PageControlHeight);
}

// Like the other short handlers below, this only passes the event on. It runs for text set by
// SetDirectoryText too, not just for typing.
void TMainForm::DirectoryEditChange()
{
    FModel->DirectoryEditChange();
}

void TMainForm::ComboBoxChange()
{
    FModel->ComboBoxChange();
}

void TMainForm::RefreshButtonClick()
{
    FModel->RefreshButtonClick();
}

void TMainForm::SelDirButtonClick()
{
    FModel->SelDirButtonClick();
}

void TMainForm::AboutButtonClick()
{
    FModel->AboutButtonClick();
}

void TMainForm::CloseButtonClick()
{
    FModel->CloseButtonClick();
}

void TMainForm::MissingListPopupMenuPopup()
{
    FModel->MissingListPopupMenuPopup();
}

void TMainForm::CopyMissingMenuItemClick()
{
    FModel->CopyMissingMenuItemClick();
}

void TMainForm::CompareLanguages()
{
    FModel->CompareLanguages();
}

// ---------------------------------------------------------------------------------------------------------
// The view that the model drives

QComboBox* TMainForm::LanguageBox(model::TLanguageBox box) const
{
    // Any value other than Reference selects the second list.
    return box == model::TLanguageBox::Reference ? ComboBox1 : ComboBox2;
}

std::string TMainForm::DirectoryText() const
{
    return CorePath(DirectoryEdit->text());
}

// When the text differs, the model's DirectoryEditChange runs before this call returns, so a model
// method that calls it is re-entered. Setting the same text again emits nothing.
void TMainForm::SetDirectoryText(const std::string& path)
{
    DirectoryEdit->setText(WindowPath(path));  // a real change runs DirectoryEditChange at once
}

void TMainForm::SetLanguageEntries(model::TLanguageBox box, const std::vector<std::string>& entries)
{
    QComboBox* combo = LanguageBox(box);
    // Without the clear, addItems would append to the old entries. Adding to an emptied list makes
    // its first entry current, which emits no activated signal.
    combo->clear();
    combo->addItems(ToQStringList(entries));
}

// QComboBox reports only the user's picks (activated), so a selection set here starts no comparison.
void TMainForm::SetLanguageSelection(model::TLanguageBox box, int index)
{
    LanguageBox(box)->setCurrentIndex(index);
}

// Gives -1 when no entry is current, as in an empty list; SetLanguageSelection accepts -1 to clear
// the selection.
int TMainForm::LanguageSelection(model::TLanguageBox box) const
{
    return LanguageBox(box)->currentIndex();
}

// Replacing the string list resets the model and with it the list's selection, so after new
// missing lines MissingSelection gives -1 until a line is selected again.
void TMainForm::SetItemLines(model::TItemPage page, const std::vector<std::string>& lines)
{
    (page == model::TItemPage::Missing ? FMissingModel : FUnnecessaryModel)->setStringList(ToQStringList(lines));
}

int TMainForm::MissingSelection() const
{
    const QItemSelectionModel* selection = MissingItemsListBox->selectionModel();
    if (selection == nullptr)
        return -1;
    const QModelIndexList selected = selection->selectedIndexes();
    // The list allows a single selection, so the first index is the only one. The row matches the
    // position in the lines last passed to SetItemLines.
    return selected.isEmpty() ? -1 : selected.front().row();
}

void TMainForm::SetCopyItemEnabled(bool enabled)
{
    CopyMissingMenuItem->setEnabled(enabled);
}

void TMainForm::SetClipboardText(const std::string& text)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void TMainForm::ShowWarning(const std::string& text)
{
    ShowWarningBox(this, QString::fromStdString(text));
}

void TMainForm::ShowError(const std::string& text)
{
    ShowErrorBox(this, QString::fromStdString(text));
}

// Qt keeps override cursors on a stack, so each call with true needs its own call with false, on
// failure paths as well; otherwise the wait cursor stays.
void TMainForm::SetBusy(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// `directory` is both the starting folder and the result, converted to window text on the way in
// and back to the core's form on the way out. It is written only after OK.
bool TMainForm::BrowseForDirectory(const std::string& prompt, std::string& directory)
{
    QString chosen = WindowPath(directory);
    // The gui:: prefix is required: inside the class the plain name finds this member function,
    // not the free one.
    if (!gui::BrowseForDirectory(QString::fromStdString(prompt), chosen, this))
        return false;
    directory = CorePath(chosen);
    return true;
}

// The texts come from the model, while the icon comes from the hidden IconImage that
// CreateControls filled.
void TMainForm::ShowAbout(const model::TAboutTexts& texts)
{
    ShowInfoForm(QString::fromStdString(texts.Caption), QString::fromStdString(texts.Program),
                 QString::fromStdString(texts.Version), QString::fromStdString(texts.Copyright), IconImage->IconData());
}

void TMainForm::Close()
{
    close();
}

} // namespace quorvale::gui
