/*
 * Wraps a read-only QTextEdit whose text is formatted in code, run by run. SetText comes first,
 * since it lays one plain format over the whole text; then a run is selected and each setter
 * merges its one property into it. The selection lives in the edit's own cursor: textCursor()
 * gives a copy, so a moved cursor must be put back with setTextCursor. The queries at the end read
 * formats through cursors of their own and leave the selection alone.
 */
#include "platform/help/RichTextBox.h"
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <cmath>

namespace ui {

RichTextBox::RichTextBox(Container* parent, const QString& name)
    : Control(parent, name, new QTextEdit(parent->ContentWidget())), edit_(static_cast<QTextEdit*>(Widget()))
{
    edit_->setReadOnly(true);
    edit_->setAcceptRichText(false);
    edit_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    edit_->setFrameShape(QFrame::NoFrame);
    // The text starts at the box's edge, as a label's does.
    edit_->document()->setDocumentMargin(0);
    SetScrollBar(false);
    // A QTextEdit gets its mouse events on its viewport, so that widget is watched as well.
    Watch(edit_->viewport());
}

// Lays the document out at the viewport's present width, so the box must have its width first. A
// height of 40.2 pixels counts as 41, which keeps the last line whole.
int RichTextBox::ContentHeight() const
{
    QTextDocument* doc = edit_->document();
    doc->setTextWidth(edit_->viewport()->width());
    return PixelsToTwips(int(std::ceil(doc->size().height())));
}

void RichTextBox::SetScrollBar(bool vertical)
{
    edit_->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QString RichTextBox::Text() const { return edit_->toPlainText(); }

void RichTextBox::SetText(const QString& text)
{
    edit_->setPlainText(text);
    QTextCursor all(edit_->document());
    all.select(QTextCursor::Document);
    // setPlainText can carry the edit's current character format into the new text, so weight,
    // slant and colour are set outright.
    QTextCharFormat plain;
    plain.setFontWeight(QFont::Normal);
    plain.setFontItalic(false);
    plain.setForeground(ForeColor());
    all.mergeCharFormat(plain);
    SetSelStart(0);
}

int RichTextBox::SelStart() const { return edit_->textCursor().selectionStart(); }

// A start outside the text is clamped, not refused: in 22 characters, 30 becomes 22 and -1 becomes
// 0.
void RichTextBox::SetSelStart(int start)
{
    QTextCursor c = edit_->textCursor();
    c.setPosition(std::clamp(start, 0, int(Text().size())));
    edit_->setTextCursor(c);
}

int RichTextBox::SelLength() const
{
    const QTextCursor c = edit_->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

// Measures from the selection's start, so SetSelStart comes first. In "Click Add New Company." (22
// characters) start 6 with length 15 ends at 21 and fits; length 17 would end at 23 and throws.
void RichTextBox::SetSelLength(int length)
{
    QTextCursor c = edit_->textCursor();
    const int start = c.selectionStart();
    if (start < 0 || length < 0 || start + length > int(Text().size()))
        throw ControlError(380, QStringLiteral("Invalid property value"));
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    edit_->setTextCursor(c);
}

QString RichTextBox::SelText() const { return edit_->textCursor().selectedText(); }

// Only the weight is merged, so italic and colour already on the run stay.
void RichTextBox::SetSelBold(bool bold)
{
    QTextCharFormat f;
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    edit_->textCursor().mergeCharFormat(f);
}

void RichTextBox::SetSelItalic(bool italic)
{
    QTextCharFormat f;
    f.setFontItalic(italic);
    edit_->textCursor().mergeCharFormat(f);
}

void RichTextBox::SetSelColor(const QColor& color)
{
    QTextCharFormat f;
    f.setForeground(color);
    edit_->textCursor().mergeCharFormat(f);
}

// An empty string would match at 0; it gives -1 instead, which makes SelectFirst throw.
int RichTextBox::Find(const QString& what) const
{
    return what.isEmpty() ? -1 : int(Text().indexOf(what, 0, Qt::CaseSensitive));
}

void RichTextBox::SelectFirst(const QString& what)
{
    const int at = Find(what);
    if (at < 0)
        throw ControlError(380, QStringLiteral("Invalid property value"));
    SetSelStart(at);
    SetSelLength(int(what.size()));
}

namespace {
// The format of the character at position (the cursor's format after the character).
QTextCharFormat FormatAt(QTextDocument* doc, int position)
{
    // charFormat() describes the character before the cursor, hence position + 1. The position
    // must lie below the text's length.
    QTextCursor c(doc);
    c.setPosition(position + 1);
    return c.charFormat();
}
} // namespace

bool RichTextBox::IsBoldAt(int position) const
{
    return FormatAt(edit_->document(), position).fontWeight() >= QFont::Bold;
}

bool RichTextBox::IsItalicAt(int position) const { return FormatAt(edit_->document(), position).fontItalic(); }

QColor RichTextBox::ColorAt(int position) const
{
    return FormatAt(edit_->document(), position).foreground().color();
}

// Collects neighbouring characters that have the format: a bold "Add\nNew" gives the two runs
// "Add" and "New".
QStringList RichTextBox::Runs(bool italic) const
{
    const QString text = Text();
    QStringList runs;
    QString run;
    for (int i = 0; i < int(text.size()); ++i) {
        const bool on = italic ? IsItalicAt(i) : IsBoldAt(i);
        // A line break ends a run: the document keeps no format of its own for it.
        if (on && text.at(i) != QLatin1Char('\n')) {
            run += text.at(i);
        } else if (!run.isEmpty()) {
            runs << run;
            run.clear();
        }
    }
    // A run that reaches the end of the text has no later character to close it.
    if (!run.isEmpty())
        runs << run;
    return runs;
}

QStringList RichTextBox::BoldRuns() const { return Runs(false); }
QStringList RichTextBox::ItalicRuns() const { return Runs(true); }

} // namespace ui
