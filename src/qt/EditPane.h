// The edit pane under the result pages on Qt: for the item selected on the Missing, Outdated or Suspicious
// Items page, the English, an outdated item's English then and what changed since (removed words struck
// through, added ones underlined), the translation as it is typed, what the checks find in it, the
// suggestions with the words in which their English differs marked, and the second language to take
// suggestions from. The pane shows what the model gives it and forwards its events to the model's pane
// (EditPane.h of the model); it decides nothing itself.
#pragma once

#include "model/EditPane.h"

#include <QString>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QShortcut;

namespace quorvale::qt {

// The role of a suggestion's row that holds it as rich text (its display text is the plain line).
inline constexpr int kRichTextRole = Qt::UserRole + 1;

// The runs of a difference as rich text: removed runs struck through, added ones underlined, each on a tint
// of its own, with a plain space between a removed run and the added run right after it; kept ones as they
// are.
QString DiffHtml(const std::vector<TDiffRun>& runs);
// The same as plain text, for a screen reader and a tooltip: "Open [removed: file] [added: a file]".
QString DiffPlainText(const std::vector<TDiffRun>& runs);

// A text of the pane that is only read: selectable, reached by Tab (which goes on from it), wrapped, and as
// high as its text up to kMostLines lines, scrolled beyond, so that a long English neither loses its end
// nor pushes the other controls out of the pane.
class TPaneText : public QTextEdit {
public:
    static constexpr int kMostLines = 4;

    explicit TPaneText(QWidget* parent);
    void SetPlainText(const QString& text);
    void SetRichText(const QString& html);
    // The text as shown, without its marks.
    QString text() const { return toPlainText(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitHeight();
};

class TEditPaneView : public QWidget, private model::IEditPaneView {
    Q_OBJECT
public:
    explicit TEditPaneView(QWidget* parent = nullptr);
    ~TEditPaneView() override;

    // The model's pane that the events go to, through `run` (the window's error report); none: nowhere.
    using TRun = std::function<void(std::function<void()>)>;
    void SetPane(model::TEditPane* pane, TRun run);
    // What the model drives.
    model::IEditPaneView& View() { return *this; }

    // The controls, top to bottom; each label leads to the control after it.
    QLabel* EnglishLabel;
    TPaneText* EnglishText;
    QLabel* WasLabel;
    TPaneText* WasText;
    QLabel* ChangesLabel;
    TPaneText* ChangesText;
    QLabel* TranslationLabel;
    QLineEdit* TranslationEdit;
    QPushButton* SaveButton;  // beside the translation; Ctrl+Enter anywhere in the pane clicks it
    QLabel* FindingsLabel;
    TPaneText* FindingsText;
    QLabel* SuggestionsLabel;
    QListWidget* SuggestionsList;
    QLabel* SecondLanguageLabel;
    QComboBox* SecondLanguageBox;
    // The pause in typing after which the checks look at the translation.
    QTimer CheckTimer;
    // Ctrl+1 to Ctrl+9: the suggestion of that number into the translation field.
    QShortcut* SuggestionKeys[model::TEditPane::kMostSuggestions] = {};

    // The controls that take the focus, in the order Tab takes them.
    QList<QWidget*> FocusChain() const;

signals:
    // Save: its button, or Ctrl+Enter in the pane (the model decides whether there is anything to save).
    void SaveRequested();
    // The pane came (with an item) or went.
    void ShownChanged(bool shown);
    // The pane is about to hide while it has the focus.
    void Leaving();

private:
    void ShowEditPane(bool shown) override;
    void SetPaneTexts(const model::TPaneTexts& texts) override;
    void SetTranslationText(const std::string& text) override;
    void SetFindings(const std::vector<std::string>& lines) override;
    void SetSuggestions(const std::vector<model::TPaneSuggestion>& suggestions, const std::string& note) override;
    void SetSecondLanguages(const std::vector<std::string>& entries, int selected) override;
    void StartCheckTimer(int milliseconds) override;
    void StopCheckTimer() override;
    void SetSaveEnabled(bool enabled) override;

    void Run(std::function<void(model::TEditPane&)> event);

    model::TEditPane* FPane = nullptr;
    TRun FRun;
    QString FEnglish;  // the item's English, to which the suggestions' English is compared
};

}  // namespace quorvale::qt
