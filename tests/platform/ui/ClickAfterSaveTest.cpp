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
#include <vector>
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

// Keys typed after a click that was dropped because the screen was moving on were aimed at the box
// clicked: they go with the click, typed during the save or after it, until the user clicks again
// or pauses about a second. Typed with no click, they reach the box with the cursor (the next
// record's first box). The save is clicked at t0 and ends 310 ms later (its release and pause).
TEST_F(ClickAfterSaveTest, KeysTypedAfterADroppedClickGoWithItUntilAClickOrAPause)
{
    struct Burst {
        int afterEndMs;    // the first key, from the end of the save (negative: while it ran)
        const char* keys;  // 50 ms apart, or apartMs
        int apartMs = 50;
    };
    const struct {
        const char* what;
        int clickAfterMs;          // the click into the other box, from the press on Save (0: none)
        std::vector<Burst> bursts; // in the order typed
        const char* ssn;           // what the next record's first box then holds
        const char* note;          // and the other box
    } cases[] = {
        {"typed straight through the save, no click", 0, {{-210, "07"}}, "07", ""},
        {"typed just after the save, no click", 0, {{100, "07"}}, "07", ""},
        {"a box clicked and typed into while the save ran", 100, {{-160, "07"}}, "", ""},
        {"a box clicked while the save ran, typed 100 ms after it", 100, {{100, "07"}}, "", ""},
        {"a box clicked while the save ran, typed 300 ms after it", 100, {{300, "07"}}, "", ""},
        {"a box clicked while the save ran, typed 800 ms after it", 100, {{800, "07"}}, "", ""},
        {"typed through the save and on after it without a pause", 100, {{-160, "07Emp02", 300}}, "", ""},
        {"a pause of more than a second after the save, then typed", 100, {{1100, "07"}}, "07", ""},
        {"typed after the save, a pause, typed again", 100, {{800, "07"}, {2000, "12"}}, "12", ""},
        {"clicked and typed once the next record showed", 900, {{700, "07"}}, "", "07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui::AdvanceClock(5000); // nothing of the case before is still held
        form->stored.clear();
        form->noteClicks = 0;
        form->txtNote->SetText(QString());
        form->txtSsn->SetText("123456789");
        Focus(form->txtSsn);
        const quint64 t0 = ui::detail::InputClockNow();
        StampedClick(form->cmdSave, t0);
        ASSERT_EQ(form->stored, QStringList{"123456789"});
        const quint64 end = t0 + 310;
        ASSERT_EQ(ui::detail::InputClockNow(), end) << "the save ended 300 ms after the release";
        if (c.clickAfterMs > 0)
            StampedClick(form->txtNote, t0 + quint64(c.clickAfterMs));
        for (const Burst& b : c.bursts)
            StampedKeys(QString::fromLatin1(b.keys), quint64(qint64(end) + b.afterEndMs), b.apartMs);
        EXPECT_EQ(form->txtSsn->Text().toStdString(), c.ssn) << "the next record's first box";
        EXPECT_EQ(form->txtNote->Text().toStdString(), c.note) << "the box clicked";
        EXPECT_EQ(form->stored.size(), 1);
    }
}

// A second click after the dropped one is the user's: the keys typed after it go where it went,
// however soon after the save.
TEST_F(ClickAfterSaveTest, AClickAfterTheSaveEndsTheDroppingOfKeys)
{
    for (const bool intoFirstBox : {true, false}) {
        SCOPED_TRACE(intoFirstBox ? "the first box clicked" : "the other box clicked");
        ui::AdvanceClock(5000);
        form->stored.clear();
        form->txtNote->SetText(QString());
        form->txtSsn->SetText("123456789");
        Focus(form->txtSsn);
        const quint64 t0 = ui::detail::InputClockNow();
        StampedClick(form->cmdSave, t0);
        const quint64 end = t0 + 310;
        StampedClick(form->txtNote, t0 + 100);  // dropped
        StampedKeys("9", end + 50, 50);         // dropped with it
        StampedClick(intoFirstBox ? static_cast<ui::Control*>(form->txtSsn) : form->txtNote, end + 200);
        StampedKeys("07", end + 300, 50);
        EXPECT_EQ(form->txtSsn->Text().toStdString(), intoFirstBox ? "07" : "");
        EXPECT_EQ(form->txtNote->Text().toStdString(), intoFirstBox ? "" : "07");
    }
}

} // namespace
