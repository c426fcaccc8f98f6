// A stored company opened and saved unchanged writes its row back as it was, column for column,
// and writes nothing into forms that hold it already: forms that hold its texts as it stores them
// ("&", "," and "." of the name, the "#" and "/" of the street, every apostrophe) keep them byte for
// byte.
#include "CompanyFixture.h"
#include "support/RowSnapshot.h"
#include "support/ValueCases.h"
#include <functional>

using testing_support::ChangedColumns;
using testing_support::Click;
using testing_support::Settle;
using testing_support::SnapshotRows;
using value_cases::StoredTextFor;
using K = ValueKind;

TEST_F(CompanyTest, OpenAndSaveUnchangedWritesEveryColumnBackAsItWas)
{
    AddCompany({});
    AddFormRows(1, 1);
    for (int round = 0; round < value_cases::StoredTextRounds(); ++round) {
        SCOPED_TRACE(round);
        const QString street = StoredTextFor(K::Street, round).stored;
        const QString city = StoredTextFor(K::City, round).stored;
        const QString contact = "Pat " + StoredTextFor(K::Name, round).stored;
        Db().Execute(QStringLiteral("UPDATE COMPANY SET NAME = 'O\"Brien & Sons, Inc.', ADDRESS1 = ?, CITY = ?, CONTACTNAME = ? "
                                    "WHERE COMPANYID = 1"),
                     {street, city, contact});
        for (const char* table : {"1095C", "1094C"})
            Db().Execute(QStringLiteral("UPDATE [%1] SET P_NAME = (SELECT NAME FROM COMPANY), P_ADDRLN1 = ?, P_CITY = ?, "
                                        "FEDERALID = (SELECT COMP_ID FROM COMPANY), P_NAME2 = '', P_ADDRLN2 = '', "
                                        "P_STATE = (SELECT STATE FROM COMPANY), P_POSTALCODE = (SELECT ZIP FROM COMPANY), "
                                        "P_PHONE = (SELECT TELEPHONE FROM COMPANY)")
                             .arg(QLatin1String(table)),
                         {street, city});
        Db().Execute(QStringLiteral("UPDATE [1094C] SET P_CONTACT = (SELECT CONTACTNAME FROM COMPANY)"));
        const auto before = SnapshotRows(Db(), QStringLiteral("SELECT * FROM COMPANY WHERE COMPANYID = 1"));
        const QStringList forms{QStringLiteral("1095C"), QStringLiteral("1094C")};
        const auto formsBefore = testing_support::SnapshotTables(Db(), forms);

        frmCompany* f = OpenStoredCompanyScreen(1);
        EXPECT_EQ(f->txtCoName->Text(), QStringLiteral("O'Brien & Sons, Inc."));
        EXPECT_EQ(f->txtAddress1->Text(), StoredTextFor(K::Street, round).shown);
        EXPECT_EQ(f->txtCity->Text(), StoredTextFor(K::City, round).shown);
        Click(f->cmdSave);
        Settle();
        dialogs.VerifyAndClear();
        EXPECT_EQ(ChangedColumns(before, SnapshotRows(Db(), QStringLiteral("SELECT * FROM COMPANY WHERE COMPANYID = 1"))),
                  "");
        EXPECT_EQ(ChangedColumns(formsBefore, testing_support::SnapshotTables(Db(), forms)), "");
        // The forms hold the company's texts as stored.
        for (const char* table : {"1095C", "1094C"}) {
            SCOPED_TRACE(table);
            const QString t = QString::fromLatin1(table);
            EXPECT_EQ(Text(QStringLiteral("SELECT P_NAME FROM [%1] WHERE COMPFEDID = 1").arg(t)),
                      QStringLiteral("O\"Brien & Sons, Inc."));
            EXPECT_EQ(Text(QStringLiteral("SELECT P_ADDRLN1 FROM [%1] WHERE COMPFEDID = 1").arg(t)), street);
            EXPECT_EQ(Text(QStringLiteral("SELECT P_CITY FROM [%1] WHERE COMPFEDID = 1").arg(t)), city);
        }
    }
}

// A ZIP code and a telephone number kept in another layout the readers read alike (as an older
// version or another tool leaves them) stay byte for byte through a save that changes nothing.
TEST_F(CompanyTest, AnUnchangedSaveKeepsTheZipAndTelephoneAsStored)
{
    AddCompany({});
    const struct {
        const char* zip;
        const char* phone;
    } cases[] = {
        {"122071234", "5185550100"},
        {"12207-1234", "518-555-0100"},
        {"\uFF11\uFF12\uFF12\uFF10\uFF17", "(518)555-0100"},
        {"12207", "518.555.0100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zip);
        Db().Execute(QStringLiteral("UPDATE COMPANY SET ZIP = ?, TELEPHONE = ? WHERE COMPANYID = 1"),
                     {QString::fromUtf8(c.zip), QString::fromUtf8(c.phone)});
        const auto before = SnapshotRows(Db(), QStringLiteral("SELECT * FROM COMPANY WHERE COMPANYID = 1"));
        frmCompany* f = OpenStoredCompanyScreen(1);
        Click(f->cmdSave);
        Settle();
        dialogs.VerifyAndClear();
        EXPECT_EQ(ChangedColumns(before, SnapshotRows(Db(), QStringLiteral("SELECT * FROM COMPANY WHERE COMPANYID = 1"))), "");
    }
    // Typed again, the same number is stored as the box lays out what the user typed.
    Db().Execute(QStringLiteral("UPDATE COMPANY SET TELEPHONE = '5185550100' WHERE COMPANYID = 1"));
    frmCompany* f = OpenStoredCompanyScreen(1);
    testing_support::Focus(f->txtPhone);
    f->txtPhone->SetText(QString());
    testing_support::Type(f->txtPhone, QStringLiteral("5185550100"));
    testing_support::Leave(f->txtPhone, f->txtEmail);
    Click(f->cmdSave);
    Settle();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text("SELECT TELEPHONE FROM COMPANY WHERE COMPANYID = 1"), QStringLiteral("(518) 555-0100"));
}

// Every value of the company stored in another layout that reads alike (a leading blank, full-width
// letters and digits, a zero-width space inside, an EIN, ZIP code or telephone of digits alone, a
// state in small letters), and its forms holding those values as a copy leaves them: a save that
// changes nothing changes no byte of the company, its employees or their forms. A form that holds
// something else (an older name, a telephone of blanks) takes the company's bytes back: it has not
// gone out. (A transmittal's contact is its own once stored: only one that holds none takes it.)
TEST_F(CompanyTest, AnUnchangedSaveChangesNoByteOfTheCompanyOrItsForms)
{
    using value_cases::OtherLayoutFor;
    AddCompany({});
    AddFormRows(1, 1);
    Db().Execute(QStringLiteral("INSERT INTO [1095B] (COMPFEDID, PERSID, ID_CLIENT) VALUES (1, 1, '1')"));
    Db().Execute(QStringLiteral("INSERT INTO [1095B2] (COMPFEDID, PERSID, ID_CLIENT) VALUES (1, 1, '1')"));
    const std::optional<ValueKind> text;
    const struct {
        const char* column;
        std::optional<ValueKind> kind;
        QString shown;
    } values[] = {
        {"NAME", text, "Acme Tools"},      {"ADDRESS1", K::StreetLine, "1 Main St"}, {"CITY", text, "Albany"},
        {"STATE", K::State, "NY"},         {"ZIP", K::Zip, "12207"},                 {"TELEPHONE", K::Phone, "(518) 555-0100"},
        {"COMP_ID", K::Ein, "20-1234567"}, {"CONTACTNAME", text, "Pat Lee"},
    };
    const QString copied = QStringLiteral("FEDERALID = (SELECT COMP_ID FROM COMPANY), P_NAME = (SELECT NAME FROM COMPANY), "
                                          "P_NAME2 = '', P_ADDRLN1 = (SELECT ADDRESS1 FROM COMPANY), P_ADDRLN2 = '', "
                                          "P_CITY = (SELECT CITY FROM COMPANY), P_STATE = (SELECT STATE FROM COMPANY), "
                                          "P_POSTALCODE = (SELECT ZIP FROM COMPANY), P_PHONE = (SELECT TELEPHONE FROM COMPANY)");
    const QStringList tables = testing_support::PeopleAndFormTables();
    for (int round = 0; round < value_cases::OtherLayoutRounds(); ++round) {
        SCOPED_TRACE(round);
        for (const auto& v : values) {
            const QString column = QLatin1String(v.column);
            Db().Execute(QStringLiteral("UPDATE COMPANY SET %1 = ?").arg(column),
                         {OtherLayoutFor(v.kind, v.shown, round, testing_support::ColumnSize(Db(), "COMPANY", column))});
        }
        // The forms hold the company as a copy left it.
        for (const char* table : {"1095B", "1095C"})
            Db().Execute(QStringLiteral("UPDATE [%1] SET %2").arg(QLatin1String(table), copied));
        Db().Execute(QStringLiteral("UPDATE [1094C] SET P_CONTACT = (SELECT CONTACTNAME FROM COMPANY), ") + copied);
        const auto before = testing_support::SnapshotTables(Db(), tables);
        frmCompany* f = OpenStoredCompanyScreen(1);
        Click(f->cmdSave);
        Settle();
        dialogs.VerifyAndClear();
        EXPECT_FALSE(ui::Forms::IsLoaded<frmCompany>()) << "saved and closed";
        EXPECT_EQ(ChangedColumns(before, testing_support::SnapshotTables(Db(), tables)), "");

        // A form that differs takes the company back as it stores it.
        Db().Execute(QStringLiteral("UPDATE [1095C] SET P_NAME = 'old', P_PHONE = '              '"));
        Db().Execute(QStringLiteral("UPDATE [1094C] SET P_CONTACT = NULL, P_PHONE = '              '"));
        f = OpenStoredCompanyScreen(1);
        Click(f->cmdSave);
        Settle();
        dialogs.VerifyAndClear();
        EXPECT_EQ(ChangedColumns(before, testing_support::SnapshotTables(Db(), tables)), "");
    }
}

// Forms of the company that hold another street, city and ZIP code than the company (an import or
// an older version left them so) and went out printed and e-filed that way. A save copies into
// them what the user changed of the company, into the columns made of it and no other; a save that
// changes nothing copies nothing. Their print and e-file marks stay as they are, another company's
// forms are not touched, and the fax, which the screen does not show, stays as stored.
TEST_F(CompanyTest, ASaveCopiesIntoTheFormsOnlyWhatTheUserChanged)
{
    using testing_support::Focus;
    using testing_support::Leave;
    using testing_support::SnapshotTables;
    AddCompany({});
    AddFormRows(1, 1);
    Company other;
    other.id = 2;
    other.ein = QStringLiteral("30-7654321");
    other.office = QStringLiteral("0002");
    AddCompany(other);
    AddFormRows(2, 1);
    for (int company : {1, 2})
        Db().Execute(QStringLiteral("INSERT INTO [1095B] (COMPFEDID, PERSID, ID_CLIENT) VALUES (?, 1, '1')"), {company});
    const QString fax = QStringLiteral("(518) 555-0199");
    const auto reset = [&] {
        Db().Execute(QStringLiteral("UPDATE COMPANY SET ADDRESS1 = '1 Main St', ADDRESS2 = '', CITY = 'Albany', ZIP = '12207', "
                                    "TELEPHONE = '(518) 555-0100', CONTACTNAME = 'Pat Lee', FAX = ?"),
                     {fax});
        for (const char* table : {"1095B", "1095C", "1094C"})
            Db().Execute(QStringLiteral("UPDATE [%1] SET FEDERALID = '20-1234567', P_NAME = 'Acme', P_NAME2 = '', "
                                        "P_ADDRLN1 = '9 Old Rd', P_ADDRLN2 = '', P_CITY = 'Troy', P_STATE = 'NY', "
                                        "P_POSTALCODE = '12180', P_PHONE = '(518) 555-0100'")
                             .arg(QLatin1String(table)));
        Db().Execute(QStringLiteral("UPDATE [1094C] SET P_CONTACT = 'Pat Lee'"));
        for (const char* table : {"1095B", "1095C"})
            Db().Execute(QStringLiteral("UPDATE [%1] SET PRINTED = -1, EFILE = 'Y'").arg(QLatin1String(table)));
    };
    const auto retype = [](ui::TextBox* box, const QString& text, ui::Control* next) {
        Focus(box);
        box->SetText(QString());
        testing_support::Type(box, text);
        Leave(box, next);
    };
    using Copied = std::vector<std::pair<const char*, QString>>;   // form column, value in every form of company 1
    const struct {
        const char* name;
        std::function<void(frmCompany*)> edit;
        Copied copied;
        bool transmittalOnly = false;
    } cases[] = {
        {"nothing typed", [](frmCompany*) {}, {}},
        {"the same telephone typed again", [&](frmCompany* f) { retype(f->txtPhone, QStringLiteral("5185550100"), f->txtEmail); },
         {}},
        {"the telephone", [&](frmCompany* f) { retype(f->txtPhone, QStringLiteral("5185550111"), f->txtEmail); },
         {{"P_PHONE", QStringLiteral("(518) 555-0111")}}},
        {"the city", [&](frmCompany* f) { retype(f->txtCity, QStringLiteral("Schenectady"), f->txtEmail); },
         {{"P_CITY", QStringLiteral("Schenectady")}}},
        {"the ZIP code", [&](frmCompany* f) { retype(f->txtZip, QStringLiteral("12208"), f->txtEmail); },
         {{"P_POSTALCODE", QStringLiteral("12208")}}},
        {"a second street line", [&](frmCompany* f) { retype(f->txtAddress2, QStringLiteral("Suite 5"), f->txtEmail); },
         {{"P_ADDRLN1", QStringLiteral("1 Main St Suite 5")}, {"P_ADDRLN2", QString()}}},
        {"the contact", [&](frmCompany* f) { retype(f->txtContactName, QStringLiteral("Jo Ann"), f->txtEmail); },
         {{"P_CONTACT", QStringLiteral("Jo Ann")}}, true},
        {"the e-mail, which no form holds", [&](frmCompany* f) { retype(f->txtEmail, QStringLiteral("jo@example.com"), f->txtPhone); },
         {}},
    };
    const QStringList forms{QStringLiteral("1095B"), QStringLiteral("1095C"), QStringLiteral("1095C2"), QStringLiteral("1094C")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        auto expected = SnapshotTables(Db(), forms);
        for (auto& row : expected)
            for (const QString& table : forms) {
                const auto company = row.find(table + QStringLiteral(".COMPFEDID"));
                if (company == row.end() || company->second != QLatin1String("1") || table == QLatin1String("1095C2")
                    || (c.transmittalOnly && table != QLatin1String("1094C")))
                    continue;
                for (const auto& [column, value] : c.copied)
                    row[table + QLatin1Char('.') + QLatin1String(column)] = value;
            }
        frmCompany* f = OpenStoredCompanyScreen(1);
        c.edit(f);
        Click(f->cmdSave);
        Settle();
        dialogs.VerifyAndClear();
        EXPECT_FALSE(ui::Forms::IsLoaded<frmCompany>()) << "saved and closed";
        EXPECT_EQ(ChangedColumns(expected, SnapshotTables(Db(), forms)), "");
        EXPECT_EQ(Text("SELECT FAX FROM COMPANY WHERE COMPANYID = 1"), fax);
    }
}
