#include "Main.h"

#include "Dirselct.h"
#include "IconUtils.h"
#include "Info.h"
#include "Quorvale.h"

#include "CodePage.h"
#include "Comparison.h"
#include "Platform.h"
#include "QuorvaleVersion.h"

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

#include <algorithm>

namespace quorvale::gui {

namespace {

constexpr uint16_t kEnglishUnitedStates = 0x0409;

// The core's 8-bit form of a path typed or picked in the window.
std::string CorePath(const QString& path)
{
#ifdef _WIN32
    return ActiveCodePage().ToAnsi(path.toStdU16String());
#else
    return QFile::encodeName(path).toStdString();
#endif
}

// Item lines in the program's code page, for a list view.
QStringList ToQStringList(const TStringList& lines)
{
    const TCodePage& codePage = ActiveCodePage();
    QStringList out;
    out.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        out.append(QString::fromStdString(codePage.ToUtf8(line)));
    return out;
}

// A value designed at 96 DPI, at `dpi`, rounded.
int Scaled(int value, int dpi)
{
    return (value * dpi + 48) / 96;
}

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

TStartup TStartup::FromApplication()
{
    TStartup startup;
    startup.ProgramDirectory = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    if (!startup.ProgramDirectory.endsWith(QDir::separator()))
        startup.ProgramDirectory += QDir::separator();
    startup.Arguments = QCoreApplication::arguments().mid(1);
    return startup;
}

TMainForm::TMainForm(std::optional<TStartup> startup, QWidget* parent)
    : QWidget(parent), FStartup(std::move(startup))
{
    setObjectName(QStringLiteral("MainForm"));
    CreateControls();
    Handle(&TMainForm::FormCreate);
    CentreOnScreen(this);
}

TMainForm::~TMainForm()
{
    FormDestroy();
}

void TMainForm::CreateControls()
{
    setFont(DesignFont());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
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
        place(button, 0, top, width, height);
        return button;
    };

    Label1 = makeLabel("Label1", "Directory:", 8, 11);
    Label2 = makeLabel("Label2", "Reference language:", 8, 43);
    Label3 = makeLabel("Label3", "Comparision language:", 8, 67);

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
    PageControl->move(Scaled(8, dpi), Scaled(96, dpi));
    MissingItemsTabSheet = new QWidget;
    MissingItemsTabSheet->setObjectName(QStringLiteral("MissingItemsTabSheet"));
    UnnecessaryItemsTabSheet = new QWidget;
    UnnecessaryItemsTabSheet->setObjectName(QStringLiteral("UnnecessaryItemsTabSheet"));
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
    connect(MissingItemsListBox, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        MissingListPopupMenu->popup(MissingItemsListBox->viewport()->mapToGlobal(at));
    });
    UnnecessaryItemsListBox->setContextMenuPolicy(Qt::NoContextMenu);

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
    connect(MissingListPopupMenu, &QMenu::aboutToShow, this, [this] { Handle(&TMainForm::MissingListPopupMenuPopup); });
    connect(CopyMissingMenuItem, &QAction::triggered, this, [this] { Handle(&TMainForm::CopyMissingMenuItemClick); });
}

// The cancel button: an Escape that no control takes for itself (an open drop-down list does) clicks
// Close.
void TMainForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        CloseButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TMainForm::Handle(void (TMainForm::*handler)())
{
    RunHandler(this, [this, handler] { (this->*handler)(); });
}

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
    if (!event->spontaneous()) {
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
    const QSize frame = frameGeometry().size() - geometry().size();
    setMinimumSize(std::max(0, 440 - frame.width()), std::max(0, 250 - frame.height()));
}

void TMainForm::FormCreate()
{
    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    resize(435, 350);
    FRefLangID = kEnglishUnitedStates;
    FCmpLangID = GetUserDefaultLangID();
    FAvailable.reset();
}

void TMainForm::FormShow()
{
    const TStartup startup = FStartup ? *FStartup : TStartup::FromApplication();
    // Each change of the text runs DirectoryEditChange; a failure there is reported and the show goes on.
    DirectoryEdit->setText(startup.ProgramDirectory);
    if (!startup.Arguments.isEmpty())
        DirectoryEdit->setText(startup.Arguments.front());
    FormResize();
}

void TMainForm::FormDestroy()
{
    FreeAvailableLocalizations(FAvailable);
}

void TMainForm::FormResize()
{
    const int dpi = ScreenDpi();
    const int m8 = dpi * 8 / 96;
    const int m16 = dpi * 16 / 96;
    const int clientWidth = width();
    const int clientHeight = height();
    CloseButton->move(clientWidth - CloseButton->width() - m8, CloseButton->y());
    RefreshButton->move(CloseButton->x(), RefreshButton->y());
    AboutButton->move(CloseButton->x(), AboutButton->y());
    PageControl->resize(clientWidth - m16, clientHeight - PageControl->y() - m8);
}

void TMainForm::DirectoryEditChange()
{
    FreeAvailableLocalizations(FAvailable);
    FAvailable = GetAvailableLocalizations(CorePath(DirectoryEdit->text()));
    ComboBox1->clear();
    ComboBox2->clear();
    QStringList texts;
    for (const TAvailableLocalization& entry : *FAvailable)
        texts.append(QString::fromStdString(CatalogueDisplayText(entry)));
    ComboBox1->addItems(texts);
    for (int i = 0; i < ComboBox1->count(); ++i)
        ComboBox2->addItem(ComboBox1->itemText(i));
    // Programmatic selections: QComboBox reports only the user's picks through `activated`, so these start
    // no comparison of their own.
    const TAvailableLocalization* reference = FindLocalizationByLangID(*FAvailable, FRefLangID);
    const TAvailableLocalization* comparison = FindLocalizationByLangID(*FAvailable, FCmpLangID);
    ComboBox1->setCurrentIndex(IndexOfLocalization(*FAvailable, reference));
    ComboBox2->setCurrentIndex(IndexOfLocalization(*FAvailable, comparison));
    CompareLanguages();
}

void TMainForm::ComboBoxChange()
{
    CompareLanguages();
}

void TMainForm::RefreshButtonClick()
{
    DirectoryEditChange();
}

void TMainForm::SelDirButtonClick()
{
    QString directory = DirectoryEdit->text();
    if (BrowseForDirectory(QString::fromLatin1(kSelectDirectoryPrompt), directory, this))
        DirectoryEdit->setText(directory);
}

void TMainForm::AboutButtonClick()
{
    ShowInfoForm(QStringLiteral("About Quorvale"), QStringLiteral("Quorvale"),
                 QStringLiteral("Version " QUORVALE_DISPLAY_VERSION), QString::fromLatin1(kCopyrightLine),
                 IconImage->IconData());
}

void TMainForm::CloseButtonClick()
{
    close();
}

void TMainForm::MissingListPopupMenuPopup()
{
    const bool selected = MissingItemsListBox->selectionModel() != nullptr &&
                          !MissingItemsListBox->selectionModel()->selectedIndexes().isEmpty();
    CopyMissingMenuItem->setEnabled(FMissingModel->rowCount() > 0 && selected);
}

void TMainForm::CopyMissingMenuItemClick()
{
    const QModelIndexList selected = MissingItemsListBox->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(selected.front().data(Qt::DisplayRole).toString());
}

void TMainForm::CompareLanguages()
{
    FMissingModel->setStringList({});
    FUnnecessaryModel->setStringList({});
    static const TAvailableLocalizationList kNoCatalogue;
    TStringList missing;
    TStringList unnecessary;
    TComparisonHooks hooks;
    hooks.Warning = [this](const std::string& message) { ShowWarningBox(this, QString::fromStdString(message)); };
    hooks.BeginBusy = [] { QApplication::setOverrideCursor(Qt::WaitCursor); };
    hooks.EndBusy = [] { QApplication::restoreOverrideCursor(); };
    quorvale::CompareLanguages(FAvailable ? *FAvailable : kNoCatalogue, ComboBox1->currentIndex(),
                               ComboBox2->currentIndex(), missing, unnecessary, hooks);
    FMissingModel->setStringList(ToQStringList(missing));
    FUnnecessaryModel->setStringList(ToQStringList(unnecessary));
}

} // namespace quorvale::gui
