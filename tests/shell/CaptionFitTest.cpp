// Every screen of the program opened in the main window at 1280×720, one after another, with the
// fonts the program installs, and measured: each caption (label, button, check box, option button,
// frame title, tab title) must fit its control as the kit lays it out, no two visible captions may
// lie over each other, no visible control may be cut by the edge of its window or container, and no
// window may be larger than the main window's area or run past it, a dialog with a fixed border
// must not be resizable by the window system, and every window's and message box's title must show
// whole in its title bar. What does not fit is printed
// (screen, control, what was needed and what the control had) and fails the test.
#include "ShellTest.h"
#include "app/Screens.h"
#include "companies/frmMasterPayers.h"
#include "efile/frmEfileLogIn.h"
#include "efile/frmEfileMsg.h"
#include "efile/frmEfileNotice.h"
#include "efile/frmEfilePassMsg.h"
#include "efile/frmEfiledList.h"
#include "efile/frmTaxEfile.h"
#include "employees/frmDataList.h"
#include "forms/1095c/frm1095C.h"
#include "employees/modDataList.h"
#include "import/FrmImportTextFile.h"
#include "import/prior_year/frmImport.h"
#include "import/prior_year/frmImportDemo.h"
#include "shell/frmCompNotes.h"
#include "shell/frmProgress.h"
#include "shell/frmToolTip.h"
#include "shell/modMenuToolTip.h"
#include "printing/frmTaxPrint.h"
#include "shell/Globals.h"
#include "shell/Printers.h"
#include "shell/frmMain.h"
#include "support/Drivers.h"
#include "support/Screenshots.h"
#include "platform/ui/Events.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Internal.h"
#include "platform/ui/Ui.h"
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegion>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <iostream>
#include <map>
#include <set>

using namespace shell_test;

namespace {

// The main window's outer size on a 1280×720 desktop, maximised under a window manager whose
// title bar takes 19 pixels (openbox).
constexpr int kDesktopWidth = 1280;
constexpr int kMainWindowHeight = 720 - 19;

struct Finding {
    QString screen;   // the step that showed it, and the window's caption
    QString control;  // the control's name (with its index in a control array)
    QString what;     // "caption cut", "caption too low", "overlaps …", "outside …", "window …"
    QString needed;
    QString had;
    QString Key() const { return screen.section(QLatin1Char('|'), 1) + control + what + needed + had; }
};

QString Size(int w, int h) { return QStringLiteral("%1x%2 px").arg(w).arg(h); }

// The width a window of its own needs for its whole title on the desktop the program is laid out
// for (openbox at 1280x720): the title in DejaVu Sans Bold 8 points, and about 113 pixels of the
// bar for the window icon and the minimise, maximise and close buttons (measured: a shorter window
// shows the title cut in the middle).
int DesktopTitleNeeds(const QString& title)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + 113;
}

QString ControlName(const ui::Control* c)
{
    return c->Index() >= 0 ? QStringLiteral("%1(%2)").arg(c->Name()).arg(c->Index()) : c->Name();
}

// The rectangle of w in the coordinates of top, cut by every widget between them: what of w can be
// seen inside its window.
QRect VisiblePart(QWidget* w, QWidget* top)
{
    QRect r(w->mapTo(top, QPoint(0, 0)), w->size());
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        r &= QRect(p->mapTo(top, QPoint(0, 0)), p->size());
        if (p == top)
            break;
    }
    return r;
}

// The text a caption control shows, lines split as drawn.
QString Shown(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString WithoutAccessKeys(const QString& text) { return ui::StripAccessKeys(text); }

// One caption laid out as the label draws it: the room its text needs, and the rectangles of its
// words' glyphs (so that a caption drawn into the gap of another one does not count as lying over it).
struct TextBlock {
    int neededWidth = 0;
    int neededHeight = 0;
    std::vector<QRect> words;
};

TextBlock LayOut(const QString& text, const QFont& font, const QRect& room, Qt::Alignment align, bool wrap)
{
    TextBlock block;
    const QFontMetrics fm(font);
    int y = 0;
    for (const QString& para : Shown(text).split(QLatin1Char('\n'))) {
        QTextLayout layout(para, font);
        QTextOption option;
        option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        bool anyLine = false;
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            anyLine = true;
            line.setLineWidth(wrap ? room.width() : 100000);
            const QString part = para.mid(line.textStart(), line.textLength());
            const int natural = qCeil(line.naturalTextWidth());
            int xOffset = 0;
            if (align & Qt::AlignHCenter)
                xOffset = (room.width() - natural) / 2;
            else if (align & Qt::AlignRight)
                xOffset = room.width() - natural;
            for (int i = 0; i < part.size();) {
                if (part.at(i).isSpace()) {
                    ++i;
                    continue;
                }
                int j = i;
                while (j < part.size() && !part.at(j).isSpace())
                    ++j;
                const int x0 = qFloor(line.cursorToX(line.textStart() + i));
                const int x1 = qCeil(line.cursorToX(line.textStart() + j));
                const QRect glyphs = fm.tightBoundingRect(part.mid(i, j - i));
                block.words.emplace_back(room.left() + xOffset + x0, room.top() + y + fm.ascent() + glyphs.top(), x1 - x0,
                                         glyphs.height());
                block.neededWidth = std::max(block.neededWidth, x1);
                i = j;
            }
            y += fm.height();
        }
        layout.endLayout();
        if (!anyLine)
            y += fm.height();
    }
    // A caption that ends with a line break keeps the empty line the break opens, as the label lays
    // it out (and as the original's labels sized it): that line counts as needed room too.
    block.neededHeight = y;
    return block;
}

// What lies above w in its window and paints its own background (panels, boxes, buttons, opaque
// labels), with where it lies: the parts of w's window that w cannot show.
std::vector<std::pair<QWidget*, QRect>> CoversAbove(QWidget* w, QWidget* top)
{
    std::vector<std::pair<QWidget*, QRect>> covers;
    for (QWidget* n = w; n && n != top; n = n->parentWidget()) {
        QWidget* parent = n->parentWidget();
        if (!parent)
            break;
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(n) + 1; i < siblings.size(); ++i) {
            auto* s = qobject_cast<QWidget*>(siblings.at(i));
            if (!s || s->isWindow() || !s->isVisibleTo(top))
                continue;
            const bool opaque = s->autoFillBackground() || qobject_cast<QAbstractScrollArea*>(s) || qobject_cast<QLineEdit*>(s)
                                || qobject_cast<QComboBox*>(s) || qobject_cast<QAbstractButton*>(s);
            if (opaque)
                covers.emplace_back(s, QRect(s->mapTo(top, QPoint(0, 0)), s->size()));
        }
    }
    return covers;
}

// Measures the windows shown, collecting what does not fit.
class Measure {
public:
    std::vector<Finding> findings;
    // Screens measured, and the findings per screen.
    std::map<QString, int> perScreen;

    // A hidden window is measured as it will show (for one that closes itself as soon as it shows).
    void Window(ui::Form& form, const QString& step, bool hidden = false)
    {
        const QString screen = step + QLatin1Char('|') + form.Name();
        perScreen.try_emplace(form.Name(), 0);
        QWidget* client = testing_support::KitAccess::ClientWidget(form);
        QWidget* window = testing_support::KitAccess::Window(form);
        if (!client || !window || (!hidden && !window->isVisible()))
            return;
        client->ensurePolished();
        if (!hidden)
            CheckWindow(form, window, screen);
        if (form.IsMdiMain())
            return; // the main window holds menus and panels that are never shown
        struct Ink {
            ui::Control* control;
            QRegion ink;
        };
        std::vector<Ink> inks;
        for (ui::Control* c : form.Controls()) {
            QWidget* w = c->Widget();
            if (!w || !w->isVisibleTo(client) || dynamic_cast<ui::Timer*>(c))
                continue;
            const QRect whole(w->mapTo(client, QPoint(0, 0)), w->size());
            const QRect seen = VisiblePart(w, client);
            if (seen.isEmpty())
                continue; // parked out of sight, as screens hide parts by placing them beyond the edge
            const auto covers = CoversAbove(w, client);
            QRegion covered;
            for (const auto& cover : covers)
                covered += cover.second;
            if ((QRegion(seen) - covered).isEmpty())
                continue; // under a panel that lies above it
            if (seen != whole)
                Add(screen, c, QStringLiteral("cut by the edge of its %1").arg(ContainerName(c)),
                    Size(whole.width(), whole.height()) + QStringLiteral(" at %1,%2").arg(whole.x()).arg(whole.y()),
                    Size(seen.width(), seen.height()) + QStringLiteral(" seen"));
            Ink ink{c, {}};
            std::vector<QRect> rects;
            Caption(screen, c, w, client, seen, rects);
            for (const QRect& r : rects)
                ink.ink += QRegion(r) - covered;
            // A caption partly hidden by a box or panel laid over it. A label laid over a word of
            // another caption stands for that word (a link, an emphasis) and hides it on purpose.
            for (const auto& [cover, where] : covers) {
                bool hits = false;
                for (const QRect& r : rects)
                    hits = hits || r.intersects(where);
                if (hits && !qobject_cast<QLabel*>(cover))
                    Add(screen, c, QStringLiteral("caption partly covered by %1").arg(NameOf(form, cover)),
                        QStringLiteral("its text in sight"), QStringLiteral("%1 covered").arg(Size(where.width(), where.height())));
            }
            if (!ink.ink.isEmpty())
                inks.push_back(std::move(ink));
        }
        // Two captions side by side need a clear pixel column between their inks to read as two:
        // each is widened by a pixel on both sides, so that inks one pixel apart count as touching. A
        // label laid over another (a link over the word it stands for) is no neighbour.
        auto widened = [](const QRegion& ink) {
            QRegion out;
            for (const QRect& r : ink)
                out += r.adjusted(-1, 0, 1, 0);
            return out;
        };
        for (size_t i = 0; i < inks.size(); ++i)
            for (size_t j = i + 1; j < inks.size(); ++j)
                if (QRect both = (inks[i].ink & inks[j].ink).boundingRect(); !both.isEmpty())
                    Add(screen, inks[i].control, QStringLiteral("caption lies over %1").arg(ControlName(inks[j].control)),
                        QStringLiteral("no common area"), QStringLiteral("%1 common at %2,%3").arg(Size(both.width(), both.height()))
                                                              .arg(both.x()).arg(both.y()));
                else if (QRect near = (widened(inks[i].ink) & widened(inks[j].ink)).boundingRect();
                         !near.isEmpty() && !Area(inks[i].control, client).intersects(Area(inks[j].control, client)))
                    Add(screen, inks[i].control, QStringLiteral("caption touches %1").arg(ControlName(inks[j].control)),
                        QStringLiteral("a clear pixel between"), QStringLiteral("touching at %1,%2").arg(near.x()).arg(near.y()));
    }

private:
    std::set<QString> seenKeys_;

    void Add(const QString& screen, const ui::Control* c, const QString& what, const QString& needed, const QString& had)
    {
        AddNamed(screen, c ? ControlName(c) : QStringLiteral("(window)"), what, needed, had);
    }
    void AddNamed(const QString& screen, const QString& control, const QString& what, const QString& needed, const QString& had)
    {
        Finding f{screen, control, what, needed, had};
        if (!seenKeys_.insert(f.Key()).second)
            return;
        findings.push_back(f);
        ++perScreen[screen.section(QLatin1Char('|'), 1)];
    }

    static QString NameOf(const ui::Form& form, const QWidget* w)
    {
        for (ui::Control* c : form.Controls())
            if (c->Widget() == w)
                return ControlName(c);
        return w->metaObject()->className();
    }

    static QRect Area(const ui::Control* c, QWidget* client)
    {
        return QRect(c->Widget()->mapTo(client, QPoint(0, 0)), c->Widget()->size());
    }

    static QString ContainerName(const ui::Control* c)
    {
        if (auto* parent = dynamic_cast<ui::Control*>(c->Parent()))
            return ControlName(parent);
        if (dynamic_cast<ui::TabPage*>(c->Parent()))
            return QStringLiteral("tab page");
        return QStringLiteral("window");
    }

    void CheckWindow(ui::Form& form, QWidget* window, const QString& screen)
    {
        frmMain* main = ui::Forms::Find<frmMain>();
        if (!main || &form == main)
            return;
        QWidget* area = main->MdiArea()->viewport();
        const QSize room = area->size();
        CheckTitle(screen, window);
        QSize size = window->frameGeometry().size();
        if (size.width() > room.width() || size.height() > room.height())
            AddNamed(screen, QStringLiteral("(window)"), QStringLiteral("window larger than the main window's area"),
                     Size(size.width(), size.height()), Size(room.width(), room.height()));
        else if (auto* sub = qobject_cast<QMdiSubWindow*>(window)) {
            const QRect g = sub->geometry();
            if (!area->rect().contains(g))
                AddNamed(screen, QStringLiteral("(window)"), QStringLiteral("window runs past the main window's area"),
                         QStringLiteral("%1 at %2,%3").arg(Size(g.width(), g.height())).arg(g.x()).arg(g.y()),
                         Size(room.width(), room.height()));
        } else if (window->isWindow()) {
            // A dialog, on the screen: inside the area where the main window shows its screens, not
            // over its title and menus.
            const QRect g = window->frameGeometry();
            const QRect onScreen(area->mapToGlobal(QPoint(0, 0)), room);
            if (!onScreen.contains(g))
                AddNamed(screen, QStringLiteral("(window)"), QStringLiteral("dialog outside the main window's area"),
                         QStringLiteral("%1 at %2,%3").arg(Size(g.width(), g.height())).arg(g.x()).arg(g.y()),
                         QStringLiteral("%1 at %2,%3").arg(Size(onScreen.width(), onScreen.height())).arg(onScreen.x()).arg(onScreen.y()));
            // A dialog with a fixed border that the window system may resize gets a resize handle
            // drawn below its bottom edge (a strip beyond its layout).
            const int border = form.BorderStyle();
            const bool fixedBorder = border == ui::vbFixedSingle || border == ui::vbFixedDialog || border == ui::vbFixedToolWindow;
            if (fixedBorder && (window->minimumSize() != window->size() || window->maximumSize() != window->size()))
                AddNamed(screen, QStringLiteral("(window)"), QStringLiteral("fixed-border dialog resizable by the window system"),
                         QStringLiteral("minimum and maximum %1").arg(Size(window->width(), window->height())),
                         QStringLiteral("minimum %1, maximum %2")
                             .arg(Size(window->minimumWidth(), window->minimumHeight()),
                                  Size(window->maximumWidth(), window->maximumHeight())));
        }
    }

public:
    // The window's title, whole in its title bar: a sub-window's as the style lays out its bar, a
    // window of its own's as the desktop's window manager does. Tips and frameless windows have none.
    void CheckTitle(const QString& screen, QWidget* window)
    {
        const QString title = window->windowTitle();
        if (title.trimmed().isEmpty() || (window->windowFlags() & Qt::FramelessWindowHint) || window->windowType() == Qt::ToolTip)
            return;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window)) {
            QStyleOptionTitleBar option;
            option.initFrom(sub);
            option.text = title;
            option.titleBarFlags = sub->windowFlags();
            option.titleBarState = sub->windowState();
            option.subControls = QStyle::SC_All;
            QStyle* style = sub->style();
            option.rect = QRect(0, 0, sub->width(), style->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub));
            const QRect label = style->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, sub);
            QFont font = sub->font();
            font.setBold(true); // the active window's title
            const int needed = QFontMetrics(font).horizontalAdvance(title);
            if (needed > label.width())
                AddNamed(screen, QStringLiteral("(window)"), QStringLiteral("title \"%1\" cut in the sub-window's title bar").arg(title),
                         QStringLiteral("%1 px wide").arg(needed), QStringLiteral("%1 px").arg(label.width()));
            return;
        }
        if (!window->isWindow())
            return;
        const int needed = DesktopTitleNeeds(title);
        if (needed > window->width())
            AddNamed(screen, QStringLiteral("(window)"), QStringLiteral("title \"%1\" cut by the window manager").arg(title),
                     QStringLiteral("%1 px wide").arg(needed), QStringLiteral("%1 px").arg(window->width()));
    }

private:
    // The caption of c: checks its fit and gives the rectangles its text covers in the window.
    void Caption(const QString& screen, ui::Control* c, QWidget* w, QWidget* client, const QRect& seen, std::vector<QRect>& ink)
    {
        const QPoint at = w->mapTo(client, QPoint(0, 0));
        auto clip = [&](QRect r) {
            r = r.translated(at) & seen;
            if (!r.isEmpty())
                ink.push_back(r);
        };
        if (auto* label = qobject_cast<QLabel*>(w); label && dynamic_cast<ui::Label*>(c)) {
            if (label->text().trimmed().isEmpty())
                return;
            const QRect room = label->contentsRect();
            const TextBlock t = LayOut(label->text(), label->font(), room, label->alignment(), label->wordWrap());
            if (t.neededWidth > room.width())
                Add(screen, c, label->wordWrap() ? QStringLiteral("caption cut (a word wider than the label)") : QStringLiteral("caption cut"),
                    QStringLiteral("%1 px wide").arg(t.neededWidth), QStringLiteral("%1 px").arg(room.width()));
            if (t.neededHeight > room.height())
                Add(screen, c, QStringLiteral("caption cut at the bottom"), QStringLiteral("%1 px high").arg(t.neededHeight),
                    QStringLiteral("%1 px").arg(room.height()));
            for (const QRect& r : t.words)
                clip(r & label->rect());
            return;
        }
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            const QString text = WithoutAccessKeys(button->text());
            if (text.trimmed().isEmpty())
                return;
            const QFontMetrics fm(button->font());
            int width = 0;
            const QStringList lines = Shown(text).split(QLatin1Char('\n'));
            for (const QString& line : lines)
                width = std::max(width, fm.horizontalAdvance(line));
            // The button's face: a 2-pixel bevel and a pixel of air on each side.
            const int needW = width + 6, needH = fm.height() * int(lines.size()) + 4;
            if (needW > w->width())
                Add(screen, c, QStringLiteral("caption cut"), QStringLiteral("%1 px wide").arg(needW), QStringLiteral("%1 px").arg(w->width()));
            if (needH > w->height())
                Add(screen, c, QStringLiteral("caption cut at the bottom"), QStringLiteral("%1 px high").arg(needH),
                    QStringLiteral("%1 px").arg(w->height()));
            clip(w->rect());
            return;
        }
        if (auto* check = qobject_cast<QAbstractButton*>(w); check && (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))) {
            const QString text = WithoutAccessKeys(check->text());
            if (text.trimmed().isEmpty())
                return;
            const bool radio = qobject_cast<QRadioButton*>(w) != nullptr;
            QStyle* style = w->style();
            const int indicator = style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, w);
            const int spacing = style->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
            const QFontMetrics fm(check->font());
            const int textW = fm.horizontalAdvance(text.trimmed().isEmpty() ? text : QString(text).remove(QRegularExpression(QStringLiteral("\\s+$"))));
            const int needW = indicator + spacing + textW;
            const int needH = std::max(fm.height(), indicator);
            if (needW > w->width())
                Add(screen, c, QStringLiteral("caption cut"), QStringLiteral("%1 px wide").arg(needW), QStringLiteral("%1 px").arg(w->width()));
            if (needH > w->height())
                Add(screen, c, QStringLiteral("caption cut at the bottom"), QStringLiteral("%1 px high").arg(needH),
                    QStringLiteral("%1 px").arg(w->height()));
            clip(QRect(0, (w->height() - needH) / 2, std::min(needW, w->width()), needH));
            return;
        }
        if (auto* box = qobject_cast<QGroupBox*>(w)) {
            if (box->title().trimmed().isEmpty())
                return;
            QStyleOptionGroupBox option;
            option.initFrom(box);
            option.text = box->title();
            option.textAlignment = box->alignment();
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            option.lineWidth = 1;
            const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
            const int needW = label.right() + 1 + label.left();
            if (needW > w->width())
                Add(screen, c, QStringLiteral("frame title cut"), QStringLiteral("%1 px wide").arg(needW), QStringLiteral("%1 px").arg(w->width()));
            clip(label);
            return;
        }
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            QTabBar* bar = tabs->tabBar();
            int right = 0;
            for (int i = 0; i < bar->count(); ++i) {
                if (!bar->isTabVisible(i))
                    continue;
                const QFontMetrics fm(bar->font());
                const int textW = fm.horizontalAdvance(WithoutAccessKeys(bar->tabText(i)));
                const int tabW = std::max(bar->tabRect(i).width(), textW);
                right += tabW;
                if (right > tabs->width())
                    Add(screen, c, QStringLiteral("tab title \"%1\" cut").arg(WithoutAccessKeys(bar->tabText(i))),
                        QStringLiteral("tabs %1 px wide").arg(right), QStringLiteral("%1 px").arg(tabs->width()));
                else if (bar->tabRect(i).width() < textW)
                    Add(screen, c, QStringLiteral("tab title \"%1\" shortened").arg(WithoutAccessKeys(bar->tabText(i))),
                        QStringLiteral("%1 px wide").arg(textW), QStringLiteral("%1 px").arg(bar->tabRect(i).width()));
            }
        }
    }
};

Measure* gMeasure = nullptr;
QString gStep;

// The tests' dialogs service that also measures every window shown modally while it is shown.
class MeasuringDialogs : public testing_support::ScriptedDialogs {
protected:
    // Each message box as the program shows it, its title measured.
    int DoMsgBox(const QString& prompt, int style, const QString& title) override
    {
        MeasureBox([&](QMessageBox& box) { ui::detail::PrepareMsgBox(box, prompt, style, title); });
        return ScriptedDialogs::DoMsgBox(prompt, style, title);
    }
    int DoMessageBoxEx(const QString& prompt, const QString& title, const QStringList& captions, int icon, int defaultButton) override
    {
        MeasureBox([&](QMessageBox& box) { ui::detail::PrepareMessageBoxEx(box, prompt, title, captions, icon, defaultButton); });
        return ScriptedDialogs::DoMessageBoxEx(prompt, title, captions, icon, defaultButton);
    }
    static void MeasureBox(const std::function<void(QMessageBox&)>& build)
    {
        if (!gMeasure)
            return;
        QMessageBox box;
        build(box);
        box.show();
        QCoreApplication::processEvents();
        gMeasure->CheckTitle(gStep + QStringLiteral("|message box"), &box);
        box.close();
    }
    void DoShowModal(ui::Form& form) override
    {
        testing_support::KitAccess::ShowTopLevel(form, true);
        ui::DoEvents();
        if (gMeasure)
            gMeasure->Window(form, gStep);
        testing_support::SaveScreenshot(&form, QStringLiteral("fit-%1-%2").arg(gStep, form.Name()));
        ScriptedDialogs::DoShowModal(form);
    }
};

class NoPrinters : public PrinterList {
public:
    std::vector<PrinterInfo> Installed() override { return {{"HP LaserJet 4", "HP PCL", "lp0"}}; }
    std::optional<PrinterInfo> Default() override { return PrinterInfo{"HP LaserJet 4", "HP PCL", "lp0"}; }
};

class CaptionFit : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        previousPrinters = SetPrinters(&printers);
        SetEndProgramHook([] {});
        gBackupDone = -1;
        gMeasure = &measure;
    }
    void TearDown() override
    {
        gMeasure = nullptr;
        ShellTest::TearDown();
        SetEndProgramHook(nullptr);
        SetPrinters(previousPrinters);
        gBackupDone = 0;
    }

    // A company with employees and forms of each kind, so that lists, counts and forms show.
    void Seed()
    {
        OpenDatabase();
        Sql("UPDATE LogFile SET Tutorials = '0'");
        Sql("INSERT INTO COMPANY (COMPANYID, COMP_ID, E_SSN, NAME, NAME2, OFFICECODE, ADDRESS1, ADDRESS2, CITY, STATE, ZIP, "
            "TELEPHONE) VALUES (1, '20-1234567', '', 'ACME MANUFACTURING COMPANY OF NORTH AMERICA', '', '0001', '1 MAIN ST', "
            "'SUITE 200', 'ALBANY', 'NY', '12207', '(518) 555-0100')");
        const char* const people[][3] = {{"111-22-3331", "ANN", "SMITH"}, {"111-22-3332", "BOB", "SMITHERS"}, {"111-22-3333", "CAROL", "BLACKWELL-JOHNSON"}};
        int pers = 0;
        for (const auto& p : people) {
            ++pers;
            Sql("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, NAME2, ADDRESS1, CITY, STATE, ZIP, CHKSSN) "
                "VALUES (?, 1, ?, ?, ?, '', '5 ELM ST', 'ALBANY', 'NY', '12207', -1)",
                {pers, QString::fromLatin1(p[0]), QString::fromLatin1(p[1]), QString::fromLatin1(p[2])});
        }
        Sql("UPDATE PERSON SET NAMELIST = SSN || ' :  ' || LNAME || ', ' || FNAME");
        for (const QString& code : {QStringLiteral("1095C"), QStringLiteral("1095B")}) {
            Sql("INSERT INTO [" + code + "] (COMPFEDID, PERSID, ID_CLIENT, R_SSN, R_FNAME, R_LNAME, FINISHED, PRINTED, P_NAME) "
                "VALUES (1, 1, '1', '111-22-3331', 'ANN', 'SMITH', -1, 0, 'ACME MANUFACTURING COMPANY OF NORTH AMERICA')");
            Sql("INSERT INTO [" + code + "2] (COMPFEDID, PERSID, ID_CLIENT) VALUES (1, 1, '1')");
            Sql("UPDATE PERSON SET [" + code + "] = -1 WHERE COMPANYID = 1 AND PERSID = 1");
        }
        // A company whose street lines take the 40 characters the company screen allows each.
        Sql("INSERT INTO COMPANY (COMPANYID, COMP_ID, E_SSN, NAME, NAME2, OFFICECODE, ADDRESS1, ADDRESS2, CITY, STATE, ZIP, "
            "TELEPHONE) VALUES (3, '20-5555555', '', 'ZENITH WHOLESALE', '', '0003', '12345 NORTHWEST INDUSTRIAL PARKWAY WEST', "
            "'BUILDING 14, SUITE 2200, RECEIVING DOCK', 'WEST SPRINGFIELD', 'MA', '01089-1234', '(413) 555-0123')");
        // A second company without employees or forms: the transmittal without data.
        Sql("INSERT INTO COMPANY (COMPANYID, COMP_ID, E_SSN, NAME, NAME2, OFFICECODE, ADDRESS1, CITY, STATE, ZIP, TELEPHONE) "
            "VALUES (2, '20-7654321', '', 'BETA SERVICES', '', '0002', '2 OAK AVE', 'TROY', 'NY', '12180', '(518) 555-0199')");
        gDatabase().CloseDB(); // the main window opens it
    }

    frmMain* StartMainWindow()
    {
        frmMain* m = frmMainForm();
        m->Show();
        testing_support::Settle();
        m->SetWindowState(ui::vbNormal);
        m->MainWindow()->setGeometry(0, 0, kDesktopWidth, kMainWindowHeight);
        testing_support::Settle();
        return m;
    }

    // Runs one step of opening screens, then measures every window it left shown.
    void Step(const QString& name, const std::function<void()>& open)
    {
        gStep = name;
        try {
            open();
        } catch (const std::exception& e) {
            ADD_FAILURE() << name.toStdString() << " threw: " << e.what();
        }
        testing_support::Settle();
        for (ui::Form* f : ui::Forms::All())
            if (!f->IsUnloaded() && f->Visible()) {
                measure.Window(*f, name);
                testing_support::SaveScreenshot(f, QStringLiteral("fit-%1-%2").arg(name, f->Name()));
                // Each page of the window's tabs, as a click on its tab shows it.
                for (ui::Control* c : f->Controls()) {
                    auto* tabs = dynamic_cast<ui::TabStrip*>(c);
                    if (!tabs || !tabs->Widget()->isVisible())
                        continue;
                    const int shown = tabs->Tab();
                    for (int i = 0; i < tabs->Tabs(); ++i) {
                        if (i == shown || !tabs->TabEnabled(i) || !tabs->TabVisible(i))
                            continue;
                        tabs->SetTab(i);
                        testing_support::Settle();
                        const QString page = QStringLiteral("%1, %2 page %3").arg(name, tabs->Name()).arg(i + 1);
                        measure.Window(*f, page);
                        testing_support::SaveScreenshot(f, QStringLiteral("fit-%1-%2").arg(page, f->Name()));
                    }
                    if (!f->IsUnloaded() && tabs->Tab() != shown)
                        tabs->SetTab(shown);
                    testing_support::Settle();
                }
            }
    }
    // Shows a window that the program shows modally as a top-level window, without waiting for it.
    static void ShowModeless(ui::Form* f, bool topLevel)
    {
        if (topLevel)
            testing_support::KitAccess::ShowTopLevel(*f, false);
        else
            f->Show();
    }
    // Closes every working window, as the main window's entries do before opening their own.
    static void CloseAll()
    {
        ui::Forms::UnloadAllExcept({QStringLiteral("frmMain"), QStringLiteral("frmBackground")});
        testing_support::Settle();
    }

    MeasuringDialogs measuringDialogs;
    NoPrinters printers;
    PrinterList* previousPrinters = nullptr;
    Measure measure;
};

TEST_F(CaptionFit, EveryScreenFitsTheMainWindowAt1280x720)
{
    Seed();
    measuringDialogs.SetLenient(true); // the screens' notices are not under test here
    dialogs.SetLenient(true);
    frmMain* m = StartMainWindow();
    EntryScreens& entries = entryScreens();
    auto run = [](const std::function<void()>& f) {
        if (f)
            f();
    };
    // The windows of the start, docked again as the main window takes the desktop's size.
    Step("start", [] {});
    auto chooseCompany = [] {
        frmDataList* list = frmDataListForm();
        if (list->cboCompany->ListCount() > 0)
            testing_support::Pick(list->cboCompany, 0);
    };

    // The tax-form screens beside the data list, with the company chosen.
    Step("1095-C", [&] { m->mnu1095C_Click(); chooseCompany(); });
    Step("1095-C employee", [&] {
        frmDataList* list = frmDataListForm();
        if (list->lstEmployee->ListCount() > 0)
            testing_support::Pick(list->lstEmployee, 0);
    });
    // The code descriptions beside the 1095-C screen, as its Part II buttons open them.
    for (const int line : {14, 16})
        Step(QStringLiteral("code descriptions %1").arg(line), [&] {
            if (entries.showCodeDescriptions)
                entries.showCodeDescriptions(line, frm1095CForm()->Width());
        });
    Step("1095-B", [&] { CloseAll(); m->mnu1095B_Click(); chooseCompany(); });
    Step("1094-C", [&] { CloseAll(); m->mnu1094C_Click(); chooseCompany(); });
    Step("1094-C without data", [&] {
        CloseAll();
        m->mnu1094C_Click();
        frmDataList* list = frmDataListForm();
        if (list->cboCompany->ListCount() > 1)
            testing_support::Pick(list->cboCompany, 1);
    });
    Step("1094-B", [&] { CloseAll(); m->mnu1094B_Click(); chooseCompany(); });

    // The print screen with each of its notes.
    Step("print", [&] {
        CloseAll();
        m->pnlPayer->SetCaption(CompanyEntry(QStringLiteral("0001"), QStringLiteral("ACME MANUFACTURING COMPANY OF NORTH AMERICA"),
                                             QString(), 1));
        m->txtCompIndex->SetText(QStringLiteral("0"));
        m->pnlStatus->SetCaption(QStringLiteral("1095C"));
        m->mnuPrint_Click();
    });
    // The print screen before a form is chosen, the form of an earlier screen still recorded: its
    // alignment boxes show nothing, and nothing cut.
    Step("print without a form", [&] {
        CloseAll();
        m->pnlPayer->SetCaption(CompanyEntry(QStringLiteral("0001"), QStringLiteral("ACME MANUFACTURING COMPANY OF NORTH AMERICA"),
                                             QString(), 1));
        m->txtCompIndex->SetText(QStringLiteral("0"));
        m->pnlStatus->SetCaption(QString());
        gSelectedFormLink = QStringLiteral("1095C");
        m->mnuPrint_Click();
    });
    auto print = [] { return ui::Forms::Find<frmTaxPrint>(); };
    auto click = [](ui::Control* c) {
        if (c->Widget()->isVisible() && c->Widget()->isEnabled())
            testing_support::Click(c);
    };
    for (const bool employee : {true, false}) {
        const QString who = employee ? QStringLiteral("employee") : QStringLiteral("employer");
        Step(QStringLiteral("print %1 copy").arg(who), [&] {
            if (frmTaxPrint* p = print()) {
                click(p->optLaser);
                click(employee ? p->optB : p->optC);
            }
        });
        Step(QStringLiteral("print %1 copy portrait").arg(who), [&] {
            if (frmTaxPrint* p = print())
                click(p->optPortrait);
        });
        Step(QStringLiteral("print %1 copy landscape").arg(who), [&] {
            if (frmTaxPrint* p = print())
                click(p->optLandscape);
        });
    }
    Step("print IRS copy", [&] {
        if (frmTaxPrint* p = print())
            testing_support::Click(p->optA);
    });
    Step("print 1095-B", [&] {
        if (frmTaxPrint* p = print())
            testing_support::Click(p->opt1095B);
    });
    Step("print 1094-C without data", [&] {
        if (frmTaxPrint* p = print())
            testing_support::Click(p->opt1094C);
    });
    Step("print 1094-B", [&] {
        if (frmTaxPrint* p = print())
            testing_support::Click(p->opt1094B);
    });
    Step("test print how-to", [&] {
        if (frmTaxPrint* p = print())
            testing_support::Click(p->cmdTestPrint);
    });

    // Every other entry of the menus, each on its own.
    const std::vector<std::pair<QString, std::function<void()>>> entrySteps = {
        {"companies", [&] { run(entries.showMasterPayers); }},
        // The details of a company whose two street lines are as long as the company screen takes.
        {"companies, long street lines", [&] {
             run(entries.showMasterPayers);
             if (auto* hub = ui::Forms::Find<frmMasterPayers>())
                 for (int i = 0; i < hub->cboCompany->ListCount(); ++i)
                     if (hub->cboCompany->List(i).contains(QStringLiteral("ZENITH")))
                         testing_support::Pick(hub->cboCompany, i);
         }},
        {"import errors", [&] { run(entries.showPayeesErr); }},
        {"FTE calculator", [&] { run(entries.showFTE); }},
        {"deadlines", [&] { run(entries.showDeadlines); }},
        {"about", [&] { run(entries.showAbout); }},
        {"instructions", [&] { run(entries.showInstructions); }},
        {"reports", [&] { run(entries.showPrintCriteria); }},
        {"tutorial", [&] { run(entries.showTutorial); run(entries.showQuickHelp); }},
        {"e-file account", [&] { run(entries.showEfileAccount); }},
        {"e-file log-in", [&] { run(entries.showEfileLogIn); }},
        // The log-in refused: its message with the "Forgot Password" link in the message's blank.
        {"e-file log-in refused", [&] {
             ShowModeless(frmEfileLogInForm(), true);
             frmEfileLogInForm()->ShowInvalidPasswordLayout();
         }},
        {"e-file benefits", [&] { run(entries.showEfileBenefits); }},
        {"tax printer", [&] { run(entries.showTaxPrinter); }},
        {"import", [&] { run(entries.showDataImportPrep); }},
        {"employee", [&] { if (entries.showEmployeeScreen) entries.showEmployeeScreen(true); }},
        {"e-file 1094-C notice", [&] { run(entries.showEfile1094cNotice); }},
        {"authoritative transmittal", [&] { run(entries.showAuthoritativeTransmittal); }},
        {"authoritative print", [&] { if (entries.confirmAuthoritativePrint) entries.confirmAuthoritativePrint(); }},
        {"add company", [&] {
             run(entries.showMasterPayers);
             if (auto* hub = ui::Forms::Find<frmMasterPayers>())
                 click(hub->cmdNewPayer);
         }},
        {"e-file offer", [&] { OfferEfile(); }},
        {"e-file password", [&] { ShowEfilePassMsg(QStringLiteral("abc")); }},
        {"e-file screen", [&] { frmTaxEfileForm()->Show(); }},
        {"e-filed list", [&] { frmEfiledListForm()->Show(); }},
        {"e-file notice", [&] { frmEfileNoticeForm()->Show(); }},
        {"text import", [&] { ShowModeless(FrmImportTextFileForm(), true); }},
        {"prior-year import", [&] { ShowModeless(frmImportForm(), true); }},
        // Its menu entry without last year's program: the notice, then the import window.
        {"prior-year import from the menu", [&] {
             gDatabase().Run(QStringLiteral("DELETE FROM PriorVersionLocation"), {}, QStringLiteral("test"));
             gDatabase().Run(QStringLiteral("INSERT INTO PriorVersionLocation (SoftwareName, DirectoryName, Status) VALUES ('NoName', ' ', 'Not Found')"),
                             {}, QStringLiteral("test"));
             testing_support::ChooseMenu(m->mnuImportLastYear);
         }},
        {"import demo", [&] { frmImportDemoForm()->Show(); }},
        {"company notes", [&] { frmCompNotesForm()->Show(); }},
        // The address update's window runs the update as it shows and closes when it is done.
        {"progress", [&] { measure.Window(*frmProgressForm(), QStringLiteral("progress"), true); }},
        {"menu tip", [&] { frmToolTipForm()->Show(); }},
        // The tip of each form entry, as highlighting the entry shows it.
        {"menu tip 1095-C", [&] { UpdateMenuToolTip(m->mnu1095C); }},
        {"menu tip 1095-B", [&] { UpdateMenuToolTip(m->mnu1095B); }},
        {"menu tip 1094-C", [&] { UpdateMenuToolTip(m->mnu1094C); }},
        {"menu tip 1094-B", [&] { UpdateMenuToolTip(m->mnu1094B); }},
        {"archive", [&] { m->mnuBakRes->Choose(); }},
        {"open", [&] { m->mnuRepair->Choose(); }},
    };
    for (const auto& [name, open] : entrySteps)
        Step(name, [&] {
            CloseAll();
            open();
        });
    Step("e-file guide", [&] {
        CloseAll();
        if (entries.showEfileGuide)
            entries.showEfileGuide(0);
    });
    // The backup offer as the program ends (its box titled with the product's name), answered No.
    Step("exit", [&] {
        CloseAll();
        gBackupDone = 0;
        measuringDialogs.ExpectMsgBox(testing_support::Containing("Would you like to back up your data now?"), ui::vbNo);
        testing_support::ChooseMenu(m->mnuExit);
        measuringDialogs.VerifyAndClear();
    });

    QString report;
    for (const Finding& f : measure.findings)
        report += QStringLiteral("%1 | %2 | %3 | needed %4 | had %5\n").arg(f.screen, f.control, f.what, f.needed, f.had);
    QString summary;
    for (const auto& [screen, count] : measure.perScreen)
        summary += QStringLiteral("  %1: %2\n").arg(screen).arg(count);
    std::cout << "Screens measured (" << measure.perScreen.size() << "), findings per screen:\n"
              << summary.toStdString() << report.toStdString() << std::flush;
    EXPECT_TRUE(measure.findings.empty()) << measure.findings.size() << " captions or windows do not fit:\n" << report.toStdString();
}

} // namespace

namespace {

// A window laid out with the faults the measure is there to find, and with the layouts of the
// screens that are no faults: a word drawn into the gap of another caption, a link lying opaque
// over the word it stands for, a panel parked beyond the window's edge, a button under a panel.
class Faulty : public ui::Form {
public:
    Faulty() : ui::Form(QStringLiteral("Faulty"))
    {
        SetCaption(QStringLiteral("Faulty"));
        SetClientSize(6000, 3000);
        auto label = [this](ui::Container* parent, const char* name, const QString& caption, int l, int t, int w, int h) {
            auto* x = new ui::Label(parent, QString::fromLatin1(name), caption);
            x->Move(l, t, w, h);
            return x;
        };
        label(this, "lblNarrow", QStringLiteral("A caption much wider than its label"), 120, 120, 900, 255);
        label(this, "lblShort", QStringLiteral("Several lines of text that need more height than the label has"), 120, 480, 1500, 390);
        label(this, "lblUnder", QStringLiteral("Lying under"), 3000, 120, 1500, 255);
        label(this, "lblOver", QStringLiteral("another"), 3100, 150, 1500, 255);
        label(this, "lblGap", QStringLiteral("It                 be filed."), 120, 1200, 3000, 255);
        label(this, "lblInGap", QStringLiteral("NOT"), 300, 1200, 600, 255);
        auto* text = label(this, "lblText", QStringLiteral("Click here for help."), 3000, 1200, 2500, 255);
        const QFontMetrics fm(text->Widget()->font());
        auto* link = label(this, "lblLink", QStringLiteral("here"), 3000 + ui::PixelsToTwips(fm.horizontalAdvance(QStringLiteral("Click "))),
                           1200, ui::PixelsToTwips(fm.horizontalAdvance(QStringLiteral("here"))), ui::PixelsToTwips(fm.height()));
        link->SetBackColor(QColor(255, 255, 255));
        auto* cut = new ui::CommandButton(this, QStringLiteral("cmdCut"), QStringLiteral("OK"));
        cut->Move(5400, 2400, 1200, 375);
        auto* parked = new ui::PictureBox(this, QStringLiteral("picParked"));
        parked->Move(6500, 0, 2000, 2000);
        label(parked, "lblParked", QStringLiteral("A caption far too long for its label"), 0, 0, 300, 255);
        auto* hidden = new ui::CommandButton(this, QStringLiteral("cmdHidden"), QStringLiteral("A caption far too long"));
        hidden->Move(120, 2400, 300, 375);
        auto* panel = new ui::PictureBox(this, QStringLiteral("picPanel"));
        panel->SetBackColor(QColor(240, 240, 240));
        panel->Move(60, 2300, 2000, 600);
        label(this, "lblMarks", QStringLiteral("VOID        CORRECTED"), 120, 1700, 2400, 255);
        auto* box = new ui::TextBox(this, QStringLiteral("txtMark"));
        box->Move(900, 1660, 600, 285);
        // Two headings side by side, the first set right against the second.
        label(this, "lblSide", QStringLiteral("Side"), 3000, 900, 600, 255)->SetAlignment(1);
        label(this, "lblBySide", QStringLiteral("by side"), 3600, 900, 1200, 255);
        auto* frame = new ui::Frame(this, QStringLiteral("fraTitle"), QStringLiteral("A frame title longer than the frame"));
        frame->Move(3000, 1700, 1200, 600);
    }
};

// A window too narrow for its title.
class NarrowTitled : public ui::Form {
public:
    explicit NarrowTitled(const QString& name) : ui::Form(name)
    {
        SetCaption(QStringLiteral("2015 Filarion by Quorvane - Backup Data"));
        SetClientSize(2400, 900);
    }
};

TEST_F(CaptionFit, FindsCaptionsCutOrLyingOverOthersAndWindowsPastTheMainWindow)
{
    Seed();
    measuringDialogs.SetLenient(true);
    dialogs.SetLenient(true);
    StartMainWindow();
    CloseAll();
    auto* f = static_cast<Faulty*>(ui::Forms::LoadInstance(std::make_unique<Faulty>()));
    f->Move(ui::PixelsToTwips(kDesktopWidth - 300), 0);
    Step("faulty", [f] { f->Show(); });
    // The same narrow window in the main window and as a dialog of its own.
    Step("narrow titles", [] {
        ui::Forms::LoadInstance(std::make_unique<NarrowTitled>(QStringLiteral("frmNarrowChild")))->Show();
        testing_support::KitAccess::ShowTopLevel(*ui::Forms::LoadInstance(std::make_unique<NarrowTitled>(QStringLiteral("frmNarrowDialog"))),
                                                 false);
    });

    QStringList found;
    for (const Finding& x : measure.findings)
        found << x.control + QStringLiteral(": ") + x.what;
    found.sort();
    EXPECT_EQ(found, QStringList({"(window): title \"2015 Filarion by Quorvane - Backup Data\" cut by the window manager",
                                  "(window): title \"2015 Filarion by Quorvane - Backup Data\" cut in the sub-window's title bar",
                                  "(window): window runs past the main window's area", "cmdCut: cut by the edge of its window",
                                  "fraTitle: frame title cut", "lblMarks: caption partly covered by txtMark", "lblNarrow: caption cut", "lblShort: caption cut at the bottom",
                                  "lblSide: caption touches lblBySide",
                                  "lblUnder: caption lies over lblOver"}))
        << found.join(QLatin1Char('\n')).toStdString();
}

} // namespace
