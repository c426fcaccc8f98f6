// The runtime functions the statements call, and the runtime's conversions of values.
#include "platform/db/Database.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>

using namespace db;
using testing_support::CreateEmptyDatabase;
using testing_support::ProgramFolder;

// Runs SQL expressions and whole statements through a new, empty database and compares the results
// with fixed values, then tests the conversions of Value with no database at all. The first test
// sends a table of expressions through Scalar, one bare SELECT at a time; the second uses some of
// the same functions on table columns, where rows, defaults and a failing conversion come into
// play. Each database test builds its own folder and database, so the tests share no state and can
// run in any order.
TEST(DbFunctions, GiveTheOriginalResults)
{
    // Declared before the database, so it is destroyed after it: the database object goes first,
    // then the folder that holds it.
    ProgramFolder folder(false);
    auto db = CreateEmptyDatabase(folder);
    // Null and empty text are separate results: Mid('abc', 5) gives "", Mid(Null, 1) gives null.
    // Rounding differs by function: for -2.5, Int goes down to -3 and Fix cuts to -2, while CLng
    // rounds halves to even, so 2.5 gives 2 and 3.5 gives 4.
    struct Case {
        const char* expr;
        Value expected;
    } cases[] = {
        {"Int(-2.5)", Value(-3)},
        {"Int(2.5)", Value(2)},
        {"Int('7')", Value(7)},
        {"Int(Null)", Value()},
        {"Fix(-2.5)", Value(-2)},
        {"Val('12abc')", Value(12)},
        {"Val('  1 2 3')", Value(123)},
        {"Val('-3.5x')", Value(-3.5)},
        {"Val('abc')", Value(0)},
        {"Val('1e3')", Value(1000)},
        {"Val('&H1F')", Value(31)},
        {"Mid('abc', 2)", Value("bc")},
        {"Mid('abcdef', 2, 3)", Value("bcd")},
        {"Mid('abc', 5)", Value("")},
        {"Mid(Null, 1)", Value()},
        {"MID('123-45-6789', 4, 1)", Value("-")},
        // LEFT and RIGHT are keywords of the engine: statements quote them.
        {"[Left]('abcdef', 2)", Value("ab")},
        {"\"Left\"('ab', 5)", Value("ab")},
        {"[Right]('abcdef', 2)", Value("ef")},
        {"Len('abc')", Value(3)},
        {"LEN('')", Value(0)},
        {"Len(Null)", Value()},
        {"Len(12345)", Value(5)},
        {"Trim('  a b  ')", Value("a b")},
        {"TRIM(Null)", Value()},
        {"LTrim('  a ')", Value("a ")},
        {"RTrim('  a ')", Value("  a")},
        {"trim('xxaxx', 'x')", Value("a")},   // the engine's own two-argument trim stays
        {"UCase('aBc')", Value("ABC")},
        {"LCase('aBc')", Value("abc")},
        {"IIf(1 = 1, 'yes', 'no')", Value("yes")},
        {"IIf(Null, 'yes', 'no')", Value("no")},
        {"IIf(-1, 1, 2)", Value(1)},
        {"Nz(Null, 0)", Value(0)},
        {"Nz('a', 0)", Value("a")},
        {"Nz(Null)", Value("")},
        {"Format(5, '00')", Value("05")},
        {"Format(7, '000')", Value("007")},
        {"Format(1234.5, '#,##0.00')", Value("1,234.50")},
        {"Format(-3.456, '0.00')", Value("-3.46")},
        {"Format(0.5, '0%')", Value("50%")},
        {"Format('2015-01-05', 'mm/dd/yyyy')", Value("01/05/2015")},
        {"Format('2015-01-05 13:07:09', 'yyyy')", Value("2015")},
        {"Format('2015-01-05 13:07:09', 'hh:mm:ss')", Value("13:07:09")},
        {"Format('2015-01-05', 'mmm d, yyyy')", Value("Jan 5, 2015")},
        {"Format(Null, '00')", Value()},
        {"Format('abc', '00')", Value("abc")},
        {"Format(42)", Value("42")},
        {"CStr(2.50)", Value("2.5")},
        {"Str(5)", Value(" 5")},
        {"CLng('2.5')", Value(2)},
        {"CLng(3.5)", Value(4)},
        {"CInt(-1.5)", Value(-2)},
        {"CDbl('1.25')", Value(1.25)},
        {"MAX(Int('3'), Int('12'))", Value(12)},
        {"replace('a.b.c', '.', '')", Value("abc")},
        {"length('abc')", Value(3)},
        {"upper('abc')", Value("ABC")},
    };
    for (const Case& c : cases) {
        Value got;
        // Caught inside the loop, so one failing expression is reported and the rest still run.
        // The continue matters: got would still be a default, null Value and could pass for an
        // expected null.
        try {
            got = db->Scalar(QStringLiteral("SELECT ") + QLatin1String(c.expr));
        } catch (const Error& e) {
            ADD_FAILURE() << c.expr << " failed: " << e.what();
            continue;
        }
        EXPECT_EQ(got, c.expected) << c.expr << " gave " << got.toString().toStdString();
        // Nullness is compared on its own, so telling null from "" or 0 does not rest on the
        // equality operator alone.
        EXPECT_EQ(got.isNull(), c.expected.isNull()) << c.expr;
    }
}

TEST(DbFunctions, WorkOnColumnsOfStatements)
{
    ProgramFolder folder(false);
    auto db = CreateEmptyDatabase(folder);
    TableLayout t;
    t.name = "1095C";
    // The INSERT below omits CHKSSN, so its three rows start with the default -1.
    t.text("ID_CLIENT", 10).longInt("PERSID").text("SSN", 11).boolean("CHKSSN", "-1");
    db->CreateTable(t);
    db->Execute("INSERT INTO [1095C] (ID_CLIENT, PERSID, SSN) VALUES ('9', 1, '12-3456789'), ('10', 1, '123-45-6789'), ('2', 2, 'x')");
    // ID_CLIENT is text, and as text '9' sorts after '10'; the conversion inside MAX makes 10 the
    // larger.
    EXPECT_EQ(db->Scalar("SELECT MAX(int(ID_Client)) FROM [1095C] WHERE PersID = 1").toInt(), 10);
    // With no matching row MAX gives null, not 0.
    EXPECT_TRUE(db->Scalar("SELECT MAX(int(ID_Client)) FROM [1095C] WHERE PersID = 3").isNull());
    // Only '12-3456789' has a dash in third place; '123-45-6789' has '3' there and 'x' is too
    // short. One row is cleared, two keep -1.
    db->Execute("UPDATE [1095C] SET CHKSSN = 0 WHERE MID(SSN,3,1) = '-'");
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM [1095C] WHERE CHKSSN = -1").toInt(), 2);
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM [1095C] WHERE LEN(SSN) = 11").toInt(), 1);
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM [1095C] WHERE UCASE(SSN) <> 'X'").toInt(), 2);
    // Added after the counts above, which a fourth row with the default CHKSSN would change.
    db->Execute("INSERT INTO [1095C] (ID_CLIENT, PERSID) VALUES ('abc', 4)");
    try {
        db->Scalar("SELECT int(ID_CLIENT) FROM [1095C] WHERE PERSID = 4");
        ADD_FAILURE() << "Int of a text that is no number must fail";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), errTypeMismatch);
    }
}

TEST(DbValue, ConvertsAsTheRuntimeDid)
{
    EXPECT_EQ(Value().toString(), "");
    EXPECT_EQ(Value(12).toString(), "12");
    EXPECT_EQ(Value(2.5).toString(), "2.5");
    EXPECT_EQ(Value(3.0).toString(), "3");
    // The sum is stored as roughly 0.30000000000000004; the text drops that binary noise.
    EXPECT_EQ(Value(0.1 + 0.2).toString(), "0.3");
    EXPECT_EQ(Value(QDate(2015, 12, 31)).toString(), "12/31/2015");
    EXPECT_EQ(Value(QDateTime(QDate(2015, 1, 2), QTime(14, 5, 6))).toString(), "1/2/2015 2:05:06 PM");
    EXPECT_EQ(Value(QDate(2015, 12, 31)).isoText(), "2015-12-31");
    EXPECT_EQ(Value("12abc").toLongLong(), 12);
    EXPECT_EQ(Value(2.5).toLongLong(), 2);   // half to even
    EXPECT_EQ(Value(3.5).toLongLong(), 4);
    EXPECT_EQ(Value(-1).toBool(), true);
    EXPECT_EQ(Value("True").toBool(), true);
    EXPECT_EQ(Value("0").toBool(), false);
    EXPECT_EQ(Value().toBool(), false);
    // True is stored as -1, not 1, matching the -1 that the statements compare CHKSSN with.
    EXPECT_EQ(Value::Bool(true), Value(-1));
    EXPECT_EQ(Value(true), Value(-1));
    EXPECT_EQ(Value(false), Value(0));
    EXPECT_EQ(Value("2015-03-04").toDateTime().date(), QDate(2015, 3, 4));
    // Slashed dates are read month first: March 4, not April 3.
    EXPECT_EQ(Value("3/4/2015").toDateTime().date(), QDate(2015, 3, 4));
    EXPECT_FALSE(Value("not a date").toDateTime().isValid());
    EXPECT_EQ(Value(1), Value(1.0));
    EXPECT_NE(Value(), Value(0));
    EXPECT_NE(Value(""), Value());
    EXPECT_EQ(Value::Val(" 1 2 3abc"), 123);
}
