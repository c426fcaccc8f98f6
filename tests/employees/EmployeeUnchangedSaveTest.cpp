// A stored employee opened and saved unchanged writes back what was there, column for column: the
// employee row and the tax-form rows the save copies the employee into.
#include "EmployeeFixture.h"
#include "support/RowSnapshot.h"
#include "support/ValueCases.h"

using namespace employee_test;
using testing_support::ChangedColumns;
using testing_support::Click;
using testing_support::Containing;
using testing_support::SnapshotRows;
using value_cases::StoredTextFor;
using K = ValueKind;

namespace {

testing_support::RowSnapshot StoredRows()
{
    auto rows = SnapshotRows(Db(), QStringLiteral("SELECT * FROM PERSON WHERE PERSID = 1"));
    for (const char* table : {"1095B", "1095C"})
        for (auto& row : SnapshotRows(Db(), QStringLiteral("SELECT * FROM [%1] WHERE PERSID = 1").arg(QLatin1String(table))))
            rows.push_back(std::move(row));
    return rows;
}

TEST_F(EmployeeTest, OpenAndSaveUnchangedWritesEveryColumnBackAsItWas)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddPerson(Person{});
    AddFormRows(1, 1);
    for (int round = 0; round < value_cases::StoredTextRounds(); ++round) {
        SCOPED_TRACE(round);
        const auto first = StoredTextFor(K::Name, round), last = StoredTextFor(K::Name, round + 1);
        const auto street = StoredTextFor(K::Street, round), city = StoredTextFor(K::City, round);
        const QString ssn = QStringLiteral("234-56-7890");
        Db().Execute(QStringLiteral("UPDATE PERSON SET FNAME = ?, LNAME = ?, MNAME = 'K', NAMELIST = ?, ADDRESS1 = ?, CITY = ?, "
                                    "PHONE = '(518) 555-0142' WHERE PERSID = 1"),
                     {first.stored, last.stored, ssn + QStringLiteral("   ") + last.stored + QStringLiteral(", ") + first.stored
                                                     + QStringLiteral(" K"),
                      street.stored, city.stored});
        // The forms already hold the employee as the save copies it.
        for (const char* table : {"1095B", "1095C"})
            Db().Execute(QStringLiteral("UPDATE [%1] SET R_FNAME = ?, R_LNAME = ?, R_MNAME = 'K', R_SUFFIX = '', R_ADDR = ?, "
                                        "R_CITY = ?, R_STATE = 'NY', R_POSTALCODE = '12207', R_SSN = ? WHERE PERSID = 1")
                             .arg(QLatin1String(table)),
                         {first.stored, last.stored, street.stored, city.stored, ssn});
        const auto before = StoredRows();
        EditFromManager(1, 1, [&](frmEmployees* f) {
            EXPECT_EQ(f->txtFName->Text(), first.shown);
            EXPECT_EQ(f->txtLName->Text(), last.shown);
            EXPECT_EQ(f->txtAddress1->Text(), street.shown);
            EXPECT_EQ(f->txtCity->Text(), city.shown);
            Click(f->cmdSave);
        });
        dialogs.VerifyAndClear();
        testing_support::Settle();
        EXPECT_EQ(ChangedColumns(before, StoredRows()), "");
    }
}

// An employee stored without an SSN, as a Null (older versions and other tools leave one so) or
// as an empty text, is given one on the screen: typed and saved, it is stored with his name list.
// A stored Null and an empty text are one value to the check that the employee is stored as the
// screen loaded him.
TEST_F(EmployeeTest, AnEmployeeStoredWithoutAnSsnIsGivenOneWhetherANullOrAnEmptyTextWasStored)
{
    AddCompany(1, QStringLiteral("Acme"));
    for (const bool null : {true, false}) {
        SCOPED_TRACE(null ? "Null" : "empty text");
        Db().Execute(QStringLiteral("DELETE FROM PERSON"));
        Person p;
        p.ssn = QString();
        AddPerson(p);
        if (null)
            Db().Execute(QStringLiteral("UPDATE PERSON SET SSN = NULL"));
        EditFromManager(1, 1, [](frmEmployees* f) {
            EXPECT_EQ(f->txtSSN->Text(), QString());
            testing_support::Type(f->txtSSN, QStringLiteral("234567890"));
            testing_support::Leave(f->txtSSN, f->txtFName);
            Click(f->cmdSave);
        });
        dialogs.VerifyAndClear();
        testing_support::Settle();
        EXPECT_EQ(Text(QStringLiteral("SELECT SSN FROM PERSON WHERE PERSID = 1")), QStringLiteral("234-56-7890"));
        EXPECT_TRUE(Text(QStringLiteral("SELECT NAMELIST FROM PERSON WHERE PERSID = 1")).startsWith(QStringLiteral("234-56-7890")));
        if (ui::Forms::IsLoaded<frmMasterPayers>())
            frmMasterPayersForm()->Unload();
        testing_support::Settle();
    }
}

// A stored value is shown as stored, never blanked: one the reader reads (full-width digits) is
// taken, and saved unchanged writes back what was there; one it cannot read is named with why at
// the save, and nothing changes.
TEST_F(EmployeeTest, AStoredValueIsShownAsStoredAndOneThatCannotBeReadIsNamedAtTheSave)
{
    struct Case {
        const char* name;
        const char* column;
        QString stored;
        QString refused;   // the save's message; empty: saved
    };
    const Case cases[] = {
        {"an SSN of full-width digits", "SSN", QStringLiteral("２３４-５６-７８９０"), QString()},
        {"an SSN of full-width digits and dashes", "SSN", QStringLiteral("２３４－５６－７８９０"), QString()},
        {"an SSN with a letter", "SSN", QStringLiteral("234-56-789O"),
         QStringLiteral("This employee's SSN cannot be read: \"234-56-789O\" is not an SSN of nine digits.  Please enter the employee's SSN.")},
        {"a telephone with digits missing", "PHONE", QStringLiteral("555-01"), QStringLiteral("telephone")},
        {"a state off the list", "STATE", QStringLiteral("XX"), QStringLiteral("state")},
        {"a state of full-width letters", "STATE", QStringLiteral("ＮＹ"), QString()},
        {"a ZIP code of full-width digits", "ZIP", QStringLiteral("１２２０７"), QString()},
        {"a ZIP code with a letter", "ZIP", QStringLiteral("122O7"), QStringLiteral("ZIP")},
        {"a telephone of full-width digits", "PHONE", QStringLiteral("５１８-５５５-０１００"), QString()},
    };
    AddCompany(1, QStringLiteral("Acme"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db().Execute(QStringLiteral("DELETE FROM PERSON"));
        AddPerson(Person{});
        Db().Execute(QStringLiteral("UPDATE PERSON SET %1 = ? WHERE PERSID = 1").arg(QLatin1String(c.column)), {c.stored});
        // The name list as the save composes it.
        Db().Execute(QStringLiteral("UPDATE PERSON SET NAMELIST = SSN || '   Doe, Ann' WHERE PERSID = 1"));
        const auto before = StoredRows();
        EditFromManager(1, 1, [&](frmEmployees* f) {
            ui::Control* box = QLatin1String(c.column) == QLatin1String("SSN")     ? static_cast<ui::Control*>(f->txtSSN)
                               : QLatin1String(c.column) == QLatin1String("PHONE") ? static_cast<ui::Control*>(f->txtPhone)
                               : QLatin1String(c.column) == QLatin1String("ZIP")   ? static_cast<ui::Control*>(f->txtZip)
                                                                                   : static_cast<ui::Control*>(f->cboState);
            const QString shown = box == f->cboState ? f->cboState->Text() : static_cast<ui::TextBox*>(box)->Text();
            EXPECT_EQ(shown, c.stored);
            if (!c.refused.isEmpty()) {
                dialogs.ExpectMsgBox(Containing(c.refused), ui::vbOK, QStringLiteral("Employee Data"));
                Click(f->cmdSave);
                dialogs.VerifyAndClear();
                const QString after = box == f->cboState ? f->cboState->Text() : static_cast<ui::TextBox*>(box)->Text();
                EXPECT_EQ(after, c.stored) << "never blanked";
                EXPECT_EQ(f->Changed(), 0) << "nothing the user typed is left unsaved";
                f->Unload();
                return;
            }
            Click(f->cmdSave);
        });
        dialogs.VerifyAndClear();
        testing_support::Settle();
        EXPECT_EQ(ChangedColumns(before, StoredRows()), "");
    }
}

// The save copies the employee into its 1095-B and 1095-C rows. A form that already holds the
// employee's values as their readers read them (a state of full-width letters, a ZIP code and an
// SSN of full-width digits, or the same values in plain characters) is left byte for byte as it
// was by a save that changes nothing, its print mark with it; a value the user changes reaches
// every form row, and only that value is written.
TEST_F(EmployeeTest, AnUnchangedSaveLeavesTheFormRowsAsTheyWereAndAChangeReachesThem)
{
    const QString state = QStringLiteral("ＮＹ"), zip = QStringLiteral("１２２０７"), ssn = QStringLiteral("２３４-５６-７８９０");
    const struct {
        const char* name;
        QString formState, formZip, formSsn;
    } forms[] = {
        {"the forms hold what the employee row holds", state, zip, ssn},
        {"the forms hold the same values in plain characters", QStringLiteral("NY"), QStringLiteral("12207"),
         QStringLiteral("234-56-7890")},
    };
    AddCompany(1, QStringLiteral("Acme"));
    for (const auto& c : forms) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"PERSON", "1095B", "1095B2", "1095C", "1095C2"})
            Db().Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(table)));
        Person p;
        p.ssn = ssn;
        p.state = state;
        p.zip = zip;
        AddPerson(p);
        Db().Execute(QStringLiteral("UPDATE PERSON SET NAMELIST = SSN || '   Doe, Ann' WHERE PERSID = 1"));
        AddFormRows(1, 1);
        AddFormRows(1, 1, QStringLiteral("2"));
        for (const char* table : {"1095B", "1095C"})
            Db().Execute(QStringLiteral("UPDATE [%1] SET R_FNAME = 'Ann', R_LNAME = 'Doe', R_MNAME = '', R_SUFFIX = '', "
                                        "R_ADDR = '2 Elm St', R_CITY = 'Albany', R_STATE = ?, R_POSTALCODE = ?, R_SSN = ?, "
                                        "PRINTED = -1 WHERE PERSID = 1")
                             .arg(QLatin1String(table)),
                         {c.formState, c.formZip, c.formSsn});
        const auto before = StoredRows();
        EditFromManager(1, 1, [&](frmEmployees* f) {
            EXPECT_EQ(f->cboState->Text(), state);
            Click(f->cmdSave);
        });
        dialogs.VerifyAndClear();
        testing_support::Settle();
        EXPECT_EQ(ChangedColumns(before, StoredRows()), "");
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM [1095C] WHERE PERSID = 1 AND PRINTED = -1")), 2);

        // Another state typed reaches both forms of both kinds; what the user left alone stays.
        EditFromManager(1, 1, [&](frmEmployees* f) {
            f->cboState->SetText(QString());
            testing_support::Type(f->cboState, QStringLiteral("vt"));
            Click(f->cmdSave);
        });
        dialogs.VerifyAndClear();
        testing_support::Settle();
        for (const char* table : {"1095B", "1095C"})
            for (const char* client : {"1", "2"})
                EXPECT_EQ(Text(QStringLiteral("SELECT R_STATE || '|' || R_POSTALCODE || '|' || R_SSN FROM [%1] "
                                              "WHERE PERSID = 1 AND ID_CLIENT = ?")
                                   .arg(QLatin1String(table)),
                               {QString::fromLatin1(client)}),
                          QStringLiteral("VT|%1|%2").arg(c.formZip, c.formSsn))
                    << table << " " << client;
    }
}

// A save that changes nothing keeps every byte, in the employee and in its forms: a Null middle
// initial stays Null (never rewritten to ''), a ZIP code of four digits and a state in small
// letters stay as stored though the screen shows them laid out ("02134", "TX").
TEST_F(EmployeeTest, AnUnchangedSaveKeepsNullsAndValuesThatReadAlikeByteForByte)
{
    AddCompany(1, QStringLiteral("Acme"));
    Person p;
    p.city = QStringLiteral("Boston");
    p.state = QStringLiteral("tx");
    p.zip = QStringLiteral("2134");
    AddPerson(p);
    Db().Execute(QStringLiteral("UPDATE PERSON SET MNAME = NULL, NAMELIST = SSN || '   Doe, Ann' WHERE PERSID = 1"));
    AddFormRows(1, 1);
    for (const char* table : {"1095B", "1095C"})
        Db().Execute(QStringLiteral("UPDATE [%1] SET R_FNAME = 'Ann', R_LNAME = 'Doe', R_MNAME = NULL, R_SUFFIX = '', "
                                    "R_ADDR = '2 Elm St', R_CITY = 'Boston', R_STATE = 'tx', R_POSTALCODE = '2134', "
                                    "R_SSN = '234-56-7890' WHERE PERSID = 1")
                         .arg(QLatin1String(table)));
    const auto before = StoredRows();
    EditFromManager(1, 1, [&](frmEmployees* f) { Click(f->cmdSave); });
    dialogs.VerifyAndClear();
    testing_support::Settle();
    EXPECT_EQ(ChangedColumns(before, StoredRows()), "");
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE MNAME IS NULL")), 1);
}

// A value typed over one that reads alike is the user's: it is stored as typed (as its box lays it
// out) in the employee and in every form row the save copies it to, never left behind because
// the old text "reads the same". The forms then hold the employee's SSN byte for byte, as the
// statements that match a form to its employee by the SSN's text need.
TEST_F(EmployeeTest, AValueTypedOverOneThatReadsAlikeReachesTheEmployeeAndEveryForm)
{
    enum Box { Zip, State, Ssn };
    const struct {
        const char* name;
        Box box;
        QString stored;   // in the employee and its forms
        QString typed;
        QString expected;
    } cases[] = {
        {"a ZIP code of four digits", Zip, QStringLiteral("2134"), QStringLiteral("02134"), QStringLiteral("02134")},
        {"a ZIP code of full-width digits", Zip, QStringLiteral("\uFF11\uFF12\uFF12\uFF10\uFF17"), QStringLiteral("12207"),
         QStringLiteral("12207")},
        {"a state in small letters", State, QStringLiteral("tx"), QStringLiteral("TX"), QStringLiteral("TX")},
        {"a state of full-width letters", State, QStringLiteral("\uFF2E\uFF39"), QStringLiteral("NY"), QStringLiteral("NY")},
        {"an SSN with en dashes", Ssn, QStringLiteral("234\u201356\u20137890"), QStringLiteral("234567890"),
         QStringLiteral("234-56-7890")},
        {"an SSN of full-width digits", Ssn, QStringLiteral("\uFF12\uFF13\uFF14-\uFF15\uFF16-\uFF17\uFF18\uFF19\uFF10"),
         QStringLiteral("234567890"), QStringLiteral("234-56-7890")},
    };
    AddCompany(1, QStringLiteral("Acme"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"PERSON", "1095B", "1095B2", "1095C", "1095C2"})
            Db().Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(table)));
        Person p;
        const char* column = c.box == Zip ? "ZIP" : c.box == State ? "STATE" : "SSN";
        const char* formColumn = c.box == Zip ? "R_POSTALCODE" : c.box == State ? "R_STATE" : "R_SSN";
        AddPerson(p);
        Db().Execute(QStringLiteral("UPDATE PERSON SET %1 = ? WHERE PERSID = 1").arg(QLatin1String(column)), {c.stored});
        Db().Execute(QStringLiteral("UPDATE PERSON SET NAMELIST = SSN || '   Doe, Ann' WHERE PERSID = 1"));
        AddFormRows(1, 1);
        AddFormRows(1, 1, QStringLiteral("2"));
        for (const char* table : {"1095B", "1095C"})
            Db().Execute(QStringLiteral("UPDATE [%1] SET R_FNAME = 'Ann', R_LNAME = 'Doe', R_ADDR = '2 Elm St', R_CITY = 'Albany', "
                                        "R_STATE = ?, R_POSTALCODE = ?, R_SSN = ? WHERE PERSID = 1")
                             .arg(QLatin1String(table)),
                         {c.box == State ? c.stored : p.state, c.box == Zip ? c.stored : p.zip, c.box == Ssn ? c.stored : p.ssn});
        EditFromManager(1, 1, [&](frmEmployees* f) {
            ui::Control* box = c.box == Zip ? static_cast<ui::Control*>(f->txtZip)
                               : c.box == State ? static_cast<ui::Control*>(f->cboState)
                                                : static_cast<ui::Control*>(f->txtSSN);
            testing_support::Type(box, c.typed);
            Click(f->cmdSave);
        });
        dialogs.VerifyAndClear();
        testing_support::Settle();
        EXPECT_EQ(Text(QStringLiteral("SELECT %1 FROM PERSON WHERE PERSID = 1").arg(QLatin1String(column))), c.expected);
        for (const char* table : {"1095B", "1095C"})
            EXPECT_EQ(Text(QStringLiteral("SELECT group_concat(%1, '|') FROM [%2] WHERE PERSID = 1")
                               .arg(QLatin1String(formColumn), QLatin1String(table))),
                      c.expected + QLatin1Char('|') + c.expected)
                << table;
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM [1095C] f JOIN PERSON e ON e.COMPANYID = f.COMPFEDID "
                                       "AND e.PERSID = f.PERSID AND e.SSN = f.R_SSN")),
                  2)
            << "each form matches its employee by the SSN's text";
    }
}

// A name pasted into the employee screen takes the name rule every route shares when the box is
// left: the symbols no name holds go, hyphens, periods and apostrophes stay.
TEST_F(EmployeeTest, APastedNameLosesTheSymbolsNoNameHoldsWhenLeft)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddPerson(Person{});
    EditFromManager(1, 1, [&](frmEmployees* f) {
        f->txtLName->SetText(QStringLiteral("O'Brien-Lee (Jr.) #2"));
        testing_support::Leave(f->txtLName, f->txtFName);
        EXPECT_EQ(f->txtLName->Text(), QStringLiteral("O'Brien-Lee Jr. 2"));
        // Pasted and saved without leaving the box: the save reads it by the same rule.
        f->txtFName->SetText(QStringLiteral("Ann (Mary)"));
        Click(f->cmdSave);
    });
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text(QStringLiteral("SELECT LNAME FROM PERSON WHERE PERSID = 1")), QStringLiteral("O\"Brien-Lee Jr. 2"));
    EXPECT_EQ(Text(QStringLiteral("SELECT FNAME FROM PERSON WHERE PERSID = 1")), QStringLiteral("Ann Mary"));
}

} // namespace

namespace {

// Every value of the employee stored in another layout that reads alike (a leading blank,
// full-width letters and digits, a zero-width space inside, an SSN or telephone of digits alone, a
// state in small letters), its first form holding those values as a copy leaves them: a save that
// changes nothing changes no byte of the employee, the company or that form. The second form holds
// older values of the employee and has not gone out: it takes the employee as his row holds him,
// byte for byte as the first form holds him.
TEST_F(EmployeeTest, AnUnchangedSaveChangesNoByteOfTheEmployeeOrItsForms)
{
    using value_cases::OtherLayoutFor;
    const struct {
        const char* column;
        const char* form;   // the forms' column the save copies it into; none for the telephone
        ValueKind kind;
        QString shown;
    } values[] = {
        {"FNAME", "R_FNAME", K::Name, "Ann"},           {"LNAME", "R_LNAME", K::Name, "Doe"},
        {"ADDRESS1", "R_ADDR", K::Street, "2 Elm St"},  {"CITY", "R_CITY", K::City, "Albany"},
        {"STATE", "R_STATE", K::State, "NY"},           {"ZIP", "R_POSTALCODE", K::Zip, "12207"},
        {"PHONE", nullptr, K::Phone, "(518) 555-0142"}, {"SSN", "R_SSN", K::Ssn, "234-56-7890"},
    };
    AddCompany(1, QStringLiteral("Acme"));
    const QStringList tables = testing_support::PeopleAndFormTables();
    for (int round = 0; round < value_cases::OtherLayoutRounds(); ++round) {
        SCOPED_TRACE(round);
        for (const char* table : {"PERSON", "1095B", "1095B2", "1095C", "1095C2"})
            Db().Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(table)));
        AddPerson(Person{});
        for (const auto& v : values) {
            // A layout both the employee's column and the forms' hold.
            int width = testing_support::ColumnSize(Db(), "PERSON", v.column);
            if (v.form)
                for (const char* table : {"1095B", "1095C"})
                    width = std::min(width, testing_support::ColumnSize(Db(), table, v.form));
            Db().Execute(QStringLiteral("UPDATE PERSON SET %1 = ?").arg(QLatin1String(v.column)),
                         {OtherLayoutFor(v.kind, v.shown, round, width)});
        }
        Db().Execute(QStringLiteral("UPDATE PERSON SET MNAME = '', SUFFIX = '', NAMELIST = SSN || '   Doe, Ann'"));
        AddFormRows(1, 1);
        AddFormRows(1, 1, QStringLiteral("2"));
        // The first form holds the employee as a copy left it; the second older values.
        for (const char* table : {"1095B", "1095C"})
            Db().Execute(QStringLiteral("UPDATE [%1] SET R_FNAME = (SELECT FNAME FROM PERSON), R_LNAME = (SELECT LNAME FROM "
                                        "PERSON), R_MNAME = '', R_SUFFIX = '', R_ADDR = (SELECT ADDRESS1 FROM PERSON), R_CITY = "
                                        "(SELECT CITY FROM PERSON), R_STATE = (SELECT STATE FROM PERSON), R_POSTALCODE = "
                                        "(SELECT ZIP FROM PERSON), R_SSN = (SELECT SSN FROM PERSON) WHERE ID_CLIENT = '1'")
                             .arg(QLatin1String(table)));
        auto expected = testing_support::SnapshotTables(Db(), tables);
        for (const char* table : {"1095B", "1095C"}) {
            const QString t = QString::fromLatin1(table) + QLatin1Char('.');
            const auto first = std::find_if(expected.begin(), expected.end(), [&](const auto& row) {
                const auto client = row.find(t + QStringLiteral("ID_CLIENT"));
                return client != row.end() && client->second == QLatin1String("1");
            });
            ASSERT_NE(first, expected.end());
            const auto copied = *first;
            for (auto& row : expected)
                if (const auto client = row.find(t + QStringLiteral("ID_CLIENT")); client != row.end() && client->second == "2")
                    for (const char* column : {"R_FNAME", "R_LNAME", "R_MNAME", "R_SUFFIX", "R_ADDR", "R_CITY", "R_STATE",
                                               "R_POSTALCODE", "R_SSN"})
                        row[t + QLatin1String(column)] = copied.at(t + QLatin1String(column));
        }
        EditFromManager(1, 1, [&](frmEmployees* f) { Click(f->cmdSave); });
        dialogs.VerifyAndClear();
        testing_support::Settle();
        EXPECT_EQ(ChangedColumns(expected, testing_support::SnapshotTables(Db(), tables)), "");
    }
}

} // namespace

namespace {

// Forms of the employee that hold another street, city and ZIP code than the employee (an import
// or an older version left them so) and went out printed and e-filed that way. A save, or a save
// that goes on to the next employee, copies into them what the user changed of the employee, into
// the columns made of it and no other; a save that changes nothing copies nothing. The print and
// e-file marks stay as they are, and the forms of another employee or another company are not
// touched.
TEST_F(EmployeeTest, ASaveCopiesIntoTheFormsOnlyWhatTheUserChanged)
{
    using testing_support::Focus;
    using testing_support::Leave;
    using testing_support::SnapshotTables;
    AddCompany(1, QStringLiteral("Acme"));
    AddCompany(2, QStringLiteral("Other"), QStringLiteral("30-7654321"));
    AddPerson(Person{});
    Person second;
    second.pers = 2;
    second.ssn = QStringLiteral("345-67-8901");
    AddPerson(second);
    Person elsewhere;
    elsewhere.company = 2;
    AddPerson(elsewhere);
    AddFormRows(1, 1);
    AddFormRows(1, 1, QStringLiteral("2"));
    AddFormRows(1, 2);
    AddFormRows(2, 1);
    const auto reset = [] {
        Db().Execute(QStringLiteral("UPDATE PERSON SET FNAME = 'Ann', ADDRESS1 = '2 Elm St', ADDRESS2 = '', CITY = 'Albany', "
                                    "STATE = 'NY', ZIP = '12207', PHONE = '', NAMELIST = SSN || '   Doe, Ann'"));
        for (const char* table : {"1095B", "1095C"})
            Db().Execute(QStringLiteral("UPDATE [%1] SET R_FNAME = 'Ann', R_LNAME = 'Doe', R_MNAME = '', R_SUFFIX = '', "
                                        "R_ADDR = '9 Old Rd', R_CITY = 'Troy', R_STATE = 'NY', R_POSTALCODE = '12180', "
                                        "R_SSN = (SELECT SSN FROM PERSON e WHERE e.COMPANYID = COMPFEDID AND e.PERSID = [%1].PERSID), "
                                        "PRINTED = -1, EFILE = 'Y'")
                             .arg(QLatin1String(table)));
    };
    const auto retype = [](ui::TextBox* box, const QString& text, ui::Control* next) {
        Focus(box);
        box->SetText(QString());
        testing_support::Type(box, text);
        Leave(box, next);
    };
    using Copied = std::vector<std::pair<const char*, QString>>;   // form column, value in every form of the employee
    const struct {
        const char* name;
        std::function<void(frmEmployees*)> edit;
        Copied copied;
        bool next = false;   // Save and go on to the next employee
    } cases[] = {
        {"nothing typed", [](frmEmployees*) {}, {}},
        {"nothing typed, going on", [](frmEmployees*) {}, {}, true},
        {"the same city typed again", [&](frmEmployees* f) { retype(f->txtCity, QStringLiteral("Albany"), f->txtPhone); }, {}},
        {"the city", [&](frmEmployees* f) { retype(f->txtCity, QStringLiteral("Schenectady"), f->txtPhone); },
         {{"R_CITY", QStringLiteral("Schenectady")}}},
        {"the city, going on", [&](frmEmployees* f) { retype(f->txtCity, QStringLiteral("Schenectady"), f->txtPhone); },
         {{"R_CITY", QStringLiteral("Schenectady")}}, true},
        {"the ZIP code", [&](frmEmployees* f) { retype(f->txtZip, QStringLiteral("12208"), f->txtPhone); },
         {{"R_POSTALCODE", QStringLiteral("12208")}}},
        {"the street", [&](frmEmployees* f) { retype(f->txtAddress1, QStringLiteral("5 New St"), f->txtPhone); },
         {{"R_ADDR", QStringLiteral("5 New St")}}},
        {"the first name", [&](frmEmployees* f) { retype(f->txtFName, QStringLiteral("Anne"), f->txtPhone); },
         {{"R_FNAME", QStringLiteral("Anne")}}},
        {"the telephone, which no form holds",
         [&](frmEmployees* f) { retype(f->txtPhone, QStringLiteral("5185550111"), f->txtCity); }, {}},
    };
    const QStringList forms{QStringLiteral("1095B"), QStringLiteral("1095B2"), QStringLiteral("1095C"), QStringLiteral("1095C2")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        auto expected = SnapshotTables(Db(), forms);
        for (auto& row : expected)
            for (const char* table : {"1095B", "1095C"}) {
                const QString t = QString::fromLatin1(table);
                const auto company = row.find(t + QStringLiteral(".COMPFEDID"));
                if (company == row.end() || company->second != QLatin1String("1") || row[t + QStringLiteral(".PERSID")] != "1")
                    continue;
                for (const auto& [column, value] : c.copied)
                    row[t + QLatin1Char('.') + QLatin1String(column)] = value;
            }
        EditFromManager(1, 1, [&](frmEmployees* f) {
            c.edit(f);
            Click(c.next ? f->cmdNew : f->cmdSave);
            if (c.next) {
                EXPECT_EQ(f->txtPersID->Text(), QString()) << "blank for the next employee";
                f->Unload();
            }
        });
        dialogs.VerifyAndClear();
        testing_support::Settle();
        EXPECT_EQ(ChangedColumns(expected, SnapshotTables(Db(), forms)), "");
    }
}

} // namespace
