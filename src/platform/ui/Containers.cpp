/*
 * Builds the container and picture controls on Qt widgets: each constructor creates its widget
 * under the parent's ContentWidget and sets a starting size in twips, and the setters pass their
 * values on to that widget. Pictures go either to a small frame widget that paints them itself or
 * to a label. For tabs, the strip keeps a list of page objects in step with Qt's tabs, and Qt's
 * currentChanged signal is what raises Click, whether the user or code made the change. Two
 * helpers in detail walk up the widget tree to see through, or bring forward, the tab pages a
 * widget lies on.
 */
#include "platform/ui/Containers.h"
#include "platform/ui/Label.h"
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QTabWidget>

#include "platform/ui/Internal.h"

namespace ui {

namespace {
class PictureWidget : public QFrame {
public:
    using QFrame::QFrame;
    // Writing these two fields repaints nothing, so the PictureBox setters call update() after
    // each change.
    QPixmap picture;
    bool stretch = false;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        // The frame is drawn first, and the picture then starts inside it, at the corner of
        // contentsRect.
        QFrame::paintEvent(e);
        if (picture.isNull())
            return;
        QPainter p(this);
        const QRect r = contentsRect();
        if (stretch)
            p.drawPixmap(r, picture);
        else
            p.drawPixmap(r.topLeft(), picture);
    }
};
} // namespace

// Frame ------------------------------------------------------------------------------------------

Frame::Frame(Container* parent, const QString& name, const QString& caption)
    : Control(parent, name, new QGroupBox(parent->ContentWidget())), box_(static_cast<QGroupBox*>(Widget()))
{
    box_->setFocusPolicy(Qt::NoFocus);
    SetTabStop(false);
    Move(0, 0, 2415, 1455);
    SetCaption(caption);
}

void Frame::SetCaption(const QString& caption)
{
    caption_ = caption;
    box_->setTitle(caption);
}

void Frame::SetBorderStyle(int style)
{
    borderStyle_ = style;
    box_->setFlat(style == 0);
    // Only 0 takes the border away; for any other value the empty style sheet brings the normal
    // group box look back.
    box_->setStyleSheet(style == 0 ? QStringLiteral("QGroupBox { border: none; }") : QString());
}

// PictureBox -------------------------------------------------------------------------------------

PictureBox::PictureBox(Container* parent, const QString& name)
    : Control(parent, name, new PictureWidget(parent->ContentWidget()))
{
    Widget()->setFocusPolicy(Qt::NoFocus);
    SetTabStop(false);
    SetBorderStyle(1);
    Move(0, 0, 1215, 1215);
}

void PictureBox::SetPicture(const QPixmap& picture)
{
    static_cast<PictureWidget*>(Widget())->picture = picture;
    Widget()->update();
}

bool PictureBox::LoadPicture(const QString& path)
{
    // Loading into a local pixmap means a file that cannot be read leaves the present picture as
    // it was.
    QPixmap p;
    if (!p.load(path))
        return false;
    SetPicture(p);
    return true;
}

QPixmap PictureBox::Picture() const { return static_cast<PictureWidget*>(Widget())->picture; }

void PictureBox::SetStretch(bool stretch)
{
    static_cast<PictureWidget*>(Widget())->stretch = stretch;
    Widget()->update();
}

void PictureBox::SetBorderStyle(int style)
{
    borderStyle_ = style;
    auto* w = static_cast<PictureWidget*>(Widget());
    w->setFrameShape(style ? QFrame::Panel : QFrame::NoFrame);
    w->setFrameShadow(QFrame::Sunken);
}

// A null pixmap makes paintEvent stop after the frame, so border and background stay.
void PictureBox::Cls() { SetPicture(QPixmap()); }

// contentsRect leaves the border out: with a one-pixel frame, a box 81 pixels wide gives the twips
// of 79.
int PictureBox::ScaleWidth() const { return PixelsToTwips(static_cast<PictureWidget*>(Widget())->contentsRect().width()); }
int PictureBox::ScaleHeight() const { return PixelsToTwips(static_cast<PictureWidget*>(Widget())->contentsRect().height()); }

// Image ------------------------------------------------------------------------------------------

Image::Image(Container* parent, const QString& name)
    : Control(parent, name, new QLabel(parent->ContentWidget())), label_(static_cast<QLabel*>(Widget()))
{
    label_->setFocusPolicy(Qt::NoFocus);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetTabStop(false);
    Move(0, 0, 1215, 1215);
}

void Image::SetPicture(const QPixmap& picture)
{
    label_->setPixmap(picture);
    // A null picture keeps the control's present size instead of shrinking it to nothing.
    if (!stretch_ && !picture.isNull())
        Move(Left(), Top(), PixelsToTwips(picture.width()), PixelsToTwips(picture.height()));
}

bool Image::LoadPicture(const QString& path)
{
    QPixmap p;
    if (!p.load(path))
        return false;
    SetPicture(p);
    return true;
}

QPixmap Image::Picture() const { return label_->pixmap(); }

// Turn this on before SetPicture when the control must keep its own size, since SetPicture resizes
// the control while it is off.
void Image::SetStretch(bool stretch)
{
    stretch_ = stretch;
    label_->setScaledContents(stretch);
}

// Panel ------------------------------------------------------------------------------------------

Panel::Panel(Container* parent, const QString& name, const QString& caption)
    : Control(parent, name, new QLabel(parent->ContentWidget())), label_(static_cast<QLabel*>(Widget()))
{
    label_->setFocusPolicy(Qt::NoFocus);
    // Without this QLabel would guess the format, and a caption that looks like markup would be
    // rendered instead of shown as given.
    label_->setTextFormat(Qt::PlainText);
    SetTabStop(false);
    SetBevelOuter(1);
    SetAlignment(vbCenter);
    Move(0, 0, 2415, 375);
    SetCaption(caption);
}

void Panel::SetCaption(const QString& caption)
{
    caption_ = caption;
    // A panel never takes the cursor, so its caption has no access key: it shows data (a company's
    // name, a status) as given, an "&" included.
    label_->setText(caption);
}

void Panel::SetAlignment(int alignment)
{
    alignment_ = alignment;
    // Any value other than right or centre aligns left; the caption is centred vertically in each
    // case.
    const Qt::Alignment a = alignment == vbRightJustify ? Qt::AlignRight : alignment == vbCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    label_->setAlignment(a | Qt::AlignVCenter);
}

void Panel::SetBevelOuter(int bevel)
{
    bevel_ = bevel;
    label_->setFrameShape(bevel ? QFrame::Panel : QFrame::NoFrame);
    // A bevel of 2 is sunken and any other non-zero value is raised; with 0 the shadow has no
    // effect, as there is no frame shape.
    label_->setFrameShadow(bevel == 2 ? QFrame::Sunken : QFrame::Raised);
    label_->setLineWidth(1);
}

// TabStrip ---------------------------------------------------------------------------------------

namespace {
// The tab control whose page w is, with the page's index; null when w is no tab page.
QTabWidget* TabsOfPage(const QWidget* w, int& index)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so a page's tab control is its
    // grandparent. A widget with no such parents gives index -1 and null.
    auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    index = tabs ? tabs->indexOf(const_cast<QWidget*>(w)) : -1;
    return index >= 0 ? tabs : nullptr;
}
} // namespace

namespace detail {

// Tells whether a widget would show if the tab pages around it were chosen. Qt hides each page
// that is not current, so a hidden widget on the way up is accepted when it is a page whose tab is
// visible; any other hidden one gives false. The ancestor itself is not checked: the walk ends at
// its direct child, or at a window.
bool VisibleBehindTabPages(const QWidget* widget, const QWidget* ancestor)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->isHidden()) {
            int index = -1;
            const QTabWidget* tabs = TabsOfPage(w, index);
            if (!tabs || !tabs->isTabVisible(index))
                return false;
        }
        if (w->isWindow() || w->parentWidget() == ancestor)
            break;
    }
    return true;
}

// Goes from the inside out, so with nested tabs the inner page is chosen before the outer one. On
// a TabStrip each change raises Click through currentChanged, and a page already current is left
// alone to raise none.
void BringTabPagesForward(const QWidget* widget, const QWidget* ancestor)
{
    for (const QWidget* w = widget; w && w != ancestor && !w->isWindow(); w = w->parentWidget()) {
        int index = -1;
        if (QTabWidget* tabs = TabsOfPage(w, index); tabs && tabs->currentIndex() != index)
            tabs->setCurrentIndex(index);
    }
}

} // namespace detail


// A page is no control itself, so it asks its strip. Defined here because TabStrip is still
// incomplete where the header declares TabPage.
Form* TabPage::ParentForm() const { return strip_->ParentForm(); }

TabStrip::TabStrip(Container* parent, const QString& name)
    : Control(parent, name, new QTabWidget(parent->ContentWidget())), tabs_(static_cast<QTabWidget*>(Widget()))
{
    tabs_->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(tabs_, &QTabWidget::currentChanged, tabs_, [this](int index) {
        // Both are updated before Click runs, so its handler sees the finished change: going from
        // tab 0 to tab 2, PreviousTab() is 0 and Tab() is 2.
        previous_ = current_;
        current_ = index;
        Raise(OnClick);
    });
    Move(0, 0, 4815, 3015);
}

TabStrip::~TabStrip()
{
    // Only the TabPage objects are freed here; their page widgets belong to the QTabWidget since
    // addTab.
    for (TabPage* p : pages_)
        delete p;
}

TabPage* TabStrip::AddTab(const QString& caption)
{
    auto* page = new QWidget();
    // Qt makes the first tab added current and would emit currentChanged; blocked, building the
    // strip raises no Click. That is why current_ is read back by hand below.
    const QSignalBlocker block(tabs_);
    tabs_->addTab(page, caption);
    current_ = tabs_->currentIndex();
    pages_.push_back(new TabPage(this, page));
    return pages_.back();
}

// The range check the other tab methods share. The index fits both pages_ and Qt's tabs because
// AddTab appends to both.
TabPage* TabStrip::Page(int index) const
{
    if (index < 0 || index >= int(pages_.size()))
        throw ControlError(381, QStringLiteral("Invalid property array index"));
    return pages_[size_t(index)];
}

int TabStrip::Tab() const { return tabs_->currentIndex(); }

void TabStrip::SetTab(int index)
{
    if (index < 0 || index >= tabs_->count())
        throw ControlError(380, QStringLiteral("Invalid property value"));
    // Choosing the tab that is already current emits nothing, so no Click follows. Otherwise the
    // Click has run by the time this returns, ahead of RethrowPending.
    tabs_->setCurrentIndex(index);
    detail::RethrowPending();
}

// Page throws for a wrong index and never returns null here, so the index used is the one given.
QString TabStrip::TabCaption(int index) const { return tabs_->tabText(Page(index) ? index : 0); }
void TabStrip::SetTabCaption(int index, const QString& caption)
{
    Page(index);
    tabs_->setTabText(index, caption);
}
bool TabStrip::TabEnabled(int index) const
{
    // Called only for its check: Qt would answer false for a wrong index instead of raising an
    // error.
    Page(index);
    return tabs_->isTabEnabled(index);
}
void TabStrip::SetTabEnabled(int index, bool enabled)
{
    Page(index);
    // Disabling the current tab makes Qt move to another enabled one if it can, which raises
    // Click.
    tabs_->setTabEnabled(index, enabled);
}
bool TabStrip::TabVisible(int index) const
{
    Page(index);
    return tabs_->isTabVisible(index);
}
void TabStrip::SetTabVisible(int index, bool visible)
{
    Page(index);
    // Hiding the current tab likewise moves the choice on and raises Click.
    tabs_->setTabVisible(index, visible);
}

} // namespace ui
