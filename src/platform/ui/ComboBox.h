// A combo box: a drop-down combo (an edit box with a list; the default) or a drop-down list.
//
// Choosing an entry (the user, or SetListIndex from code) raises Click; typing into the edit part
// raises Change, as does setting Text from code. Adding entries never selects one. Indexes are
// 0-based; a wrong index raises ControlError 381 "Invalid property array index". A paste into the
// edit part takes the first cell of the clipboard's text, as a one-line text box does.
#pragma once
#include "platform/ui/Control.h"
#include <memory>

class QComboBox;

namespace ui {

namespace detail {
class EntrySelection;
}

enum ComboStyle : int { vbComboDropdown = 0, vbComboSimple = 1, vbComboDropdownList = 2 };

class ComboBox : public Control {
public:
    ComboBox(Container* parent, const QString& name, int style = vbComboDropdown);

    int Style() const { return style_; }
    // index -1 appends (a sorted box puts the entry in its sorted place).
    void AddItem(const QString& item, int index = -1);
    void RemoveItem(int index);
    void Clear();
    QString List(int index) const;
    void SetList(int index, const QString& item);
    int ListCount() const;
    // -1 when no entry is chosen.
    int ListIndex() const;
    void SetListIndex(int index);
    long long ItemData(int index) const;
    void SetItemData(int index, long long data);
    // What else an entry is picked by in a PickBox: its code (a company's office code), which a
    // typed text equal to it picks before any entry the text merely begins, and its name, which
    // a typed text that begins it picks where no entry or code begins with that text.
    void SetItemKey(int index, const QString& key, const QString& name = QString());
    // The index of the entry added last.
    int NewIndex() const { return newIndex_; }
    // The edit text (drop-down combo) or the chosen entry's text (drop-down list). Setting the text
    // of a drop-down combo only shows it (ListIndex follows an entry of equal text, no Click);
    // on a drop-down list it chooses the entry of that text (error 383 when there is none).
    QString Text() const;
    void SetText(const QString& text);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted) { sorted_ = sorted; }
    // How many entries the open list shows before it scrolls.
    int DropDownRows() const;
    void SetDropDownRows(int rows);
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    // Whether the list is open.
    bool DroppedDown() const;

    // The list is about to open.
    std::function<void()> OnDropDown;

    // Whether the Click being raised chose its entry by the keys of the closed box (PickBox): the
    // screen then keeps the cursor in the box, for the next key.
    bool ChosenByKey() const { return chosenByKey_; }

    QWidget* FocusWidget() const override;
    ~ComboBox() override;

protected:
    bool EventFilter(QObject* watched, QEvent* event) override;
    // Ctrl+V and Shift+Insert paste into the edit part by the one-line boxes' rule (its first cell);
    // a PickBox also takes its keys (typed code, Enter, Up and Down).
    bool HandleChar(int keyAscii, bool replaced, QKeyEvent* event) override;
    bool WantsReturn() const override;
    void Leaving() override;
    // Makes the closed box pick entries by the keys (PickBox).
    void PickByKeys() { picks_ = true; }

private:
    void CheckIndex(int index) const;
    void IndexChanged(int index);
    void EditTextChanged();
    int SortedPosition(const QString& item) const;
    // Takes the text typed: the entry whose code it equals, else the first entry or code it
    // begins, else the first name it begins, is chosen; a text that picks none brings back what
    // the box showed before.
    void TakeTyped();
    // Chooses an entry by the keys (Click raised, ChosenByKey true); the entry chosen already
    // shows its text again.
    void ChooseByKey(int index);

    QComboBox* combo_;
    int style_;
    bool sorted_ = false;
    int newIndex_ = -1;
    int lastIndexSeen_ = -1;
    int suppress_ = 0;
    QString lastText_;
    bool picks_ = false;
    bool typing_ = false;          // the user has edited the text since an entry was last chosen
    QString textBeforeTyping_;
    bool chosenByKey_ = false;
    // Keeps the selection of the edit part's entry through the mouse press that entered it.
    std::unique_ptr<detail::EntrySelection> entry_;
};

// The company box of every screen: a drop-down combo whose closed box picks its entry by the
// keys. A typed text (an office code, the beginning of an entry or a name) replaces what the box
// shows, and Enter, Tab or leaving the box chooses, letter case ignored: the entry whose code
// (SetItemKey) equals it (A1 picks the company coded A1, not A10 listed before it); else the
// first entry whose text or code begins with it; else the first whose name begins with it (a
// company without a code); the entry chosen then shows in the box. A text that picks no entry
// brings back what the box showed, choosing nothing. Up and Down choose
// the entry after or before the one chosen, Page Up and Page Down a list's height further. Each
// choice by the keys raises Click with ChosenByKey true and leaves the cursor in the box (Tab
// then goes on). The open list works as in any combo.
class PickBox : public ComboBox {
public:
    PickBox(Container* parent, const QString& name) : ComboBox(parent, name, vbComboDropdown) { PickByKeys(); }
};

} // namespace ui
