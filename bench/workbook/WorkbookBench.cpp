// How long a full-size 1095-C import worksheet takes to read and to show: 10,000 records of 147
// columns written once with WorkbookWriter, then opened and read whole, and laid into the kit's
// grid cell by cell as the import reader does.
#include <QtWidgets>  // the kit's headers lean on the precompiled Qt headers, which benchmarks do not use
#include "platform/ui/Ui.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookWriter.h"
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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

void BM_OpenAndReadSheet(benchmark::State& state)
{
    const QString path = SheetPath();
    for (auto _ : state) {
        auto book = wb::Workbook::Open(path);
        auto sheet = book->ReadSheet(QStringLiteral("y151095C"));
        benchmark::DoNotOptimize(sheet->Cell(kRecords + 9, 5));
    }
    state.counters["records_per_second"] = benchmark::Counter(double(kRecords) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OpenAndReadSheet)->Unit(benchmark::kMillisecond);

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
    return 0;
}
