// A company save copies the company into its forms and transmittals: a form that has not gone out
// takes it whole on every save, changed or not; a printed or e-filed form takes only what the save
// changed; a form that holds its values already is not written. A transmittal went out with its
// company's forms: printed when the print marked them with it, e-filed when they were.
#include "CompanyFixture.h"
#include "support/RowSnapshot.h"

using testing_support::ChangedColumns;
using testing_support::Click;
using testing_support::Settle;
using testing_support::SnapshotTables;

namespace {

const char* const kForms[] = {"1095B", "1095C", "1094B", "1094C"};

// changed / unchanged save × forms not out / printed / e-filed × the forms' values equal to the
// company's / other / empty, over the 1095-B, the 1095-C and both transmittals. Two columns tell
// them apart: the city, which the changed save changes, and the name, which no save changes.
// Another company's forms, holding other values, are never touched.
TEST_F(CompanyTest, ASaveCopiesTheCompanyIntoItsFormsThatHaveNotGoneOutAndWhatItChangedIntoTheOthers)
{
    AddCompany({});
    Company second;
    second.id = 2;
    second.ein = QStringLiteral("30-7654321");
    second.office = QStringLiteral("0002");
    AddCompany(second);
    Db().Execute(QStringLiteral("CREATE TEMP TABLE FormWrites (n INTEGER)"));
    Db().Execute(QStringLiteral("INSERT INTO FormWrites VALUES (0)"));
    for (const char* table : kForms)
        Db().Execute(QStringLiteral("CREATE TEMP TRIGGER [count_%1] AFTER UPDATE ON main.[%1] BEGIN "
                                    "UPDATE FormWrites SET n = n + 1; END")
                         .arg(QLatin1String(table)));
    enum class Out { No, Printed, Efiled };
    const struct {
        const char* name;
        QString city, name1;   // what the forms hold before the save
    } values[] = {
        {"equal", QStringLiteral("Albany"), QStringLiteral("Acme")},
        {"other", QStringLiteral("Troy"), QStringLiteral("Old Name")},
        {"empty", QString(), QString()},
    };
    const QStringList tables{QStringLiteral("1095B"), QStringLiteral("1095C"), QStringLiteral("1094B"), QStringLiteral("1094C")};
    for (const bool changed : {false, true})
        for (const Out out : {Out::No, Out::Printed, Out::Efiled})
            for (const auto& v : values) {
                SCOPED_TRACE(std::string(changed ? "changed save, " : "unchanged save, ")
                             + (out == Out::No ? "not out, " : out == Out::Printed ? "printed, " : "e-filed, ") + "form values "
                             + v.name);
                Db().Execute(QStringLiteral("UPDATE COMPANY SET CITY = 'Albany'"));
                for (const char* table : kForms)
                    Db().Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(table)));
                for (int company : {1, 2}) {
                    for (const char* table : {"1095B", "1095C"})
                        Db().Execute(QStringLiteral("INSERT INTO [%1] (COMPFEDID, PERSID, ID_CLIENT, FINISHED) VALUES (?, 1, '1', -1)")
                                         .arg(QLatin1String(table)),
                                     {company});
                    Db().Execute(QStringLiteral("INSERT INTO [1094B] (COMPFEDID, CORRECTED) VALUES (?, '')"), {company});
                    Db().Execute(QStringLiteral("INSERT INTO [1094C] (COMPFEDID, CORRECTED) VALUES (?, '')"), {company});
                }
                // Every other value of the company as it holds it; company 2's forms hold others.
                for (const char* table : kForms) {
                    const QString t = QLatin1String(table);
                    Db().Execute(QStringLiteral("UPDATE [%1] SET FEDERALID = '20-1234567', P_NAME2 = '', P_ADDRLN1 = '1 Main St', "
                                                "P_ADDRLN2 = '', P_STATE = 'NY', P_POSTALCODE = '12207', "
                                                "P_PHONE = '(518) 555-0100', P_CITY = ?, P_NAME = ? WHERE COMPFEDID = 1")
                                     .arg(t),
                                 {v.city, v.name1});
                    Db().Execute(QStringLiteral("UPDATE [%1] SET P_CITY = 'Troy', P_NAME = 'Old Name' WHERE COMPFEDID = 2").arg(t));
                }
                for (const char* table : {"1094B", "1094C"})
                    Db().Execute(QStringLiteral("UPDATE [%1] SET P_CONTACT = 'Pat Lee'").arg(QLatin1String(table)));
                if (out == Out::Printed) {
                    // Printed with its transmittal.
                    Db().Execute(QStringLiteral("UPDATE [1095B] SET PRINTED = -1, YEAR = 'B94' WHERE COMPFEDID = 1"));
                    Db().Execute(QStringLiteral("UPDATE [1095C] SET PRINTED = -1, YEAR = 'C94' WHERE COMPFEDID = 1"));
                } else if (out == Out::Efiled) {
                    for (const char* table : {"1095B", "1095C"})
                        Db().Execute(QStringLiteral("UPDATE [%1] SET EFILE = 'Y' WHERE COMPFEDID = 1").arg(QLatin1String(table)));
                }
                Db().Execute(QStringLiteral("UPDATE FormWrites SET n = 0"));

                auto expected = SnapshotTables(Db(), tables);
                for (auto& row : expected)
                    for (const QString& table : tables) {
                        const QString t = table + QLatin1Char('.');
                        if (!row.count(t + QStringLiteral("P_CITY")) || row[t + QStringLiteral("COMPFEDID")] != QLatin1String("1"))
                            continue;
                        if (changed)
                            row[t + QStringLiteral("P_CITY")] = QStringLiteral("Schenectady");
                        else if (out == Out::No)
                            row[t + QStringLiteral("P_CITY")] = QStringLiteral("Albany");
                        if (out == Out::No)
                            row[t + QStringLiteral("P_NAME")] = QStringLiteral("Acme");
                    }
                frmCompany* f = OpenStoredCompanyScreen(1);
                if (changed) {
                    testing_support::Focus(f->txtCity);
                    f->txtCity->SetText(QString());
                    testing_support::Type(f->txtCity, QStringLiteral("Schenectady"));
                    testing_support::Leave(f->txtCity, f->txtEmail);
                }
                Click(f->cmdSave);
                Settle();
                dialogs.VerifyAndClear();
                EXPECT_FALSE(ui::Forms::IsLoaded<frmCompany>()) << "saved and closed";
                EXPECT_EQ(ChangedColumns(expected, SnapshotTables(Db(), tables)), "");
                if (!changed && QLatin1String(v.name) == QLatin1String("equal")) {
                    EXPECT_EQ(Count(QStringLiteral("SELECT n FROM FormWrites")), 0) << "nothing to copy, nothing written";
                }
                if (ui::Forms::IsLoaded<frmMasterPayers>())
                    frmMasterPayersForm()->Unload();
            }
}

} // namespace

namespace {

// A company of many forms is copied a few hundred forms at a time: every form takes what it
// should, whichever share it falls in and whatever its neighbours take (the last share part
// full), and another company's forms stay as they are.
TEST_F(CompanyTest, ASaveCopiesTheCompanyIntoEachOfItsManyFormsAsIntoOne)
{
    AddCompany({});
    Company second;
    second.id = 2;
    second.ein = QStringLiteral("30-7654321");
    second.office = QStringLiteral("0002");
    AddCompany(second);
    const int kForms1095C = 700;
    Db().Execute(QStringLiteral("UPDATE COMPANY SET CITY = 'Albany'"));
    Db().Execute(QStringLiteral("BEGIN"));
    for (int company : {1, 2})
        for (int p = 1; p <= (company == 1 ? kForms1095C : 5); ++p)
            // Forms printed, not out, and holding the company's name or another, interleaved.
            Db().Execute(QStringLiteral("INSERT INTO [1095C] (COMPFEDID, PERSID, ID_CLIENT, FINISHED, FEDERALID, P_NAME2, P_ADDRLN1, "
                                        "P_ADDRLN2, P_STATE, P_POSTALCODE, P_PHONE, P_CITY, P_NAME, PRINTED, YEAR) VALUES "
                                        "(?, ?, '1', -1, '20-1234567', '', '1 Main St', '', 'NY', '12207', '(518) 555-0100', ?, ?, ?, ?)"),
                         {company, p, p % 2 ? QStringLiteral("Albany") : QStringLiteral("Troy"),
                          p % 5 == 0 ? QStringLiteral("Acme") : QStringLiteral("Old Name"), p % 3 == 0 ? -1 : 0,
                          p % 3 == 0 ? QStringLiteral("C94") : QString()});
    Db().Execute(QStringLiteral("COMMIT"));
    const QStringList tables{QStringLiteral("1095C")};
    auto expected = SnapshotTables(Db(), tables);
    for (auto& row : expected) {
        if (row[QStringLiteral("1095C.COMPFEDID")] != QLatin1String("1"))
            continue;
        // The changed city reaches every form; the rest the forms that have not gone out.
        row[QStringLiteral("1095C.P_CITY")] = QStringLiteral("Schenectady");
        if (row[QStringLiteral("1095C.PRINTED")] == QLatin1String("0"))
            row[QStringLiteral("1095C.P_NAME")] = QStringLiteral("Acme");
    }
    frmCompany* f = OpenStoredCompanyScreen(1);
    testing_support::Focus(f->txtCity);
    f->txtCity->SetText(QString());
    testing_support::Type(f->txtCity, QStringLiteral("Schenectady"));
    testing_support::Leave(f->txtCity, f->txtEmail);
    Click(f->cmdSave);
    Settle();
    dialogs.VerifyAndClear();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmCompany>()) << "saved and closed";
    EXPECT_EQ(ChangedColumns(expected, SnapshotTables(Db(), tables)), "");
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 1 AND P_CITY = 'Schenectady'")), kForms1095C);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 1 AND P_NAME = 'Acme'")),
              kForms1095C - kForms1095C / 3 + kForms1095C / 15);
}

} // namespace

namespace {

// A transmittal's contact person and telephone are its own once its screen saved them: a company
// save that changes neither leaves them, one that changes them reaches only the transmittals that
// held the company's former ones, whether the transmittal went out or not; one that holds none
// takes the company's.
TEST_F(CompanyTest, ATransmittalKeepsTheContactItsScreenSaved)
{
    AddCompany({});
    const auto contactOf = [this](const char* table, const char* corrected) {
        return Scalar(QStringLiteral("SELECT IFNULL(P_CONTACT, '') || ' / ' || IFNULL(P_PHONE, '') FROM [%1] WHERE COMPFEDID = 1 "
                                     "AND IFNULL(CORRECTED, '') = ?")
                          .arg(QLatin1String(table)),
                      {QString::fromLatin1(corrected)})
            .toString();
    };
    for (const bool printed : {false, true}) {
        SCOPED_TRACE(printed ? "printed" : "not out");
        for (const char* table : {"1095C", "1094B", "1094C"})
            Db().Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(table)));
        Db().Execute(QStringLiteral("UPDATE COMPANY SET CONTACTNAME = 'Pat Lee', TELEPHONE = '(518) 555-0100'"));
        Db().Execute(QStringLiteral("INSERT INTO [1095C] (COMPFEDID, PERSID, ID_CLIENT, FINISHED, PRINTED, YEAR) VALUES (1, 1, '1', -1, ?, ?)"),
                     {printed ? -1 : 0, printed ? QStringLiteral("C94") : QString()});
        // The 1094-C saved with a contact of its own; its corrected one and the 1094-B hold the
        // company's and none.
        Db().Execute(QStringLiteral("INSERT INTO [1094C] (COMPFEDID, CORRECTED, P_CONTACT, P_PHONE) VALUES (1, '', 'Ria O\"Neil', '(212) 555-0123')"));
        Db().Execute(QStringLiteral("INSERT INTO [1094C] (COMPFEDID, CORRECTED, P_CONTACT, P_PHONE) VALUES (1, 'X', 'Pat Lee', '(518) 555-0100')"));
        Db().Execute(QStringLiteral("INSERT INTO [1094B] (COMPFEDID, P_CONTACT, P_PHONE) VALUES (1, NULL, '')"));

        frmCompany* f = OpenStoredCompanyScreen(1);
        Click(f->cmdSave);
        Settle();
        dialogs.VerifyAndClear();
        EXPECT_EQ(contactOf("1094C", ""), "Ria O\"Neil / (212) 555-0123") << "a save that changes nothing";
        EXPECT_EQ(contactOf("1094C", "X"), "Pat Lee / (518) 555-0100");
        EXPECT_EQ(contactOf("1094B", ""), "Pat Lee / (518) 555-0100") << "none takes the company's";
        if (ui::Forms::IsLoaded<frmMasterPayers>())
            frmMasterPayersForm()->Unload();

        f = OpenStoredCompanyScreen(1);
        for (auto [box, text] : {std::pair{f->txtContactName, QStringLiteral("Kim Ray")}, std::pair{f->txtPhone, QStringLiteral("5185550999")}}) {
            testing_support::Focus(box);
            box->SetText(QString());
            testing_support::Type(box, text);
            testing_support::Leave(box, f->txtEmail);
        }
        Click(f->cmdSave);
        Settle();
        dialogs.VerifyAndClear();
        EXPECT_EQ(contactOf("1094C", ""), "Ria O\"Neil / (212) 555-0123") << "its own stays";
        EXPECT_EQ(contactOf("1094C", "X"), "Kim Ray / (518) 555-0999") << "the company's follows the company";
        EXPECT_EQ(contactOf("1094B", ""), "Kim Ray / (518) 555-0999");
        if (ui::Forms::IsLoaded<frmMasterPayers>())
            frmMasterPayersForm()->Unload();
    }
}

} // namespace
