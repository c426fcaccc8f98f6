// The record binder's SELECT side on a fresh database and offscreen kit controls: template
// parse and its messages, conditions, loading a row with the per-type conversions, reading and
// writing fields.
#include "BinderFixture.h"
#include "data/CGrid.h"

namespace binder_tests {
namespace {

using testing_support::ScriptedDialogs;

// Opening of the SetSelect messages for a badly formed template; the tests append CR and the
// particular reason.
const QString kImproper = QStringLiteral("CForm.SetSelect : ERROR - Improperly formatted SQL statement passed in.");

TEST_F(BinderDbTest, TemplateWithoutFromIsRefusedAndAddsNoSegment)
{
    DeclarePeople();
    // The expected box is queued before the call that raises it. The later ExecuteSelect and
    // LoadToForm must fail quietly, which is why exactly one box is counted at the end.
    dialogs.ExpectMsgBox(kImproper + CR + QStringLiteral("No FROM clause in the select statement"), ui::vbOK,
                         ui::AppTitle());
    EXPECT_FALSE(binder->SetSelect(QStringLiteral("SELECT ID <<ID>>, NAME <<NAME>> People")));
    EXPECT_TRUE(binder->SelectSegments().empty());
    EXPECT_FALSE(binder->ExecuteSelect());
    EXPECT_FALSE(binder->LoadToForm());
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].buttons, ui::vbOKOnly);
    EXPECT_EQ(dialogs.Shown()[0].icon, 0);
}

TEST_F(BinderDbTest, SegmentsOfAWellFormedTemplate)
{
    DeclarePeople();
    // Kept in a variable because SetSelect writes the upper-cased text back to its argument.
    QString sql = QStringLiteral("Select Name <<Name>>, Qty <<qty>> From People ");
    ASSERT_TRUE(binder->SetSelect(sql));
    EXPECT_EQ(sql, QStringLiteral("SELECT NAME <<NAME>>, QTY <<QTY>> FROM PEOPLE ")); // the caller's text too
    // Each placeholder closes a segment: the text before it is the SQL and the name inside it is
    // the field. The tail after the last placeholder forms a nameless segment, so three segments
    // hold two columns. Joined in order they give SELECT NAME , QTY FROM PEOPLE, with the markers
    // gone.
    const CSQLList& p = binder->SelectSegments();
    ASSERT_EQ(p.count(), 3);
    EXPECT_EQ(p.item(1).SQL(), QStringLiteral("SELECT NAME "));
    EXPECT_EQ(p.item(1).FName(), QStringLiteral("NAME"));
    EXPECT_EQ(p.item(2).SQL(), QStringLiteral(", QTY "));
    EXPECT_EQ(p.item(3).SQL(), QStringLiteral("FROM PEOPLE"));
    EXPECT_TRUE(p.item(3).FName().isEmpty());
    EXPECT_EQ(p.item(2).SeqNum(), QStringLiteral("2"));
    EXPECT_FALSE(p.item(1).Insert());
    EXPECT_EQ(binder->SelectedColumns(), 2);
    EXPECT_TRUE(binder->SelectWhere().isEmpty());
    EXPECT_EQ(binder->SelectStatement(), QStringLiteral("SELECT NAME , QTY FROM PEOPLE"));
}

TEST_F(BinderDbTest, LowerCaseTemplateLoadsLikeUpperCase)
{
    DeclarePeople();
    ASSERT_TRUE(binder->SetSelect(QStringLiteral("select name <<name>>, qty <<Qty>> from people where id = 1")));
    ASSERT_TRUE(binder->ExecuteSelect());
    EXPECT_EQ(binder->NumRecs(), 1);
    ASSERT_TRUE(binder->LoadToForm());
    EXPECT_EQ(txtName->Text(), QStringLiteral("Smith"));
    EXPECT_EQ(txtQty->Text(), QStringLiteral("3"));
}

TEST_F(BinderDbTest, SecondWhereKeepsOnlyTheMiddleText)
{
    DeclarePeople();
    ASSERT_TRUE(binder->SetSelect(QStringLiteral("SELECT NAME <<NAME>> FROM People WHERE ID = 2 WHERE ID = 1")));
    // The template is cut at each WHERE and the piece between the two is kept, so ID = 1 is
    // dropped without a message and row 2 is loaded.
    EXPECT_EQ(binder->SelectWhere(), QStringLiteral("ID = 2"));
    ASSERT_TRUE(binder->ExecuteSelect());
    ASSERT_TRUE(binder->LoadToForm());
    EXPECT_EQ(txtName->Text(), QStringLiteral("Jones"));
}

TEST_F(BinderDbTest, BadPlaceholderNamesAreRefusedWithTheirMessages)
{
    DeclarePeople();
    dialogs.ExpectMsgBox(kImproper + CR + QStringLiteral("Space character in Field Name"));
    EXPECT_FALSE(binder->SetSelect(QStringLiteral("SELECT ID <<ID>>, NAME <<NA ME>> FROM People")));
    // The segment before the faulty placeholder stays.
    EXPECT_EQ(binder->SelectSegments().count(), 1);

    // The next cases use binders of their own, because a refused template can leave segments
    // behind, as the first one did.
    CForm comma;
    comma.AddField(QStringLiteral("ID"), ftNumber, false, dtTextBox, txtId);
    dialogs.ExpectMsgBox(kImproper + CR + QStringLiteral("Found ',' in Field Name"));
    EXPECT_FALSE(comma.SetSelect(QStringLiteral("SELECT ID <<ID,X>> FROM People")));

    CForm undeclared;
    // Two boxes come in this order: CheckFieldExists reports the unknown name, then SetSelect adds
    // its own message. Both show the upper-cased NOPE although the template has nope.
    dialogs.ExpectMsgBox(QStringLiteral("CForm.CheckFieldExists : ERROR - Found field called NOPE in the SQL statement "
                                        "but the field does not exist in the Grid Fields collection."));
    dialogs.ExpectMsgBox(QStringLiteral("CForm.SetSelect : ERROR - Got a form field in the SQL that is not defined for "
                                        "the form object.") +
                         CR + QStringLiteral("Found NOPE in Field Name."));
    EXPECT_FALSE(undeclared.SetSelect(QStringLiteral("SELECT X <<nope>> FROM People WHERE ID = 3")));
    EXPECT_EQ(undeclared.SelectWhere(), QStringLiteral("ID = 3")); // the condition stays too

    // A grid field while no grid is attached is a fault of the caller.
    CForm noGrid;
    // The dot marks G as a grid name. The failure is an exception and not a message box, so
    // callers that test just the return value will not notice it.
    EXPECT_THROW(noGrid.SetSelect(QStringLiteral("SELECT X <<G.X>> FROM People")), BinderError);
}

TEST_F(BinderDbTest, DeclaringTwiceOrGivingASecondTemplateRaises)
{
    DeclarePeople();
    QString name = QStringLiteral("name");
    EXPECT_THROW(binder->AddField(name, ftText, false, dtTextBox, txtName), BinderError);
    // The name is upper-cased before it is looked up, so name collides with NAME; the caller's
    // string stays changed even though the call threw.
    EXPECT_EQ(name, QStringLiteral("NAME"));
    ASSERT_TRUE(binder->SetSelect(QStringLiteral("SELECT NAME <<NAME>> FROM People")));
    EXPECT_THROW(binder->SetSelect(QStringLiteral("SELECT NAME <<NAME>> FROM People")), BinderError);
}

TEST_F(BinderDbTest, LoadToFormConvertsEachColumnTypeForItsControl)
{
    DeclarePeople();
    ASSERT_TRUE(binder->SetSelect(PeopleSelect()));
    // Changing the condition loads nothing by itself; ExecuteSelect and LoadToForm have to follow
    // in this order each time.
    binder->SetSelectWhere(QStringLiteral("ID = 1"));
    ASSERT_TRUE(binder->ExecuteSelect());
    ASSERT_TRUE(binder->LoadToForm());
    EXPECT_EQ(txtId->Text(), QStringLiteral("1"));
    EXPECT_EQ(txtName->Text(), QStringLiteral("Smith"));
    EXPECT_EQ(txtAmount->Text(), QStringLiteral("0.00"));       // a Null double
    EXPECT_EQ(lblPay->Caption(), QStringLiteral("$1,234.50"));  // currency
    EXPECT_EQ(chkActive->Value(), ui::vbChecked);               // yes/no "True"
    EXPECT_EQ(txtHired->Text(), QStringLiteral("03/01/2015"));
    EXPECT_EQ(cboState->ListIndex(), 1);                        // "NY"
    EXPECT_EQ(txtQty->Text(), QStringLiteral("3"));
    // Loading also records the prior value, and it does so from the text shown in the control: the
    // quoted, formatted $1,234.50 and not the bare number 1234.5.
    EXPECT_EQ(binder->Field(QStringLiteral("PAY"))->PriorValue(), QStringLiteral("'$1,234.50'"));

    // A leading upper-case WHERE is accepted and removed, so this form and the bare condition
    // above work alike.
    binder->SetSelectWhere(QStringLiteral("WHERE ID = 2"));
    ASSERT_TRUE(binder->ExecuteSelect());
    ASSERT_TRUE(binder->LoadToForm());
    EXPECT_EQ(txtAmount->Text(), QStringLiteral("12.25"));
    EXPECT_EQ(lblPay->Caption(), QString());                    // a Null currency
    EXPECT_EQ(chkActive->Value(), ui::vbUnchecked);             // "False"
    EXPECT_EQ(txtHired->Text(), QStringLiteral("06/15/2015 13:05:00"));
    EXPECT_EQ(cboState->ListIndex(), 0);
    EXPECT_EQ(txtQty->Text(), QString());                       // a Null integer

    // Row 3 has no hire date or state where row 2 had both, so the date box and the combo box must
    // be emptied rather than keep what row 2 left there.
    binder->SetSelectWhere(QStringLiteral("ID = 3"));
    ASSERT_TRUE(binder->ExecuteSelect());
    ASSERT_TRUE(binder->LoadToForm());
    EXPECT_EQ(chkActive->Value(), ui::vbUnchecked);             // a Null yes/no
    EXPECT_EQ(txtHired->Text(), QString());
    EXPECT_EQ(cboState->ListIndex(), -1);
}

TEST_F(BinderDbTest, NoRowsLeavesTheControlsUntouched)
{
    DeclarePeople();
    ASSERT_TRUE(binder->SetSelect(PeopleSelect()));
    binder->SetSelectWhere(QStringLiteral("ID = 1"));
    ASSERT_TRUE(binder->ExecuteSelect());
    ASSERT_TRUE(binder->LoadToForm());

    binder->SetSelectWhere(QStringLiteral("ID = 99"));
    // Finding no rows is a success for ExecuteSelect, and LoadToForm is the call that returns
    // False. The controls still show row 1, so callers must test that result before relying on the
    // screen.
    ASSERT_TRUE(binder->ExecuteSelect());
    EXPECT_EQ(binder->NumRecs(), 0);
    EXPECT_FALSE(binder->LoadToForm());
    EXPECT_EQ(txtName->Text(), QStringLiteral("Smith"));
    EXPECT_EQ(lblPay->Caption(), QStringLiteral("$1,234.50"));
    EXPECT_EQ(chkActive->Value(), ui::vbChecked);
    EXPECT_EQ(cboState->ListIndex(), 1);
}

TEST_F(BinderDbTest, SelectConditions)
{
    DeclarePeople();
    ASSERT_TRUE(binder->SetSelect(QStringLiteral("SELECT NAME <<NAME>> FROM People WHERE ID = 1")));
    ASSERT_TRUE(binder->ExecuteSelect());
    EXPECT_EQ(binder->NumRecs(), 1);

    binder->SetSelectWhere(QString()); // no WHERE clause at all
    EXPECT_EQ(binder->SelectStatement(), QStringLiteral("SELECT NAME FROM PEOPLE"));
    ASSERT_TRUE(binder->ExecuteSelect());
    EXPECT_EQ(binder->NumRecs(), 3);

    // A lower-case keyword is kept whole, so the statement carries it twice and the engine refuses it.
    const long before = binder->NumRecs();
    binder->SetSelectWhere(QStringLiteral("where ID = 2"));
    EXPECT_EQ(binder->SelectStatement(), QStringLiteral("SELECT NAME FROM PEOPLE WHERE where ID = 2"));
    EXPECT_FALSE(binder->ExecuteSelect());
    EXPECT_FALSE(binder->IsOpen());
    // The record set is closed after the failure, but NumRecs still holds the 3 from the previous
    // query, so IsOpen is the one to ask.
    EXPECT_EQ(binder->NumRecs(), before);
    EXPECT_FALSE(binder->LoadToForm());
}

TEST_F(BinderDbTest, NumRecsCannotBeSet)
{
    DeclarePeople();
    ASSERT_TRUE(binder->SetSelect(QStringLiteral("SELECT NAME <<NAME>> FROM People")));
    ASSERT_TRUE(binder->ExecuteSelect());
    dialogs.ExpectMsgBox(QStringLiteral("Whoa there!  You ain't allowed to set this!  BAD, BAD Programmer!"));
    // The setter shows its message and discards the 42; the count from ExecuteSelect stays 3.
    binder->SetNumRecs(42);
    EXPECT_EQ(binder->NumRecs(), 3);
}

TEST_F(BinderDbTest, ReadingWritingAndClearingFields)
{
    DeclarePeople();
    bool got = true, key = false;
    txtId->SetText(QStringLiteral("12"));
    EXPECT_EQ(binder->GetFormData(QStringLiteral("id"), got, key), QStringLiteral("12"));
    EXPECT_TRUE(got);
    EXPECT_TRUE(key);
    txtName->SetText(QStringLiteral("D'Arcy"));
    // Set to the opposite of what is expected, so that a call which forgot to write the flag would
    // be noticed.
    key = true;
    EXPECT_EQ(binder->GetFormData(QStringLiteral("NAME"), got, key), QStringLiteral("'D\"Arcy'"));
    EXPECT_FALSE(key);
    EXPECT_EQ(binder->GetFormDataNonSQL(QStringLiteral("NAME"), got, key), QStringLiteral("D'Arcy"));

    key = true;
    EXPECT_TRUE(binder->GetFormData(QStringLiteral("NOPE"), got, key).isEmpty());
    EXPECT_FALSE(got);
    EXPECT_TRUE(key); // untouched

    binder->PutDataToForm(QStringLiteral("State"), QStringLiteral("CA"));
    EXPECT_EQ(cboState->ListIndex(), 0);
    // Unknown names are ignored without a message, which the check for no shown boxes at the end
    // of the test confirms.
    binder->PutDataToForm(QStringLiteral("NOPE"), QStringLiteral("x"));
    binder->SetImageName(QStringLiteral("NOPE"), QStringLiteral("x"));
    binder->PutDataToForm(QStringLiteral("Active"), QStringLiteral("True"));
    lblPay->SetCaption(QStringLiteral("$5.00"));

    binder->ClearFields();
    EXPECT_TRUE(txtId->Text().isEmpty());
    EXPECT_TRUE(txtName->Text().isEmpty());
    EXPECT_TRUE(lblPay->Caption().isEmpty());
    EXPECT_EQ(chkActive->Value(), ui::vbUnchecked);
    EXPECT_EQ(cboState->ListIndex(), -1);
    EXPECT_TRUE(dialogs.Shown().empty());
}

// A screen with a couple of hundred boxes declares them as one table and builds the template
// from the same table.
TEST_F(BinderDbTest, ATableOfTwoHundredFieldsLoadsInOrder)
{
    const int n = 195;
    QStringList columns;
    std::vector<FieldRow> rows;
    for (int i = 0; i < n; ++i) {
        // Sixteen names per prefix keep them unique: i = 0 gives L23_0, i = 16 gives L24_0 and the
        // last, i = 194, gives L35_2.
        const QString name = QStringLiteral("L%1_%2").arg(23 + i / 16).arg(i % 16);
        columns << name + QStringLiteral(" TEXT");
        rows.push_back({name, new ui::TextBox(&form, QStringLiteral("txt") + name)});
    }
    handle().Execute(QStringLiteral("CREATE TABLE Wide (%1)").arg(columns.join(QStringLiteral(", "))));
    // Every column gets its own value, v0 to v194, so a shift by one column would show up in the
    // final loop.
    QStringList values;
    for (int i = 0; i < n; ++i)
        values << QStringLiteral("'v%1'").arg(i);
    handle().Execute(QStringLiteral("INSERT INTO Wide VALUES (%1)").arg(values.join(QStringLiteral(", "))));

    binder->AddFields(rows);
    ASSERT_EQ(binder->FieldCount(), n);
    // The same rows declare the fields and build the template, so the placeholder names cannot
    // drift away from the declared ones.
    ASSERT_TRUE(binder->SetSelect(CForm::SelectTemplate(rows, QStringLiteral("Wide"))));
    EXPECT_EQ(binder->SelectedColumns(), n);
    ASSERT_TRUE(binder->ExecuteSelect());
    ASSERT_TRUE(binder->LoadToForm());
    // The cast holds because the loop above puts a TextBox in each row.
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(static_cast<ui::TextBox*>(rows[i].control)->Text(), QStringLiteral("v%1").arg(i)) << i;
}

} // namespace
} // namespace binder_tests
