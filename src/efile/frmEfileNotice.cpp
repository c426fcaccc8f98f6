/*
 * Builds a small fixed window with three rich-text messages and a help link, and fills the
 * messages at load. The constructor stacks the controls from top to bottom and hooks the load and
 * click handlers. Form_Load then writes each text whole and marks phrases in it through Emphasise,
 * which works on the selection of the box, so the load ends by putting each selection back to the
 * start.
 */
#include "efile/frmEfileNotice.h"
#include "platform/os/Shell.h"
#include <QFontMetrics>

namespace {

// Finds the phrase, selects it and formats the selection, so the text must be in the box before
// the call. A phrase that is not found leaves the box as it was.
void Emphasise(ui::RichTextBox* box, const QString& phrase, bool red = false)
{
    const int at = box->Find(phrase);
    if (at < 0)
        return;
    box->SetSelStart(at);
    box->SetSelLength(int(phrase.size()));
    box->SetSelBold(true);
    if (red)
        box->SetSelColor(QColor(255, 0, 0));
}

} // namespace

frmEfileNotice* frmEfileNoticeForm() { return ui::Forms::Get<frmEfileNotice>(); }

frmEfileNotice::frmEfileNotice() : ui::Form(QStringLiteral("frmEfileNotice"))
{
    SetCaption(QStringLiteral("Important Notes about E-filing"));
    SetBorderStyle(ui::vbFixedToolWindow);
    SetClientSize(4200, 3450);
    // Read beside the e-file screen: Ctrl+Tab walks the working screens and passes it by.
    SetWorkingScreen(false);
    // The running top edge: 120, 900 and 1680 for the boxes, then 2820 for the link line, which
    // ends at 3300, inside the client height of 3450.
    int top = 120;
    for (auto** box : {&msg1_1, &msg1_2, &msg1_4}) {
        const QString name = box == &msg1_1 ? QStringLiteral("msg1_1") : box == &msg1_2 ? QStringLiteral("msg1_2") : QStringLiteral("msg1_4");
        *box = new ui::RichTextBox(this, name);
        (*box)->Move(120, top, 3960, box == &msg1_4 ? 1020 : 660);
        (*box)->OnClick = [b = *box] { b->SetSelStart(0); };
        top += box == &msg1_4 ? 1140 : 780;
    }
    lblStep3 = new ui::Label(this, QStringLiteral("lblStep3"), QStringLiteral("Click here for instructions on e-filing correction forms manually."));
    lblStep3->SetWordWrap(true);
    lblStep3->Move(120, top, 3960, 480);
    lblStep3Link = new ui::Label(this, QStringLiteral("lblStep3Link"), QStringLiteral("here"));
    // The link lies exactly over the word "here" of the text beneath it.
    const QFontMetrics metrics(lblStep3->Font());
    // The offset is the width of "Click " in the label's own font, so a new wording of lblStep3
    // needs the same change in these measured strings.
    lblStep3Link->Move(lblStep3->Left() + ui::PixelsToTwips(metrics.horizontalAdvance(QStringLiteral("Click "))), top,
                       ui::PixelsToTwips(metrics.horizontalAdvance(QStringLiteral("here"))), ui::PixelsToTwips(metrics.height()));
    lblStep3Link->SetForeColor(QColor(0, 0, 255));
    lblStep3Link->SetBackStyle(1);
    lblStep3Link->SetMousePointer(ui::vbHandPointer);
    QFont underlined = lblStep3Link->Font();
    underlined.setUnderline(true);
    lblStep3Link->SetFont(underlined);
    OnLoad = [this] { Form_Load(); };
    lblStep3Link->OnClick = [] { os::shell().Open(QString::fromLatin1(kCorrectionArticle)); };
}

void frmEfileNotice::Form_Load()
{
    msg1_1->SetText(QStringLiteral("Review all forms prior to e-filing to avoid mistakes."));
    Emphasise(msg1_1, QStringLiteral("Review"));
    msg1_2->SetText(QStringLiteral("Correction forms CANNOT be e-filed through the software."));
    Emphasise(msg1_2, QStringLiteral("CANNOT"));
    msg1_4->SetText(QStringLiteral("IMPORTANT:  Your forms will not be e-filed until you complete the checkout process in the web service."));
    Emphasise(msg1_4, QStringLiteral("IMPORTANT:"));
    // The sentence must match the text set above word for word, or the red marking is lost.
    Emphasise(msg1_4, QStringLiteral("Your forms will not be e-filed until you complete the checkout process in the web service."), true);
    for (ui::RichTextBox* b : {msg1_1, msg1_2, msg1_4}) {
        b->SetSelStart(0);
    }
}
