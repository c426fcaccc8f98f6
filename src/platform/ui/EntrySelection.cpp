#include "platform/ui/Internal.h"
#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>

namespace ui::detail {

bool EntrySelection::Filter(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        // GotFocus runs before the editor sees the press that gave it the cursor.
        state_ = static_cast<const QFocusEvent*>(event)->reason() == Qt::MouseFocusReason ? State::Armed : State::None;
        return false;
    case QEvent::FocusOut:
        if (static_cast<const QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            state_ = State::None;
        return false;
    case QEvent::MouseButtonPress: {
        const auto* me = static_cast<const QMouseEvent*>(event);
        if (state_ == State::Armed && me->button() == Qt::LeftButton && editor_.hasFocus() && editor_.selLength() > 0) {
            state_ = State::Holding;
            start_ = editor_.selStart();
            length_ = editor_.selLength();
            pressAt_ = me->globalPosition().toPoint();
        } else {
            state_ = State::None;
        }
        return false;
    }
    case QEvent::MouseMove: {
        const auto* me = static_cast<const QMouseEvent*>(event);
        if (state_ != State::Holding || !(me->buttons() & Qt::LeftButton))
            return false;
        if ((me->globalPosition().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance())
            return true; // a hand's tremor while pressing is no drag
        // A drag selects what it covers, from where the press fell.
        state_ = State::None;
        editor_.caretAt(pressAt_);
        return false;
    }
    default:
        return false;
    }
}

void EntrySelection::AfterMouse(bool released)
{
    if (state_ != State::Holding)
        return;
    if (released)
        state_ = State::None; // the click that entered the editor ends here
    if (editor_.hasFocus())
        editor_.select(start_, length_);
}

} // namespace ui::detail
