// The company box of the kit: picking by the keys of the closed box, the Click it raises (and
// whether the keys chose), and Enter left to the window's default button while nothing is typed.
#include "platform/ui/Ui.h"
#include "platform/ui/Internal.h"
#include "support/Drivers.h"
#include <QApplication>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class frmPick : public ui::Form {
public:
    frmPick() : ui::Form("frmPick")
    {
        SetClientSize(7000, 3000);
        cboCompany = new ui::PickBox(this, "cboCompany");
        cboCompany->Move(120, 120, 5000, 315);
        txtNext = new ui::TextBox(this, "txtNext");
        txtNext->Move(120, 600, 2000, 315);
        cmdOK = new ui::CommandButton(this, "cmdOK", "OK");
        cmdOK->Move(120, 1200, 1200, 375);
        cmdOK->SetDefault(true);
        for (int i = 0; i < 20; ++i)
            cboCompany->AddItem(QString("C%1   Company %2").arg(i, 2, 10, QChar('0')).arg(i));
        cboCompany->SetText("Select Company");
        cboCompany->OnClick = [this] { clicks << QString("%1%2").arg(cboCompany->ListIndex()).arg(cboCompany->ChosenByKey() ? "k" : ""); };
        cmdOK->OnClick = [this] { clicks << "OK"; };
    }
    ui::PickBox* cboCompany;
    ui::TextBox* txtNext;
    ui::CommandButton* cmdOK;
    QStringList clicks;
};

class PickBoxTest : public ScreenTest {
protected:
    void SetUp() override
    {
        form = ui::Forms::Get<frmPick>();
        ShowForm(form);
        Focus(form->cboCompany);
        form->clicks.clear();
    }
    frmPick* form = nullptr;
};

TEST_F(PickBoxTest, KeysInTheClosedBoxChooseAndSayTheyChose)
{
    ui::PickBox* box = form->cboCompany;
    // The first key replaces the prompt; Enter takes the first entry the text begins.
    Type(box, "c1\r");
    EXPECT_EQ(form->clicks, QStringList({"10k"}));
    EXPECT_EQ(box->Text(), "C10   Company 10");
    // Page Up and Page Down go a list's height (less one entry) at a time, no further than the ends.
    const int page = box->DropDownRows() - 1;
    PressKeyAtCursor(ui::vbKeyPageDown);
    EXPECT_EQ(box->ListIndex(), 10 + page);
    PressKeyAtCursor(ui::vbKeyPageDown);
    EXPECT_EQ(box->ListIndex(), 19);
    for (int i = 0; i < 3; ++i)
        PressKeyAtCursor(ui::vbKeyPageUp);
    EXPECT_EQ(box->ListIndex(), 0);
    const int clicks = int(form->clicks.size());
    PressKeyAtCursor(ui::vbKeyUp);
    EXPECT_EQ(box->ListIndex(), 0);
    EXPECT_EQ(form->clicks.size(), clicks) << "the first entry chosen again is no new choice";
    EXPECT_EQ(form->clicks.first(), "10k");
    EXPECT_EQ(form->clicks.last(), "0k");

    // Typed and emptied again, Enter chooses nothing and shows the entry chosen.
    form->clicks.clear();
    Type(box, "x\b\r");
    EXPECT_TRUE(form->clicks.isEmpty());
    EXPECT_EQ(box->Text(), "C00   Company 0");

    // With nothing typed Enter is the window's: it presses the default button.
    PressKeyAtCursor(ui::vbKeyReturn);
    EXPECT_EQ(form->clicks, QStringList({"OK"}));

    // An entry picked from the open list is no choice by the keys.
    form->clicks.clear();
    Pick(box, 5);
    EXPECT_EQ(form->clicks, QStringList({"5"}));
}

TEST_F(PickBoxTest, LeavingTheBoxTakesTheTextTypedBeforeTheBoxIsLeft)
{
    ui::PickBox* box = form->cboCompany;
    QString seenOnLeaving;
    box->OnLostFocus = [&] { seenOnLeaving = box->Text(); };
    Type(box, "C07\t");
    EXPECT_EQ(form->clicks, QStringList({"7k"}));
    EXPECT_EQ(seenOnLeaving, "C07   Company 7");
    EXPECT_EQ(form->ActiveControl(), form->txtNext);

    // A text that begins no entry brings back what the box showed.
    Focus(box);
    Type(box, "Q\t");
    EXPECT_EQ(box->Text(), "C07   Company 7");
    EXPECT_EQ(form->clicks.size(), 1);
}

} // namespace
