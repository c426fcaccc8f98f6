// The print screen's alignment boxes: empty until a form is chosen (no offsets of a form chosen on
// another screen), the chosen form's offsets once it is, and every offset whole in its box.
#include "PrintScreenFixture.h"
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>

using namespace testing_support;

namespace {

// The room a combo box gives its text beside its arrow.
int TextRoom(QComboBox* combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.subControls = QStyle::SC_All;
    return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
}

TEST_F(PrintScreen, TheAlignmentBoxesShowNothingUntilAFormIsChosenAndEveryOffsetWhole)
{
    Exec("UPDATE FormAlignment SET UpDown = '0.50 Line Down', LeftRight = '1.00 Column Right' WHERE FormName = '1095C'");
    gSelectedFormLink = "1095C"; // the form the data list had open before
    frmTaxPrint* f = Open();
    for (int i = 0; i < f->cboPayer->ListCount(); ++i)
        if (f->cboPayer->List(i).contains("   Acme"))
            Pick(f->cboPayer, i);
    ASSERT_FALSE(f->ChosenForm());
    EXPECT_EQ(f->cboLineUpDown->Text(), "");
    EXPECT_EQ(f->cboLeftRight->Text(), "");
    EXPECT_FALSE(f->cboLineUpDown->Enabled());
    EXPECT_FALSE(f->cboLeftRight->Enabled());

    Pick(f->cboTaxForm, "1095-C");
    EXPECT_EQ(f->cboLineUpDown->Text(), "0.50 Line Down");
    EXPECT_EQ(f->cboLeftRight->Text(), "1.00 Column Right");

    for (ui::ComboBox* box : {f->cboLineUpDown, f->cboLeftRight}) {
        auto* combo = static_cast<QComboBox*>(box->Widget());
        const QFontMetrics fm(combo->font());
        for (int i = 0; i < box->ListCount(); ++i)
            EXPECT_LE(fm.horizontalAdvance(box->List(i)) + (combo->isEditable() ? 4 : 0), TextRoom(combo))
                << box->Name().toStdString() << ": " << box->List(i).toStdString();
    }
}

} // namespace
