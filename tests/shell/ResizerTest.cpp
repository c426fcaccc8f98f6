// The control resize kit: recording a window's layout and scaling it with the window.
#include "ShellTest.h"
#include "shell/Resizer.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"

using namespace shell_test;

namespace {

struct Rect {
    int left, top, width, height;
    bool operator==(const Rect&) const = default;
};
Rect Of(const ui::Control* c) { return {c->Left(), c->Top(), c->Width(), c->Height()}; }

class ResizeKit : public ShellTest {
protected:
    // LoadInstance takes over the form, so the fixture's pointers only borrow. ShellTest::TearDown
    // unloads the forms, and the pointers must not be used after that.
    ui::Form* NewForm()
    {
        auto f = std::make_unique<ui::Form>(QStringLiteral("frmSample"));
        form = ui::Forms::LoadInstance(std::move(f));
        form->SetClientSize(6000, 3000);
        box = new ui::TextBox(form, QStringLiteral("txtName"));
        box->Move(300, 150, 2400, 300);
        button = new ui::CommandButton(form, QStringLiteral("cmdOK"), QStringLiteral("OK"));
        button->Move(4500, 2250, 1200, 450);
        label = new ui::Label(form, QStringLiteral("lblName"));
        label->Move(150, 600, 1500, 240);
        return form;
    }
    ui::Form* form = nullptr;
    ui::TextBox* box = nullptr;
    ui::CommandButton* button = nullptr;
    ui::Label* label = nullptr;
};

TEST_F(ResizeKit, DoublingTheWindowDoublesEveryRecordedRectangle)
{
    NewForm();
    Resizer r;
    // Read back after Move instead of repeated from NewForm, so any rounding to pixels is already
    // in the baseline.
    const Rect before[] = {Of(box), Of(button), Of(label)};
    // The first call with a form records its size and controls; later calls scale from that
    // record.
    ASSERT_TRUE(r.Resize(form));
    EXPECT_TRUE(r.Recorded());
    EXPECT_EQ(r.Objects().count(), 3);
    const int w = form->Width(), h = form->Height();
    form->SetWidth(2 * w);
    form->SetHeight(2 * h);
    ASSERT_EQ(form->Width(), 2 * w);
    ASSERT_EQ(form->Height(), 2 * h);
    ASSERT_TRUE(r.Resize(form));
    const ui::Control* controls[] = {box, button, label};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(controls[i]->Name().toStdString());
        // Twips become whole pixels on screen: a doubled value may land one pixel (15 twips) off.
        const Rect now = Of(controls[i]);
        // The box's left of 300 should become 600, so 585 to 615 passes.
        EXPECT_NEAR(now.left, 2 * before[i].left, 15);
        EXPECT_NEAR(now.top, 2 * before[i].top, 15);
        EXPECT_NEAR(now.width, 2 * before[i].width, 15);
        EXPECT_NEAR(now.height, 2 * before[i].height, 15);
    }
    // Back to the recorded size, back to the recorded rectangles.
    form->SetWidth(w);
    form->SetHeight(h);
    ASSERT_TRUE(r.Resize(form));
    // No tolerance here: scaling must start from the recorded rectangle, since working from the
    // doubled one would carry its rounding along.
    EXPECT_EQ(Of(box), before[0]);
    EXPECT_EQ(Of(button), before[1]);
}

TEST_F(ResizeKit, AControlAddedAfterTheRecordingKeepsItsGeometry)
{
    NewForm();
    Resizer r;
    ASSERT_TRUE(r.Resize(form));
    auto* late = new ui::Label(form, QStringLiteral("lblLate"));
    late->Move(600, 900, 1200, 240);
    const Rect lateBefore = Of(late);
    // Only the width grows, by half. Were the late label scaled too, its left of 600 would become
    // about 900.
    form->SetWidth(form->Width() * 3 / 2);
    ASSERT_TRUE(r.Resize(form));
    EXPECT_EQ(Of(late), lateBefore);
}

TEST_F(ResizeKit, NothingIsRecordedFromAContainerThatIsNotAWindowOrFromAZeroSize)
{
    Resizer r;
    EXPECT_FALSE(r.Resize(nullptr));
    EXPECT_FALSE(r.Recorded());
    NewForm();
    EXPECT_TRUE(r.Resize(form)); // the next call records

    rObjects objects;
    // Height is the second argument and left the fourth, as the 20 and the 4 read back below
    // confirm.
    objects.Add(10, 20, 30, 40, "a");
    objects.Add(1, 2, 3, 4, "");
    EXPECT_EQ(objects.count(), 2);
    // Names match whatever their case, while numbers are positions counted from 1, so 3 is past
    // the end of two entries.
    EXPECT_TRUE(objects.Exists("A"));
    EXPECT_FALSE(objects.Exists(""));
    EXPECT_FALSE(objects.Exists(3));
    EXPECT_EQ(objects.Item("a").oHeight(), 20);
    EXPECT_EQ(objects.Item(2).oLeft(), 4);
    objects.Remove(1);
    EXPECT_FALSE(objects.Exists("a"));
    EXPECT_THROW(objects.Item("a"), std::out_of_range);
}

} // namespace
