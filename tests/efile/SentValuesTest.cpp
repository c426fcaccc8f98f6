// What the e-file sends of values stored the database's way or by an older version: an apostrophe
// kept as a double quote, a suffix with its period, white space other than blanks around a street
// line, the 1095-C employer's EIN; and which stop comes first when forms hold several.
#include "EfileFixture.h"
#include "support/ValueCases.h"
#include "efile/modCreateEfileIRS.h"
#include "efile/modEfileExport.h"
#include "platform/workbook/Workbook.h"

using namespace efile_test;

namespace {

class SentValuesTest : public EfileTest {
protected:
    void SetUp() override
    {
        EfileTest::SetUp();
        AddCompany(7);
        AddPerson(1, 7);
        AddPerson(5, 7);
        Add1095C(7, 1, "1");
        Add1095C(7, 5, "2");
        Exec(QStringLiteral("INSERT INTO [1095B] (COMPFEDID, PERSID, ID_CLIENT, FINISHED, CORRECTED, EFILE, FEDERALID, "
                            "P_NAME, P_STATE, P_POSTALCODE, EMPLOYERNAME, EMPLOYER_EIN, EMPLOYER_ADDRESS, R_FNAME, R_LNAME, R_SUFFIX, "
                            "R_DOB, POLICY_ORIGIN, PART4_23A, PART4_23C, PART4_23_MAY, R_ADDR, R_CITY, R_STATE, R_POSTALCODE) VALUES "
                            "(7, 1, '1', -1, '', 'N', '20-1234567', 'Issuer', 'NY', '12207', 'Employer', '30-7654321', '3 Oak St', "
                            "'Ann', 'Lee', '', '02/03/1980', 'B', 'Kid', '04/05/2010', 'X', '1 Elm St', 'Albany', 'NY', '12207')"));
        Exec(QStringLiteral("INSERT INTO [1095B2] (COMPFEDID, PERSID, ID_CLIENT, PART4_29A, PART4_29C) VALUES (7, 1, '1', 'Seven', "
                            "'06/07/2011')"));
    }

    static IRSRecordResult Copy(const QString& formLink)
    {
        IRSRecordInput in;
        in.formLink = formLink;
        in.companyId = 7;
        in.mode = EfileMode::MultipleCompanies;
        return CreateIRSRecord(in);
    }

    // The cells of the upload workbook's first record row under the given column names.
    static QStringList WorkbookCells(const QString& formText, const QStringList& names)
    {
        auto book = wb::Workbook::Open(UploadWorkbookPath(formText));
        if (!book)
            return {QStringLiteral("<no workbook>")};
        auto sheet = book->ReadSheet(formText);
        if (!sheet)
            return {QStringLiteral("<no sheet>")};
        QStringList cells;
        for (const QString& name : names) {
            int col = 1;
            while (col <= sheet->LastCol() && sheet->Cell(11, col) != name)
                ++col;
            cells << (col > sheet->LastCol() ? QStringLiteral("<no column ") + name + QLatin1Char('>') : sheet->Cell(12, col));
        }
        return cells;
    }
};

// The database keeps an apostrophe as a double quote; the transfer rows and the upload workbook
// show the apostrophe in every text: names, streets, cities, covered individuals, employer and
// issuer, on page 1 and the continuation page.
TEST_F(SentValuesTest, AStoredApostropheIsSentAsAnApostropheInTheRowsAndTheWorkbook)
{
    const struct {
        const char* formLink;
        const char* formText;
        QStringList statements;
        const char* table;
        QStringList columns;
        QStringList sent;
    } forms[] = {
        {"1095C", "1095-C",
         {"UPDATE PERSON SET ADDRESS1 = '12 O\"Connell St', ADDRESS2 = 'Apt 2' WHERE COMPANYID = 7 AND PERSID = 1",
          "UPDATE [1095C] SET R_FNAME = 'D\"Arcy', R_LNAME = 'O\"Brien', R_ADDR = '12 O\"Connell St Apt 2', "
          "R_CITY = 'Coeur d\"Alene', P_NAME = 'O\"Neil Co', PART3_17A = 'Kid O\"Brien' WHERE PERSID = 1",
          "UPDATE [1095C2] SET PART3_23A = 'Kid2 O\"Brien' WHERE PERSID = 1"},
         "IRS_1095C",
         {"rname1", "rname2", "raddress1", "raddress2", "rcity", "pname", "cName1"},
         {"D'Arcy B", "O'Brien Jr", "12 O'Connell St", "Apt 2", "Coeur d'Alene", "O'Neil Co", "Kid O'Brien"}},
        {"1095B", "1095-B",
         {"UPDATE [1095B] SET R_LNAME = 'O\"Brien', R_ADDR = '12 O\"Connell St', P_NAME = 'O\"Neil Issuer', "
          "EMPLOYERNAME = 'Employer O\"Hare', EMPLOYER_ADDRESS = '1 O\"Hare Way', PART4_23A = 'Kid O\"Brien'",
          "UPDATE [1095B2] SET PART4_29A = 'Kid2 O\"Brien'"},
         "IRS_1095B",
         {"rname2", "raddress1", "iname1", "pname", "paddress1", "cName1"},
         {"O'Brien", "12 O'Connell St", "O'Neil Issuer", "Employer O'Hare", "1 O'Hare Way", "Kid O'Brien"}},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.formLink);
        for (const QString& statement : f.statements)
            Exec(statement);
        const IRSRecordResult r = Copy(QLatin1String(f.formLink));
        ASSERT_EQ(r.status, IRSRecordStatus::Copied) << r.error.toStdString();
        ASSERT_TRUE(FinishIRSRecords(QLatin1String(f.formLink)));
        EXPECT_EQ(Rows(QStringLiteral("SELECT %1 FROM %2 WHERE PersID = 1").arg(f.columns.join(QStringLiteral(", ")), QLatin1String(f.table))),
                  QStringList{f.sent.join(QLatin1Char('|'))});
        EXPECT_EQ(Text(QStringLiteral("SELECT cName7 FROM %1 WHERE PersID = 1").arg(QLatin1String(f.table) + QLatin1Char('2'))), "Kid2 O'Brien");
        ASSERT_EQ(QLatin1String(f.formLink) == QLatin1String("1095C") ? CreateExcel1095C() : CreateExcel1095B(), ExportStatus::Saved);
        EXPECT_EQ(WorkbookCells(QLatin1String(f.formText), f.columns + QStringList{QStringLiteral("cName7")}),
                  f.sent + QStringList{QStringLiteral("Kid2 O'Brien")});
        // The forms keep the database's convention.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE R_LNAME = 'O\"Brien'").arg(QLatin1String(f.formLink))), 1);
    }
}

// The "sent" column of the value table's stored texts: each street, city and name stored in the
// 1095-C's columns of its kind is sent in the transfer rows and the upload workbook as the screens
// show it and the print prints it ("12 1/2 Main St", "55 Maple Dr #2", "O'Brien"), the form's own
// text left as stored. The company's street goes by the same rule: its two stored lines, each a
// street of the table (the one before it as the second line, "#4" after "12 1/2 Main St"), are
// sent as stored where the form's street is them: the 1095-C's employer, the 1095-B's issuer and
// the 1095-B's employer filled from the company.
TEST_F(SentValuesTest, EveryStoredTextIsSentAsTheScreensShowIt)
{
    using value_cases::StoredTextFor;
    const QStringList columns{"raddress1", "rcity", "rname2", "cName1", "paddress1", "paddress2"};
    const QStringList columnsB{"iaddress1", "iaddress2", "paddress1", "paddress2"};
    const int streets = int(value_cases::StoredTextsOf(ValueKind::Street).size());
    for (int round = 0; round < value_cases::StoredTextRounds(); ++round) {
        SCOPED_TRACE(round);
        const auto street = StoredTextFor(ValueKind::Street, round), city = StoredTextFor(ValueKind::City, round);
        const auto name = StoredTextFor(ValueKind::Name, round), covered = StoredTextFor(ValueKind::Name, round + 1);
        const auto line1 = street, line2 = StoredTextFor(ValueKind::Street, round + streets - 1);
        const QString box9 = line1.stored + QLatin1Char(' ') + line2.stored;   // as the company's save joins them
        Exec(QStringLiteral("UPDATE COMPANY SET ADDRESS1 = ?, ADDRESS2 = ? WHERE COMPANYID = 7"), {line1.stored, line2.stored});
        Exec(QStringLiteral("UPDATE [1095C] SET R_ADDR = ?, R_CITY = ?, R_LNAME = ?, R_SUFFIX = '', PART3_17A = ? "
                            "WHERE PERSID = 1"),
             {street.stored, city.stored, name.stored, covered.stored});
        Exec(QStringLiteral("UPDATE [1095C] SET P_ADDRLN1 = ?"), {box9});
        Exec(QStringLiteral("UPDATE [1095B] SET P_ADDRLN1 = ?, P_ADDRLN2 = '', EMPLOYER_ADDRESS = ?"), {box9, box9});
        // Each round's copy afresh, as each e-file run starts from empty transfer tables.
        for (const char* table : {"IRS_1095C", "IRS_1095C2", "IRS_1095B", "IRS_1095B2"})
            Exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        const IRSRecordResult r = Copy(QStringLiteral("1095C"));
        ASSERT_EQ(r.status, IRSRecordStatus::Copied) << r.error.toStdString();
        ASSERT_TRUE(FinishIRSRecords(QStringLiteral("1095C")));
        const QStringList shown{street.shown, city.shown, name.shown, covered.shown, line1.shown, line2.shown};
        EXPECT_EQ(Rows(QStringLiteral("SELECT %1 FROM IRS_1095C WHERE PersID = 1").arg(columns.join(QStringLiteral(", ")))),
                  QStringList{shown.join(QLatin1Char('|'))});
        ASSERT_EQ(CreateExcel1095C(), ExportStatus::Saved);
        EXPECT_EQ(WorkbookCells(QStringLiteral("1095-C"), columns), shown);
        EXPECT_EQ(Rows("SELECT R_ADDR || '|' || R_CITY || '|' || R_LNAME || '|' || PART3_17A || '|' || P_ADDRLN1 FROM [1095C] "
                       "WHERE PERSID = 1"),
                  QStringList{(QStringList() << street.stored << city.stored << name.stored << covered.stored << box9).join('|')});

        const IRSRecordResult b = Copy(QStringLiteral("1095B"));
        ASSERT_EQ(b.status, IRSRecordStatus::Copied) << b.error.toStdString();
        ASSERT_TRUE(FinishIRSRecords(QStringLiteral("1095B")));
        const QStringList shownB{line1.shown, line2.shown, line1.shown, line2.shown};
        EXPECT_EQ(Rows(QStringLiteral("SELECT %1 FROM IRS_1095B WHERE PersID = 1").arg(columnsB.join(QStringLiteral(", ")))),
                  QStringList{shownB.join(QLatin1Char('|'))});
        ASSERT_EQ(CreateExcel1095B(), ExportStatus::Saved);
        EXPECT_EQ(WorkbookCells(QStringLiteral("1095-B"), columnsB), shownB);
        EXPECT_EQ(Rows("SELECT P_ADDRLN1 || '|' || EMPLOYER_ADDRESS FROM [1095B]"), QStringList{box9 + QLatin1Char('|') + box9});
    }
}

// Values an older version stored: each is sent as its reader lays it out, or refused naming it.
TEST_F(SentValuesTest, ValuesAnOlderVersionStoredAreSentInTheReadersLayout)
{
    const struct {
        const char* name;
        const char* formLink;
        QStringList statements;
        const char* sentColumns;   // of the transfer's row of employee 1
        QString sent;              // empty: refused
        const char* refusedColumn;
        const char* reason;
    } cases[] = {
        {"1095-C suffix with its period", "1095C", {"UPDATE [1095C] SET R_SUFFIX = 'Jr.'"}, "rname2", "Lee Jr", "", ""},
        {"1095-C suffix in its own case after a blank", "1095C", {"UPDATE [1095C] SET R_SUFFIX = ' sr'"}, "rname2", "Lee sr", "", ""},
        {"1095-C suffix beside an apostrophe", "1095C", {"UPDATE [1095C] SET R_LNAME = 'O\"Brien', R_SUFFIX = 'Jr.'"},
         "rname2", "O'Brien Jr", "", ""},
        {"1095-B suffix with its period", "1095B", {"UPDATE [1095B] SET R_SUFFIX = 'Sr.'"}, "rname2", "Lee Sr", "", ""},
        {"1095-C suffix the reader refuses", "1095C", {"UPDATE [1095C] SET R_SUFFIX = 'J&r'"}, "", "", "R_SUFFIX",
         "the employee's suffix is refused"},
        {"employee's first line a no-break space alone: the second moves up", "1095C",
         {"UPDATE PERSON SET ADDRESS1 = char(160), ADDRESS2 = '12 Main St' WHERE PERSID = 1",
          "UPDATE [1095C] SET R_ADDR = char(160) || '12 Main St' WHERE PERSID = 1"},
         "raddress1, raddress2", "12 Main St|", "", ""},
        {"employee's lines with a leading tab and no-break space", "1095C",
         {"UPDATE PERSON SET ADDRESS1 = char(9) || '12 Main St', ADDRESS2 = char(160) || 'Apt 4' WHERE PERSID = 1",
          "UPDATE [1095C] SET R_ADDR = char(9) || '12 Main St' || char(160) || 'Apt 4' WHERE PERSID = 1"},
         "raddress1, raddress2", "12 Main St|Apt 4", "", ""},
        {"company's first line a tab alone", "1095C",
         {"UPDATE COMPANY SET ADDRESS1 = char(9), ADDRESS2 = 'PO Box 9' WHERE COMPANYID = 7",
          "UPDATE [1095C] SET P_ADDRLN1 = char(9) || 'PO Box 9'"},
         "paddress1, paddress2", "PO Box 9|", "", ""},
        {"1095-B issuer's first line a no-break space alone", "1095B",
         {"UPDATE COMPANY SET ADDRESS1 = char(160), ADDRESS2 = 'PO Box 9' WHERE COMPANYID = 7",
          "UPDATE [1095B] SET P_ADDRLN1 = char(160) || 'PO Box 9'"},
         "iaddress1, iaddress2", "PO Box 9|", "", ""},
        {"1095-B employee's street after a tab", "1095B", {"UPDATE [1095B] SET R_ADDR = char(9) || '1 Elm St'"},
         "raddress1", "1 Elm St", "", ""},
        // Layouts an unchanged save keeps as stored, read alike by their readers.
        {"1095-C filer's state after a blank and the employee's in small letters", "1095C",
         {"UPDATE [1095C] SET P_STATE = ' NY', R_STATE = 'ny'"}, "pstate, rstate", "NY|NY", "", ""},
        {"1095-C plan start month of one digit", "1095C", {"UPDATE [1095C] SET MONTH_START = '1'"}, "planStartMonth", "01", "",
         ""},
        {"1095-C codes in small letters and an amount without cents", "1095C",
         {"UPDATE [1095C] SET CODE_14_SEPT = '1e', AMT_15_SEPT = '100', CODE_16_DEC = '2c'"}, "offercodeSep, empshareSep, safeharborDec",
         "1E|100.00|2C", "", ""},
        {"1095-C EIN in full-width digits", "1095C",
         {QStringLiteral("UPDATE [1095C] SET FEDERALID = '\uFF12\uFF10-\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16\uFF17'")}, "pfin",
         "20-1234567", "", ""},
        {"1095-B dates of birth without their zeros", "1095B", {"UPDATE [1095B] SET R_DOB = '2/3/1980'"}, "rdob", "02/03/1980",
         "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("SAVEPOINT older"));
        for (const QString& statement : c.statements)
            Exec(statement);
        const IRSRecordResult r = Copy(QLatin1String(c.formLink));
        const QString table = QLatin1String(c.formLink) == QLatin1String("1095C") ? QStringLiteral("IRS_1095C") : QStringLiteral("IRS_1095B");
        if (c.sent.isEmpty()) {
            ASSERT_EQ(r.status, IRSRecordStatus::Refused) << r.error.toStdString();
            EXPECT_EQ(r.refused->column, QLatin1String(c.refusedColumn));
            EXPECT_TRUE(r.error.contains(QLatin1String(c.reason))) << r.error.toStdString();
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ") + table), 0);
        } else {
            ASSERT_EQ(r.status, IRSRecordStatus::Copied) << r.error.toStdString();
            EXPECT_EQ(Rows(QStringLiteral("SELECT %1 FROM %2 WHERE PersID = 1").arg(QLatin1String(c.sentColumns), table)),
                      QStringList{c.sent});
        }
        Exec(QStringLiteral("ROLLBACK TO older"));
        Exec(QStringLiteral("RELEASE older"));
    }
}

// The 1095-C employer's EIN (Box 2) is read by the EIN reader, as the 1095-B's employer EIN is:
// sent in its layout, or refused naming the form with nothing sent; a form without one (an empty
// column, or one of blanks or writing-direction marks alone) is refused as having none.
TEST_F(SentValuesTest, The1095CEmployersEinIsReadByTheEinReader)
{
    std::vector<value_cases::ReadCase> cases = value_cases::CasesOf(ValueKind::Ein);
    for (const char* refused : {"00-0000000", "07-1234567", "031-4567890"})
        cases.push_back({ValueKind::Ein, QLatin1String(refused), value_cases::kRefused});
    cases.push_back({ValueKind::Ein, QStringLiteral("123456789"), QStringLiteral("12-3456789")});
    cases.push_back({ValueKind::Ein, QStringLiteral(" 20-1234567\t"), QStringLiteral("20-1234567")});
    // None is no EIN, whether the column is empty or holds what the entry step empties.
    for (const char16_t* none : {u"", u" ", u"\u200E\u200F", u"\u202A\u202C\u00A0"})
        cases.push_back({ValueKind::Ein, QString::fromUtf16(none), QString()});
    for (const value_cases::ReadCase& c : cases) {
        SCOPED_TRACE("FEDERALID = '" + c.text.toStdString() + "'");
        Exec(QStringLiteral("SAVEPOINT ein"));
        try {
            Exec(QStringLiteral("UPDATE [1095C] SET FEDERALID = ? WHERE PERSID = 5"), {c.text});
        } catch (const db::Error&) {
            Exec(QStringLiteral("ROLLBACK TO ein"));   // longer than the form's column: no form holds it
            Exec(QStringLiteral("RELEASE ein"));
            continue;
        }
        const IRSRecordResult r = Copy(QStringLiteral("1095C"));
        if (c.stored.isEmpty()) {
            ASSERT_EQ(r.status, IRSRecordStatus::Refused) << r.error.toStdString();
            EXPECT_EQ(r.refused->column, QStringLiteral("FEDERALID"));
            EXPECT_TRUE(r.error.startsWith(QStringLiteral("The 1095-C of Ann Lee (Acme) cannot be e-filed: the employer's EIN "
                                                          "is empty.\r\n")))
                << r.error.toStdString();
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM IRS_1095C")), 0);
        } else if (c.stored == value_cases::kRefused) {
            ASSERT_EQ(r.status, IRSRecordStatus::Refused) << r.error.toStdString();
            EXPECT_EQ(r.refused->form, (FormKey{7, 5, QStringLiteral("2")}));
            EXPECT_EQ(r.refused->column, QStringLiteral("FEDERALID"));
            EXPECT_TRUE(r.error.startsWith(QStringLiteral("The 1095-C of Ann Lee (Acme) cannot be e-filed: the employer's EIN is refused")))
                << r.error.toStdString();
            EXPECT_TRUE(r.error.contains(c.reasonPart)) << r.error.toStdString();
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM IRS_1095C")), 0);
        } else {
            ASSERT_EQ(r.status, IRSRecordStatus::Copied) << r.error.toStdString();
            EXPECT_EQ(Text(QStringLiteral("SELECT pfin FROM IRS_1095C WHERE PersID = 5")), c.stored);
        }
        Exec(QStringLiteral("ROLLBACK TO ein"));
        Exec(QStringLiteral("RELEASE ein"));
    }
}

// Every form is held to the rules before any value is measured: a form refused is named even where
// an earlier form holds a value too long; a page 1 too long is named before the continuation pages
// are judged.
TEST_F(SentValuesTest, ARefusedValueIsNamedBeforeAValueTooLongOfAnEarlierForm)
{
    const QString longName(41, QLatin1Char('N'));
    const struct {
        const char* name;
        QStringList statements;
        IRSRecordStatus status;
        FormKey form;
        const char* column;
    } cases[] = {
        {"too long first, refused after",
         {"UPDATE [1095C] SET P_NAME = '" + longName + "' WHERE PERSID = 1", "UPDATE [1095C] SET R_STATE = 'ZZ' WHERE PERSID = 5"},
         IRSRecordStatus::Refused, {7, 5, QStringLiteral("2")}, "R_STATE"},
        {"refused first, too long after",
         {"UPDATE [1095C] SET R_STATE = 'ZZ' WHERE PERSID = 1", "UPDATE [1095C] SET P_NAME = '" + longName + "' WHERE PERSID = 5"},
         IRSRecordStatus::Refused, {7, 1, QStringLiteral("1")}, "R_STATE"},
        {"page 1 too long, continuation refused",
         {"UPDATE [1095C] SET P_NAME = '" + longName + "' WHERE PERSID = 5", "UPDATE [1095C2] SET PART3_23B = '666-12-3456' WHERE PERSID = 1"},
         IRSRecordStatus::TooLong, {7, 5, QStringLiteral("2")}, "pname"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("SAVEPOINT stops"));
        for (const QString& statement : c.statements)
            Exec(statement);
        const IRSRecordResult r = Copy(QStringLiteral("1095C"));
        ASSERT_EQ(r.status, c.status) << r.error.toStdString();
        if (c.status == IRSRecordStatus::Refused) {
            EXPECT_EQ(r.refused->form, c.form);
            EXPECT_EQ(r.refused->column, QLatin1String(c.column));
        } else {
            EXPECT_EQ(r.tooLong->form, c.form);
            EXPECT_EQ(r.tooLong->column, QLatin1String(c.column));
        }
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM IRS_1095C")), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM IRS_1095C2")), 0);
        Exec(QStringLiteral("ROLLBACK TO stops"));
        Exec(QStringLiteral("RELEASE stops"));
    }
}

} // namespace
