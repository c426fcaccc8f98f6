// A text box whose runs can be set bold, italic or coloured: the step texts of the tutorial, the
// notices, the deadlines note and the code descriptions. The whole text is set first, then runs
// are selected and formatted, as with a selection in a word processor.
//
//   msg->SetText("Click Add New Company.");
//   msg->SetSelStart(msg->Find("Add New Company"));
//   msg->SetSelLength(15);
//   msg->SetSelBold(true);
//   msg->SetSelStart(0);
//
// The box is read-only for the user; a click raises Click.
#pragma once
#include "platform/ui/Control.h"

class QTextEdit;

namespace ui {

class RichTextBox : public Control {
public:
    RichTextBox(Container* parent, const QString& name);

    QString Text() const;
    // Replaces the whole text; it takes the box's own font, regular and in the fore colour.
    void SetText(const QString& text);

    int SelStart() const;
    // Puts the caret at start with nothing selected.
    void SetSelStart(int start);
    int SelLength() const;
    // Selects length characters from the caret; throws ControlError 380 when start or length lie
    // outside the text (a run that was not found cannot be selected).
    void SetSelLength(int length);
    QString SelText() const;
    void SetSelBold(bool bold);
    void SetSelItalic(bool italic);
    void SetSelColor(const QColor& color);

    // The first position of what in the text (exact, case-sensitive), or -1.
    int Find(const QString& what) const;
    // Selects the first occurrence of what; throws ControlError 380 when it is not in the text.
    void SelectFirst(const QString& what);

    // The formatting of one character, for tests and for looking at the box.
    bool IsBoldAt(int position) const;
    bool IsItalicAt(int position) const;
    QColor ColorAt(int position) const;
    // The bold runs in order of their start (each run as its text).
    QStringList BoldRuns() const;
    QStringList ItalicRuns() const;

    // The height the text takes at the box's width, in twips.
    int ContentHeight() const;
    // A vertical scroll bar for a text longer than its box (off: the text is cut at the box's end).
    void SetScrollBar(bool vertical);

    bool CanTakeFocus() const override { return true; }

protected:
    bool ClickFromMouse() const override { return true; }

private:
    QStringList Runs(bool italic) const;
    QTextEdit* edit_;
};

} // namespace ui
