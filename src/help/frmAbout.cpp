/*
 * Builds the About box, with a drawn icon, product name, tax year, release number and two support
 * links, and closes most other open windows when it loads. The constructor lays out the controls
 * and leaves the title, tax year and release labels blank. The load handler places the box
 * relative to the main window, fills those labels and unloads the other forms, so showing this box
 * changes the state of the whole program and not just its own.
 */
#include "help/frmAbout.h"
#include "help/HelpScreenParts.h"
#include "help/SupportLinks.h"
#include "data/Services.h"
#include "platform/ui/Forms.h"
#include <QPainter>
#include <QPixmap>
#include <cmath>

frmAbout* frmAboutForm() { return ui::Forms::Get<frmAbout>(); }

namespace {
// Used for both the window caption and the title label, so the two stay the same.
const QString kProduct = QStringLiteral("Filarion by Quorvane");

// The program's icon: a blue page with a folded corner and a green tick.
QPixmap AboutIcon()
{
    QPixmap pm(48, 48);
    // A new pixmap's content is undefined, so it is cleared first; the area around the page stays
    // transparent.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF page;
    // The page's top right corner is cut from (32, 3) to (42, 13); the two lines drawn after the
    // polygon meet at (32, 13) and form the fold.
    page << QPointF(8, 3) << QPointF(32, 3) << QPointF(42, 13) << QPointF(42, 45) << QPointF(8, 45);
    p.setPen(QPen(QColor(20, 60, 130), 2));
    p.setBrush(QColor(225, 235, 250));
    p.drawPolygon(page);
    p.drawLine(QPointF(32, 3), QPointF(32, 13));
    p.drawLine(QPointF(32, 13), QPointF(42, 13));
    p.setPen(QPen(QColor(20, 60, 130), 1.5));
    // Three text lines, at y = 18, 22 and 26, which leaves the lower part of the page for the
    // tick.
    for (int y = 18; y <= 26; y += 4)
        p.drawLine(QPointF(13, y), QPointF(36, y));
    p.setPen(QPen(QColor(30, 150, 60), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF() << QPointF(15, 35) << QPointF(21, 40) << QPointF(34, 29));
    return pm;
}
} // namespace

// Joins the parts with dots and without padding: 15, 1 and 7 give "15.1.7". It is static and uses
// no controls, so it can be called without a window.
QString frmAbout::ReleaseNumber(int major, int minor, int revision)
{
    return QString::number(major) + QLatin1Char('.') + QString::number(minor) + QLatin1Char('.') + QString::number(revision);
}

frmAbout::frmAbout() : ui::Form(QStringLiteral("frmAbout"))
{
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(5800, 3300);
    Picture1 = new ui::PictureBox(this, QStringLiteral("Picture1"));
    Picture1->SetBorderStyle(0);
    Picture1->Move(240, 240, 720, 720);
    Picture1->SetPicture(AboutIcon());
    lblTitle = new ui::Label(this, QStringLiteral("lblTitle"));
    lblTitle->SetFont(help::Arial(12, true));
    lblTitle->Move(1200, 240, 4400, 360);
    lblTaxYear = new ui::Label(this, QStringLiteral("lblTaxYear"));
    lblTaxYear->SetFont(help::Arial(9, true));
    lblTaxYear->Move(1200, 660, 2400, 255);
    Label3 = new ui::Label(this, QStringLiteral("Label3"), QStringLiteral("Release:"));
    Label3->SetFont(help::Arial(9, true));
    Label3->Move(1200, 960, 900, 255);
    lblVersion = new ui::Label(this, QStringLiteral("lblVersion"));
    lblVersion->SetFont(help::Arial(9, true));
    lblVersion->Move(2100, 960, 1500, 255);
    Label1 = new ui::Label(this, QStringLiteral("Label1"),
                           QStringLiteral("If you need help with this software, contact Technical Support:"));
    Label1->SetFont(help::Arial(9));
    Label1->SetWordWrap(true);
    Label1->Move(240, 1440, 5300, 480);
    Label6 = new ui::Label(this, QStringLiteral("Label6"), QStringLiteral("Email:  "));
    Label6->SetFont(help::Arial(9));
    Label6->Move(480, 1980, 900, 255);
    // The visible text is the bare address; only the link target carries the "mailto:" scheme,
    // which makes it open as mail and not as a web page.
    lblEmail = help::MakeLink(this, QStringLiteral("lblEmail"), QString::fromLatin1(help::SupportLinks::kSupportEmail),
                              QStringLiteral("mailto:") + QString::fromLatin1(help::SupportLinks::kSupportEmail), false);
    lblEmail->Move(1380, 1980, 4000, 255);
    Label8 = new ui::Label(this, QStringLiteral("Label8"), QStringLiteral("Website:  "));
    Label8->SetFont(help::Arial(9));
    Label8->Move(480, 2280, 900, 255);
    lblWebSite = help::MakeLink(this, QStringLiteral("lblWebSite"), QString::fromLatin1(help::SupportLinks::kSupportWebSite),
                                QString::fromLatin1(help::SupportLinks::kSupportWebSite), false);
    lblWebSite->Move(1380, 2280, 4000, 255);
    cmdClose = new ui::CommandButton(this, QStringLiteral("cmdClose"), QStringLiteral("OK"));
    cmdClose->Move(4320, 2760, 1215, 375);

    OnLoad = [this] { Form_Load(); };
    cmdClose->OnClick = [this] { Unload(); };
}

void frmAbout::Form_Load()
{
    if (ui::Form* main = ui::Forms::Main()) {
        // Centres the box in the main window's height less 3000: with a main height of 12000 and a
        // box height of 3600, the top is 2700. Without a main window the box keeps its position.
        const double top = std::nearbyint((main->Height() - 3000.0 - Height()) / 2.0);
        const double left = std::nearbyint((main->Width() - double(Width())) / 2.0);
        // A main window smaller than the box gives negative offsets; these become 0 so that the
        // top left corner stays in reach.
        Move(int(std::max(0.0, left)), int(std::max(0.0, top)));
    }
    SetCaption(QStringLiteral("About ") + kProduct);
    lblTitle->SetCaption(kProduct);
    lblTaxYear->SetCaption(QStringLiteral("For Tax Year 2015 "));
    // Every window but the main window, the background, the tutorial and the quick-help panel
    // closes; one that fails to close is passed over.
    for (ui::Form* f : ui::Forms::All()) {
        const QString& n = f->Name();
        // The box must skip itself, or it would unload while still loading. The main window is
        // tested by name and by pointer.
        if (f == this || n == QLatin1String("frmTutorial") || n == QLatin1String("frmBackground")
            || n == QLatin1String("frmQuickHelp") || n == QLatin1String("frmMain") || f == ui::Forms::Main())
            continue;
        // The try block is inside the loop, so one window's exception is logged and the remaining
        // windows are still closed.
        try {
            f->Unload();
        } catch (const std::exception& e) {
            LogSkippedFailure(QStringLiteral("frmAbout::CloseOtherWindows"), e);
        }
    }
    ui::Forms::UnloadNamed(QStringLiteral("frmDataList"));
    lblVersion->SetCaption(ReleaseNumber(kReleaseMajor, kReleaseMinor, kReleaseRevision));
}
