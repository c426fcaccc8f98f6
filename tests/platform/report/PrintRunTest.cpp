// What a print run makes again and again, form after form: its templates loaded and its PDF
// documents written. Each document stands on its own: its text reads back at the places the page
// puts it, and it looks as the same page written by Qt's PDF writer looks.
#include "ReportTestSupport.h"
#include "platform/report/ReportError.h"
#include "platform/report/Renderer.h"
#include "platform/report/Template.h"
#include "support/ProgramFolder.h"
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace report;
using report_testing::PdfWords;
using report_testing::WriteFile;
using testing_support::PdfWord;
using testing_support::ProgramFolder;

namespace {

// A form's kinds of items: captions regular and bold (one with a ligature), a white caption on a
// black box, a frame, lines, a check mark and a value. `extra` adds items.
QByteArray FormTemplate(const QByteArray& extra = {})
{
    return R"json({"format": 1, "description": "Run form",
  "page": {"size": "Letter", "orientation": "landscape", "margins": [720, 720, 720, 720]},
  "sections": [{"name": "detail", "height": 4000, "items": [
    {"type": "text", "x": 0, "y": 0, "w": 6000, "h": 400, "text": "Employee Offer and Coverage", "size": 11, "bold": true},
    {"type": "box", "x": 0, "y": 500, "w": 900, "h": 240, "lineWidth": 0, "fill": "black"},
    {"type": "text", "x": 0, "y": 500, "w": 900, "h": 240, "text": "Part I", "size": 8, "bold": true, "color": "white", "align": "center"},
    {"type": "box", "x": 1000, "y": 500, "w": 7000, "h": 700, "lineWidth": 10},
    {"type": "text", "x": 1050, "y": 520, "w": 6000, "h": 160, "text": "1 Name of employee", "size": 5.5},
    {"type": "field", "field": "NAME", "x": 1050, "y": 800, "w": 6900, "h": 350, "size": 10},
    {"type": "line", "x1": 0, "y1": 1400, "x2": 14000, "y2": 1400, "lineWidth": 30},
    {"type": "line", "x1": 0, "y1": 1600, "x2": 14000, "y2": 1600, "lineWidth": 0, "color": "#336699"},
    {"type": "box", "x": 8200, "y": 500, "w": 200, "h": 200, "lineWidth": 10},
    {"type": "check", "field": "MARK", "x": 8200, "y": 480, "w": 240, "h": 240, "size": 9, "bold": true})json"
           + extra + "]}]}";
}

Layout FormLayout(const QByteArray& json, const QString& name, const QString& mark = QStringLiteral("1"))
{
    auto data = std::make_shared<DataSet>();
    data->columns = QStringList{QStringLiteral("NAME"), QStringLiteral("MARK")};
    data->rows.push_back({db::Value(name), db::Value(mark)});
    return Layout(std::make_shared<Template>(ParseTemplate(json, QString(), QStringLiteral("run.rpt"))), data);
}

QString Saved(const ProgramFolder& folder, const QString& name, const QByteArray& pdf)
{
    const QString path = folder.file(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(pdf) == pdf.size());
    return path;
}

// The first page in grey at 72 dpi, as poppler draws it.
QByteArray Gray(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-singlefile"),
                                         pdf, pdf + QStringLiteral(".gray")});
    EXPECT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
    QFile f(pdf + QStringLiteral(".gray.pgm"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// How many pixels of two pages differ by more than a trace of grey (the edges of a glyph drawn
// from the font's own outline or from Qt's copy of it).
int VisiblyDifferent(const QByteArray& a, const QByteArray& b)
{
    EXPECT_EQ(a.size(), b.size());
    int n = 0;
    for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i)
        n += qAbs(uchar(a[i]) - uchar(b[i])) > 64;
    return n;
}

void ExpectSameWords(const std::vector<PdfWord>& actual, const std::vector<PdfWord>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(expected[i].text.toStdString());
        EXPECT_EQ(actual[i].text, expected[i].text);
        EXPECT_NEAR(actual[i].box.left(), expected[i].box.left(), 0.5);
        EXPECT_NEAR(actual[i].box.right(), expected[i].box.right(), 0.5);
        EXPECT_NEAR(actual[i].box.top(), expected[i].box.top(), 0.5);
    }
}

// A translucent trace of a box: what only Qt's writer writes, invisible on the page.
const QByteArray kTrace = R"json(,
    {"type": "box", "x": 12000, "y": 3000, "w": 100, "h": 100, "lineWidth": 0, "fill": "#01000000"})json";

} // namespace

TEST(PrintRunTest, EachDocumentOfARunReadsAndLooksAsQtsWriterDrawsItsPage)
{
    ProgramFolder folder(false);
    // One form after another, each bringing characters the earlier ones did not use (accented
    // letters are drawn from other glyphs of the font).
    const QString names[] = {QStringLiteral("Ann Lee"), QStringLiteral("Zoë Ørsted-Núñez 4711"), QStringLiteral("Ann Lee"),
                             QStringLiteral("Œdipe Łódź & Çağrı (O'Brien)")};
    int n = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ++n;
        const QByteArray directPdf = PdfDocument(FormLayout(FormTemplate(), name));
        const QByteArray qtPdf = PdfDocument(FormLayout(FormTemplate(kTrace), name));
        // Qt's writer names itself as the producer; the run's own documents do not.
        EXPECT_FALSE(directPdf.contains("/Producer"));
        EXPECT_TRUE(qtPdf.contains("/Producer"));
        const QString direct = Saved(folder, QStringLiteral("direct%1.pdf").arg(n), directPdf);
        const QString qt = Saved(folder, QStringLiteral("qt%1.pdf").arg(n), qtPdf);
        const std::vector<PdfWord> words = PdfWords(direct);
        EXPECT_EQ(report_testing::WordsIn(words, 0, QRect(720 + 1050, 720 + 800, 6900, 350)), name);
        EXPECT_EQ(report_testing::PdfPageText(direct, 0).left(34), QStringLiteral("Employee Offer and Coverage Part I"));
        ExpectSameWords(words, PdfWords(qt));
        EXPECT_EQ(VisiblyDifferent(Gray(direct), Gray(qt)), 0);
    }
}

TEST(PrintRunTest, APageWithWhatOnlyQtsWriterWritesStillComesOut)
{
    ProgramFolder folder(false);
    struct Case {
        const char* what;
        QByteArray extra;
    };
    const Case cases[] = {
        {"a translucent box", kTrace},
        {"a text with a tab", R"json(,
    {"type": "text", "x": 9000, "y": 0, "w": 3000, "h": 300, "text": "Tab\there", "size": 8})json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString pdf = Saved(folder, QStringLiteral("form.pdf"), PdfDocument(FormLayout(FormTemplate(c.extra), QStringLiteral("Ann Lee"))));
        EXPECT_TRUE(report_testing::PdfPageText(pdf, 0).contains(QStringLiteral("Ann Lee")));
        EXPECT_TRUE(report_testing::PdfPageText(pdf, 0).contains(QStringLiteral("Part I")));
    }
}

TEST(PrintRunTest, WritingAPdfOverAFolderThatCannotBeWrittenIsRefused)
{
    ProgramFolder folder(false);
    try {
        WritePdf(FormLayout(FormTemplate(), QStringLiteral("Ann Lee")), folder.file(QStringLiteral("missing/form.pdf")));
        FAIL() << "written";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.number(), errOutputFailed);
    }
}

// A run loads its templates again for every form; a template, its base or a part of it changed
// on disk between two loads is read anew.
TEST(PrintRunTest, ATemplateChangedBetweenTwoLoadsIsReadAnew)
{
    ProgramFolder folder(false);
    const QString form = folder.file(QStringLiteral("Forms1/run.rpt"));
    auto part = [](const char* caption) {
        return QByteArray(R"json({"items": [{"type": "text", "x": 0, "y": 0, "w": 3000, "h": 300, "text": ")json") + caption
               + R"json(", "size": 9}]})json";
    };
    auto formWith = [](const char* description) {
        return QByteArray(R"json({"format": 1, "extends": "base", "description": ")json") + description + R"json("})json";
    };
    WriteFile(folder.file(QStringLiteral("Reports/base.json")), R"json({"format": 1,
  "sections": [{"name": "detail", "height": 600, "items": [{"type": "include", "part": "caption"}]}]})json");
    auto caption = [&](const TemplateVars& vars = {}) {
        const Template t = LoadTemplate(form, vars);
        const Section* detail = t.findSection(QStringLiteral("detail"));
        return t.description + QLatin1Char('/') + (detail && !detail->items.empty() ? detail->items.front().text : QString());
    };
    WriteFile(folder.file(QStringLiteral("Reports/caption.json")), part("First"));
    WriteFile(form, formWith("One"));
    EXPECT_EQ(caption(), QStringLiteral("One/First"));
    EXPECT_EQ(caption(), QStringLiteral("One/First"));
    WriteFile(folder.file(QStringLiteral("Reports/caption.json")), part("Second"));
    EXPECT_EQ(caption(), QStringLiteral("One/Second")) << "a part changed";
    WriteFile(form, formWith("Two"));
    EXPECT_EQ(caption(), QStringLiteral("Two/Second")) << "the template changed";
    WriteFile(folder.file(QStringLiteral("Reports/base.json")), R"json({"format": 1, "description": "Base",
  "sections": [{"name": "detail", "height": 600, "items": []}]})json");
    EXPECT_EQ(caption(), QStringLiteral("Two/")) << "the base changed";
    EXPECT_EQ(caption({{QStringLiteral("X"), QStringLiteral("1")}}), QStringLiteral("Two/")) << "other variables";
    WriteFile(folder.file(QStringLiteral("Reports/base.json")), R"json({"format": 1,
  "sections": [{"name": "detail", "height": 600, "items": [{"type": "include", "part": "caption"}]}]})json");
    QFile::remove(folder.file(QStringLiteral("Reports/caption.json")));
    EXPECT_THROW(LoadTemplate(form), ReportError) << "a part gone";
}
