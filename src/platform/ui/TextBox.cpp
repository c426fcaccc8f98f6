/*
 * Puts one interface over two editors, a QLineEdit in line_ for a one-line box or a QPlainTextEdit
 * in multi_ for a multi-line one, and the methods branch on which is set. Text is given out with
 * "\r\n" line breaks, while positions and lengths count a break as one character. Typed
 * characters, pastes and input method text end in InsertTyped, which keeps to Locked and
 * MaxLength; SetText and SetSelText go to the editor directly. Changes meet in
 * TextChangedByWidget, which raises Change when the text differs from lastText_.
 */
#include "platform/ui/TextBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/Internal.h"
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace ui {

namespace {
using PlainEditor = detail::MouseReportingEditor<QPlainTextEdit>;

QWidget* MakeEditor(Container* parent, bool multiLine)
{
    if (multiLine) {
        auto* e = new PlainEditor(parent->ContentWidget());
        e->setTabChangesFocus(true);
        e->setAcceptDrops(false);
        e->viewport()->setAcceptDrops(false);
        return e;
    }
    auto* e = new detail::LineEditor(parent->ContentWidget());
    e->setMaxLength(1 << 28); // the box's own MaxLength limits typing only
    e->setAcceptDrops(false);
    e->setDragEnabled(false);
    return e;
}
// The pair is replaced first: the other way round "\r\n" would turn into two line breaks.
// "a\r\nb\rc" becomes "a\nb\nc".
QString ToBoxText(QString text) { return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')); }
} // namespace

TextBox::TextBox(Container* parent, const QString& name, bool multiLine)
    : Control(parent, name, MakeEditor(parent, multiLine))
{
    if (multiLine) {
        multi_ = static_cast<QPlainTextEdit*>(Widget());
        Watch(multi_->viewport());
        QObject::connect(multi_, &QPlainTextEdit::textChanged, multi_, [this] { TextChangedByWidget(); });
        static_cast<PlainEditor*>(multi_)->afterMouse = [this](bool released) { entry_->AfterMouse(released); };
    } else {
        line_ = static_cast<QLineEdit*>(Widget());
        QObject::connect(line_, &QLineEdit::textChanged, line_, [this](const QString&) { TextChangedByWidget(); });
        static_cast<detail::LineEditor*>(line_)->afterMouse = [this](bool released) { entry_->AfterMouse(released); };
    }
    // entry_ works on the editor through these functions, whichever kind it is. The mouse
    // callbacks above read entry_ when they run, not when they are set, and so may be set before
    // it exists.
    detail::EntrySelection::Editor editor;
    editor.hasFocus = [this] { return HasFocus(); };
    editor.selStart = [this] { return SelStart(); };
    editor.selLength = [this] { return SelLength(); };
    editor.select = [this](int start, int length) {
        if (line_) {
            line_->setSelection(start, length);
        } else if (multi_) {
            QTextCursor c = multi_->textCursor();
            // Both ends are cut to the text, as QTextCursor refuses a position past the end. With
            // 5 characters, start 2 and length 10 select 2 to 5.
            c.setPosition(std::min(start, Length()));
            c.setPosition(std::min(start + length, Length()), QTextCursor::KeepAnchor);
            multi_->setTextCursor(c);
        }
    };
    editor.caretAt = [this](const QPoint& global) {
        if (line_)
            line_->setCursorPosition(line_->cursorPositionAt(line_->mapFromGlobal(global)));
        else if (multi_)
            multi_->setTextCursor(multi_->cursorForPosition(multi_->viewport()->mapFromGlobal(global)));
    };
    entry_ = std::make_unique<detail::EntrySelection>(std::move(editor));
    Widget()->setFocusPolicy(Qt::StrongFocus);
    Move(0, 0, 1215, multiLine ? 855 : 285);
}

TextBox::~TextBox() = default;

QWidget* TextBox::FocusWidget() const { return Widget(); }

QString TextBox::Text() const
{
    if (line_)
        return line_->text();
    if (multi_) {
        QString t = multi_->toPlainText();
        return t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    }
    return QString();
}

// Counted in the editor's own terms, where a line break is one character: for "ab\r\ncd" in a
// multi-line box Text has 6 characters and Length is 5. Cursor positions use the same count, so
// limits for them come from here and not from the size of Text.
int TextBox::Length() const { return line_ ? int(line_->text().size()) : multi_ ? int(multi_->toPlainText().size()) : 0; }

// Widget signals and SetText both arrive here. The new text is stored before the event is raised,
// so a handler that sets the text again is compared with the current text; a signal that leaves
// the text as it was raises nothing.
void TextBox::TextChangedByWidget(bool fromCode)
{
    const QString now = Text();
    if (now == lastText_)
        return;
    lastText_ = now;
    if (fromCode)
        RaiseDirect(OnChange);
    else
        Raise(OnChange);
}

void TextBox::SetText(const QString& text)
{
    if (line_) {
        if (text == line_->text())
            return;
        {
            // With the signal let through, TextChangedByWidget would run from the connection as a
            // user's change, before the caret is at the start, and the call at the end would then
            // find nothing new to report.
            QSignalBlocker block(line_);
            line_->setText(text);
            line_->setCursorPosition(0);
        }
    } else if (multi_) {
        const QString boxText = ToBoxText(text);
        if (boxText == multi_->toPlainText())
            return;
        {
            QSignalBlocker block(multi_);
            multi_->setPlainText(boxText);
            multi_->moveCursor(QTextCursor::Start);
        }
    }
    TextChangedByWidget(true);
}

bool TextBox::Locked() const { return line_ ? line_->isReadOnly() : multi_ && multi_->isReadOnly(); }
void TextBox::SetLocked(bool locked)
{
    if (line_) line_->setReadOnly(locked);
    if (multi_) multi_->setReadOnly(locked);
}

int TextBox::SelStart() const
{
    // Without a selection QLineEdit gives -1 as its selection start, so the caret stands in.
    if (line_)
        return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
    if (multi_)
        return multi_->textCursor().selectionStart();
    return 0;
}

// Drops the selection and leaves only a caret, so code that wants a range sets SelStart first and
// SelLength after it.
void TextBox::SetSelStart(int start)
{
    start = std::clamp(start, 0, Length());
    if (line_) {
        line_->deselect();
        line_->setCursorPosition(start);
    } else if (multi_) {
        QTextCursor c = multi_->textCursor();
        c.setPosition(start);
        multi_->setTextCursor(c);
    }
}

int TextBox::SelLength() const
{
    if (line_)
        return int(line_->selectedText().size());
    if (multi_) {
        const QTextCursor c = multi_->textCursor();
        return c.selectionEnd() - c.selectionStart();
    }
    return 0;
}

// Keeps the start of the selection and moves its end, cut to what follows: with 10 characters and
// a start of 7, a length of 5 becomes 3.
void TextBox::SetSelLength(int length)
{
    const int start = SelStart();
    length = std::clamp(length, 0, Length() - start);
    if (line_) {
        line_->setSelection(start, length);
    } else if (multi_) {
        QTextCursor c = multi_->textCursor();
        c.setPosition(start);
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        multi_->setTextCursor(c);
    }
}

QString TextBox::SelText() const
{
    if (line_)
        return line_->selectedText();
    if (multi_)
        return multi_->textCursor().selectedText().replace(QChar(0x2029), QLatin1String("\r\n"));
    return QString();
}

// Replaces the selection, or inserts at the caret when there is none. MaxLength and Locked are not
// looked at here. The editor's signal is not blocked, so Change is raised the way it is for
// typing.
void TextBox::SetSelText(const QString& text)
{
    if (line_) {
        line_->insert(text);
    } else if (multi_) {
        multi_->textCursor().insertText(ToBoxText(text));
    }
}

void TextBox::SetAlignment(int alignment)
{
    alignment_ = alignment;
    const Qt::Alignment a = alignment == vbRightJustify ? Qt::AlignRight : alignment == vbCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    if (line_) {
        line_->setAlignment(a | Qt::AlignVCenter);
    } else if (multi_) {
        QTextOption o = multi_->document()->defaultTextOption();
        o.setAlignment(a);
        multi_->document()->setDefaultTextOption(o);
    }
}

// Only the first character is kept, and here it just decides whether the one-line editor masks its
// text; the character itself is not handed to the widget.
void TextBox::SetPasswordChar(const QString& ch)
{
    passwordChar_ = ch.left(1);
    if (line_)
        line_->setEchoMode(passwordChar_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}

void TextBox::SetBorderStyle(int style)
{
    borderStyle_ = style;
    if (line_) line_->setFrame(style != 0);
    if (multi_) multi_->setFrameShape(style != 0 ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TextBox::InsertTyped(const QString& text, bool limited)
{
    if (Locked() || text.isEmpty())
        return;
    QString s = text;
    if (limited && maxLength_ > 0) {
        // The selection is about to be replaced, so its characters count as free: with a limit of
        // 10, 8 characters and 3 of them selected, room is 5 and a paste of 7 is cut to 5.
        const int room = maxLength_ - (Length() - SelLength());
        if (room <= 0) {
            QApplication::beep();
            return;
        }
        s = s.left(room);
    }
    if (line_) {
        line_->insert(s);
    } else if (multi_) {
        multi_->textCursor().insertText(ToBoxText(s));
        multi_->ensureCursorVisible();
    }
}

void TextBox::Backspace()
{
    if (Locked())
        return;
    if (line_) {
        line_->backspace();
    } else if (multi_) {
        QTextCursor c = multi_->textCursor();
        c.deletePreviousChar();
        multi_->setTextCursor(c);
    }
}

// Sends text through KeyPress one character at a time, the form's handler first when KeyPreview is
// on and then the box's own. A handler may change ch, and 0 swallows the character; what is left
// is sorted again below, so a letter turned into kCharBack deletes.
void TextBox::TypeText(const QString& text)
{
    QPointer<QWidget> alive(Widget());
    for (const QChar c : text) {
        if (!alive || ParentForm()->IsUnloaded())
            return;
        int ch = c.unicode();
        if (ch == '\n' || ch == '\r') {
            if (!multi_)
                continue;
            if (ch == '\r')
                continue;
            ch = kCharEnter;
        }
        if (ParentForm()->KeyPreview() && ParentForm()->OnKeyPress) {
            detail::Dispatch([&] { ParentForm()->OnKeyPress(ch); });
            if (ch == 0)
                continue;
        }
        if (OnKeyPress) {
            detail::Dispatch([&] { OnKeyPress(ch); });
            if (ch == 0)
                continue;
        }
        // A handler may have unloaded the form or destroyed the editor, so both are checked again
        // before anything is inserted.
        if (!alive || ParentForm()->IsUnloaded())
            return;
        if (ch == kCharBack)
            Backspace();
        else if (ch == kCharEnter)
            InsertTyped(multi_ ? QStringLiteral("\n") : QString());
        else if (ch >= 32)
            InsertTyped(QString(QChar(ch)));
    }
}

// Gives the text up to the first tab or line break. From "\r\nAB\tCD" the empty pieces before "\r"
// and "\n" are skipped and "AB" is returned, but "\tAB" gives an empty string. The loop ends
// because start moves past a break each time and a piece that reaches the end of the text is
// returned as it is.
QString FirstCellOfPaste(const QString& text)
{
    qsizetype start = 0;
    for (;;) {
        qsizetype end = start;
        while (end < text.size() && text[end] != QLatin1Char('\t') && text[end] != QLatin1Char('\r')
               && text[end] != QLatin1Char('\n'))
            ++end;
        const QString cell = text.mid(start, end - start);
        // A line of white space alone before the text (a copy that begins with an empty line).
        const bool blankLine = end < text.size() && text[end] != QLatin1Char('\t') && cell.trimmed().isEmpty();
        if (!blankLine)
            return cell;
        start = end + 1;
    }
}

void TextBox::Paste()
{
    QString text = QApplication::clipboard()->text();
    if (!multi_)
        text = FirstCellOfPaste(text);
    // pastesWhole_ lifts the MaxLength limit for pastes; Locked still holds in InsertTyped.
    InsertTyped(text, !pastesWhole_);
}

bool TextBox::SelectAllByKey()
{
    if (line_) line_->selectAll();
    if (multi_) multi_->selectAll();
    return true;
}

// True means the key is dealt with here, false leaves it to the editor. The event still carries
// the key as pressed, so a Copy or Cut put in by a handler is done here, and other replaced
// control characters are swallowed.
bool TextBox::HandleChar(int keyAscii, bool replaced, QKeyEvent* event)
{
    switch (keyAscii) {
    case 0:
        if (event->matches(QKeySequence::Paste)) {
            Paste();
            return true;
        }
        return false; // navigation, Delete and the like: the editor's own handling
    case kCharBack:
        Backspace();
        return true;
    case kCharEnter:
        // Enter counts as handled in a one-line box too, but inserts nothing there.
        if (multi_)
            InsertTyped(QStringLiteral("\n"));
        return true;
    case kCharPaste:
        Paste();
        return true;
    case kCharCopy:
        if (!replaced)
            return false;
        if (line_) line_->copy();
        if (multi_) multi_->copy();
        return true;
    case kCharCut:
        if (!replaced)
            return false;
        if (!Locked()) {
            if (line_) line_->cut();
            if (multi_) multi_->cut();
        }
        return true;
    default:
        break;
    }
    if (keyAscii < 32)
        return replaced; // other control characters: the editor's own handling when unchanged
    InsertTyped(QString(QChar(keyAscii)));
    return true;
}

void TextBox::ShowContextMenu(const QPoint& globalPos)
{
    // The box's own menu, as the original's edit boxes had it. Its Paste goes through Paste (whole
    // text, MaxLength), which the editors' standard menus would bypass.
    const bool locked = Locked();
    // A masked text must not reach the clipboard, so Cut and Copy are off for it.
    const bool hidden = !passwordChar_.isEmpty();
    const bool selected = SelLength() > 0;
    QMenu menu;
    const auto add = [&menu](const QString& caption, const char* name, bool enabled, const std::function<void()>& act) {
        QAction* a = menu.addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setEnabled(enabled);
        QObject::connect(a, &QAction::triggered, &menu, act);
    };
    const bool canUndo = line_ ? line_->isUndoAvailable() : multi_->document()->isUndoAvailable();
    add(QStringLiteral("&Undo"), "edit-undo", !locked && canUndo, [this] {
        if (line_) line_->undo();
        if (multi_) multi_->undo();
    });
    menu.addSeparator();
    add(QStringLiteral("Cu&t"), "edit-cut", !locked && !hidden && selected, [this] {
        if (line_) line_->cut();
        if (multi_) multi_->cut();
    });
    add(QStringLiteral("&Copy"), "edit-copy", !hidden && selected, [this] {
        if (line_) line_->copy();
        if (multi_) multi_->copy();
    });
    add(QStringLiteral("&Paste"), "edit-paste", !locked && !QApplication::clipboard()->text().isEmpty(), [this] { Paste(); });
    add(QStringLiteral("&Delete"), "edit-delete", !locked && selected, [this] { SetSelText(QString()); });
    menu.addSeparator();
    add(QStringLiteral("Select &All"), "select-all", Length() > 0 && SelLength() < Length(), [this] {
        if (line_) line_->selectAll();
        if (multi_) multi_->selectAll();
    });
    menu.exec(globalPos);
}

bool TextBox::EventFilter(QObject*, QEvent* event)
{
    if (entry_->Filter(event))
        return true;
    switch (event->type()) {
    case QEvent::ContextMenu:
        ShowContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    case QEvent::MouseButtonRelease:
        // The middle button pastes the X11 selection, which the boxes do not offer.
        return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
    case QEvent::InputMethod: {
        auto* im = static_cast<QInputMethodEvent*>(event);
        if (im->commitString().isEmpty())
            return false;
        // Committed text takes the path of typed keys, so KeyPress handlers and MaxLength apply to
        // it; a composition without committed text stays with the editor.
        TypeText(im->commitString());
        return true;
    }
    default:
        return false;
    }
}

} // namespace ui
