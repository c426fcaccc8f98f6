// A company in a territory of the United States (Puerto Rico, Guam, ...) on the company screen: an
// address in the United States with a state and a ZIP code, entered, stored, opened again and
// copied into the company's forms; and one stored earlier as an address abroad.
#include "CompanyFixture.h"

using namespace testing_support;

namespace {

const QString kTitle = QStringLiteral("Company Data");

} // namespace

// Picked from the list, a territory lays the address out as the United States' (the state list and
// the ZIP box, no postal code), its code in the state box where none is given; the ZIP code is
// judged as a United States one; the save stores a state and a ZIP code, with no foreign notice,
// and the company opens again as it was saved.
TEST_F(CompanyTest, ACompanyInATerritoryIsEnteredAsAUnitedStatesAddress)
{
    struct Case {
        const char* country;
        const char* state;     // typed into the state box; "" leaves it as the pick fills it
        const char* zip;
        const char* pastedZip; // put into the ZIP box as a paste does, after the typing; "" none
        QString refused;       // the save's message; empty: stored
        const char* stored;    // STATE|ZIP|PROVINCE|POSTALCODE|COUNTRYCODE|COUNTRYNAME
    };
    const Case cases[] = {
        {"PUERTO RICO", "PR", "00901", "", "", "PR|00901|||PR|PUERTO RICO"},
        {"GUAM", "", "96910", "", "", "GU|96910|||GU|GUAM"},
        {"VIRGIN ISLANDS (U.S.)", "", "00802-1234", "", "", "VI|00802-1234|||VI|VIRGIN ISLANDS (U.S.)"},
        {"GUAM", "", "96910", "96910-12", QStringLiteral("Please enter valid zip code for the company."), ""},
        {"PUERTO RICO", "", "", "A1B 2C3", QStringLiteral("Please enter valid zip code for the company."), ""},
        // A territory is the state of its address: another state beside it names two places.
        {"NORTHERN MARIANA ISLANDS", "NY", "10001", "", QStringLiteral("The state of an address in NORTHERN MARIANA ISLANDS is MP, not NY."), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.country) + " " + c.zip + c.pastedZip);
        frmCompany* f = OpenBlankCompanyScreen();
        Type(f->txtTIN, QStringLiteral("201234567"));
        Type(f->txtCoName, QStringLiteral("Isla Foods"));
        Type(f->txtAddress1, QStringLiteral("1 Calle Sol"));
        const int entry = CountryIndex(f->cboCountry, QLatin1String(c.country));
        ASSERT_GE(entry, 0);
        Pick(f->cboCountry, entry);
        Settle();
        // The United States' layout, the territory's code in the state box.
        const QString code = f->lblCountryCode->Caption();
        EXPECT_EQ(f->cboState->Text(), code);
        EXPECT_TRUE(f->cboState->Enabled());
        EXPECT_EQ(f->txtZip->Top(), 2640);
        EXPECT_GE(f->txtPostal->Top(), f->ScaleHeight());
        EXPECT_GE(f->txtLocale->Top(), f->ScaleHeight());
        EXPECT_EQ(f->Label8->Caption(), QStringLiteral("City, State, Zip code:"));
        Type(f->txtCity, QStringLiteral("Capital"));
        if (*c.state)
            Type(f->cboState, QLatin1String(c.state));
        if (*c.zip)
            Type(f->txtZip, QLatin1String(c.zip));
        if (*c.pastedZip)
            f->txtZip->SetText(QLatin1String(c.pastedZip));
        Type(f->txtPhone, QStringLiteral("7875550100"));
        Type(f->txtContactName, QStringLiteral("Ana Ruiz"));
        // No "Foreign Payer" notice: an unexpected box fails the test.
        if (!c.refused.isEmpty())
            dialogs.ExpectMsgBox(c.refused, ui::vbOK, kTitle);
        Click(f->cmdSave);
        Settle();
        dialogs.VerifyAndClear();
        if (!c.refused.isEmpty()) {
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM COMPANY")), 0) << "nothing is stored";
            f->Unload();
            Settle();
            continue;
        }
        EXPECT_EQ(Text(QStringLiteral("SELECT STATE || '|' || ZIP || '|' || PROVINCE || '|' || POSTALCODE || '|' || COUNTRYCODE "
                                      "|| '|' || COUNTRYNAME FROM COMPANY")),
                  QLatin1String(c.stored));

        // Opened again: as saved, in the same layout, nothing changed.
        const long long id = Count(QStringLiteral("SELECT COMPANYID FROM COMPANY"));
        frmCompany* again = OpenStoredCompanyScreen(int(id));
        EXPECT_EQ(again->lblCountryCode->Caption(), code);
        EXPECT_EQ(again->cboState->Text(), QString::fromLatin1(c.stored).section(QLatin1Char('|'), 0, 0));
        EXPECT_EQ(again->txtZip->Text(), QString::fromLatin1(c.stored).section(QLatin1Char('|'), 1, 1));
        EXPECT_EQ(again->txtZip->Top(), 2640);
        EXPECT_FALSE(again->CompanyChanged());
        again->Unload();
        if (frmMasterPayers* m = ui::Forms::Find<frmMasterPayers>())
            m->Unload();
        Settle();
        Db().Execute(QStringLiteral("DELETE FROM COMPANY"));
    }
}

// A company the screen once stored in a territory as an address abroad (no state, its ZIP code
// kept as a postal code, a region in the province) opens as stored, in the United States' layout,
// without a word, and is left unchanged when closed. Saved, it becomes a United States address:
// the territory's code is its state and the postal code it was kept with its ZIP code, and its
// forms (the 1095-C's Boxes 12 and 13, the 1095-B's Part III, the 1094-C's and 1094-B's filer)
// take that state and ZIP code. Kept without a postal code, it opens as incomplete, and the save
// asks for the ZIP code and stores nothing.
TEST_F(CompanyTest, ACompanyStoredInATerritoryAsAbroadOpensAsStoredAndIsSavedAsAUnitedStatesAddress)
{
    const auto company = [this] {
        return Text(QStringLiteral("SELECT STATE || '|' || ZIP || '|' || PROVINCE || '|' || POSTALCODE || '|' || COUNTRYCODE "
                                   "|| '|' || COUNTRYNAME FROM COMPANY WHERE COMPANYID = 1"));
    };
    const QStringList forms = {QStringLiteral("1095C"), QStringLiteral("1095B"), QStringLiteral("1094C"), QStringLiteral("1094B")};
    const auto formAddresses = [&] {
        QStringList out;
        for (const QString& t : forms)
            out << Text(QStringLiteral("SELECT P_STATE || '|' || P_POSTALCODE FROM [%1] WHERE COMPFEDID = 1").arg(t));
        return out;
    };
    const struct {
        const char* postal;   // the postal code it was kept with
        const char* saved;    // the company once saved; "" refused
        QString message;
    } cases[] = {
        {"00901", "PR|00901|||PR|PUERTO RICO", QString()},
        {"", "", QStringLiteral("Please enter a vaild zip code for the company.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.postal);
        AddCompany({});
        Db().Execute(QStringLiteral("UPDATE COMPANY SET STATE = '', ZIP = '', PROVINCE = 'San Juan', POSTALCODE = ?, "
                                    "COUNTRYCODE = 'PR', COUNTRYNAME = 'PUERTO RICO' WHERE COMPANYID = 1"),
                     {QString::fromLatin1(c.postal)});
        AddFormRows(1, 1);
        Db().Execute(QStringLiteral("INSERT INTO [1095B] (COMPFEDID, PERSID, ID_CLIENT, P_NAME) VALUES (1, 1, '1', 'old')"));
        Db().Execute(QStringLiteral("INSERT INTO [1094B] (COMPFEDID, P_NAME) VALUES (1, 'old')"));
        for (const QString& t : forms)
            Db().Execute(QStringLiteral("UPDATE [%1] SET P_STATE = 'San Juan', P_POSTALCODE = 'PUERTO RICO 00901'").arg(t));
        const QString stored = company();
        const QStringList storedForms = formAddresses();

        // Opened and closed: shown as stored, nothing asked, nothing changed.
        const QString incomplete = QStringLiteral("Incomplete Information.");
        if (!*c.postal)
            dialogs.ExpectMsgBox(incomplete, ui::vbOK, kTitle);
        frmCompany* f = OpenStoredCompanyScreen(1);
        EXPECT_EQ(f->lblCountryCode->Caption(), QStringLiteral("PR"));
        EXPECT_EQ(f->lblCountryName->Caption(), QStringLiteral("PUERTO RICO"));
        EXPECT_EQ(f->cboState->Text(), QString());
        EXPECT_EQ(f->txtZip->Text(), QString());
        EXPECT_EQ(f->txtZip->Top(), 2640);
        EXPECT_TRUE(f->cboState->Enabled());
        EXPECT_FALSE(f->CompanyChanged());
        Click(f->cmdClose);
        Settle();
        dialogs.VerifyAndClear();
        EXPECT_EQ(company(), stored);
        EXPECT_EQ(formAddresses(), storedForms);

        // Saved.
        if (!*c.postal)
            dialogs.ExpectMsgBox(incomplete, ui::vbOK, kTitle);
        f = OpenStoredCompanyScreen(1);
        if (!c.message.isEmpty())
            dialogs.ExpectMsgBox(c.message, ui::vbOK, kTitle);
        Click(f->cmdSave);
        Settle();
        dialogs.VerifyAndClear();
        if (c.message.isEmpty()) {
            EXPECT_EQ(company(), QLatin1String(c.saved));
            EXPECT_EQ(formAddresses(), QStringList(4, QStringLiteral("PR|00901")));
        } else {
            EXPECT_EQ(company(), stored) << "nothing is stored";
            EXPECT_EQ(formAddresses(), storedForms);
            ASSERT_TRUE(ui::Forms::IsLoaded<frmCompany>());
            EXPECT_EQ(f->cboState->Text(), QStringLiteral("PR")) << "the territory's code stands in the state box";
            f->Unload();
        }
        if (frmMasterPayers* m = ui::Forms::Find<frmMasterPayers>())
            m->Unload();
        Settle();
        for (const char* t : {"COMPANY", "PERSON", "[1095C]", "[1095C2]", "[1095B]", "[1094C]", "[1094B]"})
            Db().Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }
}
