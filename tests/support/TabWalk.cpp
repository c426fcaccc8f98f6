/*
 * Presses Tab or Shift+Tab from a start control and records each control the cursor reaches, until
 * it returns to the start, lands on no control or the key limit is reached. Each step notes
 * whether the control lies inside its window and whether its picture changes when the cursor
 * leaves. The text functions then list the steps by name for a test to compare.
 */
#include "support/TabWalk.h"
#include "platform/ui/Control.h"
#include "platform/ui/Internal.h"
#include "support/Drivers.h"
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QStringList>
#include <QWidget>

namespace testing_support {

namespace {

ui::Control* AtCursor()
{
    QWidget* w = QApplication::focusWidget();
    return w ? ui::detail::ControlOf(w) : nullptr;
}

QImage Picture(ui::Control* c) { return c && c->Widget() ? c->Widget()->grab().toImage() : QImage(); }

bool Seen(ui::Control* c)
{
    QWidget* w = c ? c->Widget() : nullptr;
    if (!w || !w->isVisible())
        return false;
    QWidget* window = w->window();
    const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
    // The whole control must fit: in a window 800 wide, one at x 750 with width 100 reaches 850
    // and does not count as seen.
    return window->rect().contains(inWindow);
}

} // namespace

std::vector<TabStep> WalkByTab(ui::Control* start, int maxKeys, bool forward)
{
    std::vector<TabStep> steps;
    Focus(start);
    Settle();
    ui::Control* current = AtCursor();
    QImage with = Picture(current);
    for (int i = 0; i < maxKeys; ++i) {
        PressKeyAtCursor(ui::vbKeyTab, forward ? 0 : ui::vbShiftMask);
        ui::Control* next = AtCursor();
        if (!steps.empty()) {
            // The control the key left: with and without the cursor.
            steps.back().marked = steps.back().control && Picture(steps.back().control) != with;
        }
        steps.push_back({next, false, Seen(next)});
        // Taken while the cursor is here, for comparison after the next key.
        with = Picture(next);
        if (next == start || next == nullptr)
            break;
    }
    if (!steps.empty() && steps.back().control == start) {
        // Round again: the start is judged once the next key has left it.
        PressKeyAtCursor(ui::vbKeyTab, forward ? 0 : ui::vbShiftMask);
        // This extra key adds no step, but it leaves the cursor one stop past the start.
        steps.back().marked = Picture(start) != with;
    }
    return steps;
}

std::string Names(const std::vector<TabStep>& steps)
{
    QStringList out;
    // A stop on no control shows as a dash, so the list keeps one word per step.
    for (const TabStep& s : steps)
        out << (s.control ? s.control->Name() : QStringLiteral("-"));
    return out.join(QLatin1Char(' ')).toStdString();
}

std::string Unseen(const std::vector<TabStep>& steps)
{
    QStringList out;
    for (const TabStep& s : steps)
        if (s.control && !s.seen)
            out << s.control->Name();
    return out.join(QLatin1Char(' ')).toStdString();
}

std::string Unmarked(const std::vector<TabStep>& steps)
{
    QStringList out;
    for (const TabStep& s : steps)
        if (s.control && !s.marked)
            out << s.control->Name();
    return out.join(QLatin1Char(' ')).toStdString();
}

} // namespace testing_support
