// Texts and their boxes: a text too wide is drawn smaller or on two lines and never cut, a text
// that cannot fit is named before anything is printed, growing list columns make their rows
// taller, and each box is named by the caption printed over it.
#include "ReportTestSupport.h"
#include "platform/db/Database.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportControl.h"
#include "platform/report/Renderer.h"
#include "platform/report/Template.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace report;
using report_testing::PdfWords;
using report_testing::WriteFile;
using testing_support::Containing;
using testing_support::ProgramFolder;

namespace {

// Checks how texts are fitted into their boxes, first on layouts made in memory and then through
// the report control with a database, printers and dialogs. LayOut joins a JSON template with rows
// of strings, and Find picks a placed item out of a page by its text. The item's size, lines, rect
// and overflow flag then tell how the text was fitted, and the PDF is read back to see that its
// characters were printed. The control tests reuse the template kNameBox with a data source added.
Layout LayOut(const QByteArray& json, const QStringList& columns, const std::vector<QStringList>& rows)
{
    auto data = std::make_shared<DataSet>();
    data->columns = columns;
    for (const QStringList& r : rows) {
        std::vector<db::Value> row;
        for (const QString& v : r)
            row.emplace_back(v);
        data->rows.push_back(std::move(row));
    }
    return Layout(std::make_shared<Template>(ParseTemplate(json, QString(), QStringLiteral("fit.rpt"))), data);
}

// Compares the full text, which an item keeps even when it is broken into lines, so a wrapped text
// is found by its original wording. The result is null without a match and otherwise points into
// the page, which has to outlive it.
const PlacedItem* Find(const Page& page, const QString& text)
{
    for (const PlacedItem& p : page.items)
        if (p.text == text)
            return &p;
    return nullptr;
}

// Used on both sides of a comparison, since a blank where a line breaks need not survive in the
// pieces. It works on its own copy of the text.
QString WithoutBlanks(QString text) { return text.remove(QLatin1Char(' ')); }

// The box is 3000 by 300 twips, which is 150 by 15 points, for type of 9 points. The fixture below
// edits a copy by searching for "sections" and for the field entry, so the spelling and spacing of
// those two must stay as they are.
const QByteArray kNameBox = R"json({"format": 1, "description": "Test form",
  "page": {"size": "Letter", "orientation": "portrait", "margins": [720, 720, 720, 720]},
  "sections": [{"name": "detail", "height": 600, "items": [
    {"type": "field", "field": "NAME", "x": 1000, "y": 100, "w": 3000, "h": 300, "size": 9}]}]})json";

TEST(FitTest, ATextTooWideForItsBoxIsDrawnSmallerOrOnTwoLinesAndNeverCut)
{
    // The steps in the order they are tried: the set size, a smaller size on one line, two lines,
    // and at last running past the box at the smallest size.
    enum Kind { AsIs, Smaller, TwoLines, TooLong };
    struct Case {
        QString text;
        Kind kind;
    };
    const Case cases[] = {
        {QStringLiteral("Ann Lee"), AsIs},
        {QStringLiteral("Christopher Montgomery-Wellington"), Smaller},
        {QStringLiteral("Christopher Alexander J Montgomery-Wellingtonshire III"), TwoLines},
        {QStringLiteral("christopher.montgomery-wellingtonshire@example.com"), TwoLines},
        {QString(60, QLatin1Char('W')), TooLong},
    };
    std::vector<QStringList> rows;
    for (const Case& c : cases)
        rows.push_back({c.text});
    Layout layout = LayOut(kNameBox, {QStringLiteral("NAME")}, rows);
    ProgramFolder folder(false);
    const QString pdf = folder.file(QStringLiteral("fit.pdf"));
    WritePdf(layout, pdf);
    const auto words = PdfWords(pdf);
    const std::vector<Page> pages = layout.AllPages();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        int pageIndex = -1;
        const PlacedItem* p = nullptr;
        // Stops at the first page that holds the text and keeps its index, which is needed to look
        // up the words of the same page in the PDF.
        for (size_t i = 0; i < pages.size() && !p; ++i)
            if ((p = Find(pages[i], c.text)))
                pageIndex = static_cast<int>(i);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->overflow, c.kind == TooLong);
        switch (c.kind) {
        // An empty list of lines means the text was not broken and is drawn as one line.
        case AsIs: EXPECT_EQ(p->size, 9); EXPECT_TRUE(p->lines.isEmpty()); break;
        case Smaller: EXPECT_LT(p->size, 9); EXPECT_GE(p->size, kMinimumPointSize); EXPECT_TRUE(p->lines.isEmpty()); break;
        case TwoLines: EXPECT_GE(p->size, kMinimumPointSize); EXPECT_EQ(p->lines.size(), 2); break;
        case TooLong: EXPECT_EQ(p->size, kMinimumPointSize); break;
        }
        const testing_support::BoxText in = testing_support::WordsOfBox(words, pageIndex, p->rect);
        if (c.kind == TooLong) {
            // Past the box, but whole: the user was asked before it printed.
            QString all;
            // Gathers the words made of nothing but W from the whole page, since this text runs
            // past its box and may be read back in several pieces.
            for (const auto& w : words)
                if (w.page == pageIndex && w.text.count(QLatin1Char('W')) == w.text.size())
                    all += w.text;
            EXPECT_EQ(all.count(QLatin1Char('W')), 60);
            continue;
        }
        EXPECT_EQ(in.text, WithoutBlanks(c.text)) << "every character is printed";
        EXPECT_EQ(in.outside, QString()) << "outside the box";
    }
    const std::vector<Overflow> overflows = layout.Overflows();
    ASSERT_EQ(overflows.size(), 1u);
    // The box has neither a label nor a caption, so it goes by the name of its field.
    EXPECT_EQ(overflows[0].box, QStringLiteral("NAME"));
    EXPECT_EQ(overflows[0].text, QString(60, QLatin1Char('W')));
}

// With wrap the order is reversed: the text is first broken into lines at its full size, and the
// type shrinks only when the lines no longer fit the height of 600 twips, or 30 points.
TEST(FitTest, AWrappingCaptionKeepsItsSizeUntilItsBoxIsFullThenShrinks)
{
    const QByteArray json = R"json({"format": 1, "sections": [{"name": "detail", "height": 2000, "items": [
        {"type": "field", "field": "TEXT", "x": 0, "y": 0, "w": 2000, "h": 600, "size": 8, "wrap": true}]}]})json";
    const QString fits = QStringLiteral("Information about this form is at the address below");
    const QString tooMuch = QStringLiteral("Information about this form and its separate instructions is at the address given below");
    Layout layout = LayOut(json, {QStringLiteral("TEXT")}, {{fits}, {tooMuch}});
    const std::vector<Page> pages = layout.AllPages();
    const PlacedItem* a = Find(pages.at(0), fits);
    const PlacedItem* b = Find(pages.at(0), tooMuch);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size, 8);
    EXPECT_GE(a->lines.size(), 2);
    EXPECT_LT(b->size, 8);
    EXPECT_FALSE(b->overflow);
    // The joined lines have to give back the whole text, so shrinking and breaking lose no
    // characters.
    EXPECT_EQ(WithoutBlanks(b->lines.join(QString())), WithoutBlanks(tooMuch));
}

// NAME and CITY stand side by side and may grow; NOTE starts at 270, exactly where they end when
// they do not grow (20 + 250).
TEST(FitTest, GrowingColumnsMakeTheirRowTallerAndPushWhatIsBelowDown)
{
    const QByteArray json = R"json({"format": 1, "page": {"margins": [720, 720, 720, 720]}, "sections": [
        {"name": "pageHeader", "height": 300, "items": [{"type": "text", "x": 0, "y": 0, "w": 2000, "h": 250, "text": "Name"}]},
        {"name": "detail", "height": 540, "items": [
          {"type": "field", "field": "NAME", "x": 0, "y": 20, "w": 2000, "h": 250, "grow": true},
          {"type": "field", "field": "CITY", "x": 2100, "y": 20, "w": 2000, "h": 250, "grow": true},
          {"type": "field", "field": "NOTE", "x": 2100, "y": 270, "w": 2000, "h": 250}]}]})json";
    const QString longName = QStringLiteral("Maximiliana-Christabella Wolfeschlegelsteinhausen J Montgomery-Wellingtonshire III");
    const QString email = QStringLiteral("maximiliana.christabella.montgomery@wellingtonshire.example.com");
    Layout layout = LayOut(json, {QStringLiteral("NAME"), QStringLiteral("CITY"), QStringLiteral("NOTE")},
                           {{longName, email, QStringLiteral("first")}, {QStringLiteral("Ann Lee"), QStringLiteral("Troy"), QStringLiteral("second")}});
    const Page page = layout.PageAt(0);
    const PlacedItem* name = Find(page, longName);
    const PlacedItem* mail = Find(page, email);
    const PlacedItem* first = Find(page, QStringLiteral("first"));
    const PlacedItem* next = Find(page, QStringLiteral("Ann Lee"));
    ASSERT_TRUE(name && mail && first && next);
    EXPECT_EQ(name->size, 8) << "a growing column keeps its size";
    EXPECT_GE(name->lines.size(), 3);
    EXPECT_GE(mail->lines.size(), 2) << "an address without blanks breaks inside";
    EXPECT_EQ(WithoutBlanks(name->lines.join(QString())), WithoutBlanks(longName));
    EXPECT_EQ(mail->lines.join(QString()), email);
    // Three lines of 8-point type at 20 twips to the point are at least 480 twips, against the 250
    // of the template.
    EXPECT_GE(name->rect.height(), 3 * 8 * 20);
    // What lies below moves down by as much as the tallest column above it grew, whatever its column.
    EXPECT_EQ(first->rect.top(), qMax(name->rect.bottom(), mail->rect.bottom()) + 1);
    // The 20 is the offset of NAME from the top of its own band.
    EXPECT_GE(next->rect.top(), first->rect.bottom() + 1 + 20) << "the next row starts below the grown one";
    EXPECT_EQ(Find(page, QStringLiteral("Troy"))->rect.height(), 250) << "a short row keeps its height";

    // Rows that grow take more pages.
    std::vector<QStringList> longRows(40, {longName, email, QStringLiteral("x")});
    std::vector<QStringList> shortRows(40, {QStringLiteral("Ann"), QStringLiteral("Troy"), QStringLiteral("x")});
    const QStringList columns = {QStringLiteral("NAME"), QStringLiteral("CITY"), QStringLiteral("NOTE")};
    // Forty short rows take 40 x 540 = 21600 twips. A long row grows by at least 480 - 250 = 230,
    // which brings forty of them to 30800 or more.
    EXPECT_GT(LayOut(json, columns, longRows).PageCount(), LayOut(json, columns, shortRows).PageCount());
}

TEST(FitTest, ABoxIsNamedByTheCaptionPrintedOverItEvenWhenOnlyTheDataIsPrinted)
{
    // The raw string needs its json delimiter: the caption ending in "individual(s)" holds a
    // parenthesis followed by a quote, which would end a plain one.
    const QByteArray json = R"json({"format": 1, "layers": ["data"], "sections": [{"name": "detail", "height": 3000, "items": [
        {"type": "text", "layer": "form", "x": 40, "y": 15, "w": 4820, "h": 260, "text": "1 Name of employee", "size": 5.5},
        {"type": "text", "x": 60, "y": 270, "w": 4780, "h": 300, "text": "{R_FNAME} {R_LNAME}", "size": 9},
        {"type": "text", "layer": "form", "x": 0, "y": 1000, "w": 4000, "h": 500, "text": "(a) Name of covered individual(s)"},
        {"type": "text", "layer": "form", "x": 0, "y": 1500, "w": 330, "h": 450, "text": "17"},
        {"type": "field", "x": 390, "y": 1500, "w": 3550, "h": 450, "field": "PART3_17A"},
        {"type": "field", "x": 390, "y": 2500, "w": 3550, "h": 450, "field": "P_NAME", "label": "7 Name of employer"},
        {"type": "field", "x": 6000, "y": 2500, "w": 2000, "h": 450, "field": "P_PHONE", "format": "trim"}]}]})json";
    const Template t = ParseTemplate(json, QString(), QStringLiteral("labels.rpt"));
    QStringList labels;
    // Three of the seven items are captions on the form layer and are dropped, yet the remaining
    // four still get their names from them.
    for (const Item& item : t.sections.at(0).items) {
        EXPECT_EQ(item.layer, QStringLiteral("data")) << "the captions themselves are not printed";
        labels << item.label;
    }
    // The second box joins the row number at its left with the heading above it. An explicit label
    // is taken as it is, and a box with no caption near it falls back to its field name.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("1 Name of employee"), QStringLiteral("17 (a) Name of covered individual(s)"),
                                   QStringLiteral("7 Name of employer"), QStringLiteral("P_PHONE")}));
}

// Sets up the control with a template on disk and two rows, one that fits its box and one of 60 W
// that does not.
class FitControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        database = testing_support::CreateEmptyDatabase(folder);
        database->Execute(QStringLiteral("CREATE TABLE Names (ID INTEGER, NAME TEXT)"));
        database->Execute(QStringLiteral("INSERT INTO Names VALUES (1, 'Ann Lee'), (2, ?)"), {db::Value(QString(60, QLatin1Char('W')))});
        // A copy, as kNameBox is shared with the tests above. It has no data source of its own
        // because LayOut hands over the rows directly.
        QByteArray json = kNameBox;
        json.replace(R"("sections")", R"("data": {"source": "Names", "orderBy": ["ID"]}, "sections")");
        // The label added here is the box name that the message in the test has to show.
        json.replace(R"("field": "NAME",)", R"("field": "NAME", "label": "1 Name of employee",)");
        WriteFile(folder.file(QStringLiteral("Forms1/names.rpt")), json);
        rpt.SetReportFileName(folder.file(QStringLiteral("Forms1/names.rpt")));
        // The control is given the path and the password of the database, not the fixture's open
        // connection.
        rpt.SetDataFiles(0, database->Path());
        rpt.SetPassword(QStringLiteral("\n") + testing_support::TestDatabasePassword());
    }

    // Declared first and so destroyed last, after the database and the control that use files in
    // it.
    ProgramFolder folder{false};
    std::unique_ptr<db::Database> database;
    ReportControl rpt;
    report_testing::FakePrinters printers;
};

// Each destination is run twice with the same control. Cancel has to leave no print job, file or
// preview behind, and OK has to go through; the second run must ask again and not remember the
// first answer.
TEST_F(FitControlTest, ATextThatCannotFitIsNamedBeforeAnythingIsPrintedOrShownAndTheUserMayStop)
{
    testing_support::ScriptedDialogs dialogs;
    const QString said = QStringLiteral("Some text does not fit its box on \"Test form\", even in small type:\n\n"
                                        "Box \"1 Name of employee\": %1\n\n"
                                        "Click OK to go on with the text running past its box, or Cancel to stop.")
                             .arg(QString(60, QLatin1Char('W')));
    for (const int destination : {crptToPrinter, crptToFile, crptToWindow}) {
        SCOPED_TRACE(destination);
        rpt.SetDestination(destination);
        rpt.SetPrinterName(QStringLiteral("Office Laser"));
        // A name of its own for each destination, so a file from an earlier round cannot be taken
        // for output of this one.
        const QString pdf = folder.file(QStringLiteral("out%1.pdf").arg(destination));
        rpt.SetPrintFileName(pdf);
        // The list of jobs grows over the rounds, so the checks compare with its size before the
        // run.
        const size_t printed = printers.jobs.size();
        dialogs.ExpectMsgBox(said, ui::vbCancel);
        EXPECT_EQ(rpt.PrintReport(), errCancelled);
        EXPECT_EQ(printers.jobs.size(), printed);
        EXPECT_FALSE(QFileInfo::exists(pdf));
        EXPECT_FALSE(rpt.LastPreview());
        dialogs.VerifyAndClear();

        dialogs.ExpectMsgBox(said, ui::vbOK);
        EXPECT_EQ(rpt.PrintReport(), 0);
        dialogs.VerifyAndClear();
        // The two PDF pages are joined so that it does not matter which one holds the long text.
        // "Ann Lee" has no W, so the count is 60 only if the text was printed whole and once.
        if (destination == crptToPrinter)
            EXPECT_EQ(printers.jobs.size(), printed + 1);
        else if (destination == crptToFile)
            EXPECT_EQ(WithoutBlanks(report_testing::PdfPageText(pdf, 0) + report_testing::PdfPageText(pdf, 1)).count(QLatin1Char('W')), 60);
        else if (rpt.LastPreview())
            rpt.LastPreview()->close();
    }
    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbExclamation);
    EXPECT_EQ(dialogs.Shown().back().buttons, ui::vbOKCancel);
}

} // namespace
