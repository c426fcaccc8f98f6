// What the binder tests share: a fresh program folder whose small database gDatabase has open,
// scripted dialogs, and a form of offscreen kit controls.
#pragma once
#include "data/CForm.h"
#include "data/DBObj.h"
#include "data/DataTables.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>

namespace binder_tests {

// Gives every binder test a database with known rows, opened through the global gDatabase, and a
// CForm whose fields can be tied to real controls on an unshown form. A test calls DeclarePeople
// to tie them, sets its SQL templates on the binder, and checks the result through Scalar and
// Count on the same open handle. SetUp creates and closes the file before gDatabase opens it, and
// TearDown releases things in the reverse order.
inline const QChar CR = QLatin1Char('\r');

// Three people: Smith (row 1), Jones (row 2), Brown (row 3).
inline db::TableLayout PeopleLayout()
{
    db::TableLayout t;
    t.name = QStringLiteral("People");
    t.longInt(QStringLiteral("ID"))
        .text(QStringLiteral("NAME"), 50)
        .dbl(QStringLiteral("AMOUNT"))
        .currency(QStringLiteral("PAY"))
        .boolean(QStringLiteral("ACTIVE"))
        .date(QStringLiteral("HIRED"))
        .text(QStringLiteral("STATE"), 2)
        .integer(QStringLiteral("QTY"));
    return t;
}

class BinderDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        {
            auto d = testing_support::CreateEmptyDatabase(folder);
            d->CreateTable(data::SQLErrorsLayout());
            d->CreateTable(PeopleLayout());
            // Each column after NAME is Null in exactly one row, so every field type meets both a
            // value and a Null. HIRED comes once as a bare date and once with a time.
            d->Execute(QStringLiteral(
                "INSERT INTO People VALUES (1, 'Smith', NULL, 1234.5, -1, '2015-03-01', 'NY', 3);"
                "INSERT INTO People VALUES (2, 'Jones', 12.25, NULL, 0, '2015-06-15 13:05:00', 'CA', NULL);"
                "INSERT INTO People VALUES (3, 'Brown', 0.5, 10, NULL, NULL, NULL, 7);"));
            d->Close();
        }
        gDatabase().DatabaseName(folder.file(QStringLiteral("w2015.mdb")));
        ASSERT_TRUE(gDatabase().OpenDB());
        cboState->AddItem(QStringLiteral("CA"));
        cboState->AddItem(QStringLiteral("NY"));
    }

    // The binder goes first, while the database and its controls still exist. The dialogs are
    // checked last, so a message raised during the closing is noticed too.
    void TearDown() override
    {
        binder.reset();
        gDatabase().CloseDB();
        dialogs.VerifyAndClear();
    }

    // Valid only between OpenDB in SetUp and CloseDB in TearDown, since it dereferences the
    // current handle.
    db::Database& handle() { return *gDatabase().GetDBHandle(); }
    QString Scalar(const QString& sql) { return handle().Scalar(sql).toString(); }
    long long Count(const QString& sql) { return handle().Scalar(sql).toLongLong(); }

    // The people fields on the form's controls.
    void DeclarePeople()
    {
        // An entry gives the field name, control, value type, key flag and control kind. ID is the
        // only key; the label, check box and combo must name their kind because the default is a
        // text box.
        binder->AddFields({
            {QStringLiteral("ID"), txtId, ftNumber, true},
            {QStringLiteral("Name"), txtName},
            {QStringLiteral("Amount"), txtAmount, ftAmount},
            {QStringLiteral("Pay"), lblPay, ftText, false, dtCaption},
            {QStringLiteral("Active"), chkActive, ftYesNo, false, dtCheckBox},
            {QStringLiteral("Hired"), txtHired, ftDate},
            {QStringLiteral("State"), cboState, ftText, false, dtComboBox},
            {QStringLiteral("Qty"), txtQty, ftNumber},
        });
    }
    static QString PeopleSelect()
    {
        // Each <<NAME>> says which field receives the column before it. The closing blank lets a
        // test append a WHERE or ORDER BY.
        return QStringLiteral("SELECT ID <<ID>>, NAME <<NAME>>, AMOUNT <<AMOUNT>>, PAY <<PAY>>, ACTIVE <<ACTIVE>>, "
                              "HIRED <<HIRED>>, STATE <<STATE>>, QTY <<QTY>> FROM People ");
    }

    testing_support::ProgramFolder folder{false};
    testing_support::ScriptedDialogs dialogs;
    ui::Form form{QStringLiteral("frmBinderTest")};
    ui::TextBox* txtId = new ui::TextBox(&form, QStringLiteral("txtId"));
    ui::TextBox* txtName = new ui::TextBox(&form, QStringLiteral("txtName"));
    ui::TextBox* txtAmount = new ui::TextBox(&form, QStringLiteral("txtAmount"));
    ui::Label* lblPay = new ui::Label(&form, QStringLiteral("lblPay"));
    ui::CheckBox* chkActive = new ui::CheckBox(&form, QStringLiteral("chkActive"));
    ui::TextBox* txtHired = new ui::TextBox(&form, QStringLiteral("txtHired"));
    ui::ComboBox* cboState = new ui::ComboBox(&form, QStringLiteral("cboState"));
    ui::TextBox* txtQty = new ui::TextBox(&form, QStringLiteral("txtQty"));
    std::unique_ptr<CForm> binder = std::make_unique<CForm>();
};

} // namespace binder_tests
