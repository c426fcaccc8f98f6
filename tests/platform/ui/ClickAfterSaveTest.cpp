// A click aimed at the screen before a save that moved on lands nowhere after it: the window
// system hands clicks over stamped with the moment they were made, and one made before the save
// ended is dropped, whether the program reads it during the save or after; a double click on Save
// saves once. A click made after the save acts as usual.
#include "platform/ui/Internal.h"
#include "platform/ui/InputWait.h"
#include "platform/ui/Ui.h"
#include "support/Drivers.h"
#include "support/StampedClicks.h"
#include <QStringList>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class frmRecords : public ui::Form {
public:
    frmRecords() : ui::Form("frmRecords")
    {
        SetCaption("Records");
        SetClientSize(7000, 3600);
        txtSsn = new ui::TextBox(this, "txtSsn");
        txtSsn->Move(120, 120, 2000, 315);
        txtNote = new ui::TextBox(this, "txtNote");
        txtNote->Move(120, 600, 2000, 315);
        txtNote->OnClick = [this] { ++noteClicks; };
        cmdSave = new ui::CommandButton(this, "cmdSave", "&Save");
        cmdSave->Move(120, 2400, 1200, 375);
        // Stores the record and moves on to the next one, its first box ready.
        cmdSave->OnClick = [this] {
            ui::InputWait busy;
            ui::Pause(saveMs);
            stored << txtSsn->Text();
            txtSsn->SetText(QString());
            txtSsn->SetFocus();
        };
    }
    ui::TextBox* txtSsn;
    ui::TextBox* txtNote;
    ui::CommandButton* cmdSave;
    QStringList stored;
    int saveMs = 300;
    int noteClicks = 0;
};

class ClickAfterSaveTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ui::SetManualClock(true);
        form = ui::Forms::Get<frmRecords>();
        ShowForm(form);
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        ui::SetManualClock(false);
    }
    frmRecords* form = nullptr;
};

// The first click on Save at t0 (released 10 ms later); the save pauses 300 ms. What comes after it
// is handed over once the save has ended, stamped as the case says.
TEST_F(ClickAfterSaveTest, AClickMadeBeforeTheSaveEndedIsDroppedAndOneMadeAfterActs)
{
    const struct {
        const char* what;
        int pressAfterMs;  // the second click's press, from the first click's press
        bool onNote;       // into the other box instead of on Save
        int saves;
    } cases[] = {
        {"Save clicked again while the save ran", 30, false, 1},
        {"Save clicked again just before it ended", 305, false, 1},
        {"Save clicked once the next record showed", 900, false, 2},
        {"a box clicked while the save ran", 100, true, 1},
        {"a box clicked once the next record showed", 900, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        form->stored.clear();
        form->noteClicks = 0;
        form->txtSsn->SetText("123456789");
        Focus(form->txtSsn);
        const quint64 t0 = ui::detail::InputClockNow();
        StampedClick(form->cmdSave, t0);
        ASSERT_EQ(form->stored, QStringList{"123456789"});
        ASSERT_GE(ui::detail::InputClockNow(), t0 + 300) << "the save took its time";
        form->txtSsn->SetText("234567890");
        StampedClick(c.onNote ? static_cast<ui::Control*>(form->txtNote) : form->cmdSave, t0 + quint64(c.pressAfterMs));
        Settle();
        EXPECT_EQ(form->stored.size(), c.saves);
        const bool acted = c.pressAfterMs > 310;
        if (c.onNote) {
            EXPECT_EQ(form->noteClicks, acted ? 1 : 0);
            EXPECT_EQ(form->ActiveControl(), acted ? form->txtNote : form->txtSsn);
        } else if (!acted) {
            EXPECT_EQ(form->ActiveControl(), form->txtSsn) << "the cursor stays in the next record's first box";
        }
        ui::AdvanceClock(1000);
    }
}

// A double click on Save, its halves 30 and 100 ms apart: Qt hands the second press over as a
// double click. Whether the save ended before the second press was made or after, it saves once.
TEST_F(ClickAfterSaveTest, ADoubleClickOnSaveSavesOnce)
{
    for (const int saveMs : {300, 0}) {
        for (const int apart : {30, 100}) {
            SCOPED_TRACE(QString("save of %1 ms, clicks %2 ms apart").arg(saveMs).arg(apart).toStdString());
            form->saveMs = saveMs;
            form->stored.clear();
            form->txtSsn->SetText("123456789");
            Focus(form->txtSsn);
            const quint64 t0 = ui::detail::InputClockNow();
            StampedClick(form->cmdSave, t0);
            form->txtSsn->SetText("234567890");
            StampedClick(form->cmdSave, t0 + quint64(apart));
            Settle();
            EXPECT_EQ(form->stored, QStringList{"123456789"});
            EXPECT_EQ(form->txtSsn->Text(), "234567890") << "the next record is left as it is";
            // The next click, after the double-click time, saves the next record.
            ui::AdvanceClock(1000);
            StampedClick(form->cmdSave, ui::detail::InputClockNow());
            EXPECT_EQ(form->stored, (QStringList{"123456789", "234567890"}));
            ui::AdvanceClock(1000);
        }
    }
}

// Keys typed while the save runs: after a click that was dropped because the screen was moving
// on, they were aimed at the box clicked and go with the click; typed with no click, or once the
// next record shows, they reach the box with the cursor (the next record's first box).
TEST_F(ClickAfterSaveTest, KeysTypedAfterADroppedClickGoWithItUntilTheNextRecordShows)
{
    const struct {
        const char* what;
        int clickAfterMs;  // the click into the other box, from the press on Save (0: none)
        int keysAfterMs;   // the first of the two keys "07", 50 ms apart
        const char* ssn;   // what the next record's first box then holds
    } cases[] = {
        {"a box clicked and typed into while the save ran", 100, 150, ""},
        {"typed straight through the save, no click", 0, 100, "07"},
        {"a box clicked while the save ran, typed once the next record showed", 100, 900, "07"},
        {"clicked and typed once the next record showed", 900, 1000, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        form->stored.clear();
        form->noteClicks = 0;
        form->txtNote->SetText(QString());
        form->txtSsn->SetText("123456789");
        Focus(form->txtSsn);
        const quint64 t0 = ui::detail::InputClockNow();
        StampedClick(form->cmdSave, t0);
        ASSERT_EQ(form->stored, QStringList{"123456789"});
        if (c.clickAfterMs > 0)
            StampedClick(form->txtNote, t0 + quint64(c.clickAfterMs));
        StampedKeys("07", t0 + quint64(c.keysAfterMs), 50);
        EXPECT_EQ(form->txtSsn->Text().toStdString(), c.ssn);
        const bool clickActed = c.clickAfterMs > 310;
        EXPECT_EQ(form->txtNote->Text().toStdString(), clickActed ? "07" : "") << "the box clicked";
        EXPECT_EQ(form->stored.size(), 1);
        ui::AdvanceClock(1000);
    }
}

} // namespace
