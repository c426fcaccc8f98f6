// The kit's own plumbing, shared by its sources and the test drivers; screens do not use it.
#pragma once
#include <QString>
#include <functional>
#include <memory>

class QKeyEvent;
class QObject;
class QWidget;

namespace ui {
class Control;
class Form;
}

namespace ui::detail {

// Runs an event handler: an exception escaping it is logged and shown, never passed on.
void Dispatch(const std::function<void()>& body);
// How many handlers are running (0 outside any event).
int DispatchDepth();
// Counts as a running handler for its lifetime (unloaded forms are destroyed only at depth 0).
class DispatchScope {
public:
    DispatchScope();
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
};
// Logs a failure and shows it in a message box titled with the application title.
void ReportError(const QString& text);

// The control a widget belongs to (the widget itself or one of its parents), or null.
Control* ControlOf(const QObject* object);
void RegisterWidget(const QObject* object, Control* control);
void UnregisterWidget(const QObject* object);
// Starts listening to the application's focus changes (once).
void EnsureFocusTracking();

// Moves the cursor as the user would by clicking or tabbing (leave events of the control left).
void UserFocus(Control* control);

// Forms unloaded while handlers run are destroyed when no handler runs any more.
void Bury(std::unique_ptr<Form> form);
void FlushUnloaded();

// Key translation.
int VbKeyCode(const QKeyEvent* event);
int ShiftState(const QKeyEvent* event);
int CharCodeOf(const QKeyEvent* event);
int QtKeyFor(int vbKeyCode);

} // namespace ui::detail
