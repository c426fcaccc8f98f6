// The print copies of one employee's form and the masking of the TINs in them.
#include "TaxPrintFixture.h"
#include "data/ValueRules.h"

using taxprint::TaxForm;

// Stores forms in a test database, copies them by key into the print tables, masks the copies
// where asked, and reads both sides back by SQL. Copies add to what the print tables already hold,
// and the masking calls take no key, so a test calls ClearPrintTables before a copy it wants to
// judge alone. Refused keys are judged by the message shown, the false return and the unchanged
// tables.
TEST_F(TaxPrintTest, TheMaskedCopyHoldsTheRowsWithEachTinMaskedByItsRule)
{
    struct Case {
        const char* value;
        // The two columns need not come out blank alike: 000-12-3456 gives one space here and an
        // empty text in the covered box, while an empty value gives the reverse.
        const char* recipient;   // R_FULLNAME of the print copy
        const char* covered;     // a covered SSN box after masking
    } cases[] = {
        {"234-56-7890", "***-**-7890", "***-**-7890"},
        {"000-12-3456", " ", ""},
        {"00-1234567", " ", ""},
        {"12-3456789", "", ""},
        {"QMB1234", " ", ""},
        {"qmb12345678", "***-**-5678", "***-**-5678"},
        {"APPLIED FOR", "APPLIED FOR", "APPLIED FOR"},
        {"***-**-7890", "***-**-7890", "***-**-7890"},
        {"234567890", "***-**-7890", "***-**-7890"},   // read as an SSN, laid out, then masked
        {"", "", " "},
        // Read as the entry step reads it: direction marks alone are no number, however many.
        {"\u2067\u2069", "", " "},
        {"\u200E\u200E\u200E\u200E\u200E\u200E\u200E\u200E\u200E\u200E\u200E", "", " "},
    };
    AddCompany(1);
    for (const TaxForm form : {TaxForm::F1095B, TaxForm::F1095C}) {
        const bool b = form == TaxForm::F1095B;
        const QString table = b ? QStringLiteral("1095B") : QStringLiteral("1095C");
        const QString print = QStringLiteral("Print") + table;
        const QString coveredColumn = b ? QStringLiteral("PART4_23B") : QStringLiteral("PART3_17B");
        int persId = 0;
        for (const Case& c : cases) {
            const QString value = QString::fromUtf8(c.value);
            SCOPED_TRACE((table + QStringLiteral(" / ") + value).toStdString());
            // Stored forms of earlier cases stay in the table, so each case takes its own employee
            // number and the PERSID queries below find its row alone.
            ++persId;
            AddForm(table, 1, persId, QStringLiteral("1"), value, QString(), -1, value);
            ASSERT_TRUE(taxprint::ClearPrintTables());
            ASSERT_TRUE(b ? taxprint::CopyPrint1095BMasked(Key(persId), false) : taxprint::CopyPrint1095CMasked(Key(persId), false));
            ASSERT_TRUE(b ? taxprint::MaskCovered1095B(true, false) : taxprint::MaskCovered1095C(true, false));
            ASSERT_EQ(Count("SELECT COUNT(*) FROM " + print), 1);
            EXPECT_EQ(Text("SELECT R_FULLNAME FROM " + print), QString::fromLatin1(c.recipient));
            EXPECT_EQ(Text("SELECT " + coveredColumn + " FROM " + print), QString::fromLatin1(c.covered));
            // The copy holds the SSN as the SSN reader reads the stored one (laid out, or none).
            const ValueReading copied = ReadValue(ValueKind::Ssn, Text("SELECT R_SSN FROM " + print));
            const ValueReading stored = ReadValue(ValueKind::Ssn, value);
            EXPECT_EQ(copied.taken, stored.taken);
            EXPECT_EQ(copied.none, stored.none);
            EXPECT_EQ(copied.stored, stored.stored);
            // The stored row holds OLD in YEAR, as checked below, so an empty text here shows that
            // the copy does not carry it over.
            EXPECT_EQ(Text("SELECT YEAR FROM " + print), "");
            // The stored form keeps its numbers and marks.
            EXPECT_EQ(Text("SELECT " + coveredColumn + " FROM [" + table + "] WHERE PERSID = ?", {persId}), value);
            EXPECT_EQ(Text("SELECT YEAR FROM [" + table + "] WHERE PERSID = ?", {persId}), "OLD");
        }
    }
}

// One copy call fills both Print1095C and Print1095C2. The second argument of MaskCovered1095C
// then decides whether the continuation's 456-78-9012 becomes ***-**-9012 or stays as copied.
TEST_F(TaxPrintTest, TheContinuationIsCopiedAlwaysAndMaskedOnlyWhenAsked)
{
    AddCompany(1);
    AddForm("1095C", 1, 7, "1", "234-56-7890");
    for (const bool continuation : {false, true}) {
        SCOPED_TRACE(continuation);
        // Without this the second pass would add its rows to those of the first, and the query
        // below could read the wrong one.
        ASSERT_TRUE(taxprint::ClearPrintTables());
        ASSERT_TRUE(taxprint::CopyPrint1095CMasked(Key(7), false));
        ASSERT_TRUE(taxprint::MaskCovered1095C(true, continuation));
        EXPECT_EQ(Text("SELECT PART3_23B FROM Print1095C2"), continuation ? "***-**-9012" : "456-78-9012");
    }
    // Without the masking option nothing is masked.
    ASSERT_TRUE(taxprint::ClearPrintTables());
    ASSERT_TRUE(taxprint::CopyPrint1095CMasked(Key(7), false));
    // The first argument overrules the second: with false, asking for the continuation masks
    // nothing in either table.
    ASSERT_TRUE(taxprint::MaskCovered1095C(false, true));
    EXPECT_EQ(Text("SELECT PART3_17B FROM Print1095C"), "345-67-8901");
    EXPECT_EQ(Text("SELECT PART3_23B FROM Print1095C2"), "456-78-9012");
}

TEST_F(TaxPrintTest, CopiesTakeTheFormOfTheirKindAndAddUp)
{
    AddCompany(1);
    AddCompany(2);
    AddForm("1095B", 1, 1, "1", "234-56-7890");
    AddForm("1095B", 1, 2, "1", "234-56-7891", "X");
    AddForm("1095B", 2, 1, "1", "234-56-7892");       // another company's employee 1
    ASSERT_TRUE(taxprint::CopyPrint1095B(Key(1), false));
    ASSERT_TRUE(taxprint::CopyPrint1095B(Key(2), false));     // corrected only: not copied
    ASSERT_TRUE(taxprint::CopyPrint1095BCorrected(Key(2)));
    // The calls above add 1, 0 and 1 rows. The one that finds no form of its kind still returns
    // true, so success does not mean that a row was copied.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Print1095B"), 2);
    // Company 2's form shares its employee and form number with the first one copied; a copy that
    // ignored the company would bring it in here.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Print1095B WHERE COMPFEDID = 2"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Print1095B2"), 0);
    // A masked copy of a corrected form still takes the continuation by the key alone.
    ASSERT_TRUE(taxprint::ClearPrintTables());
    ASSERT_TRUE(taxprint::CopyPrint1095BMasked(Key(2), true));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Print1095B"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Print1095B2"), 1);
}

TEST_F(TaxPrintTest, AKeyThatIsNotANumberIsRefusedBeforeAnyStatement)
{
    AddCompany(1);
    AddForm("1095B", 1, 1, "1", "234-56-7890");
    struct Case {
        // The order is employee, form number, company: the messages quote the first field as the
        // employee id and the third as the company id.
        taxprint::FormKey key;
        const char* message;
    } cases[] = {
        {{"1", "1", ""}, "\"\" is not a company id. Please choose a company."},
        {{"1", "1", "1 OR 1=1"}, "\"1 OR 1=1\" is not a company id. Please choose a company."},
        {{"1; DELETE FROM [1095B]", "1", "1"}, "\"1; DELETE FROM [1095B]\" is not an employee id; the form cannot be printed."},
    };
    const long long logged = Count("SELECT COUNT(*) FROM SQLErrors");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Set before each of the two calls, because each refuses the key with a message of its
        // own.
        dialogs.ExpectMsgBox(QString::fromLatin1(c.message));
        EXPECT_FALSE(taxprint::CopyPrint1095BMasked(c.key, false));
        dialogs.ExpectMsgBox(QString::fromLatin1(c.message));
        EXPECT_FALSE(taxprint::SetPrinted1095B(c.key));
        dialogs.VerifyAndClear();
    }
    dialogs.ExpectMsgBox(testing_support::Containing("is not a company id"));
    EXPECT_FALSE(taxprint::BuildTempPrint1094B("3 OR 1=1"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Print1095B"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B] WHERE PRINTED <> 0"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SQLErrors"), logged);
    // An apostrophe in the form number is only a value.
    EXPECT_TRUE(taxprint::CopyPrint1095B({"1", "1' OR '1'='1", "1"}, false));
    // Spliced into the SQL, this form number would make the condition true and copy employee 1's
    // form; taken as a value it matches no form, so the call succeeds with no row.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Print1095B"), 0);
}
