// The e-file tables are read by position into the upload workbook and the fixed-width record
// format, so their column counts, widths and defaults are the interface.
#include "data/TransferTables.h"
#include <gtest/gtest.h>

namespace {

// Only Text columns count towards the sum; a column of another type still counts in fields.size(),
// so the column count and the width are checked separately.
int textWidth(const db::TableLayout& t)
{
    int sum = 0;
    for (const db::FieldDef& f : t.fields)
        if (f.type == db::FieldType::Text)
            sum += f.size;
    return sum;
}

// The result points into t.fields, so it lives no longer than t. The tests pass a temporary layout
// and read through the pointer within the same expression; keeping the pointer for a later
// statement would leave it dangling. An unknown name gives nullptr, and the callers dereference
// without a check, so the name has to exist.
const db::FieldDef* field(const db::TableLayout& t, const QString& name)
{
    for (const db::FieldDef& f : t.fields)
        if (f.name == name)
            return &f;
    return nullptr;
}

// Positions count from 1, as the columns of a sheet do. 0 means the name is absent, which can't be
// mistaken for the first column. With duplicate names the first one wins.
int position(const db::TableLayout& t, const QString& name)
{
    for (size_t i = 0; i < t.fields.size(); ++i)
        if (t.fields[i].name == name)
            return static_cast<int>(i) + 1;
    return 0;
}

} // namespace

TEST(EfileLayouts, RecordTablesAddUpToTheirRecordLengths)
{
    struct Case {
        db::TableLayout (*layout)();
        int columns;
        int width;
    };
    const Case cases[] = {
        {data::IRSALayout, 30, 753},  {data::EfileIRSALayout, 28, 750}, {data::IRSCLayout, 32, 775},
        {data::EfileIRSCLayout, 28, 750}, {data::IRSFLayout, 17, 757}, {data::EfileIRSFLayout, 15, 750},
        {data::IRSKLayout, 34, 777},  {data::EfileIRSKLayout, 30, 750}, {data::IRSTLayout, 36, 750},
        {data::EfileIRSTLayout, 36, 750}};
    for (const Case& c : cases) {
        // The layout is built once and kept, because its column count, its width and its name in
        // the failure message must come from the same object.
        const db::TableLayout t = c.layout();
        EXPECT_EQ(static_cast<int>(t.fields.size()), c.columns) << t.name.toStdString();
        EXPECT_EQ(textWidth(t), c.width) << t.name.toStdString();
    }
    // The record sequence number stands at positions 500 to 507 of every 750-character record.
    for (db::TableLayout (*f)() : {data::EfileIRSALayout, data::EfileIRSCLayout, data::EfileIRSFLayout,
                                   data::EfileIRSKLayout, data::EfileIRSTLayout}) {
        const db::TableLayout t = f();
        // The walk starts at character 1 and adds the size of each column ahead of the sequence
        // number, whatever its type, so those sizes must come to 499. If the column were missing,
        // the loop would run to the end and start would land beyond the record, failing the check
        // too.
        int start = 1;
        for (const db::FieldDef& fd : t.fields) {
            if (fd.name == "Rec_Sequence_Num")
                break;
            start += fd.size;
        }
        EXPECT_EQ(start, 500) << t.name.toStdString();
    }
}

TEST(EfileLayouts, RecordTablesKeyAndDefaults)
{
    for (db::TableLayout (*f)() : {data::IRSALayout, data::IRSCLayout, data::IRSKLayout}) {
        const db::TableLayout t = f();
        // Order matters here: the company key comes first and is required, and Agency closes the
        // table.
        EXPECT_EQ(t.fields.front().name, "CompanyID");
        EXPECT_TRUE(t.fields.front().required);
        EXPECT_EQ(t.fields.back().name, "Agency");
    }
    // A default is held as an SQL literal, with its single quotes inside the string. This total is
    // zero-filled without a decimal point, while Control_Total1 below defaults to 0.00.
    EXPECT_EQ(field(data::EfileIRSCLayout(), "Control_Total_G")->defaultValue, "'000000000000000000'");
    EXPECT_EQ(field(data::IRSCLayout(), "Control_Total1")->defaultValue, "'0.00'");
    EXPECT_EQ(field(data::IRSCLayout(), "Control_Total1")->size, 19);
    EXPECT_TRUE(field(data::EfileIRSKLayout(), "State_Tax_Withheld")->defaultValue.isEmpty());
    EXPECT_EQ(field(data::EfileIRSKLayout(), "Rec_Type")->defaultValue, "'K'");
    // 21 zeros between two quotes, so the default is 23 characters long though the value is 21.
    EXPECT_EQ(field(data::EfileIRSFLayout(), "Zero_Field")->defaultValue, "'" + QString(21, '0') + "'");

    // The two transmitter tables differ only in the default year.
    const db::TableLayout a = data::IRSTLayout(), b = data::EfileIRSTLayout();
    // Stops the test on a mismatch, since the loop indexes b by the size of a.
    ASSERT_EQ(a.fields.size(), b.fields.size());
    for (size_t i = 0; i < a.fields.size(); ++i) {
        EXPECT_EQ(a.fields[i].name, b.fields[i].name);
        EXPECT_EQ(a.fields[i].size, b.fields[i].size);
        // Pay_Year is left out of the comparison because its defaults differ on purpose; both are
        // checked after the loop.
        if (a.fields[i].name != "Pay_Year") {
            EXPECT_EQ(a.fields[i].defaultValue, b.fields[i].defaultValue) << a.fields[i].name.toStdString();
        }
    }
    EXPECT_EQ(field(a, "Pay_Year")->defaultValue, "'2015'");
    EXPECT_TRUE(field(b, "Pay_Year")->defaultValue.isEmpty());
}

TEST(EfileLayouts, TransferTablesPlaceTheirColumnsWhereTheWorkbookExpectsThem)
{
    const db::TableLayout c = data::IRS1095CLayout();
    EXPECT_EQ(c.fields.size(), 160u);   // and IDClient, the form number
    EXPECT_EQ(position(c, "EmployerProvidedSelfInsured"), 61);
    // Each covered person takes a block of 16 columns: cName1 at 62 and cName6 at 62 + 5 * 16 =
    // 142, whose block ends with cDec6 at 157. A column added inside a block shifts everything
    // after it.
    EXPECT_EQ(position(c, "cName1"), 62);
    EXPECT_EQ(position(c, "cName6"), 142);
    EXPECT_EQ(position(c, "cDec6"), 157);
    EXPECT_EQ(position(c, "PersID"), 158);
    EXPECT_EQ(position(c, "COMPFEDID"), 159);
    EXPECT_EQ(field(c, "cDOB1")->size, 10);
    EXPECT_EQ(field(c, "FormType")->defaultValue, "'F1095C'");

    const db::TableLayout c2 = data::IRS1095C2Layout();
    EXPECT_EQ(c2.fields.size(), 195u);
    // The continuation starts directly with person 7 and keeps the 16-column step: cName18 is at 1
    // + 11 * 16 = 177 and cDec18 at 192. Three columns follow the twelve blocks, making 195.
    EXPECT_EQ(position(c2, "cName7"), 1);
    EXPECT_EQ(position(c2, "cName18"), 177);
    EXPECT_EQ(position(c2, "cDec18"), 192);
    EXPECT_TRUE(field(c2, "PersID")->required);

    const db::TableLayout b = data::IRS1095BLayout();
    EXPECT_EQ(b.fields.size(), 130u);
    EXPECT_EQ(position(b, "pzip"), 31);
    // The same blocks of 16 begin at 32 here, so six persons end at 127 and PersID follows at 128.
    EXPECT_EQ(position(b, "cName1"), 32);
    EXPECT_EQ(position(b, "PersID"), 128);
    EXPECT_EQ(field(b, "cDOB1")->size, 11);
    EXPECT_EQ(field(b, "rdob")->size, 10);
    EXPECT_EQ(field(b, "FormType")->defaultValue, "'F1095B'");

    // The 1095-B continuation is the 1095-C one but for the width of the birth dates.
    const db::TableLayout b2 = data::IRS1095B2Layout();
    ASSERT_EQ(b2.fields.size(), c2.fields.size());
    for (size_t i = 0; i < b2.fields.size(); ++i) {
        EXPECT_EQ(b2.fields[i].name, c2.fields[i].name);
        EXPECT_EQ(b2.fields[i].defaultValue, c2.fields[i].defaultValue);
        // Only names beginning with cDOB take the width 11; every other column must match its
        // 1095-C counterpart.
        const int expected = b2.fields[i].name.startsWith("cDOB") ? 11 : c2.fields[i].size;
        EXPECT_EQ(b2.fields[i].size, expected) << b2.fields[i].name.toStdString();
    }

    const db::TableLayout t = data::IRS1094CLayout();
    EXPECT_EQ(t.fields.size(), 169u);
    // Rows 23 to 34 advance by six columns each: 31 + 11 * 6 = 97.
    EXPECT_EQ(position(t, "f23a1_bit"), 31);
    EXPECT_EQ(position(t, "f34a1_bit"), 97);
    EXPECT_EQ(position(t, "f35e"), 108);
    // From f36 to f65 each number takes two columns, the second ending in _enc: f50_enc is at 109
    // + 14 * 2 + 1 = 138 and f65_enc at 168.
    EXPECT_EQ(position(t, "f36"), 109);
    EXPECT_EQ(position(t, "f50_enc"), 138);
    EXPECT_EQ(position(t, "f65_enc"), 168);
    int bits = 0;
    for (const db::FieldDef& f : t.fields) {
        if (f.name.endsWith("_bit")) {
            ++bits;
            EXPECT_EQ(f.defaultValue, "'FALSE'") << f.name.toStdString();
            // Five characters is just enough for FALSE, the longer of the two words.
            EXPECT_EQ(f.size, 5);
        }
    }
    EXPECT_EQ(bits, 46);
}
