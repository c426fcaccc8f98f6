// What 1,000 filled Forms 1095-C cost in CPU to become PDF on blank paper (the form and its
// continuation page each):
// - as the print run makes them: each form read, laid out and written as PDF documents of its own
//   (one job a page kind), the form's rows put in place before each form;
// - as a preview or a saved file holds them: the 1,000 forms as one document of 2,000 pages;
// - as the print run makes them when each employee's name brings letters no form before it had
//   (accented and CJK ones): the size and CPU of the run's first and last documents, which stay
//   alike when each document holds the glyphs of its own page only.
// CPU seconds of this process are printed beside the goal: 1,000 forms within 2 s. To compare two
// builds, run them in alternating pairs (bench/pairs.sh).
#include "platform/db/Database.h"
#include "platform/os/Heap.h"
#include "platform/report/Renderer.h"
#include "platform/report/ReportJob.h"
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <QFile>
#include <sys/resource.h>

namespace {

// The heap kept as the program keeps it from its start (this runs before the bench's main).
const bool kHeapKept = (os::KeepHeap(), true);

constexpr int kForms = 1000;
constexpr double kGoalCpuSeconds = 2.0;
const QStringList kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUNE", "JULY", "AUG", "SEPT", "OCT", "NOV", "DEC"};
const char* const kFirstPage = "/Forms1/rpt95c_b_hor_p1_lazer.rpt";
const char* const kContinuation = "/Forms1/rpt95c_a_hor_p3_lazer.rpt";

double ProcessCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

QStringList Covered(int from, int to)
{
    QStringList c;
    for (int line = from; line <= to; ++line) {
        const QString p = QStringLiteral("PART3_%1").arg(line);
        c << p + "A" << p + "B" << p + "C" << p + "D";
        for (const QString& m : kMonths)
            c << p + "_" + m;
    }
    return c;
}

// Values of the kind a filled form holds, different from form to form where a form's are.
QString ValueOf(const QString& column, int form)
{
    if (column == "COMPFEDID" || column == "ID_CLIENT") return "1";
    if (column == "PERSID") return QString::number(form);
    if (column == "R_SSN") return QStringLiteral("123-45-%1").arg(1000 + form % 9000);
    if (column.startsWith("CODE_14")) return "1E";
    if (column.startsWith("CODE_16")) return "2C";
    if (column.startsWith("AMT_15")) return "95.50";
    if (column.startsWith("PART3_") && column.endsWith("A")) return QStringLiteral("COVERED PERSON %1").arg(form);
    if (column.startsWith("PART3_") && column.endsWith("B")) return "123-45-6789";
    if (column.startsWith("PART3_")) return "X";
    return QStringLiteral("TEXT %1").arg(form);
}

// The print tables of 1,000 forms; the views the templates read show the forms numbered from
// Shown.FIRST up to, not including, Shown.PAST.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> database;
    QString resources = QStringLiteral(FILARION_SOURCE_RESOURCES);

    Fixture()
    {
        database = db::Database::Create(dir.filePath("bench.mdb"), "bench-password");
        QStringList first = {"CORRECTED", "VOID", "FEDERALID", "P_NAME", "P_NAME2", "P_ADDRLN1", "P_ADDRLN2", "P_CITY", "P_STATE",
                             "P_POSTALCODE", "P_PHONE", "R_SSN", "R_FNAME", "R_MNAME", "R_LNAME", "R_SUFFIX", "R_FULLNAME", "R_ADDR",
                             "R_CITY", "R_STATE", "R_POSTALCODE", "FULL_TIME", "PART3_COVERAGE", "MONTH_START"};
        first << Covered(17, 22);
        for (const char* stem : {"CODE_14", "AMT_15", "CODE_16"}) {
            first << QString(stem) + "_ALL";
            for (const QString& m : kMonths)
                first << QString(stem) + "_" + m;
        }
        first << "COMPFEDID" << "PERSID" << "ID_CLIENT";
        Fill("Print1095C", first);
        Fill("Print1095C2", QStringList{"COMPFEDID", "PERSID", "ID_CLIENT"} << Covered(23, 34));
        database->Execute("CREATE TABLE Shown (FIRST INTEGER, PAST INTEGER)");
        database->Execute("INSERT INTO Shown VALUES (0, 0)");
        for (const char* t : {"Print1095C", "Print1095C2"})
            database->Execute(QStringLiteral("CREATE VIEW [Temp%1] AS SELECT [%1].* FROM [%1], Shown "
                                             "WHERE [%1].FORM >= Shown.FIRST AND [%1].FORM < Shown.PAST")
                                  .arg(QLatin1String(t)));
    }

    void Fill(const QString& table, const QStringList& columns)
    {
        QStringList defs, marks;
        for (const QString& c : columns) {
            defs << QStringLiteral("[%1] TEXT").arg(c);
            marks << "?";
        }
        defs << QStringLiteral("FORM INTEGER PRIMARY KEY");
        marks << "?";
        database->Execute(QStringLiteral("CREATE TABLE [%1] (%2)").arg(table, defs.join(", ")));
        database->Execute("BEGIN");
        for (int form = 0; form < kForms; ++form) {
            std::vector<db::Value> values;
            for (const QString& c : columns)
                values.push_back(db::Value(ValueOf(c, form)));
            values.push_back(db::Value(form));
            database->Execute(QStringLiteral("INSERT INTO [%1] VALUES (%2)").arg(table, marks.join(", ")), values);
        }
        database->Execute("COMMIT");
    }

    void Show(int first, int past) { database->Execute("UPDATE Shown SET FIRST = ?, PAST = ?", {first, past}); }
};

Fixture& TheFixture()
{
    static Fixture f;
    return f;
}

// The goal is for 1,000 forms; a smaller run (for a profiler) has its share of it.
void Report(benchmark::State& state, int forms, double cpu, long pages, long bytes)
{
    const double goal = kGoalCpuSeconds * forms / kForms;
    state.counters["cpu s"] = cpu;
    state.counters["goal cpu s"] = goal;
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["PDF MB"] = static_cast<double>(bytes) / 1e6;
    state.SetLabel(cpu <= goal ? "within the goal" : "over the goal");
}

// With PDFBENCH_SAVE naming a folder, the first form's documents are kept there (1.pdf, 2.pdf),
// to be compared with those of another build.
void Keep(int form, int kind, const QByteArray& pdf)
{
    const QString folder = qEnvironmentVariable("PDFBENCH_SAVE");
    if (form != 0 || folder.isEmpty())
        return;
    QFile file(QStringLiteral("%1/%2.pdf").arg(folder).arg(kind));
    if (file.open(QIODevice::WriteOnly))
        file.write(pdf);
}

// One job a page kind a form, each its own PDF document, as the print run sends them.
void BM_FormsToPdfAJobAForm(benchmark::State& state)
{
    const int forms = static_cast<int>(state.range(0));
    Fixture& f = TheFixture();
    for (auto _ : state) {
        double cpu = 0;
        long pages = 0, bytes = 0;
        for (int form = 0; form < forms; ++form) {
            f.Show(form, form + 1);  // the run's own filling of its tables is not what is measured here
            const double start = ProcessCpuSeconds();
            int kind = 0;
            for (const char* page : {kFirstPage, kContinuation}) {
                const report::ReportJob job(f.database.get(), f.resources + QLatin1String(page));
                const QByteArray pdf = report::PdfDocument(job.layout());
                pages += job.PageCount();
                bytes += pdf.size();
                Keep(form, ++kind, pdf);
            }
            cpu += ProcessCpuSeconds() - start;
        }
        Report(state, forms, cpu, pages, bytes);
    }
}
BENCHMARK(BM_FormsToPdfAJobAForm)->Arg(kForms)->Arg(100)->Unit(benchmark::kSecond)->Iterations(1);

// The forms as one document: their first pages, then their continuation pages.
void BM_FormsToPdfOneDocument(benchmark::State& state)
{
    const int forms = static_cast<int>(state.range(0));
    Fixture& f = TheFixture();
    f.Show(0, forms);
    for (auto _ : state) {
        const double start = ProcessCpuSeconds();
        long pages = 0;
        QByteArray pdf;
        {
            QBuffer buffer(&pdf);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            const report::ReportJob first(f.database.get(), f.resources + QLatin1String(kFirstPage));
            const report::ReportJob second(f.database.get(), f.resources + QLatin1String(kContinuation));
            writer.setResolution(report::kTwipsPerInch);
            writer.setPageSize(QPageSize(QPageSize::Letter));
            writer.setPageOrientation(QPageLayout::Landscape);
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter(&writer);
            auto paint = [&](int, const report::Page& page) {
                if (pages++ > 0)
                    writer.newPage();
                report::PaintPage(painter, page);
            };
            first.layout().Run(paint);
            second.layout().Run(paint);
            painter.end();
        }
        Report(state, forms, ProcessCpuSeconds() - start, pages, pdf.size());
    }
}
BENCHMARK(BM_FormsToPdfOneDocument)->Arg(kForms)->Arg(100)->Unit(benchmark::kSecond)->Iterations(1);

// A name of the form's own: an accented letter and three CJK letters no earlier form had.
QString NewLettersName(int form)
{
    QString name = QStringLiteral("Lee ");
    name += QChar(char16_t(0x00C0 + form % 64));
    for (int k = 0; k < 3; ++k)
        name += QChar(char16_t(0x4E00 + 3 * form + k));
    return name;
}

void BM_FormsToPdfNewLettersEachForm(benchmark::State& state)
{
    const int forms = static_cast<int>(state.range(0));
    Fixture& f = TheFixture();
    for (auto _ : state) {
        double cpu = 0, firstCpu = 0, lastCpu = 0;
        long pages = 0, bytes = 0, firstBytes = 0, lastBytes = 0;
        const int tenth = qMax(1, forms / 10);
        for (int form = 0; form < forms; ++form) {
            f.database->Execute("UPDATE Print1095C SET R_LNAME = ? WHERE FORM = ?", {NewLettersName(form), form});
            f.Show(form, form + 1);
            const double start = ProcessCpuSeconds();
            long formBytes = 0;
            for (const char* page : {kFirstPage, kContinuation}) {
                const report::ReportJob job(f.database.get(), f.resources + QLatin1String(page));
                const QByteArray pdf = report::PdfDocument(job.layout());
                pages += job.PageCount();
                formBytes += pdf.size();
            }
            const double spent = ProcessCpuSeconds() - start;
            cpu += spent;
            bytes += formBytes;
            if (form < tenth) {
                firstCpu += spent;
                firstBytes += formBytes;
            } else if (form >= forms - tenth) {
                lastCpu += spent;
                lastBytes += formBytes;
            }
        }
        Report(state, forms, cpu, pages, bytes);
        state.counters["first tenth ms/form"] = firstCpu * 1000 / tenth;
        state.counters["last tenth ms/form"] = lastCpu * 1000 / tenth;
        state.counters["first tenth KB/form"] = firstBytes / 1000.0 / tenth;
        state.counters["last tenth KB/form"] = lastBytes / 1000.0 / tenth;
    }
}
BENCHMARK(BM_FormsToPdfNewLettersEachForm)->Arg(kForms)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
