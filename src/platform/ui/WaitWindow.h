// A wait the user can give up, for work that runs elsewhere (another thread) while the screens
// keep answering: the event loop runs, the user's keys and clicks meant for the windows behind
// are dropped, and a wait that lasts shows a small window with its text and Cancel. The window
// opens centred on the window that waits and takes the keyboard, with or without a window manager;
// Esc and Enter press its Cancel, as its only button; when the wait ends the keyboard goes back to
// the window that had it.
//
//   auto wait = std::make_shared<ui::WaitWindow>("Waiting for the printing system...");
//   ... start the work; when it ends, on this thread: wait->Finish();
//   if (!wait->Run()) ... the user cancelled
#pragma once
#include <QString>
#include <memory>

class QWidget;

namespace ui {

class WaitWindow {
public:
    // The window shows once the wait has lasted `showAfterMs` (times the pause scale, Events.h).
    explicit WaitWindow(const QString& text, int showAfterMs = 1000);
    ~WaitWindow();
    WaitWindow(const WaitWindow&) = delete;
    WaitWindow& operator=(const WaitWindow&) = delete;

    // Runs the event loop until Finish or the user's Cancel; true when finished.
    bool Run();
    // The work has ended (from the event loop's thread; before Run too).
    void Finish();

    struct State;

private:
    std::unique_ptr<State> s_;
};

// How many waits the user has given up since the program started: a run that counts more at its
// end than at its start was stopped by the user.
int CancelledWaits();

// The wait window showing now, or null; its Cancel as the user would press it (for tests).
QWidget* ShownWaitWindow();
void CancelShownWait();

} // namespace ui
