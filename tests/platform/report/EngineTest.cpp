// The template format, the banded layout and the output to PDF and image, over a small table.
#include "ReportTestSupport.h"
#include "platform/db/Database.h"
#include "platform/report/Renderer.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportJob.h"
#include "platform/report/Template.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>

using namespace report;
using report_testing::WriteFile;
using testing_support::ProgramFolder;

namespace {

// Runs report templates over a small table in a fresh database and checks the results of parsing,
// layout, PDF and image output. A test fills the table with add, stores a JSON template with write
// and builds a ReportJob from the database and the template's path. The job's pages hold placed
// items, whose rectangles are compared in twips, 1440 to the inch. Rows are added before the job
// is built, as its constructor already turns to the data source and can fail on it.
class EngineTest : public ::testing::Test {
protected:
    // Templates that print rows name the view ListingQuery as their source, while add writes to
    // the table Listing. The columns apart from ID are text, so an amount such as "1234.5" reaches
    // the money format as a string.
    void SetUp() override
    {
        database = testing_support::CreateEmptyDatabase(folder);
        database->Execute(QStringLiteral("CREATE TABLE Listing (ID INTEGER, GRP TEXT, NAME TEXT, AMT TEXT, MARK TEXT)"));
        database->Execute(QStringLiteral("CREATE VIEW ListingQuery AS SELECT * FROM Listing"));
    }
    // Binds the values instead of writing them into the statement, so a name with a quote in it
    // needs no escaping. The group comes before the name in the arguments.
    void add(int id, const char* grp, const char* name, const char* amt, const char* mark)
    {
        database->Execute(QStringLiteral("INSERT INTO Listing VALUES (?, ?, ?, ?, ?)"),
                          {db::Value(id), db::Value(grp), db::Value(name), db::Value(amt), db::Value(mark)});
    }
    QString write(const QString& name, const QByteArray& json) { return WriteFile(folder.file(name), json); }
    // A grouped list: page header, group header, detail, group footer with a page break.
    QString groupedTemplate()
    {
        // Item positions count from the left margin and the top of their band, so the name at x
        // 200 lands at 720 + 200 = 920 on the page. Ordering by GRP and then ID keeps the rows of
        // a group together. The band heights 400, 300 and 250 are behind the coordinates expected
        // in the tests below; change one and those have to change with it.
        return write(QStringLiteral("Forms1/grouped.rpt"), R"({
          "format": 1, "page": {"size": "Letter", "orientation": "portrait", "margins": [720, 360, 720, 360]},
          "data": {"source": "ListingQuery", "orderBy": ["GRP", "ID"]},
          "groups": [{"field": "GRP"}],
          "sections": [
            {"name": "pageHeader", "height": 400, "items": [{"type": "text", "x": 0, "y": 0, "w": 4000, "h": 300, "text": "Page {#page} of {#pages}"}]},
            {"name": "GH1", "height": 300, "items": [{"type": "text", "x": 0, "y": 0, "w": 4000, "h": 300, "text": "Group {GRP}", "bold": true}]},
            {"name": "detail", "height": 250, "items": [
              {"type": "field", "x": 200, "y": 0, "w": 3000, "h": 250, "field": "NAME"},
              {"type": "field", "x": 3300, "y": 0, "w": 1500, "h": 250, "field": "AMT", "format": "money", "align": "right"},
              {"type": "check", "x": 5000, "y": 0, "w": 250, "h": 250, "field": "MARK"}]},
            {"name": "GF1", "height": 300, "newPageAfter": true, "items": [{"type": "text", "x": 0, "y": 0, "w": 4000, "h": 300, "text": "{#count} in {GRP}"}]},
            {"name": "pageFooter", "height": 300, "items": [{"type": "text", "x": 0, "y": 0, "w": 4000, "h": 300, "text": "printed {#date}"}]}
          ]})");
    }
    // Compares the whole text as printed, so "1,234.50" is found where "1234.5" is not. The first
    // match wins; without one the result is null, which also serves to show that a text is absent.
    // The pointer leads into page.items, so the page has to outlive it.
    static const PlacedItem* find(const Page& page, const QString& text)
    {
        for (const PlacedItem& p : page.items)
            if (p.text == text)
                return &p;
        return nullptr;
    }

    // Declared before the database, so it is destroyed after it.
    ProgramFolder folder{false};
    std::unique_ptr<db::Database> database;
};

// The refusals share one number, errBadTemplate, so only the text tells them apart; each case
// pairs a template with a piece of that text.
TEST_F(EngineTest, BadTemplatesAreRefusedWithTheirReason)
{
    struct Case { QByteArray json; const char* reason; };
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"format": 2, "sections": []})", "unknown template format 2"},
        {R"({"format": 1, "sections": [{"name": "pageHeader"}]})", "no detail section"},
        {R"({"format": 1, "sections": [{"name": "middle"}]})", "unknown section \"middle\""},
        {R"({"format": 1, "sections": [{"name": "GH1"}, {"name": "detail"}]})", "section GH1 has no group"},
        {R"({"format": 1, "sections": [{"name": "detail", "items": [{"type": "circle", "w": 5, "h": 5}]}]})", "unknown item type \"circle\""},
        {R"({"format": 1, "sections": [{"name": "detail", "items": [{"type": "text", "text": "a"}]}]})", "has no size"},
        {R"({"format": 1, "sections": [{"name": "detail", "items": [{"type": "text", "w": 9, "h": 9, "text": "${who}"}]}]})", "unresolved variable"},
        {R"({"format": 1, "sections": [{"name": "detail", "items": [{"type": "include", "part": "nowhere"}]}]})", "shared part \"nowhere\" is missing"},
        {R"({"format": 1, "page": {"size": "A7"}, "sections": [{"name": "detail"}]})", "unknown page size"},
        {R"({"format": 1, "sections": [{"name": "detail", "items": [{"type": "text", "w": 9, "h": 9, "text": "a", "align": "justify"}]}]})", "unknown alignment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        try {
            ParseTemplate(c.json, folder.file(QStringLiteral("Reports")), QStringLiteral("bad.rpt"));
            // Reached only when ParseTemplate throws nothing. The failure is recorded without
            // leaving the loop, so the cases after it still run.
            ADD_FAILURE() << "accepted";
        } catch (const ReportError& e) {
            EXPECT_EQ(e.number(), errBadTemplate);
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.reason))) << e.text().toStdString();
        }
    }
}

TEST_F(EngineTest, TemplatesAreFoundWhateverTheLetterCaseOfNameAndFolder)
{
    write(QStringLiteral("Forms1/rpt94b_pre.rpt"), R"({"format": 1, "sections": [{"name": "detail"}]})");
    for (const QString& asked : {QStringLiteral("Forms1/rpt94B_pre.rpt"), QStringLiteral("forms1/RPT94B_PRE.RPT"), QStringLiteral("Forms1\\rpt94b_pre.rpt")}) {
        // Joined without a separator, so folder.path() has to end in one.
        const QString path = folder.path() + asked;
        // The answer has the spelling on disk, not the one asked for: forms1/RPT94B_PRE.RPT comes
        // back as Forms1/rpt94b_pre.rpt. A backslash counts as a separator too.
        EXPECT_EQ(FindFileIgnoringCase(path), folder.file(QStringLiteral("Forms1/rpt94b_pre.rpt"))) << asked.toStdString();
        EXPECT_NO_THROW(LoadTemplate(path));
    }
    try {
        LoadTemplate(folder.file(QStringLiteral("Forms2/rpt94b_pre.rpt")));
        ADD_FAILURE() << "a template of another folder was found";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.number(), errSubscriptOutOfRange);
        EXPECT_TRUE(e.text().contains(QStringLiteral("was not found")));
    }
}

// Each expected y is the top margin plus the heights of the bands above: 360 + 400 = 760 for the
// group header, 1060 for Alice, 1310 for Bob and 1560 for the footer of group A.
TEST_F(EngineTest, BandsFollowTheGroupsAndPagesBreakAfterEachGroup)
{
    add(1, "A", "Alice O\"Neil", "1234.5", "X");
    add(2, "A", "Bob", "", "");
    add(3, "B", "Carol", "7", "T");
    ReportJob job(database.get(), groupedTemplate());
    const auto pages = job.Pages();
    // GF1 asks for a new page in both groups, yet after group B nothing is left to print and no
    // empty third page follows.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(job.PageCount(), 2);

    const Page& first = pages[0];
    ASSERT_TRUE(find(first, QStringLiteral("Page 1 of 2")));
    EXPECT_EQ(find(first, QStringLiteral("Page 1 of 2"))->rect, QRect(720, 360, 4000, 300));
    // Group header right under the page header, then the details one under the other.
    EXPECT_EQ(find(first, QStringLiteral("Group A"))->rect.topLeft(), QPoint(720, 760));
    EXPECT_EQ(find(first, QStringLiteral("Alice O\"Neil"))->rect.topLeft(), QPoint(920, 1060));
    // The rect is the item's box, not the extent of the right-aligned text: 720 + 3300 = 4020.
    EXPECT_EQ(find(first, QStringLiteral("1,234.50"))->rect.topLeft(), QPoint(4020, 1060));
    EXPECT_EQ(find(first, QStringLiteral("Bob"))->rect.topLeft(), QPoint(920, 1310));
    EXPECT_EQ(find(first, QStringLiteral("2 in A"))->rect.topLeft(), QPoint(720, 1560));
    // The check mark of the marked row only; empty values place nothing.
    int marks = 0;
    for (const PlacedItem& p : first.items)
        if (p.item->kind == ItemKind::Check)
            ++marks;
    EXPECT_EQ(marks, 1);
    // The page footer sits at the bottom margin.
    for (const PlacedItem& p : first.items) {
        // Picked by its section, as its text holds the date and changes from day to day.
        if (p.section == QLatin1String("pageFooter")) {
            // 15840 twips are the 11 inches of a Letter page. Less the margin and the footer's own
            // height this gives 15180, however few rows stand above.
            EXPECT_EQ(p.rect.top(), 15840 - 360 - 300);
        }
    }

    EXPECT_TRUE(find(pages[1], QStringLiteral("Page 2 of 2")));
    EXPECT_TRUE(find(pages[1], QStringLiteral("Group B")));
    EXPECT_TRUE(find(pages[1], QStringLiteral("1 in B")));
    EXPECT_FALSE(find(pages[1], QStringLiteral("Bob")));
}

// 130 rows of 250 twips need 32500, while a page leaves at most 15840 - 720 - 400 - 300 = 14420
// for them, so two pages cannot be enough.
TEST_F(EngineTest, LongDataFlowsOntoNewPagesWithinTheMargins)
{
    for (int i = 0; i < 130; ++i)
        add(i, "A", qPrintable(QStringLiteral("Name %1").arg(i)), "1", "");
    ReportJob job(database.get(), groupedTemplate());
    const auto pages = job.Pages();
    ASSERT_GT(pages.size(), 2u);
    int names = 0;
    for (const Page& page : pages) {
        for (const PlacedItem& p : page.items) {
            EXPECT_GE(p.rect.top(), 360);
            // QRect::bottom() is top + height - 1, so a box that ends exactly on the margin gives
            // 15479.
            EXPECT_LE(p.rect.bottom(), 15840 - 360);
            if (p.text.startsWith(QLatin1String("Name ")))
                ++names;
        }
    }
    // A row dropped or doubled at a page break would change this count.
    EXPECT_EQ(names, 130);
    // The count covers the whole group, not just the rows on the footer's own page.
    EXPECT_TRUE(find(pages.back(), QStringLiteral("130 in A")));
}

// Both options replace the template's values and are not added to them: GH1 is 780 high in place
// of 300, and the left margin is 1080 in place of 720. Alice therefore starts at x 1080 + 200 =
// 1280.
TEST_F(EngineTest, SectionHeightsAndLeftMarginShiftTheBandsBelow)
{
    add(1, "A", "Alice", "1", "");
    RenderOptions options;
    options.sectionHeights.insert(QStringLiteral("GH1"), 780);
    options.leftMargin = 1080;
    ReportJob job(database.get(), groupedTemplate(), options);
    // Kept as a copy, so the pointers from find lead into a page that lives as long as the test.
    const Page page = job.Pages().at(0);
    EXPECT_EQ(find(page, QStringLiteral("Alice"))->rect.topLeft(), QPoint(1280, 760 + 780));
    EXPECT_EQ(find(page, QStringLiteral("Page 1 of 1"))->rect.left(), 1080);
}

TEST_F(EngineTest, FailuresOfARunCarryTheirNumbers)
{
    add(1, "A", "Alice", "1", "");
    const QString grouped = groupedTemplate();
    // Gives 0 when the job is built without a failure, otherwise the number of the ReportError.
    // The constructor alone has to report these failures, as no pages are asked for.
    auto numberOf = [&](const QString& path, RenderOptions options = {}) {
        try {
            ReportJob job(database.get(), path, options);
            return 0;
        } catch (const ReportError& e) {
            return e.number();
        }
    };
    // The template has a single group, so GH3 names no section, and a height for it is refused
    // rather than ignored.
    RenderOptions noSuchSection;
    noSuchSection.sectionHeights.insert(QStringLiteral("GH3"), 100);
    EXPECT_EQ(numberOf(grouped, noSuchSection), errSubscriptOutOfRange);
    EXPECT_EQ(numberOf(folder.file(QStringLiteral("Forms1/none.rpt"))), errSubscriptOutOfRange);
    EXPECT_EQ(numberOf(write(QStringLiteral("Forms1/col.rpt"), R"({"format": 1, "data": {"source": "ListingQuery"},
        "sections": [{"name": "detail", "items": [{"type": "field", "field": "NOPE", "w": 9, "h": 9}]}]})")), errBadField);
    EXPECT_EQ(numberOf(write(QStringLiteral("Forms1/fmt.rpt"), R"({"format": 1, "data": {"source": "ListingQuery"},
        "sections": [{"name": "detail", "items": [{"type": "field", "field": "NAME", "format": "roman", "w": 9, "h": 9}]}]})")), errBadField);
    EXPECT_EQ(numberOf(write(QStringLiteral("Forms1/view.rpt"), R"({"format": 1, "data": {"source": "TempPrint1095C"},
        "sections": [{"name": "detail"}]})")), errNoData);
    // A name that is not a plain query name never reaches the statement.
    EXPECT_EQ(numberOf(write(QStringLiteral("Forms1/inject.rpt"), R"({"format": 1, "data": {"source": "Listing]; DROP TABLE Listing; --"},
        "sections": [{"name": "detail"}]})")), errNoData);
    EXPECT_TRUE(database->TableExists(QStringLiteral("Listing")));
}

// The .rpt sets WHICH and extends the base, the base supplies the section and includes the part
// with COL set from WHICH, and the part draws a box and three repeated pairs. Base and part are
// found in Reports although the templates lie in Forms1 and Forms2.
TEST_F(EngineTest, RepeatsIncludesAndBaseTemplatesExpandWithTheirVariablesAndLayers)
{
    write(QStringLiteral("Reports/months.json"), R"({
      "defaults": {"size": 6},
      "vars": {"COL": "NAME"},
      "items": [
        {"type": "box", "layer": "form", "x": 0, "y": 0, "w": 2400, "h": 200, "lineWidth": 10},
        {"type": "repeat", "count": 3, "dx": 800, "vars": {"m": ["JAN", "FEB", "MAR"]}, "items": [
          {"type": "text", "layer": "form", "x": 0, "y": 0, "w": 800, "h": 100, "text": "${m}"},
          {"type": "field", "x": 0, "y": 100, "w": 800, "h": 100, "field": "${COL}", "size": 8}]}]})");
    write(QStringLiteral("Reports/base.json"), R"({"format": 1, "data": {"source": "ListingQuery"},
      "sections": [{"name": "detail", "height": 400, "items": [{"type": "include", "part": "months", "x": 100, "y": 50, "scale": 0.5, "vars": {"COL": "${WHICH}"}}]}]})");
    const QString full = write(QStringLiteral("Forms1/full.rpt"), R"({"format": 1, "extends": "base", "vars": {"WHICH": "NAME"}})");
    // AMT differs from the part's own COL, which is NAME, so this template shows that variables
    // given by the include win.
    const QString dataOnly = write(QStringLiteral("Forms2/data.rpt"), R"({"format": 1, "extends": "base", "vars": {"WHICH": "AMT"}, "layers": ["data"]})");
    add(1, "A", "Alice", "12", "");

    const Template t = LoadTemplate(full);
    const Section& detail = *t.findSection(QStringLiteral("detail"));
    // One box and three times a text and a field make 7, in the order box, JAN, field, FEB, field,
    // MAR, field. The indexes below rely on it.
    ASSERT_EQ(detail.items.size(), 7u);
    EXPECT_EQ(detail.items[0].kind, ItemKind::Box);
    EXPECT_EQ(detail.items[0].lineWidth, 5);
    EXPECT_EQ(detail.items[3].text, QStringLiteral("FEB"));
    EXPECT_EQ(detail.items[3].x, 100 + 400);       // scaled step
    EXPECT_DOUBLE_EQ(detail.items[3].size, 3);     // the part's default size, scaled
    // A field item carries its column as text in braces. By now ${COL} has become NAME by way of
    // WHICH, while {NAME} still waits for a row.
    EXPECT_EQ(detail.items[4].text, QStringLiteral("{NAME}"));
    EXPECT_DOUBLE_EQ(detail.items[4].size, 4);

    const Template d = LoadTemplate(dataOnly);
    const Section& dataDetail = *d.findSection(QStringLiteral("detail"));
    // Items that name no layer count as data, so the three fields stay and the box and month names
    // go.
    ASSERT_EQ(dataDetail.items.size(), 3u);
    for (const Item& item : dataDetail.items)
        EXPECT_EQ(item.text, QStringLiteral("{AMT}"));
    ReportJob job(database.get(), dataOnly);
    EXPECT_EQ(job.Pages().at(0).items.size(), 3u);
}

TEST_F(EngineTest, ValuesAreFormattedForPrinting)
{
    struct Case { db::Value value; const char* format; const char* expected; };
    const Case cases[] = {
        {db::Value("123.5"), "money", "123.50"},
        {db::Value("1,234"), "money", "1,234.00"},
        {db::Value(""), "money", ""},
        {db::Value("n/a"), "money", "n/a"},
        {db::Value(12.6), "int", "13"},
        {db::Value("2015-03-09"), "date", "03/09/2015"},
        {db::Value("123-45-6789"), "mask", "***-**-6789"},
        {db::Value(""), "mask", ""},
        {db::Value("3"), "month2", "03"},
        {db::Value("smith"), "upper", "SMITH"},
        {db::Value(" a "), "trim", "a"},
        {db::Value(-1), "", "-1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatValue(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected)) << c.format;
}

// A name joined from its parts ("{FIRST} {MIDDLE} {LAST} {SUFFIX}") shows one blank where a part
// is empty, not two; blanks the template writes around a filled value stay as written.
TEST_F(EngineTest, AnEmptyColumnBetweenBlanksLeavesOneBlank)
{
    // The template prints NAME, AMT, GRP and MARK, so GRP holds the last name and AMT the middle
    // one, which is empty here.
    add(1, "Baker", "Brian", "", "Jr");
    add(2, "Baker", "Brian", "Q", "");
    add(3, "", "Brian", "", "");
    const QString path = write(QStringLiteral("Forms1/names.rpt"), R"({
      "format": 1, "page": {"size": "Letter", "orientation": "portrait", "margins": [720, 360, 720, 360]},
      "data": {"source": "ListingQuery", "orderBy": ["ID"]},
      "sections": [
        {"name": "detail", "height": 250, "items": [
          {"type": "text", "x": 0, "y": 0, "w": 6000, "h": 250, "text": "{NAME} {AMT} {GRP} {MARK}"},
          {"type": "text", "x": 6000, "y": 0, "w": 3000, "h": 250, "text": "[{AMT}]  |"}]}
      ]})");
    ReportJob job(database.get(), path);
    const auto pages = job.Pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(find(pages[0], QStringLiteral("Brian Baker Jr")));
    // The empty part at the end has a blank on one side only, and that blank stays.
    EXPECT_TRUE(find(pages[0], QStringLiteral("Brian Q Baker ")));
    EXPECT_TRUE(find(pages[0], QStringLiteral("Brian "))) << "three empty parts in a row";
    EXPECT_TRUE(find(pages[0], QStringLiteral("[]  |"))) << "no blank beside the empty value: the text stays";
    EXPECT_TRUE(find(pages[0], QStringLiteral("[Q]  |")));
}

TEST_F(EngineTest, PdfTextAndImageShowTheFieldsAtTheirPlaces)
{
    add(1, "A", "Alice", "1234.5", "X");
    add(2, "B", "Carol", "7", "");
    ReportJob job(database.get(), groupedTemplate());
    const QString pdf = folder.file(QStringLiteral("out.pdf"));
    job.WritePdf(pdf);
    const auto words = report_testing::PdfWords(pdf);
    // Alice's row: name at x 920 (plus the 200 indent), top 1060; her amount right-aligned before 5520.
    EXPECT_EQ(report_testing::WordsIn(words, 0, QRect(920, 1060, 3000, 250)), QStringLiteral("Alice"));
    EXPECT_EQ(report_testing::WordsIn(words, 0, QRect(4020, 1060, 1500, 250)), QStringLiteral("1,234.50"));
    EXPECT_EQ(report_testing::WordsIn(words, 0, QRect(5720, 1060, 250, 250)), QStringLiteral("X"));
    EXPECT_EQ(report_testing::WordsIn(words, 1, QRect(920, 1060, 3000, 250)), QStringLiteral("Carol"));
    // Word boxes are in points, 72 to the inch, so 612 is the page width of 8.5 inches. The
    // rectangles given to WordsIn are in twips.
    for (const auto& w : words) {
        EXPECT_GE(w.box.left(), 0);
        EXPECT_LE(w.box.right(), 612);
    }

    const QImage image = job.PageImage(0, 96);
    EXPECT_EQ(image.size(), QSize(816, 1056));
    // Counts dark pixels in a rectangle given in twips. At 96 dots per inch a pixel is 15 twips,
    // and the division drops the remainder, so y 1060 becomes row 70.
    auto inked = [&](const QRect& twips) {
        const QRect px(twips.x() * 96 / 1440, twips.y() * 96 / 1440, twips.width() * 96 / 1440, twips.height() * 96 / 1440);
        int dark = 0;
        for (int y = px.top(); y <= px.bottom(); ++y)
            for (int x = px.left(); x <= px.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    EXPECT_GT(inked(QRect(920, 1060, 1000, 250)), 10);   // Alice
    EXPECT_GT(inked(QRect(720, 1310, 1000, 300)), 10);   // her group's footer
    // The footer of group A ends at 1310 + 300 = 1610, so the area from 1700 to 3700 has to be
    // blank.
    EXPECT_EQ(inked(QRect(720, 1700, 3000, 2000)), 0);   // nothing below it on page 1
}

} // namespace
