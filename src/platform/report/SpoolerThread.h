// Requests to the printing system away from the screen's thread. A request can wait seconds for a
// server that is slow or silent; the screen keeps answering meanwhile. A spooler that answers at
// once (a stand-in) is asked where the request is made.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QWidget;

namespace report {

// True when the spooler in use answers at once: its requests run where they are made.
bool SpoolerAnswersAtOnce();

// Runs `work` on the printing system's thread (requests one after the other, in the order made),
// then `then` on the screen's thread, from its event loop. Where `stop` is given and set before
// the work's turn comes, the work does not run (`then` still does); set while it runs, its request
// ends within moments (StopOfThisWork).
void RunOnSpoolerThread(std::function<void()> work, std::function<void()> then,
                        std::shared_ptr<std::atomic<bool>> stop = nullptr);

// On the printing system's thread: the stop of the work running now, which the user sets by giving
// up the wait for it; null for work nobody waits for that way. A request the work makes ends as
// soon as it is set, its connection shut, so that the next request starts afresh instead of
// waiting behind it (or taking its silence as its own).
const std::atomic<bool>* StopOfThisWork();

// Returns once the requests posted so far have ended (before a spooler goes away).
void DrainSpoolerThread();

// The program is closing: the request in flight is abandoned (its connection shut, Spooler::
// Abandon), the requests queued behind it do not go, a wait on the printing system ends as given
// up, what the program holds there (the subscriptions that tell its jobs' ends) is given back
// within a short wait a silent server does not lengthen (Spooler::LetGo), and the printing
// system's thread is given at most `waitMs` to end; a wait that lasts says so in a small window.
// Jobs the printing system took keep their records, followed at the next start. True when the
// thread ended in time (a thread that did not is left to end by itself).
bool ClosePrintingSystem(int waitMs = 3000);

// Runs `work` on the printing system's thread while the screen's event loop keeps running (input
// meant for the screens is held off); a wait beyond a second shows a small "Waiting for the
// printing system" window with Cancel. False when the user cancelled the wait: `stop`, where
// given, is then set (the work's request ends within moments, StopOfThisWork), else the work
// still ends on its own; its result is unused either way.
//
// `endsEarly`, where given, is asked on the screen's thread a few times a second while the wait
// lasts: true ends the wait at once (false is returned, and `stop` set, as for a Cancel, though
// the wait does not count as given up by the user).
bool WaitOnSpoolerThread(std::function<void()> work, std::shared_ptr<std::atomic<bool>> stop = nullptr,
                         std::function<bool()> endsEarly = nullptr);

// Makes `window` the one the next waits on the printing system show over (their window centred on
// it, in front of it): the window is raised and activated, and the window system, which does that
// in its own time, is given a moment (the user's input held off). A wait that follows another at
// once (a print's queue state, then its document) shows over the window the first one did, which
// is taken back the same way.
void WaitOver(QWidget* window);

// `work` returns the answer; `then` takes it.
template <class Work, class Then>
void AskSpooler(Work work, Then then)
{
    if (SpoolerAnswersAtOnce()) {
        then(work());
        return;
    }
    using R = decltype(work());
    auto result = std::make_shared<std::optional<R>>();
    RunOnSpoolerThread([result, work = std::move(work)] { result->emplace(work()); },
                       [result, then = std::move(then)] { then(**result); });
}

// The answer of `work`, or none when the user cancelled the wait; the cancel ends the work's
// request too.
template <class Work>
auto WaitForSpooler(Work work) -> std::optional<decltype(work())>
{
    if (SpoolerAnswersAtOnce())
        return work();
    using R = decltype(work());
    auto result = std::make_shared<std::optional<R>>();
    if (!WaitOnSpoolerThread([result, work = std::move(work)] { result->emplace(work()); }, std::make_shared<std::atomic<bool>>(false)))
        return std::nullopt;
    return std::move(*result);
}

// As WaitForSpooler, but the wait ends as soon as `early` (asked on the screen's thread a few times a
// second) gives an answer, which is then the answer: the work does not run where its turn had not
// come, and its request ends where it had.
template <class Work, class Early>
auto WaitForSpoolerUnless(Work work, Early early) -> std::optional<decltype(work())>
{
    if (SpoolerAnswersAtOnce())
        return work();
    using R = decltype(work());
    auto result = std::make_shared<std::optional<R>>();
    auto before = std::make_shared<std::optional<R>>();
    const bool answered = WaitOnSpoolerThread([result, work = std::move(work)] { result->emplace(work()); },
                                              std::make_shared<std::atomic<bool>>(false), [before, early = std::move(early)] {
                                                  *before = early();
                                                  return before->has_value();
                                              });
    if (before->has_value())
        return std::move(*before);
    if (!answered)
        return std::nullopt;
    return std::move(*result);
}

// As WaitForSpooler; where the user cancels the wait, `stopped` runs (it tells the work to end
// soon), and the answer is still waited for, in a wait the user may give up again (none then).
template <class Work, class Stopped>
auto WaitForSpoolerStopping(Work work, Stopped stopped) -> std::optional<decltype(work())>
{
    if (SpoolerAnswersAtOnce())
        return work();
    using R = decltype(work());
    auto result = std::make_shared<std::optional<R>>();
    if (WaitOnSpoolerThread([result, work = std::move(work)] { result->emplace(work()); }))
        return std::move(*result);
    stopped();
    // Requests run one after the other: a wait for nothing, posted behind the work, ends with it.
    if (!WaitOnSpoolerThread([] {}))
        return std::nullopt;
    return std::move(*result);
}

} // namespace report
