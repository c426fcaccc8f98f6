// The record binder's UPDATE, INSERT and DELETE templates, find criteria and navigation.
#include "BinderFixture.h"

namespace binder_tests {
namespace {

// Reads the row straight from the database, past the binder, and joins NAME, AMOUNT, QTY and STATE
// with bars. A Null prints as NULL and an empty text as nothing, so the two can be told apart in
// the checks; a missing row gives a marker of its own.
QString Row(db::Database& d, int id)
{
    auto rs = d.OpenRecordset(QStringLiteral("SELECT NAME, AMOUNT, QTY, STATE FROM People WHERE ID = %1").arg(id),
                              db::dbOpenSnapshot);
    if (rs->Eof())
        return QStringLiteral("<none>");
    QStringList parts;
    for (int i = 0; i < rs->FieldCount(); ++i) {
        const db::Value v = rs->Fields(i).value();
        parts << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    }
    return parts.join(QLatin1Char('|'));
}

class BinderWritesTest : public BinderDbTest {
protected:
    void SetUp() override
    {
        BinderDbTest::SetUp();
        DeclarePeople();
    }
    // A statement refused by the engine adds a row to SQLErrors, so comparing this count before
    // and after shows whether one was sent and failed.
    long long Failures() { return Count(QStringLiteral("SELECT COUNT(*) FROM SQLErrors")); }
};

TEST_F(BinderWritesTest, UpdateChangesExactlyTheRowTheKeyNames)
{
    QString sql = QStringLiteral("Update People Set ID = <<ID>>, NAME = <<NAME>>, AMOUNT = <<AMOUNT>>, "
                                 "QTY = <<QTY>>, STATE = <<STATE>> ");
    ASSERT_TRUE(binder->SetUpdate(sql));
    EXPECT_EQ(binder->UpdateHead(), QStringLiteral("UPDATE PEOPLE SET "));
    // The text up to SET is the head, and each assignment is a segment of its own. Segments carry
    // no comma, because blank ones are dropped at run time and a stored comma would then be left
    // over.
    ASSERT_EQ(binder->UpdateSegments().count(), 5);
    EXPECT_EQ(binder->UpdateSegments().item(1).SQL(), QStringLiteral("ID = "));
    EXPECT_EQ(binder->UpdateSegments().item(2).SQL(), QStringLiteral(" NAME = ")); // the comma stripped
    EXPECT_TRUE(binder->UpdateSegments().item(2).Insert());

    // A lower-case keyword works here because the caller's text is upper-cased before WHERE is
    // removed; SetSelectWhere instead keeps a lower-case where as part of the condition.
    QString where = QStringLiteral(" where Id = 2");
    binder->SetUpdateWhere(where);
    EXPECT_EQ(where, QStringLiteral(" WHERE ID = 2"));
    EXPECT_EQ(binder->UpdateWhere(), QStringLiteral("ID = 2"));

    txtId->SetText(QStringLiteral("2"));
    txtName->SetText(QStringLiteral("Jones-O'Hara"));
    txtAmount->SetText(QStringLiteral("99.5"));
    txtQty->SetText(QString());   // a number left blank enters as 0
    cboState->SetListIndex(-1);   // a blank text keeps its stored value
    ASSERT_TRUE(binder->ExecuteUpdate());

    // Row 2 held 12.25, NULL and CA after its name. The apostrophe in the new name becomes a
    // double quote, the blank quantity becomes 0, and CA stays because the blank STATE segment is
    // dropped. Rows 1 and 3 must be untouched.
    EXPECT_EQ(Row(handle(), 2), QStringLiteral("Jones-O\"Hara|99.5|0|CA"));
    EXPECT_EQ(Row(handle(), 1), QStringLiteral("Smith|NULL|3|NY"));
    EXPECT_EQ(Row(handle(), 3), QStringLiteral("Brown|0.5|7|NULL"));
    EXPECT_TRUE(binder->SaveCurrentRecord());
    EXPECT_TRUE(binder->SaveCurrentRow(5));
}

TEST_F(BinderWritesTest, UpdateRefusals)
{
    ASSERT_TRUE(binder->SetUpdate(QStringLiteral("UPDATE People SET NAME = <<NAME>>, ID = <<ID>> WHERE ID = 1")));
    EXPECT_EQ(binder->UpdateWhere(), QStringLiteral("ID = 1"));

    // An empty key: message, error code 1, nothing runs.
    txtName->SetText(QStringLiteral("Changed"));
    // Blanks alone count as no data for a key. ID comes second in this template, so its check must
    // happen before anything is sent: the new name must not reach the row.
    txtId->SetText(QStringLiteral("  "));
    dialogs.ExpectMsgBox(QStringLiteral("ExecuteUpdate: Got a Key field in the UPDATE Statement and there is no data "
                                        "for that field."));
    EXPECT_FALSE(binder->ExecuteUpdate());
    EXPECT_EQ(binder->ErrorCode(), 1);
    EXPECT_EQ(Row(handle(), 1), QStringLiteral("Smith|NULL|3|NY"));

    // Every segment dropped: True and no statement.
    CForm blank;
    blank.AddField(QStringLiteral("NAME"), ftText, false, dtTextBox, txtName);
    ASSERT_TRUE(blank.SetUpdate(QStringLiteral("UPDATE People SET NAME = <<NAME>> WHERE ID = 1")));
    txtName->SetText(QString());
    // The result is True although nothing was sent, so True does not prove that a row changed.
    EXPECT_TRUE(blank.ExecuteUpdate());
    EXPECT_EQ(Row(handle(), 1), QStringLiteral("Smith|NULL|3|NY"));

    // No condition: the statement still ends in " WHERE ", the engine refuses it, nothing changes.
    CForm noWhere;
    noWhere.AddField(QStringLiteral("NAME"), ftText, false, dtTextBox, txtName);
    ASSERT_TRUE(noWhere.SetUpdate(QStringLiteral("UPDATE People SET NAME = <<NAME>>")));
    txtName->SetText(QStringLiteral("Everyone"));
    const long long before = Failures();
    EXPECT_FALSE(noWhere.ExecuteUpdate());
    EXPECT_EQ(Failures(), before + 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM People WHERE NAME = 'Everyone'")), 0);

    const QString improper = QStringLiteral("CForm.SetUpdate : ERROR - Improperly formatted SQL statement passed in.");
    // One binder serves all four templates, since a refusal here leaves no segments. No field is
    // declared on it, yet the fourth template names one: it must be refused for its shape, with
    // the general message, before the placeholder is looked up.
    CForm bad;
    dialogs.ExpectMsgBox(improper);
    EXPECT_FALSE(bad.SetUpdate(QStringLiteral("UPDATE People NAME = 1")));
    dialogs.ExpectMsgBox(improper);
    EXPECT_FALSE(bad.SetUpdate(QStringLiteral("UPDATE People SET  WHERE ID = 1")));
    dialogs.ExpectMsgBox(improper);
    EXPECT_FALSE(bad.SetUpdate(QStringLiteral("UPDATE People SET WHERE ID = 1")));
    dialogs.ExpectMsgBox(improper);
    EXPECT_FALSE(bad.SetUpdate(QStringLiteral(" SET NAME = <<NAME>>")));
    EXPECT_FALSE(bad.ExecuteUpdate()); // no segments
}

TEST_F(BinderWritesTest, InsertAddsExactlyOneRow)
{
    QString sql = QStringLiteral("INSERT INTO People ( ID, NAME, AMOUNT, QTY, STATE ) "
                                 "VALUES (<<ID>>, <<NAME>>, <<AMOUNT>>, <<QTY>>, <<STATE>>)");
    ASSERT_TRUE(binder->SetInsert(sql));
    EXPECT_EQ(binder->InsertKind(), 1);
    EXPECT_EQ(binder->InsertColumnSegments().count(), 5);
    EXPECT_EQ(binder->InsertColumnSegments().item(5).SQL(), QStringLiteral("STATE"));
    // Columns and values live in two lists that are matched by position, which is why a value left
    // out must take its column with it.
    ASSERT_EQ(binder->InsertValueSegments().count(), 5);
    EXPECT_EQ(binder->InsertValueSegments().item(2).FName(), QStringLiteral("NAME"));
    EXPECT_TRUE(binder->InsertValueSegments().item(2).Insert());

    txtId->SetText(QStringLiteral("4"));
    txtName->SetText(QStringLiteral("O'Brien"));
    txtAmount->SetText(QString());   // an empty amount is left out: the column stays Null
    txtQty->SetText(QStringLiteral("5"));
    cboState->SetListIndex(-1);      // a blank text still inserts ''
    ASSERT_TRUE(binder->ExecuteInsert());
    // STATE ends as an empty text and not as NULL. ExecuteUpdate drops a blank text instead, so
    // the two calls treat the same blank control differently.
    EXPECT_EQ(Row(handle(), 4), QStringLiteral("O\"Brien|NULL|5|"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM People")), 4);
    EXPECT_EQ(Row(handle(), 2), QStringLiteral("Jones|12.25|NULL|CA"));

    // An empty key: False, the error text, no message, no row.
    txtId->SetText(QString());
    CForm keyed;
    // With ftNumber an empty box would yield 0, which is data; as text it yields two quotes, which
    // count as empty for a key.
    keyed.AddField(QStringLiteral("ID"), ftText, true, dtTextBox, txtId);
    ASSERT_TRUE(keyed.SetInsert(QStringLiteral("INSERT INTO People (ID) VALUES (<<ID>>)")));
    // Unlike ExecuteUpdate, which shows a box and sets ErrorCode, this path leaves the reason in
    // ErrorText, so the caller has to read it there.
    EXPECT_FALSE(keyed.ExecuteInsert());
    EXPECT_EQ(keyed.ErrorText(), QStringLiteral("CForm.ExecuteInsert: Got a Key field in the insert statement and "
                                                "there is no data for that field."));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM People")), 4);
}

TEST_F(BinderWritesTest, InsertTemplatesThatAreRefused)
{
    const QString improper = QStringLiteral("CForm.SetInsert : ERROR - Improperly formatted SQL statement passed in.");
    CForm selectBased;
    dialogs.ExpectMsgBox(QStringLiteral("CForm.SetInsert : ERROR - Sorry - We don't support select based inserts yet!"));
    EXPECT_FALSE(selectBased.SetInsert(QStringLiteral("INSERT INTO People (ID) SELECT ID FROM People")));
    // The kind is recorded even though the template is refused, so a value of 2 does not mean the
    // insert can run.
    EXPECT_EQ(selectBased.InsertKind(), 2);

    CForm neither;
    dialogs.ExpectMsgBox(improper);
    EXPECT_FALSE(neither.SetInsert(QStringLiteral("INSERT INTO People (ID)")));

    CForm noValues;
    dialogs.ExpectMsgBox(improper + QStringLiteral(" No values list."));
    EXPECT_FALSE(noValues.SetInsert(QStringLiteral("INSERT INTO People (ID) VALUES ()")));

    CForm undeclared;
    dialogs.ExpectMsgBox(QStringLiteral("CForm.CheckFieldExists : ERROR - Found field called NOPE in the SQL statement "
                                        "but the field does not exist in the Grid Fields collection."));
    dialogs.ExpectMsgBox(QStringLiteral("CForm.SetInsert : ERROR - Got a form field in the SQL that is not defined for "
                                        "the form object.") +
                         CR + QStringLiteral("Found NOPE in Field Name."));
    EXPECT_FALSE(undeclared.SetInsert(QStringLiteral("INSERT INTO People (ID) VALUES (<<nope>>)")));

    // A NULL in the values list ends it; the column without a value is a fault of the caller.
    ASSERT_TRUE(binder->SetInsert(QStringLiteral("INSERT INTO People (ID, NAME) VALUES (<<ID>>, NULL)")));
    txtId->SetText(QStringLiteral("8"));
    // SetInsert accepted two columns with a single value, so the mismatch first surfaces here, as
    // an exception, and no row is added.
    EXPECT_THROW(binder->ExecuteInsert(), BinderError);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM People")), 3);
}

TEST_F(BinderWritesTest, DeleteRunsOnceAndRequeries)
{
    // The SELECT is opened first because ExecuteDelete requeries it; without an open record set
    // the record number below could not show that the row is gone.
    ASSERT_TRUE(binder->SetSelect(PeopleSelect()));
    ASSERT_TRUE(binder->ExecuteSelect());
    ASSERT_TRUE(binder->SetDelete(QStringLiteral("Delete From People")));
    binder->SetDeleteWhere(QStringLiteral("WHERE ID = 3"));
    EXPECT_EQ(binder->DeleteWhere(), QStringLiteral("ID = 3"));
    ASSERT_TRUE(binder->ExecuteDelete());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM People")), 2);
    EXPECT_EQ(Row(handle(), 3), QStringLiteral("<none>"));
    ASSERT_TRUE(binder->MoveToLast());
    EXPECT_EQ(binder->GetRecordNum(), 2); // the record set no longer holds the deleted row

    CForm noFrom;
    dialogs.ExpectMsgBox(QStringLiteral("CForm.SetDelete : ERROR - Improperly formatted SQL statement passed in.") + CR +
                         QStringLiteral("No FROM clause in the delete statement"));
    EXPECT_FALSE(noFrom.SetDelete(QStringLiteral("DELETE People")));
    EXPECT_FALSE(noFrom.ExecuteDelete());
}

TEST_F(BinderWritesTest, NavigationLandsOnTheRecordsInOrder)
{
    // The checks below depend on positions, and without ORDER BY the engine may return the rows in
    // any order.
    ASSERT_TRUE(binder->SetSelect(PeopleSelect() + QStringLiteral("ORDER BY ID")));
    ASSERT_TRUE(binder->ExecuteSelect());
    ASSERT_EQ(binder->NumRecs(), 3);
    EXPECT_EQ(binder->GetRecordNum(), 1);

    // The result is not a record number. It is 2 here, on record 2, and 2 again when stepping off
    // record 3 to the end; GetRecordNum gives the position.
    EXPECT_EQ(binder->MoveToNext(), 2);
    EXPECT_EQ(binder->GetRecordNum(), 2);
    ASSERT_TRUE(binder->LoadToForm());
    EXPECT_EQ(txtName->Text(), QStringLiteral("Jones"));

    EXPECT_TRUE(binder->MoveToLast());
    EXPECT_EQ(binder->GetRecordNum(), 3);
    EXPECT_EQ(binder->MoveToNext(), 2);   // past the last record: at the end
    EXPECT_FALSE(binder->LoadToForm());
    // At the end a further step gives 0, and so does a search even though a matching record
    // exists; MoveToLast is refused too. MoveToPrevious is the way back used here.
    EXPECT_EQ(binder->MoveToNext(), 0);
    EXPECT_EQ(binder->MoveToSearch(QStringLiteral("NAME = 'Smith'")), 0);
    EXPECT_FALSE(binder->MoveToLast());

    EXPECT_TRUE(binder->MoveToPrevious()); // from the end back onto the last record
    EXPECT_EQ(binder->GetRecordNum(), 3);
    EXPECT_TRUE(binder->MoveToFirst());
    EXPECT_EQ(binder->GetRecordNum(), 1);
    // Stepping off the first record still counts as a move, and after it both MoveToPrevious and
    // MoveToFirst are refused. MoveToLast works from there, although it was refused at the end
    // position.
    EXPECT_TRUE(binder->MoveToPrevious()); // before the first record
    EXPECT_FALSE(binder->MoveToPrevious());
    EXPECT_FALSE(binder->MoveToFirst());
    EXPECT_FALSE(binder->LoadToForm());

    EXPECT_TRUE(binder->MoveToLast());
    // The search starts from record 3 and finds record 2, so it is not limited to records after
    // the current one.
    EXPECT_EQ(binder->MoveToSearch(QStringLiteral("NAME = 'Jones'")), 2);
    EXPECT_EQ(binder->GetRecordNum(), 2);
    ASSERT_TRUE(binder->LoadToForm());
    EXPECT_EQ(txtId->Text(), QStringLiteral("2"));

    EXPECT_FALSE(binder->CheckForward());
    EXPECT_FALSE(binder->CheckBackward());
}

TEST_F(BinderWritesTest, EmptyRecordSetAndNoRecordSet)
{
    CForm none;
    // With no record set at all these calls throw, whereas an open but empty one gives the quiet
    // results below: -1, 0 and False.
    EXPECT_THROW(none.MoveToNext(), BinderError);
    EXPECT_THROW(none.GetRecordNum(), BinderError);

    ASSERT_TRUE(binder->SetSelect(PeopleSelect() + QStringLiteral("WHERE ID = 99")));
    ASSERT_TRUE(binder->ExecuteSelect());
    EXPECT_EQ(binder->GetRecordNum(), -1);
    EXPECT_EQ(binder->MoveToNext(), 0);
    EXPECT_FALSE(binder->MoveToLast());
}

TEST_F(BinderWritesTest, FindCriteriaRepositionTheRecordSet)
{
    ASSERT_TRUE(binder->SetSelect(PeopleSelect()));
    ASSERT_TRUE(binder->ExecuteSelect());
    EXPECT_FALSE(binder->RepositionRecordset()); // no criteria yet

    QString criteria = QStringLiteral("id = <<id>>");
    ASSERT_TRUE(binder->SetCriteria(criteria));
    EXPECT_EQ(criteria, QStringLiteral("ID = <<ID>>"));
    ASSERT_EQ(binder->CriteriaSegments().count(), 1);
    EXPECT_TRUE(binder->CriteriaSegments().item(1).Insert());

    // The placeholder is filled when RepositionRecordset runs, not when the criteria are set, so
    // the same criteria find record 3 now and nothing once the box holds 42.
    txtId->SetText(QStringLiteral("3"));
    txtName->SetText(QStringLiteral("typed"));
    ASSERT_TRUE(binder->RepositionRecordset());
    EXPECT_EQ(binder->GetRecordNum(), 3);
    // Repositioning takes prior values from the controls as they stand and does not load the found
    // row: NAME keeps the typed text rather than the name in row 3.
    EXPECT_EQ(binder->Field(QStringLiteral("NAME"))->PriorValue(), QStringLiteral("'typed'"));

    txtId->SetText(QStringLiteral("42"));
    EXPECT_FALSE(binder->RepositionRecordset());

    CForm bad;
    bad.AddField(QStringLiteral("ID"), ftNumber, false, dtTextBox, txtId);
    dialogs.ExpectMsgBox(QStringLiteral("CForm.SetCriteria : ERROR - Improperly formatted SQL statement passed in.") +
                         CR + QStringLiteral("Space character in Field Name"));
    // Blanks just inside the markers belong to the name and are not trimmed, so even a declared
    // field is refused.
    EXPECT_FALSE(bad.SetCriteria(QStringLiteral("ID = << ID >>")));
}

} // namespace
} // namespace binder_tests
