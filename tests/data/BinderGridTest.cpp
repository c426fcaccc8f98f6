// The grid binder over the kit's grid: templates and their messages, loading rows with the grid
// conversions and check-box locks, writing a row back, new rows, and attachment to a CForm.
#include "BinderFixture.h"
#include "data/CGrid.h"
#include "platform/ui/Grid.h"

namespace binder_tests {
namespace {

// Ties a CGrid to a real grid control and to the fixture's CForm, then checks both directions
// between grid cells and the People table. In a template <<GRD.X>> means a grid column and a plain
// <<X>> a screen field, which is why each binder needs a reference to the other. Loading goes
// through SetSelect, ExecuteSelect and LoadToGrid in that order; saving takes the cells of one
// row, turns them into SQL literals and fills the UPDATE or INSERT template. Grid row 0 holds the
// headings, so record 1 stands in row 1.
class BinderGridTest : public BinderDbTest {
protected:
    void SetUp() override
    {
        BinderDbTest::SetUp();
        // Five fields use columns 1 to 5, and column 0 stays free, hence six columns.
        grid->SetCols(6);
        grid->SetRows(1);
        grid->SetTextMatrix(0, 2, QStringLiteral("Name"));
        // This name is the prefix that marks a placeholder as a grid field in the templates, as in
        // <<GRD.NAME>>.
        binderGrid.SetGrid(grid, QStringLiteral("GRD"));
        // The third argument marks the key and the fourth gives the grid column. Only Id is a key
        // here.
        binderGrid.AddField(QStringLiteral("Id"), 4, true, 1, CGridFld::dtText);
        binderGrid.AddField(QStringLiteral("Name"), 2, false, 2, CGridFld::dtText);
        binderGrid.AddField(QStringLiteral("Pay"), 7, false, 3, CGridFld::dtText);
        binderGrid.AddField(QStringLiteral("Amount"), 4, false, 4, CGridFld::dtText);
        // Locked when not ticked, and the name cell with it.
        binderGrid.AddField(QStringLiteral("Active"), 4, false, 5, CGridFld::dtCheck, -2, 2);
        DeclarePeople();
        binderGrid.SetFormObj(binder.get());
    }
    void TearDown() override
    {
        // The base TearDown destroys the CForm, so the grid binder has to let go of it first.
        binderGrid.ClearFormObj();
        BinderDbTest::TearDown();
    }

    QString Cell(int row, int col) { return binderGrid.Spread()->CellText(row, col); }
    bool Locked(int row, int col) { return binderGrid.Spread()->CellLocked(row, col); }
    // An ASSERT that fails in here ends only this helper; the calling test still goes on.
    void LoadPeople()
    {
        ASSERT_TRUE(binderGrid.SetSelect(QStringLiteral("SELECT ID <<GRD.ID>>, NAME <<GRD.NAME>>, PAY <<GRD.PAY>>, "
                                                        "AMOUNT <<GRD.AMOUNT>>, ACTIVE + 0 <<GRD.ACTIVE>> FROM People")));
        binderGrid.SetSelectOrderBy(QStringLiteral("order by ID"));
        ASSERT_TRUE(binderGrid.ExecuteSelect());
        // -1 loads the whole record set; a row number such as 2 fills no cells.
        ASSERT_TRUE(binderGrid.LoadToGrid(-1));
    }

    ui::Grid* grid = new ui::Grid(&form, QStringLiteral("grdPeople"));
    CGrid binderGrid;
};

TEST_F(BinderGridTest, TemplateWithoutGridFieldsIsRefused)
{
    dialogs.ExpectMsgBox(QStringLiteral("CGrid.SetSelect : ERROR - Setting Grid SQL that has no Grid fields!"),
                         ui::vbOK, ui::AppTitle());
    EXPECT_FALSE(binderGrid.SetSelect(QStringLiteral("SELECT NAME <<NAME>>, QTY <<QTY>> FROM People")));

    CGrid other;
    // This binder has only a form attached and its template only a screen field, so the same
    // refusal must come from SetUpdate.
    other.SetFormObj(binder.get());
    dialogs.ExpectMsgBox(QStringLiteral("CGrid.SetUpdate : ERROR - Setting Grid SQL that has no Grid fields!"));
    EXPECT_FALSE(other.SetUpdate(QStringLiteral("UPDATE People SET NAME = <<NAME>> WHERE ID = 1")));
}

TEST_F(BinderGridTest, TemplateMessages)
{
    dialogs.ExpectMsgBox(QStringLiteral("CGrid.SetSelect : ERROR - Improperly formatted SQL statement passed in.") + CR +
                         QStringLiteral("No FROM clause in the select statement"));
    EXPECT_FALSE(binderGrid.SetSelect(QStringLiteral("SELECT NAME <<GRD.NAME>> People")));

    // No fields are declared, so one bad placeholder raises two messages: first from the field
    // check, then from SetCriteria. The name is reported in capitals although the template has it
    // in small letters.
    CGrid undeclared;
    dialogs.ExpectMsgBox(QStringLiteral("CGrid.CheckFieldExists : ERROR - Found field called NOPE in the SQL statement "
                                        "but the field does not exist in the Grid Fields collection."));
    dialogs.ExpectMsgBox(QStringLiteral("CGrid.SetCriteria : ERROR - Got a field in the SQL that is not defined for the "
                                        "form object.") +
                         CR + QStringLiteral("Found NOPE in Field Name."));
    EXPECT_FALSE(undeclared.SetCriteria(QStringLiteral("ID = <<GRD.nope>>")));

    dialogs.ExpectMsgBox(QStringLiteral("CGrid.SetInsert : ERROR - Improperly formatted SQL statement passed in.") + CR +
                         QStringLiteral("Found ',' in Field Name"));
    // A placeholder holds one name only. The comma between ID and NAME stands inside the marks and
    // is reported as part of the name.
    EXPECT_FALSE(binderGrid.SetInsert(QStringLiteral("INSERT INTO People (ID) VALUES (<<GRD.ID,NAME>>)")));

    dialogs.ExpectMsgBox(QStringLiteral("CGrid.SetUpdate : ERROR - Improperly formatted SQL statement passed in."));
    EXPECT_FALSE(binderGrid.SetUpdate(QStringLiteral("UPDATE People SET WHERE ID = 1")));

    dialogs.ExpectMsgBox(QStringLiteral("Whoa there!  You ain't allowed to set this!  BAD, BAD Programmer!"));
    // The record count comes from loading alone; an attempt to set it brings the message and
    // leaves it at 0.
    binderGrid.SetNumRecs(5);
    EXPECT_EQ(binderGrid.NumRecs(), 0);
}

TEST_F(BinderGridTest, LoadFillsOneGridRowPerRecord)
{
    LoadPeople();
    // The placeholders are cut out, leaving the blank before each comma, and the statement is put
    // in capitals together with the order clause set separately.
    EXPECT_EQ(binderGrid.SelectStatement(), QStringLiteral("SELECT ID , NAME , PAY , AMOUNT , ACTIVE + 0 FROM PEOPLE "
                                                           "ORDER BY ID"));
    EXPECT_EQ(binderGrid.LoadedColumns(), 5);
    EXPECT_EQ(binderGrid.NumRecs(), 3);
    EXPECT_EQ(binderGrid.Spread()->MaxRows(), 3);
    EXPECT_EQ(Cell(1, 1), QStringLiteral("1"));
    EXPECT_EQ(Cell(1, 2), QStringLiteral("Smith"));
    EXPECT_EQ(Cell(3, 2), QStringLiteral("Brown"));
    EXPECT_EQ(Cell(1, 3), QStringLiteral("$1,234.50")); // currency
    EXPECT_EQ(Cell(2, 3), QString());                   // Null currency
    EXPECT_EQ(Cell(2, 4), QString());                   // a double column loads as an empty text
    EXPECT_EQ(grid->TextMatrix(0, 2), QStringLiteral("Name"));

    // Check-box cells: ticked unlocked; unticked locked with the name cell of its row.
    EXPECT_EQ(Cell(1, 5), QStringLiteral("x"));
    EXPECT_FALSE(Locked(1, 5));
    EXPECT_FALSE(Locked(1, 2));
    EXPECT_EQ(Cell(2, 5), QString());
    EXPECT_TRUE(Locked(2, 5));
    EXPECT_TRUE(Locked(2, 2));

    // Prior values come from grid row 1.
    EXPECT_EQ(binderGrid.GridFieldCollection()->find(QStringLiteral("NAME"))->PriorValue(), QStringLiteral("'Smith'"));

    // Another row argument loads nothing but reports the records.
    binderGrid.ClearGrid();
    EXPECT_EQ(Cell(1, 2), QString());
    EXPECT_EQ(grid->TextMatrix(0, 2), QStringLiteral("Name"));
    EXPECT_TRUE(binderGrid.LoadToGrid(2));
    EXPECT_EQ(Cell(1, 2), QString());
}

TEST_F(BinderGridTest, CheckBoxLockRules)
{
    // The expected rules: -1 locks in both states, -2 only when unticked, -3 only when ticked, and
    // 0 never.
    struct Case { long setting; bool lockedTicked; bool lockedUnticked; };
    const Case cases[] = {{-1, true, true}, {-2, false, true}, {-3, true, false}, {0, false, false}};
    for (const Case& c : cases) {
        // All cases share one grid control. The case -3 leaves row 1 locked, so the case 0 after
        // it also shows that an old lock does not linger.
        CGrid g;
        g.SetGrid(grid, QStringLiteral("G"));
        g.Spread()->SetMaxRows(2);
        g.AddField(QStringLiteral("F"), 4, false, 1, CGridFld::dtCheck, c.setting);
        g.PutDataToGrid(QStringLiteral("F"), QStringLiteral("-1"), 1);
        g.PutDataToGrid(QStringLiteral("F"), QStringLiteral("0"), 2);
        EXPECT_EQ(g.Spread()->CellText(1, 1), QStringLiteral("x"));
        EXPECT_EQ(g.Spread()->CellText(2, 1), QString());
        EXPECT_EQ(g.Spread()->CellLocked(1, 1), c.lockedTicked) << c.setting;
        EXPECT_EQ(g.Spread()->CellLocked(2, 1), c.lockedUnticked) << c.setting;
    }
    // An undeclared field name is passed over: no message is scripted for it.
    binderGrid.PutDataToGrid(QStringLiteral("NOPE"), QStringLiteral("x"), 1); // quiet
}

// What a blank cell becomes depends on the field's declared type: PAY gives 0.00, NAME an empty
// quoted text and ID the word NULL.
TEST_F(BinderGridTest, LiteralsOfBlankCells)
{
    binderGrid.Spread()->SetMaxRows(1);
    // GetGridData takes no row argument; it reads the spread's current row, which must be set
    // first.
    binderGrid.Spread()->SetRow(1);
    bool found = false, key = false;
    EXPECT_EQ(binderGrid.GetGridData(QStringLiteral("PAY"), found, key), QStringLiteral("0.00"));
    EXPECT_TRUE(found);
    EXPECT_EQ(binderGrid.GetGridData(QStringLiteral("NAME"), found, key), QStringLiteral("''"));
    EXPECT_EQ(binderGrid.GetGridData(QStringLiteral("ID"), found, key), QStringLiteral("NULL"));
    EXPECT_TRUE(key);
    grid->SetTextMatrix(1, 2, QStringLiteral("O'Hara"));
    // The apostrophe is turned into a double quote, since left as it is it would end the SQL
    // literal after the O.
    EXPECT_EQ(binderGrid.GetGridData(QStringLiteral("NAME"), found, key), QStringLiteral("'O\"Hara'"));
    EXPECT_TRUE(binderGrid.GetGridData(QStringLiteral("NOPE"), found, key).isEmpty());
    // An empty result alone would not say why; the found flag is what reports an undeclared field.
    EXPECT_FALSE(found);
}

TEST_F(BinderGridTest, UpdateWritesTheGridRowToTheRowTheConditionNames)
{
    LoadPeople();
    // The condition is a fixed text, so the record written depends on it and not on which grid row
    // is saved. Here row 2 and ID 2 agree by the sort order.
    ASSERT_TRUE(binderGrid.SetUpdate(QStringLiteral("UPDATE People SET NAME = <<GRD.NAME>>, PAY = <<GRD.PAY>> "
                                                    "WHERE ID = 2")));
    EXPECT_EQ(binderGrid.UpdateWhere(), QStringLiteral("ID = 2"));
    grid->SetTextMatrix(2, 2, QStringLiteral("Jonas"));
    // The cell text has a currency sign and a comma; the literal must lose both, so that 2000 is
    // stored.
    grid->SetTextMatrix(2, 3, QStringLiteral("$2,000"));
    ASSERT_TRUE(binderGrid.SaveCurrentRow(2));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME || '|' || PAY FROM People WHERE ID = 2")), QStringLiteral("Jonas|2000"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME || '|' || PAY FROM People WHERE ID = 1")), QStringLiteral("Smith|1234.5"));

    // A screen field that is a key and blank: the failure text, no statement, no message.
    CGrid keyed;
    keyed.SetGrid(grid, QStringLiteral("GRD"));
    keyed.AddField(QStringLiteral("NAME"), 2, false, 2, CGridFld::dtText);
    CForm keyForm; // a text key: an empty box gives '' and counts as blank
    keyForm.AddField(QStringLiteral("ID"), ftText, true, dtTextBox, txtId);
    keyed.SetFormObj(&keyForm);
    // <<ID>> has no grid prefix, so its value is taken from txtId through the attached form
    // binder.
    ASSERT_TRUE(keyed.SetUpdate(QStringLiteral("UPDATE People SET NAME = <<GRD.NAME>>, ID = <<ID>> WHERE ID = 1")));
    txtId->SetText(QString());
    EXPECT_FALSE(keyed.ExecuteUpdate(2));
    EXPECT_EQ(keyed.UpdateFailure(), QStringLiteral("CGrid.ExecuteUpdate: Got a Key field in the WHERE clause and there "
                                                    "is no data for that field."));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME FROM People WHERE ID = 1")), QStringLiteral("Smith"));
}

// Follows the row state: 1 means the row has a record, 2 means it is new. Saving in state 2
// inserts, and the row is then an existing one.
TEST_F(BinderGridTest, NewRowIsInsertedThenTheSetIsReselected)
{
    LoadPeople();
    ASSERT_TRUE(binderGrid.SetCriteria(QStringLiteral("ID = <<GRD.ID>>")));
    ASSERT_TRUE(binderGrid.SetInsert(QStringLiteral("INSERT INTO People (ID, NAME) VALUES (<<GRD.ID>>, <<GRD.NAME>>)")));
    ASSERT_EQ(binderGrid.InsertSegments().count(), 3); // two placeholders and the closing ")"
    // Segments count from 1. The third is only the text after the last placeholder, so it has no
    // value to insert.
    EXPECT_FALSE(binderGrid.InsertSegments().item(3).Insert());

    // An existing row: state 1, prior values read again from the grid.
    ASSERT_TRUE(binderGrid.SetNewRow(3, 2));
    EXPECT_EQ(binderGrid.State(), 1);
    EXPECT_EQ(binderGrid.GridFieldCollection()->find(QStringLiteral("NAME"))->PriorValue(), QStringLiteral("'Brown'"));
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 2);

    // The fourth row exists only in the grid at this point; the table still holds three people.
    binderGrid.Spread()->SetMaxRows(4);
    grid->SetTextMatrix(4, 1, QStringLiteral("9"));
    grid->SetTextMatrix(4, 2, QStringLiteral("Newman"));
    ASSERT_TRUE(binderGrid.SetNewRow(4, 1));
    EXPECT_EQ(binderGrid.State(), 2);
    ASSERT_TRUE(binderGrid.SaveCurrentRow(4));
    EXPECT_EQ(binderGrid.State(), 1);
    // The count of 4 comes from selecting again after the insert. ID 9 sorts last, so the new
    // person stays in row 4.
    EXPECT_EQ(binderGrid.NumRecs(), 4);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME FROM People WHERE ID = 9")), QStringLiteral("Newman"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM People")), 4);

    // Row 0 is the heading row, so the call succeeds without touching any state.
    EXPECT_TRUE(binderGrid.SetNewRow(0, 1)); // nothing happens
}

TEST_F(BinderGridTest, FormBinderReachesTheAttachedGrid)
{
    binderGrid.Spread()->SetMaxRows(1);
    binderGrid.Spread()->SetRow(1);
    grid->SetTextMatrix(1, 2, QStringLiteral("Gridname"));

    // Both flags start as true, so finding them still true shows that the call without a grid does
    // not write to them.
    bool got = true, key = true;
    EXPECT_TRUE(binder->GetGridData(QStringLiteral("NAME"), got, key).isEmpty()); // no grid attached
    EXPECT_TRUE(got);
    EXPECT_TRUE(key);

    binder->SetGridObj(&binderGrid);
    EXPECT_EQ(binder->GetGridData(QStringLiteral("NAME"), got, key), QStringLiteral("'Gridname'"));
    EXPECT_FALSE(key);

    // One UPDATE template mixes screen fields and grid fields.
    ASSERT_TRUE(binder->SetUpdate(QStringLiteral("UPDATE People SET NAME = <<GRD.NAME>>, QTY = <<QTY>> ")));
    // The template ends without a WHERE; the condition is supplied here. It names ID 3, while the
    // name comes from the current grid row 1 and QTY from the text box.
    binder->SetUpdateWhere(QStringLiteral("ID = 3"));
    txtQty->SetText(QStringLiteral("11"));
    ASSERT_TRUE(binder->ExecuteUpdate());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME || '|' || QTY FROM People WHERE ID = 3")), QStringLiteral("Gridname|11"));

    // The grid binder reads screen fields through the attached form binder.
    txtName->SetText(QStringLiteral("Form"));
    // The grid cell NAME still holds "Gridname", so getting 'Form' proves that the value came from
    // the text box.
    EXPECT_EQ(binderGrid.GetFormData(QStringLiteral("NAME"), got, key), QStringLiteral("'Form'"));

    // A form-level delete may not hold grid fields.
    ASSERT_TRUE(binder->SetDelete(QStringLiteral("DELETE FROM People WHERE ID = <<GRD.ID>> AND NAME = <<GRD.NAME>>")));
    EXPECT_EQ(binder->DeleteWhere(), QStringLiteral("ID = <<GRD.ID>> AND NAME = <<GRD.NAME>>")); // not filled
    CForm gridDelete;
    gridDelete.SetGridObj(&binderGrid);
    // No blank follows WHERE here, yet the condition must still be found. It splits into the ID
    // placeholder and the closing bracket, hence two segments.
    ASSERT_TRUE(gridDelete.SetDelete(QStringLiteral("DELETE FROM People WHERE(ID = <<GRD.ID>>)")));
    ASSERT_EQ(gridDelete.DeleteSegments().count(), 2);
    EXPECT_TRUE(gridDelete.DeleteSegments().item(1).Grid());
    dialogs.ExpectMsgBox(QStringLiteral("CForm.ExecuteDelete: ERROR - Form level Delete cannot have grid fields in it."));
    // The delete is turned down before any statement runs, so all three people remain.
    EXPECT_FALSE(gridDelete.ExecuteDelete());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM People")), 3);
    binder->ClearGridObj();
    EXPECT_TRUE(binder->GetGridData(QStringLiteral("NAME"), got, key).isEmpty());
}

} // namespace
} // namespace binder_tests
