// What a save costs on the three screens a user saves most, in a company of many employees (10,000,
// or FILARION_BENCH_ROWS), each with a finished 1095-C: a 1095-C picked in the forms data list,
// a box changed and saved; an employee opened from the company-and-employee manager, a box changed
// and saved; the company itself changed and saved, which copies it into every form it has. Each
// reports the processor time of its saves ("cpu s") and the peak memory the saves reached above
// what the program held before them ("save peak KB"), for bench/pairs.sh to set two builds side by
// side:
//
//   FILARION_BENCH_ROWS=1000 bench/pairs.sh -n 5 old/bench_saves new/bench_saves --benchmark_filter=Save1095C
//   bench/pairs.sh -c "save peak KB" old/bench_saves new/bench_saves --benchmark_filter=SaveCompany
//
// Run one benchmark a process (--benchmark_filter): each leaves its screens open.
//
// FILARION_BENCH_SAVES sets how many saves the 1095-C and employee runs make (100 by default).
// FILARION_BENCH_STATEMENTS names a file that takes, for every statement the saves ran, its time
// in microseconds and its text, one a line: what a save spends in the database, statement by
// statement, for two builds to be set side by side.
#include "../common/ProgramRun.h"
#include "companies/frmCompany.h"
#include "companies/frmMasterPayers.h"
#include "employees/frmDataList.h"
#include "employees/frmEmployees.h"
#include "employees/modDataList.h"
#include "forms/1095c/frm1095C.h"
#include "platform/ui/Events.h"
#include "platform/ui/Internal.h"
#include "platform/ui/Ui.h"
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <ctime>
#include <functional>

// What the benchmark reaches of a form beyond its public face, as the screen tests do: the modal
// window shown, and its closing by the user.
namespace testing_support {
struct KitAccess {
    static void ShowTopLevel(ui::Form& f, bool modal) { f.ShowTopLevel(modal); }
    static void CloseByUser(ui::Form& f) { f.HandleCloseRequest(); }
};
} // namespace testing_support

namespace {

int SavesToMake()
{
    const int n = qEnvironmentVariableIntValue("FILARION_BENCH_SAVES");
    return n > 0 ? n : 100;
}

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The process's resident peak, which ResetPeak sets back to what it holds now.
long PeakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

void ResetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

long ResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

void settle()
{
    ui::DoEvents();
    ui::detail::FlushUnloaded();
}

// The boxes answered at once, and a modal screen (the employee screen) acted on by the run's step,
// then closed as its user closes it.
class SavingDialogs : public bench::AnsweringDialogs {
public:
    std::function<void(ui::Form&)> act;

protected:
    void DoShowModal(ui::Form& form) override
    {
        testing_support::KitAccess::ShowTopLevel(form, true);
        if (act && !form.IsUnloaded())
            act(form);
        if (!form.IsUnloaded() && form.Visible())
            testing_support::KitAccess::CloseByUser(form);
        if (!form.IsUnloaded() && form.Visible())
            form.Hide();
    }
};

SavingDialogs* gDialogs = nullptr;

// The statements' times, written while a run measures.
FILE* gStatements = nullptr;

int NoteStatement(unsigned, void*, void* statement, void* ns)
{
    if (gStatements)
        std::fprintf(gStatements, "%.1f\t%s\n", double(*static_cast<sqlite3_int64*>(ns)) / 1000.0,
                     sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
    return 0;
}

// The processor time and the peak above the memory held before, of the saves.
struct Measure {
    Measure()
    {
        if (const QByteArray file = qgetenv("FILARION_BENCH_STATEMENTS"); !file.isEmpty() && !gStatements) {
            gStatements = std::fopen(file.constData(), "w");
            sqlite3_trace_v2(gDatabase().GetDBHandle()->handle(), SQLITE_TRACE_PROFILE, NoteStatement, nullptr);
        }
    }
    double cpu0 = CpuSeconds();
    long base = (ResetPeak(), ResidentKb());
    void report(benchmark::State& state, int saves)
    {
        state.counters["cpu s"] = CpuSeconds() - cpu0;
        state.counters["save peak KB"] = double(PeakKb() - base);
        state.counters["saves"] = saves;
    }
};

template <class Box>
int EntryOfId(Box* box, int id)
{
    for (int i = 0; i < box->ListCount(); ++i)
        if (box->List(i).right(9).trimmed() == QString::number(id))
            return i;
    return -1;
}

// A finished 1095-C picked in the data list, its city changed, saved; the next save another form.
void BM_Save1095C(benchmark::State& state)
{
    frmDataList* list = frmDataListForm();
    list->lblForm->SetCaption(QStringLiteral("1095C"));
    ShowDataList();
    settle();
    Show1095CBesideDataList();
    settle();
    ShowDataList();
    settle();
    for (int i = 0; i < list->cboCompany->ListCount(); ++i)
        if (CompanyIdOfEntry(list->cboCompany->List(i)) == bench::kCompanyId)
            list->cboCompany->SetListIndex(i);
    settle();
    auto* form = ui::Forms::Find<frm1095C>();
    const int finished = list->lstFinishedW2->ListCount();
    if (!form || finished == 0) {
        state.SkipWithError("no 1095-C screen or no finished form");
        return;
    }
    const int saves = SavesToMake();
    const int asked = gDialogs->asked;
    for (auto _ : state) {
        Measure m;
        double saving = 0;
        for (int s = 0; s < saves; ++s) {
            list->lstFinishedW2->SetListIndex(int((s * 7919LL) % list->lstFinishedW2->ListCount()));
            settle();
            form->txt_City->SetFocus();
            settle();
            form->txt_City->SetText(form->txt_City->Text() == QLatin1String("Troy") ? QStringLiteral("Albany") : QStringLiteral("Troy"));
            form->cmdSave->SetFocus();
            settle();
            const double before = CpuSeconds();
            form->cmdSave->SetValue(true);
            settle();
            saving += CpuSeconds() - before;
        }
        m.report(state, saves);
        state.counters["Save click cpu s"] = saving;
    }
    // The city saved last is stored.
    if (gDatabase().GetDBHandle()->Scalar(QStringLiteral("SELECT COUNT(*) FROM [1095C] WHERE R_CITY = ?"), {form->txt_City->Text()}).toLongLong() == 0)
        state.SkipWithError("the form's city was not stored");
    // One box a save: "Tax form has been saved."
    if (gDialogs->asked - asked != saves * int(state.iterations()))
        state.SkipWithError("a save asked more than it tells");
}

// An employee opened from the manager (View/Edit), his city changed, saved; the next another one.
void BM_SaveEmployee(benchmark::State& state)
{
    gOutsideMasterPayers = 0;
    frmMasterPayers* manager = frmMasterPayersForm();
    manager->Show();
    settle();
    manager->cboCompany->SetListIndex(EntryOfId(manager->cboCompany, bench::kCompanyId));
    settle();
    if (manager->lstEmployee->ListCount() == 0) {
        state.SkipWithError("no employees listed");
        return;
    }
    bool saved = true;
    double saving = 0;
    gDialogs->act = [&saved, &saving](ui::Form& f) {
        // The user clicks into the city, types, and clicks Save: each box left as a click leaves it.
        auto& e = static_cast<frmEmployees&>(f);
        e.txtCity->SetFocus();
        settle();
        e.txtCity->SetText(e.txtCity->Text() == QLatin1String("Troy") ? QStringLiteral("Albany") : QStringLiteral("Troy"));
        e.cmdSave->SetFocus();
        settle();
        const double before = CpuSeconds();
        e.cmdSave->SetValue(true);
        saving += CpuSeconds() - before;
        saved = saved && e.IsUnloaded();
    };
    const int saves = SavesToMake();
    const int asked = gDialogs->asked;
    for (auto _ : state) {
        Measure m;
        for (int s = 0; s < saves; ++s) {
            manager->lstEmployee->SetListIndex(int((s * 7919LL) % manager->lstEmployee->ListCount()));
            settle();
            manager->cmdRecipientEdit->SetValue(true);
            settle();
        }
        m.report(state, saves);
        state.counters["Save click cpu s"] = saving;
    }
    gDialogs->act = nullptr;
    // No box: the screen closes on its save.
    if (!saved || gDialogs->asked != asked)
        state.SkipWithError("a save was refused or asked something");
}

// The company opened from the manager, its city changed, saved: copied into its 10,000 forms.
void BM_SaveCompany(benchmark::State& state)
{
    gOutsideMasterPayers = 0;
    frmMasterPayers* manager = frmMasterPayersForm();
    manager->Show();
    settle();
    const int saves = 3;
    bool saved = true;
    for (auto _ : state) {
        Measure m;
        for (int s = 0; s < saves; ++s) {
            manager->lblPayerID->SetCaption(QString::number(bench::kCompanyId));
            frmCompany* f = frmCompanyForm();
            f->chkChgMade->SetValue(1);
            f->chkNewRec->SetValue(0);
            f->Show();
            settle();
            f->txtCity->SetFocus();
            settle();
            f->txtCity->SetText(f->txtCity->Text() == QLatin1String("Troy") ? QStringLiteral("Albany") : QStringLiteral("Troy"));
            f->cmdSave->SetFocus();
            settle();
            f->cmdSave->SetValue(true);
            settle();
            saved = saved && !ui::Forms::IsLoaded<frmCompany>();
        }
        m.report(state, saves);
    }
    // Every form holds the city saved last.
    const long long copied = gDatabase().GetDBHandle()->Scalar(QStringLiteral(
        "SELECT COUNT(*) FROM [1095C] WHERE P_CITY = (SELECT CITY FROM COMPANY WHERE COMPANYID = ?)"), {bench::kCompanyId}).toLongLong();
    if (!saved || copied != bench::RowsToUse())
        state.SkipWithError("a company save was refused or not copied into its forms");
}

} // namespace

BENCHMARK(BM_Save1095C)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveEmployee)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveCompany)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    bench::ProgramRun run(argc, argv);
    if (!run.ArgumentsOk())
        return 1;
    SavingDialogs dialogs;
    gDialogs = &dialogs;
    ui::SetDialogs(&dialogs);

    QElapsedTimer made;
    made.start();
    bench::MakeBigCompanyFolder(run.Folder(), bench::RowsToUse());
    std::fprintf(stderr, "database of %d employees made in %lld ms\n", bench::RowsToUse(), static_cast<long long>(made.elapsed()));
    if (!OpenProgramDatabase()) {
        std::fprintf(stderr, "the database did not open\n");
        return 1;
    }
    // Forms the save checks take: Part II for all months, the employee's address on the form.
    gDatabase().GetDBHandle()->Execute(QStringLiteral(
        "UPDATE [1095C] SET R_ADDR = '2 Elm St', R_CITY = 'Albany', R_STATE = 'NY', R_POSTALCODE = '12207', FEDERALID = '20-1234567', "
        "P_ADDRLN1 = '1 Main St', P_CITY = 'Albany', P_STATE = 'NY', P_POSTALCODE = '12207', P_PHONE = '(518) 555-0100', "
        "MONTH_START = '01', CODE_14_ALL = '1B', AMT_15_ALL = '100.00', CODE_16_ALL = '2C'"));
    gDatabase().GetDBHandle()->Execute(QStringLiteral("UPDATE COMPANY SET CONTACTNAME = 'Pat Lee'"));
    InstallEmployeeScreenOpeners();
    if (const QByteArray keep = qgetenv("FILARION_BENCH_KEEP"); !keep.isEmpty()) {
        gDatabase().GetDBHandle()->Checkpoint();
        QFile::copy(run.Folder() + QStringLiteral("/w2015.mdb"), QString::fromLocal8Bit(keep));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    run.Finish();
}
