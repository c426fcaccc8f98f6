// A text box: single-line, or multi-line when created so.
//
// Typing runs KeyDown, then KeyPress (which may swallow the key by setting it to 0 or replace it),
// then the insertion, then Change. MaxLength limits what is typed or pasted, never what code puts
// into Text. A paste (the context menu's Paste, Ctrl+V once KeyPress has let its character 22
// through, Shift+Insert) inserts the clipboard's text whole: the key-by-key rules of KeyPress would
// reshape it ("1/2/1990" is no typed date), so the box's leave check shapes or refuses it. A
// one-line box takes the first cell of what is pasted (FirstCellOfPaste).
// Setting Text from code raises Change (when the text differs) and puts the caret at the start.
// A click raises Click. A selection that GotFocus makes when a mouse press gives the box the
// cursor (select all on entry) outlives that press.
#pragma once
#include "platform/ui/Control.h"
#include <memory>

class QLineEdit;
class QPlainTextEdit;

namespace ui {

namespace detail {
class EntrySelection;
}

// What a one-line box takes of a pasted text: its first cell. A row of cells copied from a
// spreadsheet ("Ann<tab>Lee<CR><LF>") or several lines give the text before the first tab or line
// break; lines of white space alone before it are passed over. Every one-line box (a text box, the
// edit part of a combo box) pastes by this one rule, so that a tab or line break never reaches a
// one-line value from a paste, and the next cell's text is never joined to the first.
QString FirstCellOfPaste(const QString& text);

class TextBox : public Control {
public:
    TextBox(Container* parent, const QString& name, bool multiLine = false);
    ~TextBox() override;

    QString Text() const;
    void SetText(const QString& text);
    // 0: no limit.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int maxLength) { maxLength_ = std::max(0, maxLength); }
    // A box whose value a reader judges when it is left (an SSN, an EIN, a date) takes a paste
    // whole, past MaxLength: cut to the box's length, "234-56-78901" would become another SSN that
    // looks valid, where whole it is refused by the reader. Typing keeps to MaxLength.
    bool PastesWhole() const { return pastesWhole_; }
    void SetPastesWhole(bool whole) { pastesWhole_ = whole; }
    // A locked box shows its text and lets it be selected and copied, but not changed by the user.
    bool Locked() const;
    void SetLocked(bool locked);
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    QString SelText() const;
    // Replaces the selection (from code: no MaxLength limit); raises Change.
    void SetSelText(const QString& text);
    int Alignment() const { return alignment_; }
    void SetAlignment(int alignment);
    bool MultiLine() const { return multi_ != nullptr; }
    // A non-empty character hides what is typed (password boxes).
    QString PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(const QString& ch);
    // 0 no border, 1 fixed single.
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);

    // Pastes the clipboard's text whole (its first cell in a single-line box) over the selection,
    // cut to MaxLength unless the box pastes whole; raises Change once. No KeyPress runs for the pasted characters.
    void Paste();
    // Types text as the user would, character by character (input methods and test drivers).
    void TypeText(const QString& text);

    QWidget* FocusWidget() const override;
    bool WantsReturn() const override { return multi_ != nullptr; }

protected:
    bool HandleChar(int keyAscii, bool replaced, QKeyEvent* event) override;
    bool SelectAllByKey() override;
    bool ClickFromMouse() const override { return true; }
    bool EventFilter(QObject* watched, QEvent* event) override;

private:
    void InsertTyped(const QString& text, bool limited = true);
    void Backspace();
    void TextChangedByWidget(bool fromCode = false);
    int Length() const;
    void ShowContextMenu(const QPoint& globalPos);

    QLineEdit* line_ = nullptr;
    QPlainTextEdit* multi_ = nullptr;
    int maxLength_ = 0;
    bool pastesWhole_ = false;
    int alignment_ = 0;
    int borderStyle_ = 1;
    QString passwordChar_;
    QString lastText_;
    // Keeps the selection of the box's entry through the mouse press that entered it.
    std::unique_ptr<detail::EntrySelection> entry_;
};

} // namespace ui
