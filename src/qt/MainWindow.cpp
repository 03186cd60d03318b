#include "qt/MainWindow.h"

#include "qt/AboutBox.h"
#include "qt/ApplicationShell.h"
#include "qt/EditPane.h"
#include "qt/IconImage.h"
#include "qt/ItemList.h"
#include "qt/WindowPaths.h"

#include "model/Dpi.h"
#include "model/FormTable.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileSystemWatcher>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace quorvale::qt {

namespace {

int Scaled(int value, int dpi) { return model::ScaleToDpi(value, dpi); }

constexpr const char* kPageSheetNames[model::kItemPageCount] = {"MissingItemsTabSheet", "UnnecessaryItemsTabSheet",
                                                                "SuspiciousItemsTabSheet", "OutdatedItemsTabSheet"};
constexpr const char* kPageListNames[model::kItemPageCount] = {"MissingItemsListBox", "UnnecessaryItemsListBox",
                                                               "SuspiciousItemsListBox", "OutdatedItemsListBox"};

}  // namespace

TStartup TStartup::FromApplication()
{
    TStartup startup;
    startup.ProgramDirectory = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    if (!startup.ProgramDirectory.endsWith(QDir::separator()))
        startup.ProgramDirectory += QDir::separator();
    startup.Arguments = QCoreApplication::arguments().mid(1);
    return startup;
}

TMainForm::TMainForm(std::optional<TStartup> startup, QWidget* parent) : QWidget(parent), FStartup(std::move(startup))
{
    setObjectName(QStringLiteral("MainForm"));
    CreateControls();
    Handle(&TMainForm::FormCreate);
    CentreOnScreen(this);
}

// The model goes first (it frees the catalogue); the controls it drove go with the widget.
TMainForm::~TMainForm() = default;

// The controls, top to bottom: the fields and the buttons, the pages with the status line under them, each
// page's popup menu, the order the focus takes, and the events.
void TMainForm::CreateControls()
{
    setFont(DesignFont());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    CreateTopBar();
    CreatePages();
    LayOutControls();
    CreatePageMenus();
    ChainFocus();
    ConnectEvents();
}

// The labels with their fields (the directory with its folder button, the two drop-down lists) and the
// column of buttons.
void TMainForm::CreateTopBar()
{
    const int dpi = ScreenDpi();
    const auto makeLabel = [&](const char* name, const char* text) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setObjectName(QLatin1String(name));
        return label;
    };
    const auto makeButton = [&](const char* name, const char* text) {
        auto* button = new QPushButton(QString::fromLatin1(text), this);
        button->setObjectName(QLatin1String(name));
        button->setAutoDefault(false);
        button->setMinimumWidth(Scaled(75, dpi));
        return button;
    };

    // The access keys of the labels lead to their fields.
    Label1 = makeLabel("Label1", model::kDirectoryLabelCaption);
    Label2 = makeLabel("Label2", model::kReferenceLabelCaption);
    Label3 = makeLabel("Label3", model::kComparisonLabelCaption);

    DirectoryEdit = new QLineEdit(QStringLiteral("DirectoryEdit"), this);
    DirectoryEdit->setObjectName(QStringLiteral("DirectoryEdit"));
    DirectoryEdit->setMinimumWidth(Scaled(120, dpi));
    Label1->setBuddy(DirectoryEdit);

    SelDirButton = new QPushButton(QString::fromLatin1(model::kSelDirButtonCaption), this);
    SelDirButton->setObjectName(QStringLiteral("SelDirButton"));
    SelDirButton->setAutoDefault(false);
    SelDirButton->setFixedWidth(Scaled(23, dpi));

    // Drop-down lists limited to their entries: a QComboBox that is not editable. Its popup is as wide as
    // the longest entry (SetLanguageEntries) and shows at most 20 at once, with a scroll bar beyond; the
    // wheel turns it only while it has the focus.
    for (QComboBox** combo : {&ComboBox1, &ComboBox2}) {
        *combo = new QComboBox(this);
        (*combo)->setMaxVisibleItems(20);
        (*combo)->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
        (*combo)->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        (*combo)->setMinimumContentsLength(12);
        (*combo)->setFocusPolicy(Qt::StrongFocus);
        (*combo)->installEventFilter(this);
        // A long entry is cut at the list's width; the tooltip shows it whole.
        connect(*combo, &QComboBox::currentTextChanged, *combo, &QWidget::setToolTip);
    }
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    Label2->setBuddy(ComboBox1);
    Label3->setBuddy(ComboBox2);

    CloseButton = makeButton("CloseButton", model::kCloseButtonCaption);
    RefreshButton = makeButton("RefreshButton", model::kRefreshButtonCaption);
    AboutButton = makeButton("AboutButton", model::kAboutButtonCaption);
}

// The page control with a list on each page, the status line, and the icon that the About box shows.
void TMainForm::CreatePages()
{
    const int dpi = ScreenDpi();
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // Every tab stays in view: where the captions with their counts are wider than the bar, the tabs shrink
    // and their captions lose letters in the middle, so that the start of the name and the count still
    // show; whole again on hover and in a wider window.
    PageControl->setUsesScrollButtons(false);
    PageControl->setElideMode(Qt::ElideMiddle);
    for (int page = 0; page < model::kItemPageCount; ++page) {
        FPageSheets[page] = new QWidget;
        FPageSheets[page]->setObjectName(QLatin1String(kPageSheetNames[page]));
        ItemLists[page] = MakeItemList(FPageSheets[page], kPageListNames[page], FPages[page]);
        PageControl->addTab(FPageSheets[page], QLatin1String(model::kPageCaptions[page]));
    }
    MissingItemsTabSheet = FPageSheets[0];
    UnnecessaryItemsTabSheet = FPageSheets[1];
    SuspiciousItemsTabSheet = FPageSheets[2];
    MissingItemsListBox = ItemLists[0];
    UnnecessaryItemsListBox = ItemLists[1];
    SuspiciousItemsListBox = ItemLists[2];
    OutdatedItemsTabSheet = FPageSheets[3];
    OutdatedItemsListBox = ItemLists[3];
    PageControl->setCurrentIndex(0);

    // The edit pane under the pages, with a splitter between them; hidden, the pages fill the splitter.
    PageSplitter = new QSplitter(Qt::Vertical, this);
    PageSplitter->setObjectName(QStringLiteral("PageSplitter"));
    PageSplitter->setChildrenCollapsible(false);
    PageSplitter->addWidget(PageControl);
    EditPane = new TEditPaneView(PageSplitter);
    PageSplitter->addWidget(EditPane);
    PageSplitter->setStretchFactor(0, 1);
    PageSplitter->setStretchFactor(1, 0);

    // What the pages show, or why they show nothing. A long text does not widen the window.
    StatusLabel = new TStatusLine(this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setTextFormat(Qt::PlainText);
    StatusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    // Never shown: it holds the program's icon for the About box.
    IconImage = new TIconImage(this);
    IconImage->setObjectName(QStringLiteral("IconImage"));
    IconImage->setGeometry(Scaled(368, dpi), Scaled(56, dpi), Scaled(32, dpi), Scaled(32, dpi));
    IconImage->SetIconData(ProgramIconData());
    IconImage->hide();
}

// The design's place of each control is its place at the designed size: the labels and fields on the left,
// the buttons in a column on the right, the pages below; the fields and the pages grow with the window. The
// label column is as wide as its longest label, so no label is cut.
void TMainForm::LayOutControls()
{
    auto* fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    auto* directoryRow = new QHBoxLayout;
    directoryRow->setSpacing(0);
    directoryRow->addWidget(DirectoryEdit, 1);
    directoryRow->addWidget(SelDirButton);
    fields->addLayout(directoryRow, 0, 1);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(ComboBox1, 1, 1);
    fields->addWidget(Label3, 2, 0);
    fields->addWidget(ComboBox2, 2, 1);
    fields->setColumnStretch(1, 1);
    fields->setRowStretch(3, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(CloseButton);
    buttons->addWidget(RefreshButton);
    buttons->addWidget(AboutButton);
    buttons->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addSpacing(Scaled(15, ScreenDpi()));
    top->addLayout(buttons);
    auto* form = new QVBoxLayout(this);
    form->addLayout(top);
    form->addWidget(PageSplitter, 1);
    form->addWidget(StatusLabel);
    FFormLayout = form;
    ApplyMargins();
}

// The popup menu of each page, with Ctrl+C on its list: the copy items, the Outdated Items page's older
// copy of the directory as the baseline, export and import.
void TMainForm::CreatePageMenus()
{
    for (int page = 0; page < model::kItemPageCount; ++page) {
        const auto which = static_cast<model::TItemPage>(page);
        QListView* list = ItemLists[page];
        const TItemListMenu menu = MakeItemListMenu(
            list, this,
            QString::fromLatin1(kPageListNames[page]).replace(QLatin1String("ListBox"), QLatin1String("PopupMenu")),
            page);
        ItemListPopupMenus[page] = menu.Menu;
        CopyItemMenuItems[page] = menu.Copy;
        CopyAllMenuItems[page] = menu.CopyAll;
        ExportMenuItems[page] = menu.Export;
        ImportMenuItems[page] = menu.Import;
        if (menu.ChooseBaseline != nullptr)
            ChooseBaselineMenuItem = menu.ChooseBaseline;
        if (menu.Remove != nullptr)
            RemoveItemMenuItem = menu.Remove;
        if (menu.RemoveAll != nullptr)
            RemoveAllMenuItem = menu.RemoveAll;
        UndoMenuItems[page] = menu.Undo;
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list, page](const QPoint& at) { ShowPopupMenu(page, list->viewport()->mapToGlobal(at)); });
        // Shift+F10 and the menu key open it at the current line (eventFilter).
        list->installEventFilter(this);
        connect(menu.Menu, &QMenu::aboutToShow, this,
                [this, which] { RunHandler(this, [this, which] { FModel->ItemListPopupMenuPopup(which); }); });
        // Ctrl+C reaches the action without the menu: the rule is applied first.
        connect(menu.Copy, &QAction::triggered, this,
                [this, which] { RunHandler(this, [this, which] { FModel->CopyItemsClick(which); }); });
        connect(menu.CopyAll, &QAction::triggered, this,
                [this, which] { RunHandler(this, [this, which] { FModel->CopyAllClick(which); }); });
        if (menu.Export != nullptr)
            connect(menu.Export, &QAction::triggered, this,
                    [this, which] { RunHandler(this, [this, which] { FModel->ExportForTranslationClick(which); }); });
        connect(menu.Import, &QAction::triggered, this,
                [this] { RunHandler(this, [this] { FModel->ImportTranslationsClick(); }); });
    }
    ChooseBaselineMenuItem->setObjectName(QStringLiteral("ChooseBaselineMenuItem"));
    connect(ChooseBaselineMenuItem, &QAction::triggered, this,
            [this] { RunHandler(this, [this] { FModel->ChooseBaselineClick(); }); });
    RemoveItemMenuItem->setObjectName(QStringLiteral("RemoveItemMenuItem"));
    RemoveAllMenuItem->setObjectName(QStringLiteral("RemoveAllMenuItem"));
    MissingListPopupMenu = ItemListPopupMenus[0];
    MissingListPopupMenu->setObjectName(QStringLiteral("MissingListPopupMenu"));
    CopyMissingMenuItem = CopyItemMenuItems[0];
    CopyMissingMenuItem->setObjectName(QStringLiteral("CopyMissingMenuItem"));
}

// Top to bottom: the fields, then the buttons from the top one down, then the pages.
void TMainForm::ChainFocus()
{
    setTabOrder(DirectoryEdit, SelDirButton);
    setTabOrder(SelDirButton, ComboBox1);
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, CloseButton);
    setTabOrder(CloseButton, RefreshButton);
    setTabOrder(RefreshButton, AboutButton);
    // The tabs take the focus in their own bar: the page control itself stays out of the chain, where it
    // passed the focus on to the bar a second time after the lists and kept Tab from them.
    QWidget* tabs = PageControl->findChild<QTabBar*>();
    PageControl->setFocusPolicy(Qt::NoFocus);
    tabs->setFocusPolicy(Qt::TabFocus);
    // The bar has no scroll buttons (CreatePages); the arrow keys on the bar move between the tabs.
    for (QWidget* button : tabs->findChildren<QToolButton*>())
        button->setFocusPolicy(Qt::NoFocus);
    setTabOrder(AboutButton, tabs);
    setTabOrder(tabs, MissingItemsListBox);
    setTabOrder(MissingItemsListBox, UnnecessaryItemsListBox);
    setTabOrder(UnnecessaryItemsListBox, SuspiciousItemsListBox);
    setTabOrder(SuspiciousItemsListBox, OutdatedItemsListBox);
    // Then the edit pane, top to bottom.
    QWidget* last = OutdatedItemsListBox;
    for (QWidget* field : EditPane->FocusChain()) {
        setTabOrder(last, field);
        last = field;
    }
}

// The keys, the timers, the watcher of the files and the controls' events, each passed on to the model.
void TMainForm::ConnectEvents()
{
    // An Alt+letter that no control answers must not type the letter into the directory field, nor into the
    // translation.
    DirectoryEdit->installEventFilter(this);
    EditPane->TranslationEdit->installEventFilter(this);

    // F5 refreshes wherever the focus is in the window.
    auto* refreshKey = new QShortcut(QKeySequence(Qt::Key_F5), this);
    refreshKey->setContext(Qt::WindowShortcut);
    connect(refreshKey, &QShortcut::activated, RefreshButton, &QPushButton::click);

    RescanTimer.setSingleShot(true);
    connect(&RescanTimer, &QTimer::timeout, this,
            [this] { RunHandler(this, [this] { FModel->RescanTimerElapsed(); }); });

    // A file saved behind the window: the directory reports files that come, go and are renamed over; the
    // compared files their writes in place.
    FileWatcher = new QFileSystemWatcher(this);
    connect(FileWatcher, &QFileSystemWatcher::directoryChanged, this,
            [this] { RunHandler(this, [this] { FModel->FilesChanged(); }); });
    connect(FileWatcher, &QFileSystemWatcher::fileChanged, this,
            [this] { RunHandler(this, [this] { FModel->FilesChanged(); }); });
    FollowTimer.setSingleShot(true);
    connect(&FollowTimer, &QTimer::timeout, this,
            [this] { RunHandler(this, [this] { FModel->FollowTimerElapsed(); }); });

    // The edit pane follows the selection of each page and the page in front; going, it leaves the focus
    // on the page's list.
    for (int page = 0; page < model::kItemPageCount; ++page)
        connect(ItemLists[page]->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, page] { ReportSelection(page); });
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int page) { ReportSelection(page); });
    connect(EditPane, &TEditPaneView::Leaving, this, [this] {
        const int page = PageControl->currentIndex();
        if (page >= 0 && page < model::kItemPageCount)
            ItemLists[page]->setFocus(Qt::OtherFocusReason);
    });
    connect(EditPane, &TEditPaneView::ShownChanged, this, [this](bool shown) {
        if (shown && !FPaneOpened) {
            FPaneOpened = true;
            MakeRoomForPane();
        }
        ApplyMinimumOuterSize();
    });
    ConnectEdits();

    // Events. The text's change event fires on every real change, typed or set by the program; the
    // drop-down lists report only the user's picks (activated), never the program's own selections.
    connect(DirectoryEdit, &QLineEdit::textChanged, this, [this] { Handle(&TMainForm::DirectoryEditChange); });
    connect(ComboBox1, &QComboBox::activated, this, [this] { Handle(&TMainForm::ComboBoxChange); });
    connect(ComboBox2, &QComboBox::activated, this, [this] { Handle(&TMainForm::ComboBoxChange); });
    connect(RefreshButton, &QPushButton::clicked, this, [this] { Handle(&TMainForm::RefreshButtonClick); });
    connect(SelDirButton, &QPushButton::clicked, this, [this] { Handle(&TMainForm::SelDirButtonClick); });
    connect(AboutButton, &QPushButton::clicked, this, [this] { Handle(&TMainForm::AboutButtonClick); });
    connect(CloseButton, &QPushButton::clicked, this, [this] { Handle(&TMainForm::CloseButtonClick); });
}

// Margins of 8 and spacing of 6 pixels at 96 DPI, DPI x n div 96 elsewhere.
void TMainForm::ApplyMargins()
{
    const int dpi = ScreenDpi();
    const int m8 = model::Margin(8, dpi);
    FFormLayout->setContentsMargins(m8, m8, m8, m8);
    FFormLayout->setSpacing(model::Margin(6, dpi));
}

void TMainForm::SetScreenDpi(int dpi)
{
    FScreenDpi = dpi;
    ApplyMargins();
}

// A page's popup menu at `where` (global), or at its list's current line (the keyboard's way).
void TMainForm::ShowPopupMenu(int page, const QPoint& where) { ItemListPopupMenus[page]->popup(where); }

void TMainForm::ReportSelection(int page)
{
    if (FModel == nullptr || FModelSelecting || page < 0 || page >= model::kItemPageCount)
        return;
    RunHandler(this, [this, page] { FModel->ItemSelectionChange(static_cast<model::TItemPage>(page)); });
}

// The first time the pane opens, the window grows by the pane's height, as far as the screen has room, so
// that the list keeps the height it had; a window that fills the screen gives the pane part of the list's.
// The pane opens for the first time only once an item is selected, so the window opens at its designed size.
void TMainForm::MakeRoomForPane()
{
    const int pane = EditPane->sizeHint().height();
    const int pages = PageControl->height();
    const QScreen* shownOn = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (!isMaximized() && !isFullScreen() && shownOn != nullptr) {
        const QRect room = shownOn->availableGeometry();
        const QRect outer = frameGeometry();
        const int frame = outer.height() - height();
        const int grown = std::min(height() + pane + PageSplitter->handleWidth(), room.height() - frame);
        if (grown > height()) {
            // Grown as much up as down, and inside the screen.
            const int top = std::clamp(outer.top() - (grown - height()) / 2, room.top(),
                                       std::max(room.top(), room.bottom() + 1 - grown - frame));
            resize(width(), grown);
            move(outer.left(), top);
        }
    }
    // The splitter shares out what it gets in these proportions.
    PageSplitter->setSizes({pages, pane});
}

// The wheel over a closed drop-down list that does not have the focus leaves the language as it is. A list
// that the keyboard comes to selects its line. Shift+F10 and the menu key open a list's popup menu. An
// Alt+letter that is no access key (a shortcut, which Qt tries first) leaves the text of the directory field
// and of the translation as it is.
bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && (watched == ComboBox1 || watched == ComboBox2) &&
        !static_cast<QWidget*>(watched)->hasFocus()) {
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        // Tabbing into a page's list with nothing selected selects its current line (the first one, where
        // there is none), so that the edit pane opens with it: Qt only marks it current, and a single line
        // could then not be selected with the arrow keys at all.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool keyboard =
            reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
        for (QListView* list : ItemLists) {
            if (watched != list || !keyboard || list->model()->rowCount() == 0 ||
                list->selectionModel()->hasSelection())
                continue;
            const QModelIndex current = list->currentIndex();
            list->setCurrentIndex(current.isValid() ? current : list->model()->index(0, 0));
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((watched == DirectoryEdit || watched == EditPane->TranslationEdit) && (modifiers & Qt::AltModifier) &&
            !(modifiers & Qt::ControlModifier) && !key->text().isEmpty()) {
            event->accept();
            return true;
        }
        for (int page = 0; page < model::kItemPageCount; ++page) {
            QListView* list = ItemLists[page];
            if (watched != list)
                continue;
            const bool menuKey = (key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
                                 (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
            if (!menuKey)
                break;
            const QModelIndex current = list->currentIndex();
            const QRect line = current.isValid() ? list->visualRect(current) : QRect();
            const QPoint at =
                line.isValid() && list->viewport()->rect().intersects(line) ? line.bottomLeft() : QPoint(0, 0);
            ShowPopupMenu(page, list->viewport()->mapToGlobal(at));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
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

QStringList TMainForm::MissingItems() const { return FPages[0]->Lines(); }

QStringList TMainForm::UnnecessaryItems() const { return FPages[1]->Lines(); }

QStringList TMainForm::SuspiciousItems() const { return FPages[2]->Lines(); }

QStringList TMainForm::OutdatedItems() const { return FPages[3]->Lines(); }

bool TMainForm::OutdatedCounting() const { return FModel->OutdatedCounting(); }

void TMainForm::PostToWindowThread(std::function<void()> task)
{
    // Queued to this window: a task that arrives after the window is gone is dropped with it.
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void TMainForm::ShowThenScan()
{
    FScanWhenPainted = true;
    show();
}

void TMainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    ApplyMinimumOuterSize();
    if (!FScanWhenPainted) {
        Handle(&TMainForm::FormShow);
        return;
    }
    // The window system maps the window after this event: wait for it (a second at most), paint, then
    // scan, so that the window and its busy cursor are on screen while the first comparison runs.
    QTimer::singleShot(0, this, [this] { StartWhenPainted(100); });
}

void TMainForm::StartWhenPainted(int triesLeft)
{
    const QWindow* window = windowHandle();
    if (triesLeft > 0 && window != nullptr && !window->isExposed()) {
        QTimer::singleShot(10, this, [this, triesLeft] { StartWhenPainted(triesLeft - 1); });
        return;
    }
    repaint();
    FScanWhenPainted = false;
    Handle(&TMainForm::FormShow);
    emit Started();
}

// The window may not be made smaller than 440 x 250 with its frame, nor, while the edit pane shows, lower
// than the pane and the pages need; Qt limits the client area, so the frame that the window system reports
// is taken off.
void TMainForm::ApplyMinimumOuterSize()
{
    const QSize frame = frameGeometry().size() - geometry().size();
    int height = std::max(0, model::kMinimumOuterHeight - frame.height());
    // While the edit pane shows, no smaller than its controls and the pages above it need.
    if (EditPane->isVisibleTo(this)) {
        FFormLayout->invalidate();  // the pane may just have come
        height = std::max(height, FFormLayout->minimumSize().height());
    }
    setMinimumSize(std::max(0, model::kMinimumOuterWidth - frame.width()), height);
}

// The design's width was for three pages; four tabs with their counts need more, and a tab bar of Qt has one
// row only (where Win32's tabs take a second one). So the window opens as wide as the four captions need
// whole, each with a count of four digits (the Outdated Items' also while they are counted), as far as the
// screen has room, and never narrower than the design. Where the counts grow longer or the window is made
// narrower, the captions lose letters in their middle (CreatePages).
int TMainForm::DefaultClientWidth() const
{
    QTabBar* bar = PageControl->tabBar();
    QStringList shown;
    for (int page = 0; page < model::kItemPageCount; ++page)
        shown.append(bar->tabText(page));
    int widest = 0;
    for (const bool counting : {false, true}) {
        for (int page = 0; page < model::kItemPageCount; ++page) {
            const bool outdated = page == static_cast<int>(model::TItemPage::Outdated);
            bar->setTabText(page,
                            QString::fromLatin1(model::kPageCaptions[page]) +
                                QString::fromLatin1(counting && outdated ? model::kCountingCaptionEnd : " (9999)"));
        }
        widest = std::max(widest, bar->sizeHint().width());
    }
    for (int page = 0; page < model::kItemPageCount; ++page)
        bar->setTabText(page, shown[page]);
    const QMargins margins = FFormLayout->contentsMargins();
    int width = widest + margins.left() + margins.right();
    // No wider than the screen leaves room for, with the window's frame: on a narrower screen the captions
    // lose letters instead.
    const QScreen* shownOn = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (shownOn != nullptr)
        width = std::min(width, shownOn->availableGeometry().width() - model::ScaleToDpi(16, ScreenDpi()));
    return std::max(model::kClientWidth, width);
}

void TMainForm::FormCreate()
{
    setWindowTitle(QString::fromLatin1(model::kApplicationTitle));
    resize(DefaultClientWidth(), model::kClientHeight);
    model::IMainFormView& view = *this;
    FModel = std::make_unique<model::TMainFormModel>(view);
    FModel->SetExchangeView(this);
    EditPane->SetPane(&FModel->EditPane(), [this](std::function<void()> event) { RunHandler(this, event); });
    FModel->SetEditPaneView(&EditPane->View());
    FModel->SetEditActionsView(this);
}

void TMainForm::FormShow()
{
    const TStartup startup = FStartup ? *FStartup : TStartup::FromApplication();
    model::TStartup paths;
    paths.ProgramDirectory = CorePath(startup.ProgramDirectory);
    for (const QString& argument : startup.Arguments)
        paths.Arguments.push_back(CorePath(argument));
    FModel->FormShow(paths);
}

void TMainForm::DirectoryEditChange() { FModel->DirectoryEditChange(); }

void TMainForm::ComboBoxChange() { FModel->ComboBoxChange(); }

void TMainForm::RefreshButtonClick() { FModel->RefreshButtonClick(); }

void TMainForm::SelDirButtonClick() { FModel->SelDirButtonClick(); }

void TMainForm::AboutButtonClick() { FModel->AboutButtonClick(); }

void TMainForm::CloseButtonClick() { FModel->CloseButtonClick(); }

}  // namespace quorvale::qt
