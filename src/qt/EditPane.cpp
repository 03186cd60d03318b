#include "qt/EditPane.h"

#include "model/Dpi.h"
#include "model/FormTable.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QValidator>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace quorvale::qt {

namespace {

// The rows of suggestions the list shows before it scrolls.
constexpr int kSuggestionRowsShown = 4;

// A translation is one line: a text of several lines pasted into the field comes in as one, each line break
// a space, as the Win32 window's field takes it (a line edit would keep the breaks, which no entry can hold).
class TOneLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override
    {
        if (!input.contains(QLatin1Char('\n')) && !input.contains(QLatin1Char('\r')))
            return Acceptable;
        QString line;
        int cursor = position;
        for (qsizetype k = 0; k < input.size(); ++k) {
            const QChar c = input[k];
            if (c == QLatin1Char('\r') && k + 1 < input.size() && input[k + 1] == QLatin1Char('\n')) {
                if (k + 1 < position)
                    --cursor;  // the two characters of the break are one space
                continue;
            }
            line += c == QLatin1Char('\r') || c == QLatin1Char('\n') ? QLatin1Char(' ') : c;
        }
        input = line;
        position = std::min(cursor, static_cast<int>(line.size()));
        return Acceptable;
    }
};

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

// A label's text as a screen reader names its control: "Second &language:" reads "Second language".
QString AccessibleNameOf(const char* caption)
{
    QString name = QString::fromStdString(model::WithoutAccessKeys(caption));
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name;
}

// Each suggestion's row as rich text: its shortcut, its similarity, its translation, and where it comes from
// with its English, the words that differ from the English asked for marked.
QString SuggestionHtml(const model::TPaneSuggestion& suggestion, const QString& english)
{
    const QString space = QStringLiteral("&nbsp;&nbsp;");
    QString html = QStringLiteral("<b>") + FromUtf8(suggestion.Shortcut).toHtmlEscaped() + QStringLiteral("</b>") +
                   space + QString::number(suggestion.Percent) + QStringLiteral("%") + space +
                   QStringLiteral("<span style=\"white-space: pre-wrap\">") +
                   FromUtf8(suggestion.Translation).toHtmlEscaped() + QStringLiteral("</span>") + space +
                   QStringLiteral("(") + FromUtf8(suggestion.Source).toHtmlEscaped();
    if (FromUtf8(suggestion.English) != english) {
        html += QStringLiteral(": ");
        html += suggestion.Difference.empty()
                    ? QStringLiteral("<span style=\"white-space: pre-wrap\">") +
                          FromUtf8(suggestion.English).toHtmlEscaped() + QStringLiteral("</span>")
                    : DiffHtml(suggestion.Difference);
    }
    return html + QStringLiteral(", ") + FromUtf8(suggestion.Key).toHtmlEscaped() + QStringLiteral(")");
}

// Draws a list's rows from their rich text (kRichTextRole), on the style's background of the row, wrapped
// at the list's width: a row never loses its end.
class TRichTextDelegate : public QStyledItemDelegate {
public:
    explicit TRichTextDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), FView(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        item.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget != nullptr ? widget->style() : FView->style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        QTextDocument document;
        Prepare(document, option, index);
        QAbstractTextDocumentLayout::PaintContext context;
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        const bool enabled = (index.flags() & Qt::ItemIsEnabled) != 0;
        context.palette = option.palette;
        context.palette.setColor(QPalette::Text,
                                 option.palette.color(enabled ? QPalette::Active : QPalette::Disabled,
                                                      selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect text = option.rect.adjusted(Margin(), 0, -Margin(), 0);
        painter->save();
        painter->translate(text.topLeft());
        painter->setClipRect(text.translated(-text.topLeft()));
        document.documentLayout()->draw(painter, context);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QTextDocument document;
        Prepare(document, option, index);
        return QSize(FView->viewport()->width(), static_cast<int>(document.size().height()) + 2);
    }

private:
    int Margin() const { return FView->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, FView) + 1; }

    void Prepare(QTextDocument& document, const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        document.setDefaultFont(option.font);
        document.setDocumentMargin(1);
        document.setTextWidth(std::max(40, FView->viewport()->width() - 2 * Margin()));
        const QString html = index.data(kRichTextRole).toString();
        if (html.isEmpty())
            document.setPlainText(index.data(Qt::DisplayRole).toString());
        else
            document.setHtml(html);
    }

    QAbstractItemView* FView;
};

// The list of suggestions: as high as kSuggestionRowsShown rows of one line where it has the room, two at
// least; a longer row wraps.
class TSuggestionList : public QListWidget {
public:
    using QListWidget::QListWidget;

    QSize sizeHint() const override { return QSize(QListWidget::sizeHint().width(), Rows(kSuggestionRowsShown)); }
    QSize minimumSizeHint() const override { return QSize(QListWidget::minimumSizeHint().width(), Rows(2)); }

private:
    int Rows(int count) const { return (fontMetrics().height() + 4) * count + 2 * frameWidth(); }
};

}  // namespace

QString DiffHtml(const std::vector<TDiffRun>& runs)
{
    QString html = QStringLiteral("<span style=\"white-space: pre-wrap\">");
    for (size_t i = 0; i < runs.size(); ++i) {
        const TDiffRun& run = runs[i];
        const QString text = FromUtf8(run.Text).toHtmlEscaped();
        switch (run.Kind) {
        case TDiffKind::Kept: html += text; break;
        case TDiffKind::Removed:
            html += QStringLiteral("<s style=\"background-color: #ffd8d8; color: #8a0000\">") + text +
                    QStringLiteral("</s>");
            // A space of neither run between it and the added run right after it, as on Win32: "File" and
            // "a file" would read "Filea file".
            if (i + 1 < runs.size() && runs[i + 1].Kind == TDiffKind::Added)
                html += QLatin1Char(' ');
            break;
        case TDiffKind::Added:
            html += QStringLiteral("<u style=\"background-color: #d2f2d2; color: #004d00\">") + text +
                    QStringLiteral("</u>");
            break;
        }
    }
    return html + QStringLiteral("</span>");
}

QString DiffPlainText(const std::vector<TDiffRun>& runs)
{
    QString text;
    for (const TDiffRun& run : runs) {
        const QString part = FromUtf8(run.Text);
        switch (run.Kind) {
        case TDiffKind::Kept: text += part; break;
        case TDiffKind::Removed: text += QStringLiteral("[removed: ") + part + QStringLiteral("]"); break;
        case TDiffKind::Added: text += QStringLiteral("[added: ") + part + QStringLiteral("]"); break;
        }
    }
    return text;
}

TPaneText::TPaneText(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setTabChangesFocus(true);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    document()->setDocumentMargin(1);
    FitHeight();
}

void TPaneText::SetPlainText(const QString& text)
{
    setPlainText(text);
    FitHeight();
}

void TPaneText::SetRichText(const QString& html)
{
    setHtml(html);
    FitHeight();
}

void TPaneText::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    FitHeight();
}

// Its height follows its text at its width: one line at least, kMostLines at most.
void TPaneText::FitHeight()
{
    document()->setTextWidth(viewport()->width());
    const int margins = 2 * static_cast<int>(document()->documentMargin());
    const int line = fontMetrics().lineSpacing();
    const int text = static_cast<int>(std::ceil(document()->size().height()));
    const int height = std::clamp(text, line + margins, line * kMostLines + margins) + 2 * frameWidth();
    if (minimumHeight() != height || maximumHeight() != height)
        setFixedHeight(height);
}

TEditPaneView::TEditPaneView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EditPane"));
    const auto makeLabel = [&](const char* name, const char* caption) {
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        label->setObjectName(QLatin1String(name));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    };
    // The texts that are only read take the focus too, so that the keyboard and a screen reader reach them.
    const auto makeText = [&](const char* name, QLabel* label) {
        auto* text = new TPaneText(this);
        text->setObjectName(QLatin1String(name));
        text->setAccessibleName(AccessibleNameOf(label->text().toLatin1().constData()));
        label->setBuddy(text);
        return text;
    };

    EnglishLabel = makeLabel("EnglishLabel", model::kEnglishLabelCaption);
    EnglishText = makeText("EnglishText", EnglishLabel);
    WasLabel = makeLabel("WasLabel", model::kWasLabelCaption);
    WasText = makeText("WasText", WasLabel);
    ChangesLabel = makeLabel("ChangesLabel", model::kChangesLabelCaption);
    ChangesText = makeText("ChangesText", ChangesLabel);

    TranslationLabel = makeLabel("TranslationLabel", model::kTranslationLabelCaption);
    TranslationEdit = new QLineEdit(this);
    TranslationEdit->setObjectName(QStringLiteral("TranslationEdit"));
    // As long as a text of the file may be: the field's own limit of 32767 characters would cut a longer
    // one short, shown or pasted, and the save would write what is left.
    TranslationEdit->setMaxLength(std::numeric_limits<int>::max());
    TranslationEdit->setValidator(new TOneLineValidator(TranslationEdit));
    TranslationEdit->setAccessibleName(AccessibleNameOf(model::kTranslationLabelCaption));
    TranslationLabel->setBuddy(TranslationEdit);
    SaveButton = new QPushButton(QString::fromLatin1(model::kSaveButtonCaption), this);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    SaveButton->setAccessibleName(QString::fromStdString(model::WithoutAccessKeys(model::kSaveButtonCaption)));
    SaveButton->setAutoDefault(false);
    SaveButton->setEnabled(false);
    auto* translationRow = new QHBoxLayout;
    translationRow->addWidget(TranslationEdit, 1);
    translationRow->addWidget(SaveButton);

    FindingsLabel = makeLabel("FindingsLabel", model::kFindingsLabelCaption);
    FindingsText = makeText("FindingsText", FindingsLabel);

    SuggestionsLabel = makeLabel("SuggestionsLabel", model::kSuggestionsLabelCaption);
    SuggestionsList = new TSuggestionList(this);
    SuggestionsList->setObjectName(QStringLiteral("SuggestionsList"));
    SuggestionsList->setAccessibleName(AccessibleNameOf(model::kSuggestionsLabelCaption));
    SuggestionsList->setItemDelegate(new TRichTextDelegate(SuggestionsList));
    SuggestionsList->setSelectionMode(QAbstractItemView::SingleSelection);
    SuggestionsList->setTextElideMode(Qt::ElideNone);
    SuggestionsList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SuggestionsList->setResizeMode(QListView::Adjust);                          // the rows wrap again at the new width
    SuggestionsList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);  // a row higher than the list
    SuggestionsLabel->setBuddy(SuggestionsList);

    SecondLanguageLabel = makeLabel("SecondLanguageLabel", model::kSecondLanguageLabelCaption);
    SecondLanguageBox = new QComboBox(this);
    SecondLanguageBox->setObjectName(QStringLiteral("SecondLanguageBox"));
    SecondLanguageBox->setAccessibleName(AccessibleNameOf(model::kSecondLanguageLabelCaption));
    SecondLanguageBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    SecondLanguageBox->setMinimumContentsLength(12);
    SecondLanguageBox->setFocusPolicy(Qt::StrongFocus);
    SecondLanguageLabel->setBuddy(SecondLanguageBox);

    // The labels in a column as wide as the longest; the fields take the rest, the suggestions whatever
    // height the pane is given.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    const QList<QPair<QLabel*, QWidget*>> rows = {{EnglishLabel, EnglishText},
                                                  {WasLabel, WasText},
                                                  {ChangesLabel, ChangesText},
                                                  {TranslationLabel, nullptr},
                                                  {FindingsLabel, FindingsText},
                                                  {SuggestionsLabel, SuggestionsList},
                                                  {SecondLanguageLabel, SecondLanguageBox}};
    for (int row = 0; row < rows.size(); ++row) {
        grid->addWidget(rows[row].first, row, 0);
        if (rows[row].second != nullptr)
            grid->addWidget(rows[row].second, row, 1);
        else
            grid->addLayout(translationRow, row, 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(5, 1);
    // The labels of the fields of one line stand level with their text.
    for (QLabel* label : {TranslationLabel, SecondLanguageLabel})
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The window puts them into its order of the focus (FocusChain).
    for (QWidget* field : FocusChain())
        field->setFocusPolicy(Qt::StrongFocus);

    CheckTimer.setSingleShot(true);
    connect(&CheckTimer, &QTimer::timeout, this,
            [this] { Run([](model::TEditPane& pane) { pane.CheckTimerElapsed(); }); });
    // Only what the user types is typing: the model's own texts come through setText.
    connect(TranslationEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        Run([text = text.toStdString()](model::TEditPane& pane) { pane.TranslationChange(text); });
    });
    connect(SaveButton, &QPushButton::clicked, this, &TEditPaneView::SaveRequested);
    for (const QKeyCombination key : {Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter}) {
        auto* save = new QShortcut(QKeySequence(key), this);
        save->setContext(Qt::WidgetWithChildrenShortcut);
        connect(save, &QShortcut::activated, this, &TEditPaneView::SaveRequested);
    }
    for (int number = 1; number <= static_cast<int>(model::TEditPane::kMostSuggestions); ++number) {
        auto* key = new QShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + number)), this);
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, this,
                [this, number] { Run([number](model::TEditPane& pane) { pane.UseSuggestion(number); }); });
        SuggestionKeys[number - 1] = key;
    }
    // Enter or a double click on a suggestion takes it, and the focus goes on to the translation.
    connect(SuggestionsList, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int number = SuggestionsList->row(item) + 1;
        if ((item->flags() & Qt::ItemIsEnabled) == 0)
            return;
        Run([number](model::TEditPane& pane) { pane.UseSuggestion(number); });
        TranslationEdit->setFocus(Qt::OtherFocusReason);
    });
    connect(SecondLanguageBox, &QComboBox::activated, this,
            [this](int index) { Run([index](model::TEditPane& pane) { pane.SecondLanguageChange(index); }); });

    hide();
}

TEditPaneView::~TEditPaneView() = default;

QList<QWidget*> TEditPaneView::FocusChain() const
{
    return {EnglishText, WasText,      ChangesText,     TranslationEdit,
            SaveButton,  FindingsText, SuggestionsList, SecondLanguageBox};
}

void TEditPaneView::SetPane(model::TEditPane* pane, TRun run)
{
    FPane = pane;
    FRun = std::move(run);
}

void TEditPaneView::Run(std::function<void(model::TEditPane&)> event)
{
    if (FPane == nullptr || !FRun)
        return;
    model::TEditPane* pane = FPane;
    FRun([pane, event = std::move(event)] { event(*pane); });
}

void TEditPaneView::ShowEditPane(bool shown)
{
    // A pane that goes while it has the focus hands it back to the window first (to the page's list), not
    // to the next control of the chain.
    if (!shown && isVisible() && isAncestorOf(QApplication::focusWidget()))
        emit Leaving();
    const bool change = shown != isVisibleTo(parentWidget());
    setVisible(shown);
    if (change)
        emit ShownChanged(shown);
}

void TEditPaneView::SetPaneTexts(const model::TPaneTexts& texts)
{
    FEnglish = FromUtf8(texts.English);
    EnglishText->SetPlainText(FEnglish);
    WasText->SetPlainText(FromUtf8(texts.Was));
    ChangesText->SetRichText(DiffHtml(texts.Changes));
    const QString changes = DiffPlainText(texts.Changes);
    ChangesText->setAccessibleDescription(changes);
    ChangesText->setToolTip(changes);
    for (QWidget* row : {static_cast<QWidget*>(WasLabel), static_cast<QWidget*>(WasText),
                         static_cast<QWidget*>(ChangesLabel), static_cast<QWidget*>(ChangesText)})
        row->setVisible(texts.Outdated);
}

void TEditPaneView::SetTranslationText(const std::string& text)
{
    TranslationEdit->setText(FromUtf8(text));  // not textEdited: no typing reported
}

void TEditPaneView::SetFindings(const std::vector<std::string>& lines)
{
    QStringList shown;
    for (const std::string& line : lines)
        shown.append(FromUtf8(line));
    FindingsText->SetPlainText(shown.join(QLatin1Char('\n')));
}

void TEditPaneView::SetSuggestions(const std::vector<model::TPaneSuggestion>& suggestions, const std::string& note)
{
    SuggestionsList->clear();
    for (const model::TPaneSuggestion& suggestion : suggestions) {
        auto* item = new QListWidgetItem(FromUtf8(suggestion.Line), SuggestionsList);
        item->setData(kRichTextRole, SuggestionHtml(suggestion, FEnglish));
        item->setToolTip(FromUtf8(suggestion.Line));
        if (!suggestion.Difference.empty())
            item->setData(Qt::AccessibleDescriptionRole, DiffPlainText(suggestion.Difference));
    }
    if (suggestions.empty() && !note.empty()) {
        // The note stands in the list as a line that cannot be taken.
        auto* item = new QListWidgetItem(FromUtf8(note), SuggestionsList);
        item->setFlags(Qt::NoItemFlags);
    }
    if (!suggestions.empty())
        SuggestionsList->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void TEditPaneView::SetSecondLanguages(const std::vector<std::string>& entries, int selected)
{
    SecondLanguageBox->clear();
    for (const std::string& entry : entries)
        SecondLanguageBox->addItem(FromUtf8(entry));
    SecondLanguageBox->setCurrentIndex(selected);
}

void TEditPaneView::StartCheckTimer(int milliseconds) { CheckTimer.start(milliseconds); }

void TEditPaneView::StopCheckTimer() { CheckTimer.stop(); }

void TEditPaneView::SetSaveEnabled(bool enabled) { SaveButton->setEnabled(enabled); }

}  // namespace quorvale::qt
