// How long a full-size 1095-C import worksheet takes to read and to show: 10,000 records of 147
// columns written once with WorkbookWriter, then opened and read whole, and laid into the kit's
// grid cell by cell as the import reader does. Beside the read stands a bare pass of the reader's
// XML scanner over the same sheet XML (already unzipped): the floor the reading stands on. The
// last lines printed give both times and their ratio.
#include <QtWidgets>  // the kit's headers lean on the precompiled Qt headers, which benchmarks do not use
#include "platform/ui/Ui.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookWriter.h"
#include "platform/workbook/XmlScan.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <zip.h>

namespace {

constexpr int kRecords = 10000;
constexpr int kColumns = 147;

const QString& SheetPath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("y151095C.xlsx"));
        wb::WorkbookWriter out(p, true);
        const int s = out.AddSheet(QStringLiteral("y151095C"));
        for (int c = 1; c <= kColumns; ++c)
            out.WriteString(s, 1, c, QStringLiteral("Column %1").arg(c));
        for (int r = 10; r < 10 + kRecords; ++r) {
            out.WriteString(s, r, 1, QStringLiteral("First%1").arg(r));
            out.WriteString(s, r, 3, QStringLiteral("Last%1").arg(r));
            out.WriteNumber(s, r, 5, 100000000 + r, QStringLiteral("000-00-0000"));
            for (int c = 12; c <= 24; ++c)
                out.WriteString(s, r, c, QStringLiteral("1E"));
            for (int c = 25; c <= 37; ++c)
                out.WriteNumber(s, r, c, 99.5, QStringLiteral("0.00"));
            for (int c = 52; c <= kColumns; ++c)
                out.WriteString(s, r, c, QStringLiteral("X"));
        }
        out.Close();
        return p;
    }();
    return path;
}

void ReadSheet()
{
    auto book = wb::Workbook::Open(SheetPath());
    auto sheet = book->ReadSheet(QStringLiteral("y151095C"));
    if (sheet->Cell(kRecords + 9, 5) != QStringLiteral("100-01-0009"))
        std::abort();
}

// The sheet's XML out of the zip, as the reader takes it.
std::string Unzipped()
{
    std::string out;
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(SheetPath()).constData(), ZIP_RDONLY, &err);
    zip_file_t* f = z ? zip_fopen(z, "xl/worksheets/sheet1.xml", 0) : nullptr;
    char buffer[1 << 16];
    for (zip_int64_t n; f && (n = zip_fread(f, buffer, sizeof buffer)) > 0;)
        out.append(buffer, size_t(n));
    if (f)
        zip_fclose(f);
    if (z)
        zip_discard(z);
    return out;
}

// The sheet's XML, unzipped once.
const std::string& SheetXml()
{
    static const std::string xml = Unzipped();
    return xml;
}

// Every token of the sheet XML, and nothing done with them.
void BareXmlPass()
{
    const std::string& xml = SheetXml();
    wb::detail::XmlScan scan(xml.data(), xml.data() + xml.size());
    long long tokens = 0;
    for (wb::detail::XmlScan::Token t; (t = scan.Next()) != wb::detail::XmlScan::End; ++tokens)
        if (t == wb::detail::XmlScan::Error)
            std::abort();
    benchmark::DoNotOptimize(tokens);
}

void BM_OpenAndReadSheet(benchmark::State& state)
{
    SheetPath();  // written once, outside the timing
    for (auto _ : state)
        ReadSheet();
    state.counters["records_per_second"] = benchmark::Counter(double(kRecords) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OpenAndReadSheet)->Unit(benchmark::kMillisecond);

void BM_BareSheetXmlPass(benchmark::State& state)
{
    SheetXml();
    for (auto _ : state)
        BareXmlPass();
    state.counters["bytes_per_second"] = benchmark::Counter(double(SheetXml().size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareSheetXmlPass)->Unit(benchmark::kMillisecond);

// The best of a few runs, in milliseconds.
template <class Fn>
double BestMs(Fn fn)
{
    double best = 1e300;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

class frmBench : public ui::Form {
public:
    frmBench() : ui::Form("frmBench") { grid = new ui::Grid(this, "gridExcel"); }
    ui::Grid* grid;
};

void BM_FillGrid(benchmark::State& state)
{
    auto book = wb::Workbook::Open(SheetPath());
    auto sheet = book->ReadSheet(QStringLiteral("y151095C"));
    auto* form = ui::Forms::Get<frmBench>();
    form->Show();
    for (auto _ : state) {
        ui::Grid* g = form->grid;
        g->SetRows(1);
        g->SetCols(kColumns + 2);
        g->SetRows(kRecords + 9);
        for (int w = 10; w < 10 + kRecords; ++w)
            for (int c = 1; c <= kColumns + 1; ++c)
                g->SetTextMatrix(w - 8, c, sheet->Cell(w, c));
        QCoreApplication::processEvents();
    }
    state.counters["cells_per_second"] =
        benchmark::Counter(double(kRecords) * (kColumns + 1) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FillGrid)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    SheetXml();
    const double read = BestMs(ReadSheet);
    const double bare = BestMs(BareXmlPass);
    const double unzip = BestMs([] { benchmark::DoNotOptimize(Unzipped()); });
    std::printf("\nReading %d rows x %d columns (.xlsx, sheet XML %.1f MB): %.0f ms (goal: 1000 ms or less)\n"
                "Bare XML pass over the same sheet XML, same scanner:   %.0f ms\n"
                "Ratio read / bare pass: %.2f\n"
                "(Unzipping the sheet XML alone, part of the read: %.0f ms)\n",
                kRecords, kColumns, double(SheetXml().size()) / 1e6, read, bare, read / bare, unzip);
    return 0;
}
