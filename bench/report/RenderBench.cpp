// How fast filled Forms 1095-C print on blank paper: 1,000 forms of two pages (the form and its
// continuation page) rendered into one PDF, beside the time to read the same rows from the
// encrypted database alone.
#include "platform/db/Database.h"
#include "platform/report/Renderer.h"
#include "platform/report/ReportJob.h"
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Prints and reads made-up form rows through one shared Fixture, which is built on the first call
// to fixture() and then kept for the rest of the process. The Fixture creates one table for each
// of the two pages, with value() deriving a cell's text from its column name and row number, and
// puts a view over each table. The read benchmark walks those views field by field, while the
// print benchmark runs two report layouts on the same database and paints their pages into one
// PDF. Both fetch the Fixture before their timed loop, so building the data is not measured.
constexpr int kForms = 1000;
const QStringList kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUNE", "JULY", "AUG", "SEPT", "OCT", "NOV", "DEC"};

// Each line number yields 16 names, four lettered and twelve monthly, so covered(17, 22) gives 96
// and covered(23, 34) gives 192.
QStringList covered(int from, int to)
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

QString value(const QString& column, int form)
{
    if (column == "COMPFEDID") return "1";
    if (column == "PERSID") return QString::number(form);
    if (column == "ID_CLIENT") return "1";
    // The remainder keeps the last group at four digits, 1000 to 9999: form 0 gets 123-45-1000 and
    // form 999 gets 123-45-1999.
    if (column == "R_SSN") return QStringLiteral("123-45-%1").arg(1000 + form % 9000);
    if (column.startsWith("CODE_14")) return "1E";
    if (column.startsWith("CODE_16")) return "2C";
    if (column.startsWith("AMT_15")) return "95.50";
    if (column.endsWith("A") && column.startsWith("PART3_")) return QStringLiteral("COVERED PERSON %1").arg(form);
    if (column.endsWith("B") && column.startsWith("PART3_")) return "123-45-6789";
    if (column.startsWith("PART3_")) return "X";
    return QStringLiteral("TEXT %1").arg(form);
}

// Members are destroyed in reverse order, so the database goes before the temporary folder that
// holds its file; keep dir declared first.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> database;
    QString resources = QStringLiteral(FILARION_SOURCE_RESOURCES);

    Fixture()
    {
        database = db::Database::Create(dir.filePath("bench.mdb"), "bench-password");
        QStringList c1 = {"CORRECTED", "VOID", "FEDERALID", "P_NAME", "P_NAME2", "P_ADDRLN1", "P_ADDRLN2", "P_CITY", "P_STATE",
                          "P_POSTALCODE", "P_PHONE", "R_SSN", "R_FNAME", "R_MNAME", "R_LNAME", "R_SUFFIX", "R_FULLNAME", "R_ADDR",
                          "R_CITY", "R_STATE", "R_POSTALCODE", "FULL_TIME", "PART3_COVERAGE", "MONTH_START"};
        c1 << covered(17, 22);
        // Three stems with one _ALL and twelve month columns each add 39 names.
        for (const char* stem : {"CODE_14", "AMT_15", "CODE_16"}) {
            c1 << QString(stem) + "_ALL";
            for (const QString& m : kMonths)
                c1 << QString(stem) + "_" + m;
        }
        c1 << "COMPFEDID" << "PERSID" << "ID_CLIENT";
        QStringList c2 = QStringList{"COMPFEDID", "PERSID", "ID_CLIENT"} << covered(23, 34);
        fill("Print1095C", c1);
        fill("Print1095C2", c2);
        database->Execute("CREATE VIEW TempPrint1095C AS SELECT * FROM Print1095C");
        database->Execute("CREATE VIEW TempPrint1095C2 AS SELECT * FROM Print1095C2");
    }

    // The INSERT names no columns, so values are bound by position: the table definition, the
    // marks and the values must all follow the order of columns.
    void fill(const QString& table, const QStringList& columns)
    {
        QStringList defs, marks;
        for (const QString& c : columns) {
            defs << QStringLiteral("[%1] TEXT").arg(c);
            marks << "?";
        }
        database->Execute(QStringLiteral("CREATE TABLE [%1] (%2)").arg(table, defs.join(", ")));
        // One transaction covers all the rows; without it each INSERT would commit by itself and
        // make the setup far slower.
        database->Execute("BEGIN");
        for (int form = 0; form < kForms; ++form) {
            std::vector<db::Value> values;
            for (const QString& c : columns)
                values.push_back(db::Value(value(c, form)));
            database->Execute(QStringLiteral("INSERT INTO [%1] VALUES (%2)").arg(table, marks.join(", ")), values);
        }
        database->Execute("COMMIT");
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_Read1095CRows(benchmark::State& state)
{
    Fixture& f = fixture();
    long rows = 0;
    // One pass reads 2,000 rows, 1,000 from each view; rows adds up over all passes because the
    // rate counter divides the total by the time.
    for (auto _ : state) {
        for (const char* t : {"TempPrint1095C", "TempPrint1095C2"}) {
            auto rs = f.database->OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(t), db::dbOpenForwardOnly);
            for (; !rs->Eof(); rs->MoveNext()) {
                for (int i = 0; i < rs->FieldCount(); ++i)
                    benchmark::DoNotOptimize(rs->Fields(i).value());
                ++rows;
            }
        }
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Read1095CRows)->Unit(benchmark::kMillisecond);

void BM_Print1000Forms1095CToPdf(benchmark::State& state)
{
    Fixture& f = fixture();
    long pages = 0;
    for (auto _ : state) {
        // The two pages of each form go into one file, as the print run sends them.
        QPdfWriter writer(f.dir.filePath("forms.pdf"));
        // The reports are constructed inside the loop, so that cost is part of the printing time.
        report::ReportJob first(f.database.get(), f.resources + "/Forms1/rpt95c_b_hor_p1_lazer.rpt");
        report::ReportJob second(f.database.get(), f.resources + "/Forms1/rpt95c_a_hor_p3_lazer.rpt");
        // Resolution and page layout are set before the painter opens the first page; one painter
        // unit is then one twip.
        writer.setResolution(report::kTwipsPerInch);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageOrientation(QPageLayout::Landscape);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        bool firstPage = true;
        auto paint = [&](int, const report::Page& page) {
            // The writer already has a page open when painting starts, so newPage() comes before
            // each page but the first. The flag outlives the first Run, so the second report
            // starts on a new page too.
            if (!firstPage)
                writer.newPage();
            firstPage = false;
            report::PaintPage(painter, page);
            ++pages;
        };
        first.layout().Run(paint);
        second.layout().Run(paint);
        painter.end();
    }
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
    state.counters["pages"] = static_cast<double>(pages) / state.iterations();
}
BENCHMARK(BM_Print1000Forms1095CToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin while QApplication is constructed, so this must be set before
    // it; it also replaces a value from the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
