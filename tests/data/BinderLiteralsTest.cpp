// The binder's pure parts: the "ends with =" test, template segments, the SQL literals made from
// what a control shows, and the property records.
#include "data/CFormFld.h"
#include "data/CLocRecs.h"
#include "data/CSQL.h"
#include "data/SqlHelp.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Trailing blanks are skipped before the last character is judged, so "A =   " passes. A tab is
// not skipped, so "A =\t" must fail, and so must an empty or all-blank text.
TEST(BinderSqlHelp, EndsWithEquals)
{
    struct Case { const char* text; bool expected; };
    const Case cases[] = {
        {"COMPANYID = ", true}, {", NAME =", true}, {"A =   ", true}, {"=", true},
        {"SELECT A ", false}, {"A = 1", false}, {"", false}, {"   ", false},
        {"NULL", false}, {"''", false}, {"##", false}, {"A =\t", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SqlHelp::EndsWithEquals(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(BinderSqlHelp, LiteralsKeepTypedTextOutOfTheStatement)
{
    // The apostrophe inside the text turns into a double quote instead of being doubled, so it
    // cannot end the literal early. The stored value therefore differs from the typed one.
    EXPECT_EQ(SqlHelp::TextLiteral(QStringLiteral("O'Neil")), QStringLiteral("'O\"Neil'"));
    EXPECT_EQ(SqlHelp::NumberOrText(QStringLiteral("12")), QStringLiteral("12"));
    EXPECT_EQ(SqlHelp::NumberOrText(QStringLiteral("-1.5")), QStringLiteral("-1.5"));
    EXPECT_EQ(SqlHelp::NumberOrText(QStringLiteral("   ")), QStringLiteral("   "));
    // What does not read as a number becomes one quoted string, so the semicolon and the second
    // statement stay inside the literal.
    EXPECT_EQ(SqlHelp::NumberOrText(QStringLiteral("1; DELETE FROM T")), QStringLiteral("'1; DELETE FROM T'"));
    EXPECT_EQ(SqlHelp::NumberOrText(QStringLiteral("inf")), QStringLiteral("'inf'"));

    bool ok = false;
    EXPECT_EQ(SqlHelp::FixedTwo(QStringLiteral("1234.5"), &ok), QStringLiteral("1234.50"));
    EXPECT_TRUE(ok);
    // The dollar sign and the thousands comma are dropped before rounding: $1,234.567 becomes
    // 1234.567 and then 1234.57.
    EXPECT_EQ(SqlHelp::FixedTwo(QStringLiteral("$1,234.567"), &ok), QStringLiteral("1234.57"));
    // Rounding gives zero here, and the minus sign must go with it, so the result is 0.00 and not
    // -0.00.
    EXPECT_EQ(SqlHelp::FixedTwo(QStringLiteral("-0.004"), &ok), QStringLiteral("0.00"));
    EXPECT_EQ(SqlHelp::FixedTwo(QStringLiteral("-2"), &ok), QStringLiteral("-2.00"));
    // Text that is no amount comes back as it was, so the ok flag is what tells the caller of the
    // failure. The flag has to be written on failure too, since it was true earlier on.
    EXPECT_EQ(SqlHelp::FixedTwo(QStringLiteral("abc"), &ok), QStringLiteral("abc"));
    EXPECT_FALSE(ok);

    // Input is read month first: 03/01/2015 is the first of March, not the third of January.
    // Missing leading zeros are accepted, and a time part is carried over.
    EXPECT_EQ(SqlHelp::DateLiteral(QStringLiteral("03/01/2015")), QStringLiteral("'2015-03-01'"));
    EXPECT_EQ(SqlHelp::DateLiteral(QStringLiteral("3/1/2015")), QStringLiteral("'2015-03-01'"));
    EXPECT_EQ(SqlHelp::DateLiteral(QStringLiteral("03/01/2015 13:05:00")), QStringLiteral("'2015-03-01 13:05:00'"));
    // February has no 30th day, so this is not turned into a date; the typed text is quoted as it
    // stands rather than rolled over to March.
    EXPECT_EQ(SqlHelp::DateLiteral(QStringLiteral("02/30/2015")), QStringLiteral("'02/30/2015'"));

    EXPECT_EQ(SqlHelp::FormatCurrency(1234.5), QStringLiteral("$1,234.50"));
    EXPECT_EQ(SqlHelp::FormatCurrency(0), QStringLiteral("$0.00"));
    EXPECT_EQ(SqlHelp::FormatCurrency(-1234567.891), QStringLiteral("-$1,234,567.89"));
}

TEST(BinderSegments, AddDataAndKeys)
{
    CSQL segment;
    segment.AddData(QStringLiteral(", NAME "), true, QStringLiteral("GRD"), QStringLiteral("NAME"), QStringLiteral("2"));
    EXPECT_EQ(segment.SQL(), QStringLiteral(", NAME "));
    EXPECT_TRUE(segment.Insert());
    EXPECT_TRUE(segment.Grid());
    EXPECT_EQ(segment.GridName(), QStringLiteral("GRD"));
    EXPECT_EQ(segment.FName(), QStringLiteral("NAME"));
    EXPECT_EQ(segment.SeqNum(), QStringLiteral("2"));
    // The same object is filled a second time to show that AddData replaces the earlier grid data.
    // A grid name of blanks counts as none, so both the flag and the stored name are cleared.
    segment.AddData(QStringLiteral("FROM T"), false, QStringLiteral("  "), QString(), QStringLiteral("3"));
    EXPECT_FALSE(segment.Grid());
    EXPECT_TRUE(segment.GridName().isEmpty());

    CSQLList list;
    CSQL one;
    one.AddData(QStringLiteral("SELECT A "), false, QString(), QStringLiteral("A"), QStringLiteral("1"));
    list.add(one);
    // A second template of the same kind starts again at "1": the key is in use.
    try {
        list.add(one);
        // FAIL normally leaves the test with a return, not an exception, so the handler below sees
        // just what add throws. The refused segment must not be counted afterwards.
        FAIL() << "a key in use was accepted";
    } catch (const BinderError& e) {
        EXPECT_EQ(e.number(), BinderError::errKeyInUse);
    }
    EXPECT_EQ(list.count(), 1);

    CString s;
    EXPECT_TRUE(s.str().isEmpty());
    s.Setstr(QStringLiteral("<<A>>"));
    EXPECT_EQ(s.str(), QStringLiteral("<<A>>"));
}

TEST(BinderPropertyRecords, StartValuesAndAddData)
{
    CLocRecs loc;
    EXPECT_EQ(loc.LocCode(), 0);
    EXPECT_TRUE(loc.LocLabel().isEmpty());
    EXPECT_FALSE(loc.IsNew() || loc.HasAssets() || loc.ZapIt());
    loc.AddData(7, QStringLiteral("Plant"), QStringLiteral("B"), true, false, true);
    EXPECT_EQ(loc.LocCode(), 7);
    EXPECT_EQ(loc.LocLabel(), QStringLiteral("Plant"));
    EXPECT_EQ(loc.LocType(), QStringLiteral("B"));
    EXPECT_TRUE(loc.IsNew());
    EXPECT_FALSE(loc.HasAssets());
    EXPECT_TRUE(loc.ZapIt());

    ColCodesComm comm;
    EXPECT_TRUE(comm.AssetCode().isEmpty());
    EXPECT_FALSE(comm.CommActive());
    EXPECT_EQ(comm.Row(), -1);
    EXPECT_EQ(comm.Col(), -1);
}

// Fields over offscreen kit controls.
class BinderFieldTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so the form has to stay first: the
    // controls below take its address as their parent. The fixture itself deletes none of them.
    ui::Form form{QStringLiteral("frmBinderFields")};
    ui::TextBox* txt = new ui::TextBox(&form, QStringLiteral("txt"));
    ui::Label* lbl = new ui::Label(&form, QStringLiteral("lbl"));
    ui::CheckBox* chk = new ui::CheckBox(&form, QStringLiteral("chk"));
    ui::ComboBox* cbo = new ui::ComboBox(&form, QStringLiteral("cbo"));
    ui::PictureBox* pic = new ui::PictureBox(&form, QStringLiteral("pic"));

    CFormFld Field(double fType, double displayType, ui::Control* control,
                   std::optional<QString> vTrue = std::nullopt, std::optional<QString> vFalse = std::nullopt)
    {
        CFormFld f;
        f.SetField(QStringLiteral("F"), fType, false, displayType, control, vTrue, vFalse);
        return f;
    }
};

TEST_F(BinderFieldTest, EmptyTextBoxGivesTheLiteralOfItsType)
{
    // The empty literal depends on the type: text gives a quoted empty string and a number gives
    // 0, while the two amount types differ, ftAmount giving nothing at all and ftAmount8 giving
    // NULL.
    struct Case { double type; const char* literal; };
    const Case cases[] = {
        {ftText, "''"}, {ftNumber, "0"}, {ftDate, "##"}, {ftYesNo, "NULL"}, {ftAmount, ""},
        {ftAmount8, "NULL"}, {1, "NULL"}, {3, "NULL"}, {9, "NULL"},
    };
    txt->SetText(QString());
    for (const Case& c : cases)
        EXPECT_EQ(Field(c.type, dtTextBox, txt).GetDataSql(), QString::fromUtf8(c.literal)) << c.type;
    // Blanks are content: a number field gives them as they stand (the binder then treats them as empty).
    txt->SetText(QStringLiteral("  "));
    EXPECT_EQ(Field(ftNumber, dtTextBox, txt).GetDataSql(), QStringLiteral("  "));
}

TEST_F(BinderFieldTest, FilledTextBoxLiterals)
{
    // Amounts are normalised to two decimals without dollar sign or commas, but one that cannot be
    // read falls back to quoted text, as n/a shows. Type 9 gave NULL when empty and passes a
    // number through when filled.
    struct Case { double type; const char* text; const char* literal; };
    const Case cases[] = {
        {ftText, "O'Neil", "'O\"Neil'"},
        {ftNumber, "42", "42"},
        {ftNumber, "4 OR 1=1", "'4 OR 1=1'"},
        {ftDate, "12/31/2015", "'2015-12-31'"},
        {ftAmount, "1234.5", "1234.50"},
        {ftAmount, "$2,000", "2000.00"},
        {ftAmount, "n/a", "'n/a'"},
        {ftYesNo, "True", "-1"},
        {ftYesNo, "False", "0"},
        {ftYesNo, "-1", "-1"},
        {9, "7", "7"},
    };
    for (const Case& c : cases) {
        txt->SetText(QString::fromUtf8(c.text));
        EXPECT_EQ(Field(c.type, dtTextBox, txt).GetDataSql(), QString::fromUtf8(c.literal)) << c.text;
    }
}

TEST_F(BinderFieldTest, CheckBoxLiteralsAndWrites)
{
    CFormFld plain = Field(ftYesNo, dtCheckBox, chk);
    chk->SetValue(ui::vbUnchecked);
    EXPECT_EQ(plain.GetDataSql(), QStringLiteral("0"));
    chk->SetValue(ui::vbChecked);
    EXPECT_EQ(plain.GetDataSql(), QStringLiteral("-1"));

    CFormFld custom = Field(ftText, dtCheckBox, chk, QStringLiteral("Y"), QStringLiteral("N"));
    EXPECT_EQ(custom.GetDataSql(), QStringLiteral("'Y'"));
    chk->SetValue(ui::vbUnchecked);
    EXPECT_EQ(custom.GetDataSql(), QStringLiteral("'N'"));
    EXPECT_EQ(custom.GetData(), QStringLiteral("N"));

    // Only a true text: custom texts are judged by the false text, so the numbers stay.
    CFormFld onlyTrue = Field(ftYesNo, dtCheckBox, chk, QStringLiteral("Y"));
    EXPECT_EQ(onlyTrue.GetDataSql(), QStringLiteral("0"));
    chk->SetValue(ui::vbChecked);
    EXPECT_EQ(onlyTrue.GetDataSql(), QStringLiteral("-1"));

    // Writing: "True" ticks a box without a true text; "-1" does not.
    plain.PutData(QStringLiteral("-1"));
    // The box was ticked just before, so this write clears it. The literal -1 that GetDataSql
    // gives for a ticked box therefore does not tick it again when written back.
    EXPECT_EQ(chk->Value(), ui::vbUnchecked);
    plain.PutData(QStringLiteral("True"));
    EXPECT_EQ(chk->Value(), ui::vbChecked);
    custom.PutData(QStringLiteral("N"));
    EXPECT_EQ(chk->Value(), ui::vbUnchecked);
    custom.PutData(QStringLiteral("Y"));
    EXPECT_EQ(chk->Value(), ui::vbChecked);
}

TEST_F(BinderFieldTest, ComboSelectsTheExactEntryOnly)
{
    cbo->AddItem(QStringLiteral("CA"));
    cbo->AddItem(QStringLiteral("NY"));
    CFormFld f = Field(ftText, dtComboBox, cbo);
    f.PutData(QStringLiteral("NY"));
    EXPECT_EQ(cbo->ListIndex(), 1);
    EXPECT_EQ(f.GetDataSql(), QStringLiteral("'NY'"));
    // The match is case-sensitive, and a value that is not in the list clears the selection to -1
    // instead of leaving NY selected.
    f.PutData(QStringLiteral("ny"));
    EXPECT_EQ(cbo->ListIndex(), -1);
}

TEST_F(BinderFieldTest, CaptionsPicturesAndYesNoTexts)
{
    CFormFld caption = Field(ftText, dtCaption, lbl);
    caption.PutData(QStringLiteral("Acme"));
    EXPECT_EQ(lbl->Caption(), QStringLiteral("Acme"));
    EXPECT_EQ(caption.GetDataSql(), QStringLiteral("'Acme'"));
    EXPECT_TRUE(caption.GetData().isEmpty());

    // Yes/no shown as texts: "0" (and the "False" a load gives) shows the false text.
    CFormFld yesNo = Field(ftYesNo, dtCaption6, lbl, QStringLiteral("Yes"), QStringLiteral("No"));
    yesNo.PutData(QStringLiteral("0"));
    EXPECT_EQ(lbl->Caption(), QStringLiteral("No"));
    yesNo.PutData(QStringLiteral("False"));
    EXPECT_EQ(lbl->Caption(), QStringLiteral("No"));
    // An empty text is neither 0 nor False, so it shows the true text, and the field then reads
    // back as -1.
    yesNo.PutData(QString());
    EXPECT_EQ(lbl->Caption(), QStringLiteral("Yes"));
    EXPECT_EQ(yesNo.GetDataSql(), QStringLiteral("-1"));

    CFormFld amount = Field(ftAmount8, dtAmountCaption, lbl);
    lbl->SetCaption(QString());
    // A blank amount caption of type ftAmount8 gives 0.00, where a text box of the same type gave
    // NULL. With ftText the same display type gives an empty string.
    EXPECT_EQ(amount.GetDataSql(), QStringLiteral("0.00"));
    EXPECT_TRUE(Field(ftText, dtAmountCaption, lbl).GetDataSql().isEmpty());

    CFormFld picture = Field(ftText, dtPicture, pic);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("logo.png"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(file));
    picture.PutData(file);
    EXPECT_FALSE(pic->Picture().isNull());
    EXPECT_EQ(picture.GetDataSql(), QStringLiteral("'%1'").arg(file));
    // A failed load has to clear both the picture and the image name; otherwise the literal would
    // still name the earlier file.
    picture.PutData(QStringLiteral("/no/such/file.png"));
    EXPECT_TRUE(pic->Picture().isNull());
    EXPECT_TRUE(picture.ImageName().isEmpty());
    EXPECT_EQ(picture.GetDataSql(), QStringLiteral("''"));
    picture.SetImageName(QStringLiteral("logo.png"));
    EXPECT_EQ(picture.GetDataSql(), QStringLiteral("'logo.png'"));
    caption.SetImageName(QStringLiteral("logo.png"));
    // This caption field answers with a text of two quote characters, not with an empty string,
    // even after a name was set.
    EXPECT_EQ(caption.ImageName(), QStringLiteral("''"));
}

TEST_F(BinderFieldTest, PriorValueAndControlWithoutTheProperty)
{
    txt->SetText(QStringLiteral("Smith"));
    CFormFld f = Field(ftText, dtTextBox, txt);
    EXPECT_TRUE(f.ResetPriorValue());
    EXPECT_EQ(f.PriorValue(), QStringLiteral("'Smith'"));
    f.ClearPriorValue();
    EXPECT_EQ(f.PriorValue(), QStringLiteral("''"));

    // A label has no Text: the caller hears of it.
    CFormFld wrong = Field(ftText, dtTextBox, lbl);
    EXPECT_THROW(wrong.GetDataSql(), BinderError);
    // The same missing property that makes GetDataSql throw is reported here as False, so callers
    // of ResetPriorValue must check the result.
    EXPECT_FALSE(wrong.ResetPriorValue());
}

} // namespace
