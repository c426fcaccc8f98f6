// How long a full-size 1095-C import worksheet takes to read and to show: 10,000 records of 147
// columns written once with WorkbookWriter, then opened and read whole, and laid into the kit's
// grid cell by cell as the import reader does. Beside the read stands a bare pass of the reader's
// XML scanner over the same sheet XML (already unzipped): the floor the reading stands on. The
// last lines printed give both times and their ratio.
//
// Beside it, workbooks of a few kilobytes whose cell formats ask for texts far longer than a cell
// shows (a code of 200 '@' over long texts, codes of thousands of zeros): each must open and read
// in well under a second, and the closing lines give their times.
#include <QtWidgets>  // the kit's headers lean on the precompiled Qt headers, which benchmarks do not use
#include "platform/ui/Ui.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookWriter.h"
#include "platform/workbook/XmlScan.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <vector>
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

// A small workbook of one sheet whose cells show through one custom format code: texts (a shared
// string of textLength characters in every cell) or numbers (each cell its own).
struct LongFormatCase {
    const char* what;
    QByteArray code;
    bool texts;
    int cells;
    int textLength;
};

const std::vector<LongFormatCase>& LongFormatCases()
{
    static const std::vector<LongFormatCase> cases = {
        {"200 texts under 200 '@'", QByteArray(200, '@'), true, 200, 2000},
        {"5,000 numbers under '#,' and 1,000 zeros", "#," + QByteArray(1000, '0'), false, 5000, 0},
        {"5,000 numbers under '#,' and 32,000 zeros", "#," + QByteArray(32000, '0'), false, 5000, 0},
        {"5,000 numbers under '#,' and 300,000 zeros", "#," + QByteArray(300000, '0'), false, 5000, 0},
    };
    return cases;
}

// Replaces a part of a zip written by WorkbookWriter.
void ReplacePart(const QString& path, const char* part, const QByteArray& content)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), 0, &err);
    zip_source_t* src = z ? zip_source_buffer(z, content.constData(), zip_uint64_t(content.size()), 0) : nullptr;
    if (!src || zip_file_add(z, part, src, ZIP_FL_OVERWRITE) < 0 || zip_close(z) != 0)
        std::abort();
}

const QString& LongFormatPath(size_t index)
{
    static QTemporaryDir dir;
    static std::vector<QString> paths;
    if (paths.empty()) {
        for (size_t i = 0; i < LongFormatCases().size(); ++i) {
            const LongFormatCase& c = LongFormatCases()[i];
            const QString p = dir.filePath(QStringLiteral("formats%1.xlsx").arg(i));
            wb::WorkbookWriter out(p);
            const int s = out.AddSheet(QStringLiteral("Sheet1"));
            out.WriteString(s, 1, 1, QStringLiteral("x").repeated(std::max(c.textLength, 1)));
            if (!out.Close())
                std::abort();
            ReplacePart(p, "xl/styles.xml",
                        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><numFmts count=\"1\">"
                        "<numFmt numFmtId=\"164\" formatCode=\"" + c.code + "\"/></numFmts><cellXfs count=\"2\"><xf numFmtId=\"0\"/>"
                        "<xf numFmtId=\"164\"/></cellXfs></styleSheet>");
            QByteArray sheet = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
            for (int r = 1; r <= c.cells; ++r) {
                const QByteArray row = QByteArray::number(r);
                sheet += "<row r=\"" + row + "\"><c r=\"A" + row + (c.texts ? "\" s=\"1\" t=\"s\"><v>0</v></c></row>" : "\" s=\"1\"><v>" + row + "</v></c></row>");
            }
            sheet += "</sheetData></worksheet>";
            ReplacePart(p, "xl/worksheets/sheet1.xml", sheet);
            paths.push_back(p);
        }
    }
    return paths[index];
}

void ReadLongFormats(size_t index)
{
    auto book = wb::Workbook::Open(LongFormatPath(index));
    auto sheet = book ? book->ReadSheet(QStringLiteral("Sheet1")) : nullptr;
    if (!sheet || sheet->LastRow() != LongFormatCases()[index].cells)
        std::abort();
    benchmark::DoNotOptimize(sheet->Cell(1, 1));
}

void BM_SmallWorkbookOfLongFormats(benchmark::State& state)
{
    const size_t index = size_t(state.range(0));
    LongFormatPath(index);
    for (auto _ : state)
        ReadLongFormats(index);
    state.SetLabel(std::string(LongFormatCases()[index].what) + ", " + std::to_string(QFileInfo(LongFormatPath(index)).size() / 1024) + " KB");
}
BENCHMARK(BM_SmallWorkbookOfLongFormats)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The grid's screen is a widget: it must go while the application lives, not with the kit's
    // list of screens among the static objects after main, when destroying a widget crashes (and
    // the lines printed below, still in stdout's buffer, would be lost with the process).
    ui::Forms::UnloadAll();

    std::printf("\n");
    for (size_t i = 0; i < LongFormatCases().size(); ++i)
        std::printf("%-46s (%3lld KB): %6.1f ms (goal: well under 1000 ms)\n", LongFormatCases()[i].what,
                    static_cast<long long>(QFileInfo(LongFormatPath(i)).size() / 1024), BestMs([i] { ReadLongFormats(i); }));

    SheetXml();
    const double read = BestMs(ReadSheet);
    const double bare = BestMs(BareXmlPass);
    const double unzip = BestMs([] { benchmark::DoNotOptimize(Unzipped()); });
    std::printf("Reading %d rows x %d columns (.xlsx, sheet XML %.1f MB): %.0f ms (goal: 1000 ms or less)\n"
                "Bare XML pass over the same sheet XML, same scanner:   %.0f ms\n"
                "Ratio read / bare pass: %.2f\n"
                "(Unzipping the sheet XML alone, part of the read: %.0f ms)\n",
                kRecords, kColumns, double(SheetXml().size()) / 1e6, read, bare, read / bare, unzip);
    return 0;
}
