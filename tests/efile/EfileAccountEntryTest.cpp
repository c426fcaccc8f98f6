// The account wizard's boxes take what the user types or pastes through the one entry step, as
// every other screen's do: the shared table of values pasted into its ZIP code, telephone and text
// boxes, a whole account entered from copied values and sent, the cursor where the user types
// first, and passwords that are never shown.
#include "EfileAccountFixture.h"
#include "support/ValueCases.h"
#include <QJsonObject>
#include <QLineEdit>

using testing_support::Click;
using testing_support::Leave;
using testing_support::Paste;
using testing_support::Type;

namespace {

class EfileAccountEntry : public EfileAccountTest {
protected:
    // The wizard on the holder panel (a stored row with its e-mail and password), every box filled.
    frmEfileAccount* OpenHolderPanel()
    {
        StoreAccount(Account());
        frmEfileAccount* f = Open();
        EXPECT_EQ(f->iStep, 0);
        return f;
    }
};

// The paste table: each value pasted (Ctrl+V) into the box of its kind and left shows what every
// route stores of it; at Next a value the kind's reader refuses is refused with the box's message,
// and one it takes goes on to the confirmation.
TEST_F(EfileAccountEntry, ValuesPastedIntoItsBoxesAreReadByTheirKindsRule)
{
    service.SetAnswer(Service::kAccount, Service::AccountCreated(Service::SampleUserId()));
    frmEfileAccount* f = OpenHolderPanel();
    const struct {
        ValueKind kind;
        ui::TextBox* box;
        QString refusal;   // at Next; empty for a box Next does not check
    } boxes[] = {
        {ValueKind::Zip, f->txtZip, QStringLiteral("Please enter a valid Zip Code.")},
        {ValueKind::Phone, f->txtPhone, QStringLiteral("Please enter a valid Phone.")},
        {ValueKind::Phone, f->txtFax, QString()},
    };
    for (const auto& b : boxes) {
        const QString kept = b.box->Text();
        for (const value_cases::ReadCase& c : value_cases::CasesOf(b.kind)) {
            // This box drops a dash its typing left at the end ("62701-" is 62701), and asks for five
            // or nine digits (four are refused, not read as a ZIP code that lost its leading zero).
            if (c.text.endsWith(QLatin1Char('-')) || (b.kind == ValueKind::Zip && c.stored.size() == 5 && !c.text.contains(c.stored)
                                                       && c.stored.startsWith(QLatin1Char('0')) && c.text.trimmed().size() == 4))
                continue;
            SCOPED_TRACE(b.box->Name().toStdString() + " <" + c.text.toStdString() + ">");
            b.box->SetText(QString());
            Paste(b.box, c.text);
            EXPECT_FALSE(b.box->Text().isEmpty()) << "the paste went in";
            Leave(b.box, f->txtFName);
            const bool refused = c.stored == value_cases::kRefused;
            if (!refused) {
                EXPECT_EQ(b.box->Text(), value_cases::StoredWhenPasted(c));
            }
            if (b.refusal.isEmpty())
                continue;
            if (refused)
                dialogs.ExpectMsgBox(b.refusal, ui::vbOK, QStringLiteral("Error"));
            Click(f->cmdNext);
            dialogs.VerifyAndClear();
            if (refused) {
                EXPECT_EQ(f->iStep, 0);
                EXPECT_EQ(f->ActiveControl(), b.box);
            } else {
                ASSERT_EQ(f->iStep, 1);
                EXPECT_EQ(Stored(b.kind == ValueKind::Zip ? QStringLiteral("Efile_ZIP") : QStringLiteral("Efile_PHONE")),
                          value_cases::StoredWhenPasted(c));
                Click(f->cmdPrevious);
                ASSERT_EQ(f->iStep, 0);
            }
        }
        b.box->SetText(kept);
    }
    // Texts of no kind of their own: the entry step alone.
    for (ui::TextBox* box : {f->txtFName, f->txtLName, f->txtCompany, f->txtAddress1, f->txtAddress2, f->txtCity}) {
        for (const value_cases::EnteredCase& c : value_cases::EnteredCases()) {
            SCOPED_TRACE(box->Name().toStdString() + " <" + c.text.toStdString() + ">");
            box->SetText(QString());
            Paste(box, c.text);
            Leave(box, box == f->txtFName ? f->txtLName : f->txtFName);
            EXPECT_EQ(box->Text(), c.pasted.isNull() ? c.entered : c.pasted);
        }
    }
    EXPECT_TRUE(service.Requests().empty());
}

// A whole account entered from copied values: what is stored and what is sent is what the user saw.
TEST_F(EfileAccountEntry, AnAccountOfCopiedValuesIsStoredAndSentAsTheUserSawIt)
{
    const QString nbsp = value_cases::kNbsp;
    service.QueueAnswer(Service::kAccount, Service::NoAccount());
    service.SetAnswer(Service::kAccount, Service::AccountCreated(Service::SampleUserId()));
    frmEfileAccount* f = Open();
    Paste(f->txtEmail, QStringLiteral("ann@example.com") + nbsp);
    Paste(f->txtPassword, QStringLiteral("Secret!9x"));
    Paste(f->txtConfirmPassword, QStringLiteral("Secret!9x"));
    Leave(f->txtConfirmPassword, f->txtEmail);
    Click(f->cmdNext);
    ASSERT_EQ(f->iStep, 0) << "the copied e-mail is taken";
    EXPECT_EQ(f->ActiveControl(), f->txtFName) << "the holder panel opens in its first box left to fill";
    ASSERT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(service.Requests()[0].Json().value(QStringLiteral("email")).toString(), QStringLiteral("ann@example.com"));

    Paste(f->txtFName, QStringLiteral("Ann") + nbsp);
    Paste(f->txtLName, QStringLiteral("O\u2019Neil\u200B"));
    Paste(f->txtCompany, QStringLiteral("Acme") + nbsp + QStringLiteral("Tools"));
    Paste(f->txtAddress1, QStringLiteral("\uFEFF1 Main St\r\n"));
    Paste(f->txtCity, QStringLiteral("Winston") + nbsp + QStringLiteral("Salem"));
    Type(f->cboState, QStringLiteral("ny"));
    Paste(f->txtZip, QStringLiteral("02134\u20131234"));
    Paste(f->txtPhone, QStringLiteral("(614)\u00A0555\u20140100"));
    // Create Account is pressed with Enter, straight from the last box: nothing leaves it first.
    testing_support::PressKey(f->txtPhone, ui::vbKeyReturn);
    ASSERT_EQ(f->iStep, 1);
    EXPECT_EQ(Stored(QStringLiteral("Efile_FIRSTNAME")), QStringLiteral("Ann"));
    EXPECT_EQ(Stored(QStringLiteral("Efile_LASTNAME")), QStringLiteral("O\"Neil"));
    EXPECT_EQ(Stored(QStringLiteral("Efile_COMPANY")), QStringLiteral("Acme Tools"));
    EXPECT_EQ(Stored(QStringLiteral("Efile_ADDRESS1")), QStringLiteral("1 Main St"));
    EXPECT_EQ(Stored(QStringLiteral("Efile_CITY")), QStringLiteral("Winston Salem"));
    EXPECT_EQ(Stored(QStringLiteral("Efile_ZIP")), QStringLiteral("02134-1234"));
    EXPECT_EQ(Stored(QStringLiteral("Efile_PHONE")), QStringLiteral("(614) 555-0100"));
    EXPECT_EQ(Stored(QStringLiteral("Efile_EMAIL")), QStringLiteral("ann@example.com"));
    // The confirmation shows the password masked, as its box does.
    EXPECT_EQ(f->lblPassword->Caption(), QStringLiteral("*********"));

    dialogs.ExpectMsgBox(QStringLiteral("Your account is successfully created."), ui::vbOK, QStringLiteral("Create E-file Account"));
    Click(f->cmdNext);
    ASSERT_EQ(service.Requests().size(), 2u);
    const QJsonObject create = service.Requests()[1].Json();
    EXPECT_EQ(create.value(QStringLiteral("password")).toString(), QStringLiteral("Secret!9x"));
    EXPECT_EQ(create.value(QStringLiteral("email")).toString(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(create.value(QStringLiteral("firstName")).toString(), QStringLiteral("Ann"));
    EXPECT_EQ(create.value(QStringLiteral("lastName")).toString(), QStringLiteral("O'Neil"));
    EXPECT_EQ(create.value(QStringLiteral("companyName")).toString(), QStringLiteral("Acme Tools"));
    EXPECT_EQ(create.value(QStringLiteral("phoneNumber")).toString(), QStringLiteral("(614) 555-0100"));
    const QString sent = QString::fromUtf8(service.Requests()[1].body);
    for (const QChar invisible : {QChar(0x00A0), QChar(0x200B), QChar(0xFEFF), QChar(0x2019)})
        EXPECT_FALSE(sent.contains(invisible)) << int(invisible.unicode());
}

// The wizard opens with the cursor in the first box left to fill, and no box shows a password
// unless the user asks to see it.
TEST_F(EfileAccountEntry, OpensInTheFirstBoxLeftToFillAndShowsNoPassword)
{
    {
        SCOPED_TRACE("no stored account");
        frmEfileAccount* f = Open();
        EXPECT_EQ(f->ActiveControl(), f->txtEmail);
        f->Unload();
        testing_support::Settle();
    }
    {
        SCOPED_TRACE("the e-mail stored, no password");
        Account a;
        a.password.clear();
        StoreAccount(a);
        frmEfileAccount* f = Open();
        ASSERT_EQ(f->iStep, -1);
        EXPECT_EQ(f->ActiveControl(), f->txtPassword);
        testing_support::TypeAhead(QStringLiteral("Secret!9x\tSecret!9x"));
        testing_support::Settle();
        EXPECT_EQ(f->txtEmail->Text(), QStringLiteral("ann@example.com"));
        EXPECT_EQ(f->txtPassword->Text(), QStringLiteral("Secret!9x"));
        EXPECT_EQ(f->txtConfirmPassword->Text(), QStringLiteral("Secret!9x"));
        for (ui::TextBox* box : {f->txtEmail, f->txtPassword, f->txtConfirmPassword}) {
            auto* edit = qobject_cast<QLineEdit*>(box->FocusWidget());
            ASSERT_NE(edit, nullptr);
            EXPECT_FALSE(edit->displayText().contains(QLatin1String("Secret"))) << box->Name().toStdString();
        }
        // Shown only when asked for.
        Click(f->chkPass);
        EXPECT_EQ(qobject_cast<QLineEdit*>(f->txtPassword->FocusWidget())->displayText(), QStringLiteral("Secret!9x"));
        f->Unload();
        testing_support::Settle();
    }
}

} // namespace
