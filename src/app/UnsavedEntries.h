// The one rule for screens that keep a change flag: when a menu entry, another screen or Exit is
// about to close them, each screen with unsaved entries first asks its own unsaved-data question
// (the one its close box asks), and keeping the entries stops whatever was about to close it.
#pragma once
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace ui {
class Control;
class Form;
}

namespace app {

class TypedBoxes;

// A screen's registration, a member of the screen, so that it lasts as long as the screen.
// keepEntries is the screen's own check: it asks the screen's question when entries are unsaved
// and returns true when the user keeps them; with nothing typed it asks nothing and returns false.
class UnsavedEntries {
public:
    UnsavedEntries(ui::Form& screen, std::function<bool()> keepEntries);
    ~UnsavedEntries();
    UnsavedEntries(const UnsavedEntries&) = delete;
    UnsavedEntries& operator=(const UnsavedEntries&) = delete;

    ui::Form& Screen() const { return screen_; }
    bool KeepEntries() const { return keepEntries_ ? keepEntries_() : false; }

private:
    ui::Form& screen_;
    std::function<bool()> keepEntries_;
};

// The unsaved-data question of the entry screens, titled with the screen's subject; saveButton
// names the screen's button that saves ("Save", or "Update" where the form screen says so). Yes
// keeps the user with the entries, to save them; No goes on without saving. True for Yes. In a
// database that can only be read nothing could be saved: nothing is asked, and the answer is No.
bool AskToKeepUnsavedData(const QString& title, const QString& saveButton = QStringLiteral("Save"));

// Asks each loaded screen with unsaved entries its question, in the order the screens were
// registered; false as soon as the user keeps a screen's entries (the caller then stops and closes
// nothing), true when every screen may close.
bool MayCloseWorkingScreens();

// Asks this one screen's question when it holds unsaved entries (nothing for a screen that keeps
// no change flag); true when the user keeps them, and the caller then leaves the screen as it is.
bool KeepEntriesOf(const ui::Form* screen);

// The typed entries of a form screen, kept while a screen opened from it is open whose save loads
// the form again (the employee's screen, the company's): the boxes' texts under the form's key, and
// which of them the user typed. Once that screen is closed, the texts go back into their boxes
// where the form still shows the form of the key; the boxes the opened screen fills are not kept,
// and show what it stored. The key is the form's "company,person,form number".
class KeptEntries {
public:
    KeptEntries(const std::vector<ui::Control*>& boxes, const TypedBoxes& typed, QString key);
    // True when the texts went back (the key is the same); typed then marks the boxes typed before.
    // renumbered: the person of the key was given another number meanwhile (a payee of the master
    // list that the employee screen's save stored as a new employee), and the form of the same
    // company and form number under the person's new number takes the texts.
    bool Restore(const QString& key, TypedBoxes& typed, bool renumbered = false) const;

private:
    struct Entry {
        ui::Control* box;
        QString text;
        bool typed;
    };
    std::vector<Entry> entries_;
    QString key_;
};

// Says that the entries a form screen kept could not go back, for the form shown is no longer the
// one they were typed on: nothing typed is lost without a word.
void TellEntriesNotKept(const QString& title);

// Enter (no Shift, Ctrl or Alt) in a box of a form that shows another screen's values runs open,
// which opens that screen as a click on the box does and returns true where the form's refusal
// has named it (the way there by keys); where it returns false (no refusal, or a value the user
// typed into the box), the key goes on as before, so that Enter typed after a value opens nothing. A key-down handler the box has already sees
// every other key.
void EnterOpens(ui::Control* box, std::function<bool()> open);

} // namespace app
