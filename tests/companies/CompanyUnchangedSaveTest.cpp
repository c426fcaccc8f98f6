// A stored company opened and saved unchanged writes its row back as it was, column for column,
// and hands its forms its texts as it stores them: "&", "," and "." of the name, the "#" and "/"
// of the street and every apostrophe stay (the forms show and print them as typed).
#include "CompanyFixture.h"
#include "support/RowSnapshot.h"
#include "support/ValueCases.h"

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
        const auto before = SnapshotRows(Db(), QStringLiteral("SELECT * FROM COMPANY WHERE COMPANYID = 1"));

        frmCompany* f = OpenStoredCompanyScreen(1);
        EXPECT_EQ(f->txtCoName->Text(), QStringLiteral("O'Brien & Sons, Inc."));
        EXPECT_EQ(f->txtAddress1->Text(), StoredTextFor(K::Street, round).shown);
        EXPECT_EQ(f->txtCity->Text(), StoredTextFor(K::City, round).shown);
        Click(f->cmdSave);
        Settle();
        dialogs.VerifyAndClear();
        EXPECT_EQ(ChangedColumns(before, SnapshotRows(Db(), QStringLiteral("SELECT * FROM COMPANY WHERE COMPANYID = 1"))),
                  "");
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
// something else (an older name, a telephone of blanks) is brought in line with the company's
// stored bytes, never with another layout of them.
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
    const QString companyRow = QStringLiteral("SELECT COMP_ID, NAME, ADDRESS1, CITY, STATE, ZIP, TELEPHONE, CONTACTNAME FROM COMPANY");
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

        // A form that differs takes the company's bytes as its row holds them.
        Db().Execute(QStringLiteral("UPDATE [1095C] SET P_NAME = 'old', P_PHONE = '              '"));
        Db().Execute(QStringLiteral("UPDATE [1094C] SET P_CONTACT = 'old', P_PHONE = '              '"));
        const auto company = SnapshotRows(Db(), companyRow);
        f = OpenStoredCompanyScreen(1);
        Click(f->cmdSave);
        Settle();
        dialogs.VerifyAndClear();
        EXPECT_EQ(ChangedColumns(company, SnapshotRows(Db(), companyRow)), "");
        EXPECT_EQ(ChangedColumns(before, testing_support::SnapshotTables(Db(), tables)), "");
    }
}
