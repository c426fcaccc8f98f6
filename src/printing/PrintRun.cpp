#include "printing/PrintRun.h"
#include "app/RunState.h"
#include "platform/report/JobWatch.h"
#include "platform/ui/Dialogs.h"

namespace taxprint {

struct PrintRun::Account {
    int forms = 0;
    int printed = 0;
    int following = 0;                                    // forms whose jobs are still watched
    bool closed = false;
    bool told = false;
    std::vector<std::pair<QString, QString>> notPrinted;  // form, why
    QStringList held;
};

namespace {

std::shared_ptr<PrintRun::Account>& Current()
{
    static std::shared_ptr<PrintRun::Account> current;
    return current;
}

std::function<void()>& Refresh()
{
    static std::function<void()> refresh;
    return refresh;
}

// Forms listed under one cause before the rest are only counted.
constexpr int kListed = 12;

void TellWhenOver(const std::shared_ptr<PrintRun::Account>& a)
{
    if (!a->closed || a->following > 0 || a->told)
        return;
    a->told = true;
    // Held messages no form claimed are failures of the run as well.
    for (const QString& text : a->held)
        a->notPrinted.emplace_back(QString(), text);
    a->held.clear();
    if (Refresh())
        Refresh()();
    if (a->notPrinted.empty())
        return;
    QString text;
    // A run of one form says its cause as it is.
    if (a->forms <= 1 && a->notPrinted.size() == 1 && a->printed == 0)
        text = a->notPrinted.front().second;
    else
        text = RunAccountText(a->forms, a->printed, a->notPrinted);
    ui::MsgBox(text, ui::vbOKOnly, QString::fromLatin1(kAppTitle));
}

} // namespace

QString RunAccountText(int forms, int printed, const std::vector<std::pair<QString, QString>>& notPrinted)
{
    if (notPrinted.empty())
        return QString();
    const int missing = qMax(0, forms - printed);
    QString text = forms == 1       ? (printed == 1 ? QStringLiteral("The form printed.") : QStringLiteral("The form did not print."))
                   : missing == 0 ? QStringLiteral("%1 of %2 forms printed.").arg(printed).arg(forms)
                                  : QStringLiteral("%1 of %2 forms printed; %3 did not.").arg(printed).arg(forms).arg(missing);
    // The causes in the order met, each with its forms.
    QStringList causes;
    QList<QStringList> formsOf;
    for (const auto& [form, why] : notPrinted) {
        qsizetype i = causes.indexOf(why);
        if (i < 0) {
            causes << why;
            formsOf << QStringList();
            i = causes.size() - 1;
        }
        if (!form.isEmpty())
            formsOf[i] << form;
    }
    for (qsizetype i = 0; i < causes.size(); ++i) {
        text += QStringLiteral("\r\n\r\n") + causes[i];
        const QStringList& f = formsOf[i];
        for (qsizetype n = 0; n < f.size() && n < kListed; ++n)
            text += QStringLiteral("\r\n    ") + f[n];
        if (f.size() > kListed)
            text += QStringLiteral("\r\n    ... and %1 more.").arg(f.size() - kListed);
    }
    return text;
}

PrintRun::PrintRun()
{
    if (!Current()) {
        Current() = std::make_shared<Account>();
        owner_ = true;
    }
    account_ = Current();
}

PrintRun::~PrintRun()
{
    if (!owner_)
        return;
    Current().reset();
    account_->closed = true;
    TellWhenOver(account_);
}

void PrintRun::Sent(const QString& form, const std::vector<report::WatchedJob>& jobs, std::function<bool(QString*)> mark,
                    std::function<void(const report::JobState&)> unprinted)
{
    ++account_->forms;
    ++account_->following;
    std::shared_ptr<Account> a = account_;
    report::FollowJobs(jobs, [a, form, mark, unprinted](const std::vector<report::JobResult>& results) {
        --a->following;
        // The form printed when every job did; otherwise the first that did not says why.
        report::JobState end;
        end.answered = end.found = true;
        end.phase = report::JobPhase::Completed;
        for (const report::JobResult& r : results)
            if (r.end != report::JobEnd::Printed) {
                end = r.state;
                break;
            }
        if (end.answered && end.found && end.phase == report::JobPhase::Completed) {
            ++a->printed;
            QString error;
            if (mark && !mark(&error))
                a->notPrinted.emplace_back(form, QStringLiteral("These forms printed, but could not be marked printed: ") + error);
        } else {
            if (unprinted)
                unprinted(end);
            a->notPrinted.emplace_back(form, QStringLiteral("Not printed: ") + report::JobOutcome(end) + QLatin1Char('.'));
        }
        TellWhenOver(a);
    });
}

void PrintRun::NotPrinted(const QString& form, const QString& why)
{
    ++account_->forms;
    account_->notPrinted.emplace_back(form, why);
}

void PrintRun::SetHeldAside()
{
    for (const QString& text : account_->held)
        account_->notPrinted.emplace_back(QString(), text);
    account_->held.clear();
}

QString PrintRun::TakeHeld()
{
    const QString text = account_->held.join(QStringLiteral("\r\n"));
    account_->held.clear();
    return text;
}

bool PrintRun::Hold(const QString& text)
{
    if (!Current())
        return false;
    Current()->held << text;
    return true;
}

bool PrintRun::Open() { return Current() != nullptr; }

void OnPrintRunOver(std::function<void()> refresh) { Refresh() = std::move(refresh); }

} // namespace taxprint
