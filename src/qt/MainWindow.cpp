#include "qt/MainWindow.h"

#include "qt/FolderPicker.h"
#include "qt/IconImage.h"
#include "qt/AboutBox.h"
#include "qt/ApplicationShell.h"

#include "model/FormTable.h"

#include "core/text/CodePage.h"

#include <QAbstractListModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <vector>

namespace quorvale::gui {

namespace {

// The core's 8-bit form of a path typed or picked in the window, and back.
std::string CorePath(const QString& path)
{
#ifdef _WIN32
    return ActiveCodePage().ToAnsi(path.toStdU16String());
#else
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

int Scaled(int value, int dpi) { return model::ScaleToDpi(value, dpi); }

constexpr const char* kPageSheetNames[model::kItemPageCount] = {"MissingItemsTabSheet", "UnnecessaryItemsTabSheet",
                                                                "SuspiciousItemsTabSheet", "OutdatedItemsTabSheet"};
constexpr const char* kPageListNames[model::kItemPageCount] = {"MissingItemsListBox", "UnnecessaryItemsListBox",
                                                               "SuspiciousItemsListBox", "OutdatedItemsListBox"};

}  // namespace

QString TStatusLine::ShownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void TStatusLine::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(),
                          static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), ShownText(), foregroundRole());
}

// The lines of one page. Every row is as wide as the widest line, so that the list can keep its rows of one
// size (tens of thousands of lines fill at once) and still show each line whole, with a horizontal scroll
// bar where it is wider than the page; its tooltip is the one the model gave it, or else the whole line.
class TItemLinesModel : public QAbstractListModel {
public:
    TItemLinesModel(QListView* view) : QAbstractListModel(view), FView(view) {}

    void SetLines(QStringList lines)
    {
        beginResetModel();
        FLines = std::move(lines);
        FToolTips.clear();
        FRowSize = RowSize();
        endResetModel();
    }
    void SetToolTips(QStringList toolTips)
    {
        FToolTips = std::move(toolTips);
        if (!FLines.isEmpty())
            emit dataChanged(index(0), index(static_cast<int>(FLines.size()) - 1), {Qt::ToolTipRole});
    }
    const QStringList& Lines() const { return FLines; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(FLines.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= FLines.size())
            return {};
        switch (role) {
        case Qt::DisplayRole: return FLines[index.row()];
        case Qt::ToolTipRole:
            if (index.row() < FToolTips.size() && !FToolTips[index.row()].isEmpty())
                return FToolTips[index.row()];
            return FLines[index.row()];
        case Qt::SizeHintRole: return FRowSize;
        default: return {};
        }
    }

private:
    // Measuring every line of a million would take a second: the widest line in pixels is among the
    // longest in characters, so only those are measured.
    QSize RowSize() const
    {
        constexpr qsizetype kMeasured = 64;
        std::vector<qsizetype> lengths;
        lengths.reserve(static_cast<size_t>(FLines.size()));
        for (const QString& line : FLines)
            lengths.push_back(line.size());
        qsizetype threshold = 0;
        if (static_cast<qsizetype>(lengths.size()) > kMeasured) {
            std::nth_element(lengths.begin(), lengths.begin() + (kMeasured - 1), lengths.end(), std::greater<>());
            threshold = lengths[kMeasured - 1];
        }
        const QFontMetrics metrics(FView->font());
        int widest = 0;
        qsizetype measured = 0;
        for (const QString& line : FLines) {
            if (line.size() < threshold || measured >= kMeasured * 2)
                continue;
            widest = std::max(widest, metrics.horizontalAdvance(line));
            ++measured;
        }
        // The item's own margins, as the view's style draws them.
        const int margin = 2 * (FView->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, FView) + 1) + 4;
        return QSize(widest + margin, metrics.height() + 4);
    }

    QListView* FView;
    QStringList FLines;
    QStringList FToolTips;  // per line; none or empty: the line itself
    QSize FRowSize;
};

namespace {

QListView* MakeItemList(QWidget* page, const char* name, TItemLinesModel*& model)
{
    auto* list = new QListView(page);
    list->setObjectName(QLatin1String(name));
    model = new TItemLinesModel(list);
    list->setModel(model);
    list->setUniformItemSizes(true);  // tens of thousands of lines fill at once; each row is as wide as the widest
    list->setTextElideMode(Qt::ElideNone);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    return list;
}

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

void TMainForm::CreateControls()
{
    setFont(DesignFont());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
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

    // The design's place of each control is its place at the designed size: the labels and fields on the
    // left, the buttons in a column on the right, the pages below; the fields and the pages grow with the
    // window. The label column is as wide as its longest label, so no label is cut.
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
    top->addSpacing(Scaled(15, dpi));
    top->addLayout(buttons);
    auto* form = new QVBoxLayout(this);
    form->addLayout(top);
    form->addWidget(PageControl, 1);
    form->addWidget(StatusLabel);
    FFormLayout = form;
    ApplyMargins();

    // The popup menu of each page, with Ctrl+C on its list.
    for (int page = 0; page < model::kItemPageCount; ++page) {
        const auto which = static_cast<model::TItemPage>(page);
        QListView* list = ItemLists[page];
        QMenu* menu = new QMenu(this);
        menu->setObjectName(
            QString::fromLatin1(kPageListNames[page]).replace(QLatin1String("ListBox"), QLatin1String("PopupMenu")));
        QAction* copy = menu->addAction(QString::fromLatin1(model::kCopyItemCaption));
        copy->setShortcut(QKeySequence::Copy);
        copy->setShortcutContext(Qt::WidgetShortcut);
        list->addAction(copy);
        QAction* copyAll = menu->addAction(QString::fromLatin1(model::kCopyAllCaption));
        AddExchangeMenuItems(menu, which);
        ItemListPopupMenus[page] = menu;
        CopyItemMenuItems[page] = copy;
        CopyAllMenuItems[page] = copyAll;
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list, page](const QPoint& at) { ShowPopupMenu(page, list->viewport()->mapToGlobal(at)); });
        // Shift+F10 and the menu key open it at the current line (eventFilter).
        list->installEventFilter(this);
        connect(menu, &QMenu::aboutToShow, this,
                [this, which] { RunHandler(this, [this, which] { FModel->ItemListPopupMenuPopup(which); }); });
        // Ctrl+C reaches the action without the menu: the rule is applied first.
        connect(copy, &QAction::triggered, this,
                [this, which] { RunHandler(this, [this, which] { FModel->CopyItemsClick(which); }); });
        connect(copyAll, &QAction::triggered, this,
                [this, which] { RunHandler(this, [this, which] { FModel->CopyAllClick(which); }); });
    }
    // The Outdated Items page also offers an older copy of the directory as the baseline.
    ChooseBaselineMenuItem = ItemListPopupMenus[3]->addAction(QStringLiteral("Choose &Baseline..."));
    ChooseBaselineMenuItem->setObjectName(QStringLiteral("ChooseBaselineMenuItem"));
    connect(ChooseBaselineMenuItem, &QAction::triggered, this,
            [this] { RunHandler(this, [this] { FModel->ChooseBaselineClick(); }); });
    MissingListPopupMenu = ItemListPopupMenus[0];
    MissingListPopupMenu->setObjectName(QStringLiteral("MissingListPopupMenu"));
    CopyMissingMenuItem = CopyItemMenuItems[0];
    CopyMissingMenuItem->setObjectName(QStringLiteral("CopyMissingMenuItem"));

    // Top to bottom: the fields, then the buttons from the top one down, then the pages.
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
    // The bar has no scroll buttons (see above); the arrow keys on the bar move between the tabs.
    for (QWidget* button : tabs->findChildren<QToolButton*>())
        button->setFocusPolicy(Qt::NoFocus);
    setTabOrder(AboutButton, tabs);
    setTabOrder(tabs, MissingItemsListBox);
    setTabOrder(MissingItemsListBox, UnnecessaryItemsListBox);
    setTabOrder(UnnecessaryItemsListBox, SuspiciousItemsListBox);
    setTabOrder(SuspiciousItemsListBox, OutdatedItemsListBox);

    // An Alt+letter that no control answers must not type the letter into the directory field.
    DirectoryEdit->installEventFilter(this);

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

// The wheel over a closed drop-down list that does not have the focus leaves the language as it is. Shift+F10
// and the menu key open a list's popup menu. An Alt+letter that is no access key (a shortcut, which Qt
// tries first) leaves the directory field's text as it is.
bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && (watched == ComboBox1 || watched == ComboBox2) &&
        !static_cast<QWidget*>(watched)->hasFocus()) {
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (watched == DirectoryEdit && (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) &&
            !key->text().isEmpty()) {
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

// The window may not be made smaller than 440 x 250 with its frame; Qt limits the client area, so the
// frame that the window system reports is taken off.
void TMainForm::ApplyMinimumOuterSize()
{
    const QSize frame = frameGeometry().size() - geometry().size();
    setMinimumSize(std::max(0, model::kMinimumOuterWidth - frame.width()),
                   std::max(0, model::kMinimumOuterHeight - frame.height()));
}

void TMainForm::FormCreate()
{
    setWindowTitle(QString::fromLatin1(model::kApplicationTitle));
    resize(model::kClientWidth, model::kClientHeight);
    model::IMainFormView& view = *this;
    FModel = std::make_unique<model::TMainFormModel>(view);
    FModel->SetExchangeView(this);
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

// ---------------------------------------------------------------------------------------------------------
// The view that the model drives

QComboBox* TMainForm::LanguageBox(model::TLanguageBox box) const
{
    return box == model::TLanguageBox::Reference ? ComboBox1 : ComboBox2;
}

std::string TMainForm::DirectoryText() const { return CorePath(DirectoryEdit->text()); }

void TMainForm::SetDirectoryText(const std::string& path)
{
    DirectoryEdit->setText(WindowPath(path));  // a real change runs DirectoryEditChange at once
}

void TMainForm::SetLanguageEntries(model::TLanguageBox box, const std::vector<std::string>& entries)
{
    QComboBox* combo = LanguageBox(box);
    combo->clear();
    combo->addItems(ToQStringList(entries));
    // The popup as wide as the longest entry (never narrower than the list), with room for its scroll bar.
    const QFontMetrics metrics(combo->view()->font());
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
    const int frame = 2 * combo->view()->frameWidth() + combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                      Scaled(16, ScreenDpi());
    combo->view()->setMinimumWidth(widest + frame);
}

// QComboBox reports only the user's picks (activated), so a selection set here starts no comparison.
void TMainForm::SetLanguageSelection(model::TLanguageBox box, int index) { LanguageBox(box)->setCurrentIndex(index); }

int TMainForm::LanguageSelection(model::TLanguageBox box) const { return LanguageBox(box)->currentIndex(); }

void TMainForm::SetItemLines(model::TItemPage page, const std::vector<std::string>& lines)
{
    FPages[static_cast<int>(page)]->SetLines(ToQStringList(lines));
}

void TMainForm::SetItemToolTips(model::TItemPage page, const std::vector<std::string>& toolTips)
{
    FPages[static_cast<int>(page)]->SetToolTips(ToQStringList(toolTips));
}

void TMainForm::SetPageCaption(model::TItemPage page, const std::string& caption)
{
    PageControl->setTabText(static_cast<int>(page), QString::fromStdString(caption));
    PageControl->setTabToolTip(static_cast<int>(page), PageControl->tabText(static_cast<int>(page)));
}

std::vector<int> TMainForm::SelectedItems(model::TItemPage page) const
{
    std::vector<int> rows;
    const QItemSelectionModel* selection = ItemLists[static_cast<int>(page)]->selectionModel();
    if (selection == nullptr)
        return rows;
    for (const QModelIndex& index : selection->selectedIndexes())
        rows.push_back(index.row());
    return rows;
}

void TMainForm::SetSelectedItems(model::TItemPage page, const std::vector<int>& rows)
{
    QListView* list = ItemLists[static_cast<int>(page)];
    QItemSelectionModel* selection = list->selectionModel();
    if (selection == nullptr)
        return;
    QItemSelection items;
    for (const int row : rows) {
        const QModelIndex index = list->model()->index(row, 0);
        if (index.isValid())
            items.select(index, index);
    }
    selection->select(items, QItemSelectionModel::ClearAndSelect);
    if (!items.isEmpty())
        selection->setCurrentIndex(items.first().topLeft(), QItemSelectionModel::NoUpdate);
}

int TMainForm::TopItem(model::TItemPage page) const
{
    const QListView* list = ItemLists[static_cast<int>(page)];
    return std::max(0, list->indexAt(QPoint(1, 1)).row());
}

void TMainForm::SetTopItem(model::TItemPage page, int row)
{
    QListView* list = ItemLists[static_cast<int>(page)];
    const int rows = list->model()->rowCount();
    if (rows == 0)
        return;
    list->scrollTo(list->model()->index(std::clamp(row, 0, rows - 1), 0), QAbstractItemView::PositionAtTop);
}

bool TMainForm::WatchFiles(const std::string& directory, const std::vector<std::string>& files)
{
    // Everything anew: a file renamed over or deleted is no longer watched under its name.
    const QStringList watched = FileWatcher->files() + FileWatcher->directories();
    if (!watched.isEmpty())
        FileWatcher->removePaths(watched);
    if (directory.empty())
        return true;
    bool watching = FileWatcher->addPath(WindowPath(directory));
    for (const std::string& file : files)
        watching = FileWatcher->addPath(WindowPath(file)) && watching;
    return watching;
}

void TMainForm::StartFollowTimer(int milliseconds) { FollowTimer.start(milliseconds); }

void TMainForm::StopFollowTimer() { FollowTimer.stop(); }

void TMainForm::SetCopyEnabled(model::TItemPage page, bool copySelected, bool copyAll)
{
    CopyItemMenuItems[static_cast<int>(page)]->setEnabled(copySelected);
    CopyAllMenuItems[static_cast<int>(page)]->setEnabled(copyAll);
}

void TMainForm::SetClipboardText(const std::string& text)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void TMainForm::SetStatusText(const std::string& text)
{
    StatusLabel->setText(QString::fromStdString(text));
    StatusLabel->setToolTip(StatusLabel->text());
}

void TMainForm::StartRescanTimer(int milliseconds) { RescanTimer.start(milliseconds); }

void TMainForm::StopRescanTimer() { RescanTimer.stop(); }

void TMainForm::ShowWarning(const std::string& text) { ShowWarningBox(this, QString::fromStdString(text)); }

void TMainForm::ShowError(const std::string& text) { ShowErrorBox(this, QString::fromStdString(text)); }

void TMainForm::SetBusy(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool TMainForm::BrowseForDirectory(const std::string& prompt, std::string& directory)
{
    QString chosen = WindowPath(directory);
    if (!gui::BrowseForDirectory(QString::fromStdString(prompt), chosen, this))
        return false;
    directory = CorePath(chosen);
    return true;
}

void TMainForm::ShowAbout(const model::TAboutTexts& texts)
{
    ShowInfoForm(QString::fromStdString(texts.Caption), QString::fromStdString(texts.Program),
                 QString::fromStdString(texts.Version), QString::fromStdString(texts.Copyright), IconImage->IconData());
}

void TMainForm::Close() { close(); }

}  // namespace quorvale::gui
