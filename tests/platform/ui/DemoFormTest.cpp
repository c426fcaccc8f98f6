// A form with one control of each kind, rendered to a picture: each control shows at its twips
// position (set FILARION_SHOTS=<folder> to keep the picture).
#include "platform/ui/Ui.h"
#include "support/Drivers.h"
#include "support/Screenshots.h"
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Places each control by its Left, Top, Width and Height in twips and passes the parent to each
// constructor; the test below works from the resulting control list and needs no pointers to them.
class frmDemo : public ui::Form {
public:
    frmDemo() : ui::Form("frmDemo")
    {
        SetCaption("Control kit");
        // At 15 twips to the pixel this is 9600 / 15 = 640 by 7200 / 15 = 480 pixels, the picture
        // size the test expects.
        SetClientSize(9600, 7200);
        SetBackColor(QColor(236, 236, 236));
        auto* lbl = new ui::Label(this, "lblName", "Company &name:");
        lbl->Move(240, 240, 1500, 255);
        auto* txt = new ui::TextBox(this, "txtName");
        txt->Move(1800, 200, 3000, 315);
        txt->SetText("Acme Widgets");
        auto* notes = new ui::TextBox(this, "txtNotes", true);
        notes->Move(1800, 600, 3000, 735);
        notes->SetText("first line\r\nsecond line");
        auto* cbo = new ui::ComboBox(this, "cboState", ui::vbComboDropdownList);
        cbo->Move(5100, 200, 1500, 315);
        cbo->AddItem("TX");
        cbo->SetListIndex(0);
        auto* cboEdit = new ui::ComboBox(this, "cboCompany");
        cboEdit->Move(6900, 200, 2400, 315);
        cboEdit->SetText("Select Company");
        auto* lst = new ui::ListBox(this, "lstPeople");
        lst->Move(5100, 600, 1500, 1215);
        for (const char* n : {"Ann", "Bob", "Cid"})
            lst->AddItem(n);
        // Entries count from 0, so this selects "Bob".
        lst->SetListIndex(1);
        auto* chk = new ui::CheckBox(this, "chkAppend", "Append");
        chk->Move(240, 1500, 1500, 255);
        chk->SetValue(ui::vbChecked);
        auto* fra = new ui::Frame(this, "fraKind", "Kind");
        fra->Move(240, 1920, 2400, 1215);
        // The frame is the parent here, so the positions of both option buttons count from the
        // frame's content area and not from the form.
        auto* optA = new ui::OptionButton(fra, "optA", "Employee");
        optA->Move(120, 300, 1800, 255);
        optA->SetValue(true);
        auto* optB = new ui::OptionButton(fra, "optB", "Dependent");
        optB->Move(120, 660, 1800, 255);
        auto* pic = new ui::PictureBox(this, "picLogo");
        pic->Move(2880, 1920, 1500, 1215);
        // The logo is smaller than its box (60 x 40 pixels against 100 x 81), so where it lands
        // inside the box can be told from the colour of a single pixel.
        QPixmap logo(60, 40);
        logo.fill(QColor(30, 90, 200));
        pic->SetPicture(logo);
        auto* img = new ui::Image(this, "imgMark");
        img->Move(4560, 1920, 600, 600);
        QPixmap mark(40, 40);
        mark.fill(QColor(200, 40, 40));
        img->SetStretch(true);
        img->SetPicture(mark);
        auto* pnl = new ui::Panel(this, "pnlStatus", "Ready");
        pnl->Move(5400, 1920, 2400, 375);
        auto* grd = new ui::Grid(this, "grdForms");
        grd->Move(240, 3360, 4200, 1455);
        grd->SetCols(3);
        grd->SetRows(4);
        // Cells are addressed as row, column from 0: row 0 carries the headings and column 0 is
        // left blank.
        grd->SetTextMatrix(0, 1, "Form");
        grd->SetTextMatrix(0, 2, "Status");
        grd->SetTextMatrix(1, 1, "1095-C");
        grd->SetTextMatrix(1, 2, "Printed");
        auto* tabs = new ui::TabStrip(this, "tabMain");
        tabs->Move(4680, 3360, 4560, 1455);
        auto* page = tabs->AddTab("Guide");
        tabs->AddTab("Step 1");
        // Its parent is the page AddTab returned, so it belongs to the "Guide" tab and not to the
        // form itself.
        auto* onPage = new ui::Label(page, "lblGuide", "Tab page contents");
        onPage->Move(120, 120, 2400, 255);
        auto* bar = new ui::ProgressBar(this, "prgImport");
        bar->Move(240, 5040, 4200, 255);
        bar->SetValue(60);
        auto* cmd = new ui::CommandButton(this, "cmdSave", "&Save");
        cmd->Move(4680, 4980, 1215, 375);
        new ui::Timer(this, "tmrBlink", 0);
        auto* sb = new ui::StatusBar(this, "StatusBar1");
        sb->AddPanel("1095C", 1500);
        sb->AddPanel("Ready");
    }
};

TEST(DemoForm, EveryControlShowsAtItsTwipsPosition)
{
    // With nothing scripted, a message box shown while the form opens fails the test.
    ScriptedDialogs dialogs;
    auto* f = ui::Forms::Get<frmDemo>();
    ShowForm(f);
    // Only the client area is grabbed, so a title bar or window border cannot shift the pixel
    // positions below.
    const QImage picture = testing_support::KitAccess::ClientWidget(*f)->grab().toImage();
    EXPECT_EQ(picture.width(), 640);
    EXPECT_EQ(picture.height(), 480);

    // Each control's widget sits where its twips say, and draws something there.
    for (ui::Control* c : f->Controls()) {
        // The timer and the status bar were never given a place with Move, and the label lies on a
        // tab page, so none of them is measured here.
        if (c->Name() == "tmrBlink" || c->Name() == "lblGuide" || c->Name() == "StatusBar1")
            continue;
        const QRect r = c->Widget()->geometry();
        QPoint topLeft = c->Widget()->mapTo(testing_support::KitAccess::ClientWidget(*f), QPoint(0, 0));
        // Left counts from the parent's content area. For a control in the frame, that area's own
        // offset in the form is added: optA has Left 120, so it must start 8 pixels right of where
        // the frame's content begins.
        EXPECT_EQ(topLeft.x(), ui::TwipsToPixels(c->Left()) + (c->Parent() != f ? c->Parent()->ContentWidget()->mapTo(testing_support::KitAccess::ClientWidget(*f), QPoint(0, 0)).x() : 0))
            << c->Name().toStdString();
        EXPECT_EQ(r.width(), ui::TwipsToPixels(c->Width())) << c->Name().toStdString();
        const QRect area(topLeft, r.size());
        // The corner pixel stands for the bare form, since the leftmost controls start at 240
        // twips, 16 pixels in.
        const QColor background = picture.pixelColor(0, 0);
        int differing = 0;
        // Every second pixel in both directions is enough: the 100 x 17 pixel name label still
        // gives 50 x 9 = 450 samples. QRect's bottom and right are the last pixels inside it,
        // hence the <=.
        for (int y = area.top(); y <= area.bottom(); y += 2)
            for (int x = area.left(); x <= area.right(); x += 2)
                if (picture.pixelColor(x, y) != background)
                    ++differing;
        // A handful of stray pixels does not count as drawing, so more than 5 samples must differ.
        EXPECT_GT(differing, 5) << c->Name().toStdString() << " draws nothing at its place";
    }
    // The picture box shows its picture at its top left, the image its picture stretched.
    EXPECT_EQ(picture.pixelColor(192 + 10, 128 + 10), QColor(30, 90, 200));
    // 4560 / 15 = 304 and 1920 / 15 = 128 give the image's corner; adding 20 reaches the middle of
    // its 40 pixel square.
    EXPECT_EQ(picture.pixelColor(304 + 20, 128 + 20), QColor(200, 40, 40));

    // Holds the picture when no folder is set, and is removed with its contents when the test
    // ends.
    QTemporaryDir dir;
    QString path = SaveScreenshot(f, "kit-demo"); // kept when FILARION_SHOTS is set
    if (path.isEmpty()) {
        path = dir.filePath("kit-demo.png");
        ASSERT_TRUE(SaveWidgetPicture(testing_support::KitAccess::Window(*f), path));
    }
    // Loading the file again proves that a readable picture was written, as QImage is null when it
    // cannot load one.
    EXPECT_FALSE(QImage(path).isNull());
    ui::Forms::UnloadAll();
}

} // namespace
