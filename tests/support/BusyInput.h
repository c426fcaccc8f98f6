// Input a user makes while the program works, for tests on the clock run by hand
// (ui::SetManualClock): each wait of the program (DoEvents, each turn of a pause) lets some of the
// program's time pass, so that a load that waits six times takes as long as six of them, and the
// keys and clicks queued arrive among those waits as they would from the window system: at the
// first wait that takes input after they were made.
#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <QtGlobal>
#include <deque>
#include <functional>
#include <random>

namespace testing_support {

// A user who types and clicks at random moments 20 to 100 ms apart, whatever the program is
// doing: each action is made at its moment on the clock run by hand and handed over at the first
// wait of the program that takes input from then on (not while the kit holds input), to whatever
// shows then: a key to the widget with the cursor, a click on a control that a chooser picks among
// those that show (null: a click on nothing). The program's waits let msPerWait pass.
class BusyUser {
public:
    BusyUser(unsigned seed, int msPerWait);
    ~BusyUser();
    BusyUser(const BusyUser&) = delete;
    BusyUser& operator=(const BusyUser&) = delete;

    // Queues keys (characters as Type takes them, "\t" Tab, "\r" Enter and "\b" Backspace, or a
    // Qt key code with no text) and clicks, each made 20 to 100 ms after the one before (msApart
    // when given).
    void Key(int qtKey, const QString& text = QString(), int msApart = -1);
    void Chars(const QString& chars, int msApart = -1);
    void ClickOn(std::function<QWidget*()> target);
    // The user stops to look: the next key or click comes ms after the last one queued (or after
    // now, where that is later) and begins a new run of keys.
    void Pause(int ms);
    // Hands over what is due now, as a wait that takes input would (the test's own turn of the
    // event loop between steps), and processes events until every queued action was handed over,
    // or, with goesOn, until it says the loop that drains has ended (a modal window closed: what
    // is left reaches the window behind, in the loop that waits there).
    void Drain(const std::function<bool()>& goesOn = nullptr);
    // Keys the user does not type where the cursor is when they arrive (a Space on a button the
    // user never presses): they are let go, as if never typed.
    std::function<bool(QWidget* focus, int qtKey)> declines;
    // Where the window system has the keyboard while no widget of the program has the cursor (a
    // box has gone, and the window it gave the keyboard back to is not the active one yet): a key
    // then goes to that window. Unset, such a key is lost.
    std::function<QWidget*()> keyboardWindow;
    bool Idle() const { return queue_.empty(); }
    // How many keys and clicks reached a widget (the others found no window to take them).
    int Delivered() const { return delivered_; }
    std::mt19937& Random() { return random_; }

private:
    struct Action {
        quint64 at = 0;
        int key = 0;
        QString text;
        std::function<QWidget*()> click;
    };
    void Queue(Action a, int msApart = -1);
    void OnWait();
    void HandOverDue();
    void Deliver(const Action& a);

    std::mt19937 random_;
    int msPerWait_;
    std::deque<Action> queue_;
    quint64 lastAt_ = 0;
    int delivered_ = 0;
};

} // namespace testing_support
