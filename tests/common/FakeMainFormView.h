// A window for the model's tests: it keeps what the model shows and drives the model as a window does; and
// its edit pane (TFakeEditPaneView), which does the same for the pane.
// Joined to a model (Model set), it reports a set directory text either on every set (as a Win32 edit
// control does) or on real changes only (as Qt does); without one it reports nothing. Tasks that other
// threads hand to the window's thread wait until the test runs them (RunPosted), if the window posts.
#pragma once

#include "model/EditActions.h"
#include "model/EditPane.h"
#include "model/MainFormModel.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvale::test {

class TFakeMainFormView : public model::IMainFormView, public model::IEditActionsView {
public:
    using TItemPage = model::TItemPage;
    using TLanguageBox = model::TLanguageBox;
    static constexpr int kPages = model::kItemPageCount;

    model::TMainFormModel* Model = nullptr;
    bool ReportsUnchangedText = true;
    bool Posts = false;  // true: the window hands tasks to its thread, and the outdated items count off it

    std::string Directory = "DirectoryEdit";
    std::vector<std::string> Entries[2];
    int Selection[2] = {-1, -1};
    std::vector<std::string> Lines[kPages];
    std::vector<std::string> ToolTips[kPages];
    std::string Captions[kPages];
    std::vector<int> Selected[kPages];
    int Top[kPages] = {};
    std::string WatchedDirectory;
    std::vector<std::string> WatchedFiles;
    bool WatchWorks = true;  // false: the window cannot watch (a network drive)
    int FollowTimerFor = 0;  // milliseconds of the running follow timer; 0 when stopped
    bool CopyEnabled[kPages] = {true, true, true};
    bool CopyAllEnabled[kPages] = {true, true, true};
    std::string Status;
    int TimerRunningFor = 0;  // milliseconds of the running typing timer; 0 when stopped
    int TimerStarts = 0;
    std::string Clipboard;
    bool Busy = false;
    int Scans = 0;                   // refills of the reference list
    std::vector<std::string> Texts;  // directory texts reported to the model, in order
    std::vector<std::string>
        Boxes;  // "warning: ...", "error: ...", "about: ...", "picker: ...", "question: ...", with " (busy)"
    std::vector<std::vector<std::string>> MissingAtBox;  // the Missing Items page's lines behind each box
    bool Closed = false;
    TItemPage Front = TItemPage::Missing;  // the page in front
    std::vector<TItemPage> PagesShown;     // the pages the model brought to the front, in order
    // The folder picker's answer: given the directory it was opened with, gives the confirmed folder or
    // none for a cancel.
    std::function<std::optional<std::string>(const std::string&)> PickerAnswer;
    // Makes ShowAbout fail, to see the error report catch what a window throws.
    bool AboutFails = false;
    // The edits' questions as asked, and the answer each gets (true: its action); the edit items' states.
    std::vector<model::TQuestion> Questions;
    bool Answer = true;
    model::TEditMenuStates EditStates;
    int EditStateSets = 0;

    // The folder picker confirms `folder` whatever it was opened with; none: it is cancelled.
    void AnswerPicker(std::optional<std::string> folder)
    {
        PickerAnswer = [folder](const std::string&) { return folder; };
    }

    // The user's own actions. Typing reports the change; the scan waits for the typing timer.
    void Type(const std::string& text)
    {
        const bool changed = text != Directory;
        Directory = text;
        if (changed || ReportsUnchangedText)
            Report();
    }
    // The typing pause: the timer runs out, if it runs.
    void Pause()
    {
        if (TimerRunningFor == 0)
            return;
        TimerRunningFor = 0;
        Model->RescanTimerElapsed();
    }
    void TypeAndPause(const std::string& text)
    {
        Type(text);
        Pause();
    }
    void Pick(TLanguageBox box, int index)
    {
        Selection[Slot(box)] = index;
        Model->ComboBoxChange();
    }
    // The user selects lines of a page (and so brings it to the front).
    void Select(TItemPage page, std::vector<int> rows)
    {
        Selected[static_cast<int>(page)] = std::move(rows);
        Front = page;
        Model->ItemSelectionChange(page);
    }
    // The close box (or the system menu, or Alt+F4): closed where the model says it may be.
    void CloseBox()
    {
        if (Model == nullptr || Model->CanClose())
            Closed = true;
    }
    // The edit items of the pages' menus (Undo also by Ctrl+Z), as a window clicks them.
    void Undo() { Model->UndoClick(); }
    void RemoveSelected() { Model->RemoveItemClick(); }
    void RemoveAll() { Model->RemoveAllClick(); }
    bool CopyEnabledOnPopup(TItemPage page = TItemPage::Missing)
    {
        Model->ItemListPopupMenuPopup(page);
        return CopyEnabled[static_cast<int>(page)];
    }
    // The follow timer runs out, if it runs; gives the time it was set for (0: it did not run).
    int RunFollowTimer()
    {
        const int ran = FollowTimerFor;
        if (ran == 0)
            return 0;
        FollowTimerFor = 0;
        Model->FollowTimerElapsed();
        return ran;
    }
    // Runs the tasks handed over so far; waits up to ten seconds for the first one.
    size_t RunPosted()
    {
        std::unique_lock lock(FMutex);
        FArrived.wait_for(lock, std::chrono::seconds(10), [this] { return !FTasks.empty(); });
        std::deque<std::function<void()>> tasks;
        tasks.swap(FTasks);
        lock.unlock();
        for (auto& task : tasks)
            task();
        return tasks.size();
    }

    const std::string& Caption(TItemPage page) const { return Captions[static_cast<int>(page)]; }
    const std::vector<std::string>& PageLines(TItemPage page) const { return Lines[static_cast<int>(page)]; }

    std::string DirectoryText() const override { return Directory; }
    void SetDirectoryText(const std::string& path) override
    {
        const bool changed = path != Directory;
        Directory = path;
        if (changed || ReportsUnchangedText)
            Report();
    }
    void SetLanguageEntries(TLanguageBox box, const std::vector<std::string>& entries) override
    {
        Entries[Slot(box)] = entries;
        Selection[Slot(box)] = -1;
        if (box == TLanguageBox::Reference)
            ++Scans;
    }
    void SetLanguageSelection(TLanguageBox box, int index) override { Selection[Slot(box)] = index; }
    int LanguageSelection(TLanguageBox box) const override { return Selection[Slot(box)]; }
    void SetItemLines(TItemPage page, const std::vector<std::string>& lines) override
    {
        // As a list does when its lines are replaced: nothing selected, scrolled to the top.
        Lines[static_cast<int>(page)] = lines;
        ToolTips[static_cast<int>(page)].clear();
        Selected[static_cast<int>(page)].clear();
        Top[static_cast<int>(page)] = 0;
    }
    void SetSelectedItems(TItemPage page, const std::vector<int>& rows) override
    {
        Selected[static_cast<int>(page)] = rows;
    }
    int TopItem(TItemPage page) const override { return Top[static_cast<int>(page)]; }
    void SetTopItem(TItemPage page, int row) override { Top[static_cast<int>(page)] = row; }
    bool WatchFiles(const std::string& directory, const std::vector<std::string>& files) override
    {
        WatchedDirectory = directory;
        WatchedFiles = files;
        return WatchWorks;
    }
    void StartFollowTimer(int milliseconds) override { FollowTimerFor = milliseconds; }
    void StopFollowTimer() override { FollowTimerFor = 0; }
    void SetItemToolTips(TItemPage page, const std::vector<std::string>& toolTips) override
    {
        ToolTips[static_cast<int>(page)] = toolTips;
    }
    void SetPageCaption(TItemPage page, const std::string& caption) override
    {
        Captions[static_cast<int>(page)] = caption;
    }
    std::vector<int> SelectedItems(TItemPage page) const override { return Selected[static_cast<int>(page)]; }
    void SetCopyEnabled(TItemPage page, bool copySelected, bool copyAll) override
    {
        CopyEnabled[static_cast<int>(page)] = copySelected;
        CopyAllEnabled[static_cast<int>(page)] = copyAll;
    }
    void SetStatusText(const std::string& text) override { Status = text; }
    void StartRescanTimer(int milliseconds) override
    {
        TimerRunningFor = milliseconds;
        ++TimerStarts;
    }
    void StopRescanTimer() override { TimerRunningFor = 0; }
    void SetClipboardText(const std::string& text) override { Clipboard = text; }
    void ShowWarning(const std::string& text) override { Box("warning: " + text); }
    void ShowError(const std::string& text) override { Box("error: " + text); }
    void SetBusy(bool busy) override
    {
        if (busy == Busy)
            throw std::logic_error("busy cursor set twice to the same state");
        Busy = busy;
    }
    bool BrowseForDirectory(const std::string& prompt, std::string& directory) override
    {
        Box("picker: " + prompt + " | " + directory);
        const auto answer = PickerAnswer ? PickerAnswer(directory) : std::nullopt;
        if (answer)
            directory = *answer;
        return answer.has_value();
    }
    void ShowAbout(const model::TAboutTexts& texts) override
    {
        if (AboutFails)
            throw std::runtime_error("no memory for the box");
        Box("about: " + texts.Caption + " | " + texts.Program + " | " + texts.Version + " | " + texts.Copyright);
    }
    void Close() override { CloseBox(); }
    void ShowPage(TItemPage page) override
    {
        Front = page;
        PagesShown.push_back(page);
        if (Model != nullptr)
            Model->ItemSelectionChange(page);
    }
    bool Ask(const model::TQuestion& question) override
    {
        Questions.push_back(question);
        Box("question: " + question.Text);
        return Answer;
    }
    void SetEditMenuStates(const model::TEditMenuStates& states) override
    {
        EditStates = states;
        ++EditStateSets;
    }
    bool WindowThreadPosts() const override { return Posts; }
    void PostToWindowThread(std::function<void()> task) override
    {
        {
            const std::lock_guard lock(FMutex);
            FTasks.push_back(std::move(task));
        }
        FArrived.notify_all();
    }

private:
    static int Slot(TLanguageBox box) { return box == TLanguageBox::Reference ? 0 : 1; }
    void Report()
    {
        Texts.push_back(Directory);
        if (Model != nullptr)
            Model->DirectoryEditChange();
    }
    void Box(const std::string& text)
    {
        Boxes.push_back(text + (Busy ? " (busy)" : ""));
        MissingAtBox.push_back(Lines[static_cast<int>(TItemPage::Missing)]);
    }

    std::mutex FMutex;
    std::condition_variable FArrived;
    std::deque<std::function<void()>> FTasks;
};

// The edit pane of the fake window: it keeps what the model shows in it and drives the pane as a window does.
class TFakeEditPaneView : public model::IEditPaneView {
public:
    model::TEditPane* Pane = nullptr;
    model::TMainFormModel* Model = nullptr;  // for Save

    bool Shown = false;
    int Hides = 0;  // the times a shown pane was hidden (a window's pane that goes hands the focus back)
    model::TPaneTexts Texts;
    std::string Translation;  // the translation field
    std::vector<std::string> Findings;
    std::vector<model::TPaneSuggestion> Suggestions;
    std::string Note;
    std::vector<std::string> SecondLanguages;
    int SecondLanguage = -1;
    int CheckTimerFor = 0;  // milliseconds of the running pause timer; 0 when stopped
    bool SaveEnabled = false;

    // The user types: the field's whole text changes and the window reports it.
    void Type(const std::string& text)
    {
        Translation = text;
        Pane->TranslationChange(text);
    }
    // The pause in typing: the timer runs out, if it runs.
    void Pause()
    {
        if (CheckTimerFor == 0)
            return;
        CheckTimerFor = 0;
        Pane->CheckTimerElapsed();
    }
    void PressCtrl(int number) { Pane->UseSuggestion(number); }
    // Ctrl+Enter, or the Save button.
    void Save() { Model->SaveTranslationClick(); }
    void PickSecondLanguage(int index)
    {
        SecondLanguage = index;
        Pane->SecondLanguageChange(index);
    }
    // The suggestions as their lines.
    std::vector<std::string> SuggestionLines() const
    {
        std::vector<std::string> lines;
        for (const auto& suggestion : Suggestions)
            lines.push_back(suggestion.Line);
        return lines;
    }

    void ShowEditPane(bool shown) override
    {
        Hides += Shown && !shown ? 1 : 0;
        Shown = shown;
    }
    void SetPaneTexts(const model::TPaneTexts& texts) override { Texts = texts; }
    void SetTranslationText(const std::string& text) override { Translation = text; }
    void SetFindings(const std::vector<std::string>& lines) override { Findings = lines; }
    void SetSuggestions(const std::vector<model::TPaneSuggestion>& suggestions, const std::string& note) override
    {
        Suggestions = suggestions;
        Note = note;
    }
    void SetSecondLanguages(const std::vector<std::string>& entries, int selected) override
    {
        SecondLanguages = entries;
        SecondLanguage = selected;
    }
    void StartCheckTimer(int milliseconds) override { CheckTimerFor = milliseconds; }
    void StopCheckTimer() override { CheckTimerFor = 0; }
    void SetSaveEnabled(bool enabled) override { SaveEnabled = enabled; }
};

}  // namespace quorvale::test
