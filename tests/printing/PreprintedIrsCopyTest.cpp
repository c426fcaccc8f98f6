// The IRS copy on pre-printed paper, printed through the print screen onto the 2015 Forms 1095-B
// and 1095-C (first page and continuation page): the sheet is the form's own, and every value
// lands inside its box of the printed form, the form at its own size.
//
// The boxes are those of the 2015 paper forms, in points (1/72 inch) from the top-left corner of
// the sheet, with the screen's alignment left at "0.00 Line" and "0.00 Column" (the form's top-left
// corner 1/2 inch from the left edge and 1/4 inch from the top). The 1095-B is a portrait sheet,
// the 1095-C a landscape one; both forms are 7 1/2 inches (1095-B) or 10 7/32 inches (1095-C) wide.
#include "PrintScreenFixture.h"
#include <QDir>
#include <algorithm>
#include <QRegularExpression>
#include <set>

using testing_support::Click;
using testing_support::Containing;

namespace {

struct Box {
    const char* caption;   // as the form prints it
    const char* column;    // the column whose value goes there ("heading": the copy's name)
    double left, top, width, height;
};

struct GridColumn {
    QString suffix;        // "A" (name), "B", "C", "D" (covered all 12 months), "_JAN" ... "_DEC", "_ALL"
    double left, width;
};

// Lines of one kind, one below the other: column prefix + line number + suffix.
struct Grid {
    const char* prefix;
    int firstLine, lines;
    double top, pitch;     // the first line's top; the distance from one line to the next (= its height)
    std::vector<GridColumn> columns;
};

struct Sheet {
    const char* name;
    bool landscape;
    std::vector<Box> boxes;
    std::vector<Grid> grids;
};

std::vector<GridColumn> Months(double left, double width)
{
    static const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUNE", "JULY", "AUG", "SEPT", "OCT", "NOV", "DEC"};
    std::vector<GridColumn> out;
    for (int m = 0; m < 12; ++m)
        out.push_back({QStringLiteral("_") + QLatin1String(months[m]), left + m * width, width});
    return out;
}

std::vector<GridColumn> CoveredColumns(double name, double ssn, double dob, double all12, double months, double monthWidth)
{
    std::vector<GridColumn> c = {{"A", name, ssn - name}, {"B", ssn, dob - ssn}, {"C", dob, all12 - dob}, {"D", all12, months - all12}};
    for (const GridColumn& m : Months(months, monthWidth))
        c.push_back(m);
    return c;
}

// Lines 14 to 16 of the 1095-C: "All 12 Months", then the months.
std::vector<GridColumn> OfferColumns()
{
    std::vector<GridColumn> c{GridColumn{QStringLiteral("_ALL"), 181, 50}};
    for (const GridColumn& m : Months(231, 45))
        c.push_back(m);
    return c;
}

// Form 1095-B (2015), portrait.
const Sheet k1095BPage1{
    "1095-B page 1",
    false,
    {
        {"VOID", "VOID", 261, 20, 8, 8},
        {"CORRECTED", "CORRECTED", 351, 20, 8, 8},
        {"OMB No. / 2015 (the copy's name)", "heading", 441, 18, 135, 45},
        {"1 Name of responsible individual", "R_FNAME", 36, 75, 270, 30},
        {"2 Social security number (SSN)", "R_SSN", 306, 75, 120, 30},
        {"3 Date of birth (If SSN is not available)", "R_DOB", 426, 75, 150, 30},
        {"4 Street address (including apartment no.)", "R_ADDR", 36, 105, 210, 30},
        {"5 City or town", "R_CITY", 246, 105, 120, 30},
        {"6 State or province", "R_STATE", 366, 105, 90, 30},
        {"7 Country and ZIP or foreign postal code", "R_POSTALCODE", 456, 105, 120, 30},
        {"8 Enter letter identifying Origin of the Policy", "POLICY_ORIGIN", 361, 142.5, 25, 15},
        {"9 Small Business Health Options Program (SHOP) Marketplace identifier", "SHOP_ID", 396, 135, 180, 30},
        {"10 Employer name", "EMPLOYERNAME", 36, 177, 390, 30},
        {"11 Employer identification number (EIN)", "EMPLOYER_EIN", 426, 177, 150, 30},
        {"12 Street address (including room or suite no.)", "EMPLOYER_ADDRESS", 36, 207, 210, 30},
        {"13 City or town", "EMPLOYER_CITY", 246, 207, 120, 30},
        {"14 State or province", "EMPLOYER_STATE", 366, 207, 90, 30},
        {"15 Country and ZIP or foreign postal code", "EMPLOYER_POSTAL", 456, 207, 120, 30},
        {"16 Name", "P_NAME", 36, 249, 270, 30},
        {"17 Employer identification number (EIN)", "FEDERALID", 306, 249, 120, 30},
        {"18 Contact telephone number", "P_PHONE", 426, 249, 150, 30},
        {"19 Street address (including room or suite no.)", "P_ADDRLN1", 36, 279, 210, 30},
        {"20 City or town", "P_CITY", 246, 279, 120, 30},
        {"21 State or province", "P_STATE", 366, 279, 90, 30},
        {"22 Country and ZIP or foreign postal code", "P_POSTALCODE", 456, 279, 120, 30},
    },
    {{"PART4_", 23, 6, 347, 25, CoveredColumns(52.5, 216, 286, 356, 396, 15)}},
};

// Form 1095-B (2015), page 3: the responsible individual at its top, then Part IV continued.
const Sheet k1095BContinuation{
    "1095-B continuation",
    false,
    {
        {"Form 1095-B (2015) ... Page 3 (the copy's name)", "heading", 36, 18, 540, 16},
        {"Name of responsible individual", "R_FNAME", 36, 37, 360, 24},
        {"Social security number (SSN) or other TIN", "R_SSN", 396, 37, 180, 24},
    },
    {{"PART4_", 29, 12, 104, 26, CoveredColumns(52.5, 216, 286, 356, 396, 15)}},
};

// Form 1095-C (2015), landscape.
const Sheet k1095CPage1{
    "1095-C page 1",
    true,
    {
        {"VOID", "VOID", 358.5, 20, 8, 8},
        {"CORRECTED", "CORRECTED", 448.5, 20, 8, 8},
        {"OMB No. / 2015 (the copy's name)", "heading", 636, 18, 135, 45},
        {"1 Name of employee", "R_FNAME", 36, 75, 245, 30},
        {"2 Social security number (SSN)", "R_SSN", 281, 75, 122.5, 30},
        {"7 Name of employer", "P_NAME", 403.5, 75, 232.5, 30},
        {"8 Employer identification number (EIN)", "FEDERALID", 636, 75, 135, 30},
        {"3 Street address (including apartment no.)", "R_ADDR", 36, 105, 367.5, 30},
        {"9 Street address (including room or suite no.)", "P_ADDRLN1", 403.5, 105, 232.5, 30},
        {"10 Contact telephone number", "P_PHONE", 636, 105, 135, 30},
        {"4 City or town", "R_CITY", 36, 135, 130, 30},
        {"5 State or province", "R_STATE", 166, 135, 100, 30},
        {"6 Country and ZIP or foreign postal code", "R_POSTALCODE", 266, 135, 137.5, 30},
        {"11 City or town", "P_CITY", 403.5, 135, 132.5, 30},
        {"12 State or province", "P_STATE", 536, 135, 110, 30},
        {"13 Country and ZIP or foreign postal code", "P_POSTALCODE", 646, 135, 125, 30},
        {"Plan Start Month (Enter 2-digit number)", "MONTH_START", 726, 166, 40, 10},
        {"Part III: employer provided self-insured coverage", "PART3_COVERAGE", 753.5, 277.5, 9, 9},
    },
    {
        {"CODE_", 14, 1, 192, 28, OfferColumns()},
        {"AMT_", 15, 1, 220, 28, OfferColumns()},
        {"CODE_", 16, 1, 248, 28, OfferColumns()},
        {"PART3_", 17, 6, 314, 22.5, CoveredColumns(52.5, 236, 316, 386, 431, 85.0 / 3)},
    },
};

// Form 1095-C (2015), page 3: the employee's name and SSN at its top, then Part III continued.
const Sheet k1095CContinuation{
    "1095-C continuation",
    true,
    {
        {"Form 1095-C (2015) ... Page 3 (the copy's name)", "heading", 36, 18, 735, 16},
        {"Name of employee", "R_FNAME", 36, 37, 500, 24},
        {"Social security number (SSN)", "R_SSN", 536, 37, 235, 24},
    },
    {{"PART3_", 23, 12, 104, 26, CoveredColumns(52.5, 236, 316, 386, 431, 85.0 / 3)}},
};

struct NamedBox {
    QString caption;
    QRectF rect;
};

QHash<QString, NamedBox> BoxesOf(const Sheet& sheet)
{
    QHash<QString, NamedBox> out;
    for (const Box& b : sheet.boxes)
        out.insert(QLatin1String(b.column), {QLatin1String(b.caption), QRectF(b.left, b.top, b.width, b.height)});
    for (const Grid& g : sheet.grids)
        for (int line = g.firstLine; line < g.firstLine + g.lines; ++line)
            for (const GridColumn& c : g.columns) {
                const QString column = QLatin1String(g.prefix) + QString::number(line) + c.suffix;
                out.insert(column, {QStringLiteral("line %1, column %2").arg(line).arg(c.suffix),
                                    QRectF(c.left, g.top + (line - g.firstLine) * g.pitch, c.width, g.pitch)});
            }
    return out;
}

// A value for every box: marks "X", codes, amounts, names that fit their boxes. Lines 14 to 16
// of the 1095-C take their values either for all 12 months or month by month, never both.
QString Sample(const QString& column, bool allTwelve)
{
    static const QRegularExpression offer(QStringLiteral("^(CODE_14|AMT_15|CODE_16)_(\\w+)$"));
    if (const auto m = offer.match(column); m.hasMatch() && (m.captured(2) == QLatin1String("ALL")) != allTwelve)
        return QString();
    static const QHash<QString, QString> fixed = {
        {"R_FNAME", "JANE"}, {"R_MNAME", "Q"}, {"R_LNAME", "ROE"}, {"R_SUFFIX", "JR"}, {"R_SSN", "234-56-7891"},
        {"R_DOB", "04/01/1980"}, {"R_ADDR", "12 ELM ST"}, {"R_CITY", "SPRINGFIELD"}, {"R_STATE", "IL"}, {"R_POSTALCODE", "62701"},
        {"P_NAME", "ACME INC"}, {"P_ADDRLN1", "500 MARKET ST"}, {"P_CITY", "CHICAGO"}, {"P_STATE", "IL"},
        {"P_POSTALCODE", "60601"}, {"P_PHONE", "(312) 555-0100"}, {"FEDERALID", "36-1234567"}, {"EMPLOYERNAME", "WIDGET CO"},
        {"EMPLOYER_EIN", "36-7654321"}, {"EMPLOYER_ADDRESS", "9 MAIN ST"}, {"EMPLOYER_CITY", "PEORIA"}, {"EMPLOYER_STATE", "IL"},
        {"EMPLOYER_POSTAL", "61602"}, {"POLICY_ORIGIN", "B"}, {"SHOP_ID", "SHOP12"}, {"VOID", "X"}, {"CORRECTED", "X"},
        {"MONTH_START", "1"},
        {"PART3_COVERAGE", "X"},
    };
    if (fixed.contains(column))
        return fixed.value(column);
    static const QRegularExpression covered(QStringLiteral("^PART[34]_(\\d+)(A|B|C|D|_\\w+)$"));
    if (const auto m = covered.match(column); m.hasMatch()) {
        const QString part = m.captured(2);
        return part == QLatin1String("A")   ? QStringLiteral("DOE%1").arg(m.captured(1))
               : part == QLatin1String("B") ? QStringLiteral("123-45-67%1").arg(m.captured(1))
               : part == QLatin1String("C") ? QStringLiteral("01/%1/1990").arg(m.captured(1).toInt() % 28 + 1, 2, 10, QLatin1Char('0'))
                                            : QStringLiteral("X");
    }
    if (column.startsWith(QLatin1String("CODE_14_")))
        return QStringLiteral("1E");
    if (column.startsWith(QLatin1String("AMT_15_")))
        return QStringLiteral("95.50");
    if (column.startsWith(QLatin1String("CODE_16_")))
        return QStringLiteral("2C");
    return QString();
}

// What one printed page shows, in points.
struct PrintedPage {
    QSizeF sheet;
    struct Value {
        QString column, text;
        QRectF place;
    };
    std::vector<Value> values;
    std::vector<report_testing::PdfWord> words;
};

QRectF Points(const QRect& twips)
{
    return QRectF(twips.x() / 20.0, twips.y() / 20.0, twips.width() / 20.0, twips.height() / 20.0);
}

// The column an item shows: its check column, the first column of its text, or "heading".
QString ColumnOf(const report::PlacedItem& p)
{
    if (p.item->kind == report::ItemKind::Check)
        return p.item->text;
    static const QRegularExpression placeholder(QStringLiteral("\\{([A-Za-z0-9_]+)"));
    const auto m = placeholder.match(p.item->text);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("heading");
}

class PreprintedIrsCopy : public PrintScreen {
protected:
    // The form of employee 5 with every box filled, printed as the IRS copy on pre-printed paper
    // (corrected, so that the CORRECTED box is filled as well).
    PrintedPage PrintIrsCopy(const QString& form, bool continuation, bool allTwelve = false)
    {
        const QString table = form == QLatin1String("1095-B") ? QStringLiteral("1095B") : QStringLiteral("1095C");
        Exec(QStringLiteral("UPDATE [%1] SET PRINTED = 0").arg(table));
        for (const QString& t : {table, table + QLatin1Char('2')})
            for (const db::FieldDef& field : Db().GetTableDef(t).fields)
                if (const QString value = Sample(field.name.toUpper(), allTwelve); !value.isEmpty())
                    Exec(QStringLiteral("UPDATE [%1] SET [%2] = ?").arg(t, field.name), {value});
                else if (field.name.toUpper().contains(QRegularExpression(QStringLiteral("^(CODE_14|AMT_15|CODE_16)_"))))
                    Exec(QStringLiteral("UPDATE [%1] SET [%2] = ''").arg(t, field.name));
        frmTaxPrint* f = OpenWith("Acme", form);
        f->chkCorrected->SetValue(1);
        Click(f->optPreprinted);
        if (continuation)
            f->chkContinuation->SetValue(1);
        if (table == QLatin1String("1095C")) // the 1095-B's IRS copy prints on its portrait sheet
            dialogs.ExpectMsgBox(Containing("This copy prints in landscape orientation."), ui::vbOK, "Printer Settings Reminder");
        Click(f->optA);
        const int entry = EntryOf(f->lstPayees, 5, "1");
        EXPECT_GE(entry, 0);
        testing_support::Pick(f->lstPayees, entry);
        PrintedPage page;
        hooked.pages = [&](const report::Layout& layout) {
            page.sheet = QSizeF(layout.pageSize()) / 20.0;
            for (const report::PlacedItem& p : layout.PageAt(0).items)
                if (p.item->layer == QLatin1String("data") && !p.text.trimmed().isEmpty())
                    page.values.push_back({ColumnOf(p), p.text, Points(p.rect.normalized())});
            page.words = PrintedWords(layout);
            const QString shots = qEnvironmentVariable("FILARION_SHOTS");
            if (!shots.isEmpty()) {
                QDir().mkpath(shots);
                report::RenderPageImage(layout, 0, 80).save(QDir(shots).filePath(
                    QStringLiteral("preprinted_%1_%2.png").arg(table, continuation ? QStringLiteral("p3") : QStringLiteral("p1"))));
            }
        };
        Click(f->cmdPrint);
        const QString expected = QStringLiteral("rpt95%1_a_hor_%2_pre.rpt")
                                     .arg(form == QLatin1String("1095-B") ? QStringLiteral("b") : QStringLiteral("c"),
                                          continuation ? QStringLiteral("p3") : QStringLiteral("p1"));
        EXPECT_EQ(hooked.jobs.value(hooked.jobs.size() - 1), QStringLiteral("Office Laser:") + expected);
        f->Unload();
        return page;
    }
};

TEST_F(PreprintedIrsCopy, EveryValueLandsInItsBoxOfThePrintedForm)
{
    AddEmployee(5, 1, "Jane", "Roe", "234-56-7891");
    AddFinished("1095B", 1, 5, "1");
    AddFinished("1095C", 1, 5, "1");
    const struct {
        const char* form;
        bool continuation;
        const Sheet& sheet;
    } cases[] = {
        {"1095-B", false, k1095BPage1},
        {"1095-B", true, k1095BContinuation},
        {"1095-C", false, k1095CPage1},
        {"1095-C", true, k1095CContinuation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet.name);
        PrintedPage page = PrintIrsCopy(QLatin1String(c.form), c.continuation);
        if (QLatin1String(c.form) == QLatin1String("1095-C") && !c.continuation) {
            // Again with the values for all 12 months, whose boxes the first print left empty.
            const PrintedPage all = PrintIrsCopy(QLatin1String(c.form), false, true);
            for (const PrintedPage::Value& v : all.values)
                if (v.column.contains(QLatin1String("_ALL")))
                    page.values.push_back(v);
            page.words.insert(page.words.end(), all.words.begin(), all.words.end());
        }
        // The sheet of the form itself: Letter, in the form's own orientation.
        EXPECT_EQ(page.sheet, c.sheet.landscape ? QSizeF(792, 612) : QSizeF(612, 792));
        const QHash<QString, NamedBox> boxes = BoxesOf(c.sheet);
        std::set<QString> filled;
        for (const PrintedPage::Value& v : page.values) {
            const auto box = boxes.constFind(v.column);
            if (box == boxes.constEnd()) {
                ADD_FAILURE() << "\"" << v.text.toStdString() << "\" (" << v.column.toStdString() << ") has no box on the form";
                continue;
            }
            filled.insert(v.column);
            EXPECT_TRUE(box->rect.contains(v.place.center()))
                << v.column.toStdString() << " \"" << v.text.toStdString() << "\" is placed at " << v.place.x() << "," << v.place.y()
                << ", outside box " << box->caption.toStdString();
            // Read back from the PDF: the words in the box spell the value and stay inside it.
            QStringList read;
            for (const report_testing::PdfWord& w : page.words)
                if (box->rect.contains(w.box.center())) {
                    read << w.text;
                    EXPECT_GE(w.box.left(), box->rect.left() - 0.5) << w.text.toStdString() << " in " << box->caption.toStdString();
                    EXPECT_LE(w.box.right(), box->rect.right() + 0.5) << w.text.toStdString() << " in " << box->caption.toStdString();
                }
            EXPECT_TRUE(read.join(QLatin1Char(' ')).contains(v.text.simplified()))
                << box->caption.toStdString() << " reads \"" << read.join(QLatin1Char(' ')).toStdString() << "\", not \""
                << v.text.toStdString() << "\"";
        }
        // Every box of the form got its value, and nothing printed lies outside the boxes.
        EXPECT_EQ(filled.size(), size_t(boxes.size()));
        for (const report_testing::PdfWord& w : page.words) {
            bool inside = false;
            for (const NamedBox& b : boxes)
                inside = inside || b.rect.contains(w.box.center());
            EXPECT_TRUE(inside) << "\"" << w.text.toStdString() << "\" at " << w.box.x() << "," << w.box.y() << " is in no box";
        }
        // The IRS copy says what it is.
        const auto heading = std::find_if(page.values.begin(), page.values.end(),
                                          [](const PrintedPage::Value& v) { return v.column == QLatin1String("heading"); });
        ASSERT_NE(heading, page.values.end());
        EXPECT_EQ(heading->text, "IRS Copy");
    }
}

} // namespace
