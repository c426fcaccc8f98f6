// Requests to the printing system away from the screen's thread. A request can wait seconds for a
// server that is slow or silent; the screen keeps answering meanwhile. A spooler that answers at
// once (a stand-in) is asked where the request is made.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace report {

// True when the spooler in use answers at once: its requests run where they are made.
bool SpoolerAnswersAtOnce();

// Runs `work` on the printing system's thread (requests one after the other, in the order made),
// then `then` on the screen's thread, from its event loop.
void RunOnSpoolerThread(std::function<void()> work, std::function<void()> then);

// Returns once the requests posted so far have ended (before a spooler goes away).
void DrainSpoolerThread();

// The program is closing: the request in flight is abandoned (its connection shut, Spooler::
// Abandon), the requests queued behind it do not go, a wait on the printing system ends as given
// up, and the printing system's thread is given at most `waitMs` to end; a wait that lasts says so
// in a small window. Jobs the printing system took keep their records, followed at the next
// start. True when the thread ended in time (a thread that did not is left to end by itself).
bool ClosePrintingSystem(int waitMs = 3000);

// Runs `work` on the printing system's thread while the screen's event loop keeps running (input
// meant for the screens is held off); a wait beyond a second shows a small "Waiting for the
// printing system" window with Cancel. False when the user cancelled the wait (the work still
// ends on its own, its result unused).
bool WaitOnSpoolerThread(std::function<void()> work);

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

// The answer of `work`, or none when the user cancelled the wait.
template <class Work>
auto WaitForSpooler(Work work) -> std::optional<decltype(work())>
{
    if (SpoolerAnswersAtOnce())
        return work();
    using R = decltype(work());
    auto result = std::make_shared<std::optional<R>>();
    if (!WaitOnSpoolerThread([result, work = std::move(work)] { result->emplace(work()); }))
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
