// The e-file tables as the database object creates them, and the rebuild at each visit of the
// e-file screen.
#include "EfileFixture.h"
#include "efile/EfileSending.h"
#include "platform/db/Transaction.h"
#include <tuple>
#include "efile/Globals.h"

using namespace efile_test;

namespace {

// These tests check the e-file tables that the database object creates, the drop and rebuild of
// the transfer and postal tables, and the upkeep of the record of sendings. They share one
// database: Exec, Rows and Count run plain SQL on it, while gDatabase() and the efile functions do
// the work being checked. The creator test runs one table of cases through the same steps: drop,
// create, inspect, insert, create again. The rebuild tests seed rows, run a pass and compare what
// is left. The last two tests follow EfileSending through a start of the program and through
// deletes of forms.
class EfileTablesTest : public EfileTest {};

// Positions count from 1, as in the "column@position" texts of the cases. A column that is not
// found gives 0, which no case expects, so a renamed column fails the comparison instead of
// passing unnoticed. Names are compared with their letter case.
int Position(const db::TableDef& t, const QString& name)
{
    for (size_t i = 0; i < t.fields.size(); ++i)
        if (t.fields[i].name == name)
            return static_cast<int>(i) + 1;
    return 0;
}

TEST_F(EfileTablesTest, CreatorsMakeTheLayoutsTheUploadAndRecordFormatsReadByPosition)
{
    struct Case {
        const char* table;
        bool (DBObj::*create)();
        int columns;
        // Sum of the sizes of all text columns. It catches a changed width that leaves the names
        // and the number of columns as they were.
        int textWidth;
        QStringList longs;       // required ones first; IDClient is optional
        // A sample, not the whole layout: a column inserted or removed before a listed one shifts
        // its position, so entries near the end guard most of the table.
        QStringList positions;   // "column@position"
        // A column whose value is read after an insert that does not name it. An empty
        // defaultValue means that the layout has no default there and the column must read as
        // null.
        QString defaultColumn;
        QString defaultValue;
        bool quietSecondCall;    // transfer tables answer false; record tables throw
    };
    // The figures of a case depend on each other. IRS_1095C has 160 columns: text up to cDec6 at
    // 157, then the three Long columns at 158 to 160. The text of each Efile_ table adds up to 750
    // characters however many columns share it, from 15 in Efile_IRS_F to 36 in Efile_IRS_T, so
    // widening one column means narrowing another.
    const Case cases[] = {
        {"IRS_1095C", &DBObj::CreateIRS1095C, 160, 1436, {"PersID", "COMPFEDID", "IDClient"},
         {"FormType@1", "pphone@9", "pphoneext@10", "rcity@17", "empshareAll12@35", "EmployerProvidedSelfInsured@61",
          "cName1@62", "cName6@142", "cDec6@157", "PersID@158", "COMPFEDID@159", "IDClient@160"},
         "FormType", "F1095C", true},
        {"IRS_1095C2", &DBObj::CreateIRS1095C2, 195, 1512, {"PersID", "COMPFEDID", "IDClient"},
         {"cName7@1", "cAll1211@68", "cName18@177", "cDec18@192", "PersID@193"}, "cJan11", "FALSE", true},
        {"IRS_1095B", &DBObj::CreateIRS1095B, 130, 1490, {"PersID", "COMPFEDID", "IDClient"},
         {"ifin@2", "icountry@11", "rdob@15", "pname@24", "pfin@25", "pcountry@30", "pzip@31", "cName1@32",
          "cDec6@127", "PersID@128"},
         "cAll121", "FALSE", true},
        {"IRS_1095B2", &DBObj::CreateIRS1095B2, 195, 1524, {"PersID", "COMPFEDID", "IDClient"},
         {"cName7@1", "cDec18@192", "COMPFEDID@194"}, "cName7", "", true},
        {"IRS_1094C", &DBObj::CreateIRS1094C, 169, 2443, {"COMPFEDID"},
         {"f23a1_bit@31", "f34a1_bit@97", "f35e@108", "f36@109", "f50_enc@138", "f65_enc@168", "COMPFEDID@169"},
         "f19_bit", "FALSE", true},
        {"IRS_A", &DBObj::CreateIRSA, 30, 753, {"CompanyID"}, {"CompanyID@1", "Agency@30"}, "Transfer_Agent", "0", false},
        {"Efile_IRS_A", &DBObj::CreateEfileIRSA, 28, 750, {}, {"Rec_Sequence_Num@24"}, "Pay_Year", "2015", false},
        {"IRS_C", &DBObj::CreateIRSC, 32, 775, {"CompanyID"}, {"Control_Total1@7", "Control_Total_G@22"},
         "Control_Total_A", "0.00", false},
        {"Efile_IRS_C", &DBObj::CreateEfileIRSC, 28, 750, {}, {"Control_Total1@4"}, "Control_Total9",
         "000000000000000000", false},
        {"IRS_F", &DBObj::CreateIRSF, 17, 757, {}, {"Pay_Year@2", "Agency@17"}, "A_Count", "00000001", false},
        {"Efile_IRS_F", &DBObj::CreateEfileIRSF, 15, 750, {}, {"CRLF@15"}, "Zero_Field", "000000000000000000000", false},
        {"IRS_K", &DBObj::CreateIRSK, 34, 777, {"CompanyID"}, {"State_Tax_Withheld@29"}, "Local_Tax_Withheld", "0.00", false},
        {"Efile_IRS_K", &DBObj::CreateEfileIRSK, 30, 750, {}, {"State_Tax_Withheld@26"}, "Rec_Type", "K", false},
        {"IRS_T", &DBObj::CreateIRST, 36, 750, {}, {"Vendor_Indicator@25"}, "Pay_Year", "2015", false},
        {"Efile_IRS_T", &DBObj::CreateEfileIRST, 36, 750, {}, {"CRLF@36"}, "Pay_Year", "", false},
    };
    for (const Case& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        SCOPED_TRACE(c.table);
        // The creator must start without the table: on an existing one it answers false or throws,
        // as the end of this loop checks.
        Exec(QStringLiteral("DROP TABLE IF EXISTS ") + table);
        ASSERT_TRUE((gDatabase().*c.create)());

        const db::TableDef def = Db().GetTableDef(table);
        EXPECT_EQ(static_cast<int>(def.fields.size()), c.columns);
        int width = 0;
        QStringList longs;
        // A column is either text, which is never required, or Long, which is required unless it
        // is IDClient. The insert below relies on this when it gives values for the required keys
        // alone.
        for (const db::FieldDef& f : def.fields) {
            if (f.type == db::FieldType::Text) {
                width += f.size;
                EXPECT_FALSE(f.required) << f.name.toStdString();
            } else {
                longs << f.name;
                EXPECT_EQ(f.type, db::FieldType::Long);
                EXPECT_EQ(f.required, f.name != QLatin1String("IDClient")) << f.name.toStdString();
            }
        }
        EXPECT_EQ(width, c.textWidth);
        // Compared as a list, so the order of the Long columns in the table counts as well as
        // their names.
        EXPECT_EQ(longs, c.longs);
        for (const QString& p : c.positions)
            EXPECT_EQ(Position(def, p.section('@', 0, 0)), p.section('@', 1).trimmed().toInt()) << p.toStdString();

        // A row given only its required keys: defaults where the layout has them, empty text accepted.
        QStringList required = c.longs;
        required.removeAll(QStringLiteral("IDClient"));
        // For IRS_1095C this becomes INSERT INTO IRS_1095C (PersID, COMPFEDID) VALUES (5, 5),
        // which also shows that IDClient may stay null. A table with no required column takes
        // DEFAULT VALUES, as there is no column to name.
        const QString insert = required.isEmpty()
                                   ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                   : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(table, required.join(QStringLiteral(", ")),
                                              QStringList(required.size(), QStringLiteral("5")).join(QStringLiteral(", ")));
        Exec(insert);
        const QString expected = c.defaultValue.isEmpty() ? QStringLiteral("<null>") : c.defaultValue;
        EXPECT_EQ(Text(QStringLiteral("SELECT %1 FROM %2").arg(c.defaultColumn, table)), expected);
        // The check is that nothing is thrown: a column that refused empty text would end the test
        // here.
        Exec(QStringLiteral("UPDATE %1 SET %2 = ''").arg(table, c.defaultColumn));
        // Without its required keys a row must be refused. Tables that have none are left out,
        // since the same statement is their valid insert above.
        if (!required.isEmpty()) {
            EXPECT_THROW(Exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)), db::Error);
        }

        // A second call leaves the table and its row alone.
        if (c.quietSecondCall) {
            EXPECT_FALSE((gDatabase().*c.create)());
        } else {
            EXPECT_THROW((gDatabase().*c.create)(), db::Error);
        }
        // The one row is the insert from above. 0 would mean that the second call made the table
        // anew, 2 that the insert without keys got in.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ") + table), 1);
    }
}

class RebuildTest : public EfileTest {
protected:
    // Reads in the order of insertion, so the comparison with Expected() checks the order of the
    // states as well as their values.
    static QStringList PostalRows() { return Rows(QStringLiteral("SELECT Name, State, StateCode FROM IRS_Postal ORDER BY rowid")); }
    static QStringList Expected()
    {
        QStringList out;
        for (const PostalState& s : KeptPostalStates())
            out << QStringLiteral("%1|%2|%3").arg(QLatin1String(s.name), QLatin1String(s.state), QLatin1String(s.stateCode));
        return out;
    }
    // Counts distinct Entry values, so several rows of SQLErrors that share an Entry count as one
    // error of that step.
    static long long Logged(const char* step)
    {
        return Count(QStringLiteral("SELECT COUNT(DISTINCT Entry) FROM SQLErrors WHERE CalledFrom = ?"), {QString::fromLatin1(step)});
    }
    // One visit of the screen: the drop comes first, then the rebuild, which must succeed.
    static void Pass()
    {
        DropEfileTables();
        QString error;
        EXPECT_TRUE(RebuildEfileTables(&error)) << error.toStdString();
    }
    static void ExpectEmptyTransferTables()
    {
        for (const char* t : {"IRS_1095B", "IRS_1095B2", "IRS_1095C", "IRS_1095C2"}) {
            EXPECT_TRUE(gDatabase().TableExists(QString::fromLatin1(t))) << t;
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)), 0) << t;
        }
    }
};

TEST_F(RebuildTest, ADatabaseWithoutTheTablesGetsThemAndTheMissingDropsAreLogged)
{
    for (const char* t : {"IRS_1095B", "IRS_1095B2", "IRS_1095C", "IRS_1095C2", "IRS_Postal", "EfileLog"})
        Exec(QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(t));
    Pass();
    ExpectEmptyTransferTables();
    EXPECT_TRUE(gDatabase().TableExists(QStringLiteral("EfileLog")));
    // Expected() follows KeptPostalStates(), so a state added or removed there changes the
    // expectation too. The literal 33 does not move with it.
    EXPECT_EQ(PostalRows().size(), 33);
    EXPECT_EQ(PostalRows(), Expected());
    // One entry for each of the four transfer tables dropped above, and one for the postal table.
    // The missing EfileLog adds nothing to these counts, and filling in the states logs no error.
    EXPECT_EQ(Logged("Delete Efile Table"), 4);
    EXPECT_EQ(Logged("Delete Postal Table"), 1);
    EXPECT_EQ(Logged("Fillup States"), 0);
}

TEST_F(RebuildTest, TablesHoldingRowsComeBackEmptyButTheStatusRowsAndTheTransmittalStay)
{
    Exec(QStringLiteral("INSERT INTO EfileLog (CompanyID, PayerName, TaxForm, Filed) VALUES (7, 'Acme', '1095C', -1)"));
    Exec(QStringLiteral("INSERT INTO IRS_1094C (COMPFEDID) VALUES (7)"));
    // What was sent with the outcome not known outlives every visit.
    Exec(QStringLiteral("INSERT INTO EfileSending (FormLink, COMPANYID, PERSID, ID_CLIENT, State) VALUES ('1095C', 7, 1, '1', 'U')"));
    for (const char* t : {"IRS_1095B", "IRS_1095B2", "IRS_1095C", "IRS_1095C2"})
        Exec(QStringLiteral("INSERT INTO %1 (PersID, COMPFEDID) VALUES (1, 7)").arg(QLatin1String(t)));
    // If the rebuild added to the old rows instead of replacing them, this one would show up as an
    // extra first row in the comparison with Expected().
    Exec(QStringLiteral("INSERT INTO IRS_Postal (Name, State, StateCode) VALUES ('Texas', 'TX', '48')"));
    Pass();   // the delivered database has them all
    // Taken between the two passes, so that only the second is measured. It finds every table in
    // place, and so must log nothing.
    const long long before = Count(QStringLiteral("SELECT COUNT(*) FROM SQLErrors"));
    Pass();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM SQLErrors")), before);
    ExpectEmptyTransferTables();
    EXPECT_EQ(Rows(QStringLiteral("SELECT CompanyID, TaxForm, Filed FROM EfileLog")), QStringList{"7|1095C|-1"});
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM IRS_1094C")), 1);
    EXPECT_EQ(Rows(QStringLiteral("SELECT FormLink, COMPANYID, PERSID, ID_CLIENT, State FROM EfileSending")),
              QStringList{"1095C|7|1|1|U"});
    EXPECT_EQ(PostalRows(), Expected());
}

TEST_F(RebuildTest, StateCodesInAnotherLayoutAreReplaced)
{
    Exec(QStringLiteral("DROP TABLE IF EXISTS IRS_Postal"));
    // This layout lacks State and StateCode, so the states can be filled in only if the table
    // itself is replaced, not just emptied.
    Exec(QStringLiteral("CREATE TABLE IRS_Postal (Code INTEGER, Name TEXT)"));
    Exec(QStringLiteral("INSERT INTO IRS_Postal VALUES (1, 'Texas')"));
    Pass();
    QStringList columns;
    for (const db::FieldDef& f : Db().GetTableDef(QStringLiteral("IRS_Postal")).fields)
        columns << QStringLiteral("%1(%2)").arg(f.name).arg(f.size);
    // The sizes show that the new table has the declared widths. The parentheses around the list
    // keep the preprocessor from splitting the macro's arguments at the commas inside the braces.
    EXPECT_EQ(columns, (QStringList{"Name(50)", "State(2)", "StateCode(2)"}));
    EXPECT_EQ(PostalRows(), Expected());
}

TEST_F(RebuildTest, AStatusTableThatCannotBeMadeUndoesThePassAndSaysSo)
{
    // A table named like the status table but for its letter case counts as missing; creating the
    // status table then fails, as the names clash in the engine.
    Exec(QStringLiteral("DROP TABLE IF EXISTS EfileLog"));
    Exec(QStringLiteral("CREATE TABLE efilelog (x INTEGER)"));
    // Leaves one known row, so that a postal table refilled by the failed pass can be told from
    // one put back as it was.
    Exec(QStringLiteral("DELETE FROM IRS_Postal"));
    Exec(QStringLiteral("INSERT INTO IRS_Postal (Name, State, StateCode) VALUES ('Texas', 'TX', '48')"));
    QString error;
    // Called directly, because Pass() expects the rebuild to succeed.
    EXPECT_FALSE(RebuildEfileTables(&error));
    EXPECT_FALSE(error.isEmpty());
    // The pass is one unit of work: the full list of states here would mean that part of it was
    // kept although it answered false.
    EXPECT_EQ(PostalRows(), QStringList{"Texas|TX|48"});
}

// A database of an earlier build has no record of sendings: the start's upkeep makes it as the
// delivered database has it, and a second start changes nothing, rows included.
TEST_F(EfileTablesTest, TheUpkeepGivesADatabaseOfAnEarlierBuildTheRecordOfSendings)
{
    Exec(QStringLiteral("DROP TABLE EfileSending"));
    UpgradeEfileSendingTable();
    ASSERT_TRUE(gDatabase().TableExists(QStringLiteral("EfileSending")));
    QStringList columns;
    for (const db::FieldDef& f : Db().GetTableDef(QStringLiteral("EfileSending")).fields)
        columns << f.name;
    EXPECT_EQ(columns, (QStringList{"FormLink", "COMPANYID", "PERSID", "ID_CLIENT", "State", "SentAt", "RecipientTIN", "RecipientFirst",
                                    "RecipientLast", "FilerTIN", "FilerName"}));
    // State is not given, so the S read back below is the table's own default.
    Exec(QStringLiteral("INSERT INTO EfileSending (FormLink, COMPANYID, PERSID, ID_CLIENT) VALUES ('1095B', 3, 4, '1')"));
    // The second start finds the table present and must leave this row in it.
    UpgradeEfileSendingTable();
    EXPECT_EQ(Rows(QStringLiteral("SELECT FormLink, COMPANYID, PERSID, ID_CLIENT, State FROM EfileSending")),
              QStringList{"1095B|3|4|1|S"});
    // One row a form: a second row of the same form is refused.
    EXPECT_THROW(Exec(QStringLiteral("INSERT INTO EfileSending (FormLink, COMPANYID, PERSID, ID_CLIENT) VALUES ('1095B', 3, 4, '1')")),
                 db::Error);
}

// A form's record goes with the form's row, whatever statement deletes it, in that statement's
// unit of work: the other forms' records, a continuation page's delete and a second row of the
// same numbers leave it.
TEST_F(EfileTablesTest, AFormDeletedTakesItsRecordOfSendingAlong)
{
    const auto record = [] {
        return Rows(QStringLiteral("SELECT FormLink || ':' || COMPANYID || '/' || PERSID || '/' || ID_CLIENT FROM EfileSending "
                                   "ORDER BY FormLink, COMPANYID, PERSID, ID_CLIENT"));
    };
    // Each form gets four keys that differ from 3/4/1 in just one part: the client, the employee
    // or the company. A delete that matched on too few columns would take a neighbour's record
    // with it and show in the lists below.
    for (const char* form : {"1095B", "1095C"})
        for (const auto& [company, pers, client] : {std::tuple{3, 4, "1"}, std::tuple{3, 4, "2"}, std::tuple{3, 5, "1"}, std::tuple{6, 4, "1"}}) {
            Exec(QStringLiteral("INSERT INTO [%1] (COMPFEDID, PERSID, ID_CLIENT) VALUES (?, ?, ?)").arg(QLatin1String(form)),
                 {company, pers, QString::fromLatin1(client)});
            Exec(QStringLiteral("INSERT INTO [%1] (COMPFEDID, PERSID, ID_CLIENT) VALUES (?, ?, ?)").arg(QLatin1String(form) + QLatin1Char('2')),
                 {company, pers, QString::fromLatin1(client)});
            Exec(QStringLiteral("INSERT INTO EfileSending (FormLink, COMPANYID, PERSID, ID_CLIENT, State) VALUES (?, ?, ?, ?, 'U')"),
                 {QString::fromLatin1(form), company, pers, QString::fromLatin1(client)});
        }
    const QStringList all{"1095B:3/4/1", "1095B:3/4/2", "1095B:3/5/1", "1095B:6/4/1",
                          "1095C:3/4/1", "1095C:3/4/2", "1095C:3/5/1", "1095C:6/4/1"};
    ASSERT_EQ(record(), all);

    // A continuation page alone is no form.
    Exec(QStringLiteral("DELETE FROM [1095C2] WHERE COMPFEDID = 3"));
    // Three continuation pages of company 3 are gone, yet all eight records remain.
    EXPECT_EQ(record(), all);
    // A second row of the same numbers: the record stays while one of them does.
    Exec(QStringLiteral("INSERT INTO [1095C] (COMPFEDID, PERSID, ID_CLIENT) VALUES (3, 4, '2')"));
    // MIN(rowid) picks just one of the two rows that now have the numbers 3/4/2.
    Exec(QStringLiteral("DELETE FROM [1095C] WHERE rowid = (SELECT MIN(rowid) FROM [1095C] WHERE COMPFEDID = 3 AND PERSID = 4 AND ID_CLIENT = '2')"));
    EXPECT_EQ(record(), all);
    // A refused unit of work keeps both the form and its record.
    {
        db::Transaction work(Db());
        Exec(QStringLiteral("DELETE FROM [1095C] WHERE COMPFEDID = 3 AND PERSID = 4"));
        // The statement deletes two forms, 3/4/1 and 3/4/2, so 8 records become 6. Reading this
        // before the unit of work ends shows that the records go with the statement itself.
        EXPECT_EQ(record().size(), 6);
        work.Rollback();
    }
    EXPECT_EQ(record(), all);

    // One form voided; one employee; one company.
    Exec(QStringLiteral("DELETE FROM [1095C] WHERE COMPFEDID = 3 AND PERSID = 4 AND ID_CLIENT = '1'"));
    // The 1095B record with the same numbers stays: FormLink is part of what ties a record to its
    // form.
    EXPECT_EQ(record(), (QStringList{"1095B:3/4/1", "1095B:3/4/2", "1095B:3/5/1", "1095B:6/4/1", "1095C:3/4/2", "1095C:3/5/1", "1095C:6/4/1"}));
    Exec(QStringLiteral("DELETE FROM [1095B] WHERE COMPFEDID = 3 AND PERSID = 4"));
    Exec(QStringLiteral("DELETE FROM [1095C] WHERE COMPFEDID = 3 AND PERSID = 4"));
    // Here one statement deletes several forms of an employee, and each loses its record. Employee
    // 5 of the same company and employee 4 of company 6 keep theirs.
    EXPECT_EQ(record(), (QStringList{"1095B:3/5/1", "1095B:6/4/1", "1095C:3/5/1", "1095C:6/4/1"}));
    Exec(QStringLiteral("DELETE FROM [1095B] WHERE COMPFEDID = 3"));
    Exec(QStringLiteral("DELETE FROM [1095C] WHERE COMPFEDID = 3"));
    // Only company 6 is left, one record for each form.
    EXPECT_EQ(record(), (QStringList{"1095B:6/4/1", "1095C:6/4/1"}));
}

} // namespace
