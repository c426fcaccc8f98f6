#include "platform/ui/Form.h"
#include <utility>
#include "platform/ui/CommandButton.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Internal.h"
#include "platform/ui/KeptInFront.h"
#include "platform/ui/Menu.h"
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace ui {

namespace {
Form* g_activeTop = nullptr;
Form* g_activeChild = nullptr;
int g_screenPointer = 0;

// The windows of the main window's area kept in front of the screens (SetKeptInFront) go
// back in front, in the order they stand. The area does so itself when it activates a window;
// a window raised by the program needs it too.
void KeepInFront(QWidget* viewport)
{
    const QObjectList children = viewport->children(); // a copy: raising reorders them
    for (QObject* o : children)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(o); sub && !sub->isHidden() && sub->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            sub->raise();
}

const char* const kKeptInFront = "keptInFront";

// Marks the sub-window of a window kept in front (or no longer) as the main window's area knows
// it: as it activates a window, it stacks those marked above the others.
void ApplyKeptInFront(QMdiSubWindow* sub, const Form& form)
{
    const bool kept = KeptInFront(form);
    if (sub && sub->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != kept)
        sub->setWindowFlag(Qt::WindowStaysOnTopHint, kept);
}

// The offscreen platform used by tests cannot raise windows and says so on every call.
void RaiseWindow(QWidget* w)
{
    if (!w->isWindow() || QGuiApplication::platformName() != QLatin1String("offscreen"))
        w->raise();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->parentWidget())
        KeepInFront(sub->parentWidget());
}

Qt::CursorShape CursorFor(int pointer)
{
    switch (pointer) {
    case vbCrosshair: return Qt::CrossCursor;
    case vbIbeam: return Qt::IBeamCursor;
    case vbHourglass: return Qt::WaitCursor;
    case vbArrowHourglass: return Qt::BusyCursor;
    default: return Qt::ArrowCursor;
    }
}
} // namespace

// The client area of a form: tab order, closing, resizing and activation reach the form here.
class FormWidget : public QWidget {
public:
    explicit FormWidget(Form* form) : form_(form) {}
    Form* form() const { return form_; }

protected:
    bool focusNextPrevChild(bool next) override
    {
        form_->TabToNext(next);
        return true;
    }
    void closeEvent(QCloseEvent* e) override
    {
        e->ignore();
        form_->HandleCloseRequest();
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        form_->NotifyResized();
    }
    void hideEvent(QHideEvent* e) override
    {
        QWidget::hideEvent(e);
        form_->NotifyHidden();
    }
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::WindowActivate && isWindow())
            form_->NotifyActivated();
        return QWidget::event(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && form_->OnClick)
            detail::Dispatch(form_->OnClick);
    }
    void mouseDoubleClickEvent(QMouseEvent*) override
    {
        if (form_->OnDblClick)
            detail::Dispatch(form_->OnDblClick);
    }
    void paintEvent(QPaintEvent* e) override
    {
        QWidget::paintEvent(e);
        if (!form_->TipWindow())
            return;
        QPainter painter(this); // a tip's thin frame
        painter.setPen(palette().color(QPalette::Shadow));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    Form* form_;
};

class MainShell : public QMainWindow {
public:
    explicit MainShell(Form* form) : form_(form) {}

protected:
    void closeEvent(QCloseEvent* e) override
    {
        e->ignore();
        detail::KitAccess::HandleCloseRequest(*form_);
    }
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::WindowActivate)
            detail::KitAccess::NotifyActivated(*form_);
        return QMainWindow::event(e);
    }

private:
    Form* form_;
};

Form::Form(const QString& name) : Form(name, false) {}

Form::Form(const QString& name, bool mdiMain) : name_(name)
{
    detail::EnsureFocusTracking();
    client_ = new FormWidget(this);
    client_->setObjectName(name);
    if (!mdiMain)
        client_->setWindowFlags(Qt::Window);
    client_->setAttribute(Qt::WA_DeleteOnClose, false);
    client_->resize(320, 240);
}

Form::~Form()
{
    AboutToDestroy();
    Forms::Destroyed(this);
    while (!controls_.empty())
        controls_.pop_back(); // children before their containers
    menus_.clear();
    delete menuBar_.data();
    // The window that owned the client area (the main window, or its MDI area) may have gone
    // already and taken it along; the guarded pointers are empty then.
    if (sub_) {
        delete sub_.data(); // takes the client area with it
    } else if (!IsMdiMain() && !attachedToMdi_) {
        // A sub-window destroyed with the main window before this form took the client area with it;
        // a top-level window owned by the main window goes with it too, and the guard is empty then.
        delete client_.data();
    }
}

void Form::AboutToDestroy()
{
    destroying_ = true;
    unloaded_ = true;
    if (g_activeTop == this) g_activeTop = nullptr;
    if (g_activeChild == this) g_activeChild = nullptr;
    active_ = pendingFocus_ = refused_ = heldLeave_ = nullptr;
    default_ = cancel_ = nullptr;
}

QWidget* Form::ShellWidget() const
{
    if (sub_)
        return sub_;
    return client_;
}

QWidget* Form::Window() const { return ShellWidget(); }
QWidget* Form::ClientWidget() const { return client_; }
QWidget* Form::ContentWidget() const { return client_; }

QString Form::Caption() const { return caption_; }
void Form::SetCaption(const QString& caption)
{
    caption_ = caption;
    ShellWidget()->setWindowTitle(caption);
    client_->setWindowTitle(caption);
}

QMargins Form::ShellMargins() const
{
    if (sub_)
        return sub_->contentsMargins();
    const QWidget* w = ShellWidget();
    if (w->isWindow() && w->isVisible()) {
        const QRect f = w->frameGeometry(), g = w->geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    }
    return QMargins();
}

namespace {
// The frame of the original's top-level windows at 96 dpi (borders, and the title bar above), by
// border style. Width and Height are the outer size, so the client area a screen lays out is the
// outer size less this frame, before and after the window shows and whatever frame the window
// manager draws around it.
QMargins OriginalFrame(int borderStyle)
{
    switch (borderStyle) {
    case vbBSNone: return QMargins();
    case vbFixedSingle:
    case vbFixedDialog: return QMargins(3, 3 + 19, 3, 3);
    case vbFixedToolWindow: return QMargins(3, 3 + 16, 3, 3);
    case vbSizableToolWindow: return QMargins(4, 4 + 16, 4, 4);
    default: return QMargins(4, 4 + 19, 4, 4);
    }
}

// The frame a sub-window of the main window's MDI area gets (the style draws it, so it is known
// before the form is attached).
QMargins SubWindowFrame(bool frameless)
{
    // The title bar follows the style and the application font; measured once for each.
    static QHash<QString, QMargins> known;
    const QString key = QApplication::style()->name() + QLatin1Char('|') + QApplication::font().key()
                        + (frameless ? QLatin1String("|0") : QLatin1String("|1"));
    if (auto it = known.constFind(key); it != known.constEnd())
        return *it;
    QMdiArea probe;
    probe.setAttribute(Qt::WA_DontShowOnScreen);
    QMdiSubWindow* sub = probe.addSubWindow(new QWidget);
    sub->setWindowFlag(Qt::FramelessWindowHint, frameless);
    const QMargins m = sub->contentsMargins();
    known.insert(key, m);
    return m;
}
} // namespace

QMargins Form::FrameMargins() const
{
    if (tip_)
        return QMargins();
    if (sub_)
        return sub_->contentsMargins();
    if (IsMdiMain())
        return ShellMargins();
    // A screen not yet shown opens in the main window unless it is shown modally; one that has
    // been shown as a window of its own (a modal dialog, hidden again) keeps that window's frame.
    if (!modal_ && !shownOnce_ && Forms::Main() && Forms::Main() != this)
        return SubWindowFrame(borderStyle_ == vbBSNone);
    return OriginalFrame(borderStyle_);
}

static int ReadTwips(int stored, int pixels)
{
    return stored >= 0 && TwipsToPixels(stored) == pixels ? stored : PixelsToTwips(pixels);
}

int Form::Left() const { return tip_ ? tipAt_.x() : PixelsToTwips(ShellWidget()->x()); }
int Form::Top() const { return tip_ ? tipAt_.y() : PixelsToTwips(ShellWidget()->y()); }
int Form::Width() const
{
    if (IsMdiMain()) {
        const QMargins m = ShellMargins();
        return PixelsToTwips(ShellWidget()->width() + m.left() + m.right());
    }
    if (sub_)
        return ReadTwips(outerW_, sub_->width());
    const QMargins m = FrameMargins();
    return ReadTwips(outerW_, client_->width() + m.left() + m.right());
}
int Form::Height() const
{
    if (IsMdiMain()) {
        const QMargins m = ShellMargins();
        return PixelsToTwips(ShellWidget()->height() + m.top() + m.bottom());
    }
    if (sub_)
        return ReadTwips(outerH_, sub_->height());
    const QMargins m = FrameMargins();
    return ReadTwips(outerH_, client_->height() + m.top() + m.bottom());
}
void Form::SetLeft(int t)
{
    Move(t, Top());
    placed_ = true;
}
void Form::SetTop(int t)
{
    Move(Left(), t);
    placed_ = true;
}
void Form::SetWidth(int t) { Move(Left(), Top(), t, Height()); }
void Form::SetHeight(int t) { Move(Left(), Top(), Width(), t); }

void Form::Move(int left, int top, int width, int height)
{
    QWidget* shell = ShellWidget();
    hasPos_ = true;
    // A move to where the window is only sizes it (SetWidth, SetHeight): that places nothing.
    if (left != Left() || top != Top())
        placed_ = true;
    if (tip_) {
        tipAt_ = QPoint(left, top);
        if (client_->isVisible())
            ShowTip();
    } else {
        shell->move(TwipsToPixels(left), TwipsToPixels(top));
    }
    if (width < 0 && height < 0)
        return;
    if (width < 0) width = Width();
    if (height < 0) height = Height();
    if (IsMdiMain()) {
        const QMargins m = ShellMargins();
        shell->resize(std::max(0, TwipsToPixels(width) - m.left() - m.right()),
                      std::max(0, TwipsToPixels(height) - m.top() - m.bottom()));
        return;
    }
    outerW_ = width;
    outerH_ = height;
    ApplyOuterSize();
}

void Form::ApplyOuterSize()
{
    if (outerW_ < 0 || outerH_ < 0 || IsMdiMain())
        return;
    if (sub_) {
        sub_->resize(TwipsToPixels(outerW_), TwipsToPixels(outerH_));
        return;
    }
    const QMargins m = FrameMargins();
    ResizeClient(QSize(std::max(0, TwipsToPixels(outerW_) - m.left() - m.right()),
                       std::max(0, TwipsToPixels(outerH_) - m.top() - m.bottom())));
}

void Form::ResizeClient(const QSize& size)
{
    Unpin();
    client_->resize(size);
    PinFixedSize();
}

void Form::PinFixedSize()
{
    const bool fixedBorder = borderStyle_ == vbFixedSingle || borderStyle_ == vbFixedDialog || borderStyle_ == vbFixedToolWindow;
    if (sub_ || IsMdiMain() || !client_->isWindow() || !fixedBorder) {
        Unpin();
        return;
    }
    client_->setFixedSize(client_->size());
    pinned_ = true;
}

void Form::Unpin()
{
    if (!pinned_)
        return;
    client_->setMinimumSize(0, 0);
    client_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    pinned_ = false;
}

int Form::ScaleWidth() const { return ReadTwips(clientW_, client_->width()); }
int Form::ScaleHeight() const { return ReadTwips(clientH_, client_->height()); }

void Form::SetClientSize(int widthTwips, int heightTwips)
{
    outerW_ = outerH_ = -1;
    clientW_ = widthTwips;
    clientH_ = heightTwips;
    const QSize size(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
    if (sub_) {
        const QMargins m = sub_->contentsMargins();
        sub_->resize(size.width() + m.left() + m.right(), size.height() + m.top() + m.bottom());
    }
    ResizeClient(size);
}

QColor Form::BackColor() const { return client_->palette().color(QPalette::Window); }
void Form::SetBackColor(const QColor& color)
{
    QPalette p = client_->palette();
    p.setColor(QPalette::Window, color);
    client_->setPalette(p);
    client_->setAutoFillBackground(true);
}

void Form::SetMousePointer(int pointer)
{
    mousePointer_ = pointer;
    if (pointer == vbDefault)
        client_->unsetCursor();
    else
        client_->setCursor(CursorFor(pointer));
}

int Form::WindowState() const
{
    const Qt::WindowStates s = ShellWidget()->windowState();
    if (s & Qt::WindowMinimized) return vbMinimized;
    if (s & Qt::WindowMaximized) return vbMaximized;
    return vbNormal;
}

void Form::SetWindowState(int state)
{
    QWidget* shell = ShellWidget();
    if (state == vbMinimized) {
        shell->setWindowState(Qt::WindowMinimized);
    } else if (state == vbMaximized) {
        // Where no window manager maximises the window, it gets the screen's area all the same.
        if (shell->isWindow())
            detail::GiveMaximisedArea(shell, detail::FrameOf(shell));
        shell->setWindowState(Qt::WindowMaximized);
    } else {
        shell->setWindowState(Qt::WindowNoState);
    }
}

void Form::SetBorderStyle(int style)
{
    borderStyle_ = style;
    ApplyBorderStyle();
    ApplyOuterSize();
}

void Form::ApplyBorderStyle()
{
    QWidget* shell = ShellWidget();
    if (sub_) {
        sub_->setWindowFlag(Qt::FramelessWindowHint, borderStyle_ == vbBSNone);
        return;
    }
    if (!shell->isWindow() || IsMdiMain())
        return;
    const bool visible = shell->isVisible();
    shell->setWindowFlag(Qt::FramelessWindowHint, borderStyle_ == vbBSNone);
    shell->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, borderStyle_ == vbFixedSingle || borderStyle_ == vbFixedDialog);
    PinFixedSize();
    if (visible)
        shell->show();
}

bool Form::Enabled() const { return !ShellWidget()->testAttribute(Qt::WA_ForceDisabled); }
void Form::SetEnabled(bool enabled)
{
    QWidget* shell = ShellWidget();
    const bool was = shell->isEnabled();
    shell->setEnabled(enabled);
    if (!enabled || was || unloaded_)
        return;
    // A window disabled while it worked (an import, a print run) lost the cursor to the window
    // system: enabled again, it shows the cursor where it was, or on the next control that can
    // take it when that one was disabled meanwhile.
    QWidget* window = shell->window();
    if (!window->isActiveWindow())
        return;
    if (sub_ && Forms::Main() && Forms::Main()->MdiArea()->activeSubWindow() != sub_)
        return;
    if (QWidget* focus = QApplication::focusWidget(); focus && client_->isAncestorOf(focus))
        return;
    if (active_ && active_->CanFocusNow())
        SyncFocusWidget(active_);
    else if (Control* next = NextInTabOrder(active_, true))
        FocusChangedTo(next);
}

bool Form::Visible() const { return !unloaded_ && ShellWidget()->isVisible(); }
void Form::SetVisible(bool visible)
{
    if (visible)
        Show();
    else
        Hide();
}

bool Form::IsShown() const
{
    if (unloaded_ || !ShellWidget()->isVisible())
        return false;
    return ShellWidget()->window()->isVisible();
}

void Form::AttachToMdi()
{
    MdiForm* main = Forms::Main();
    if (!main || main == this || sub_)
        return;
    const QPoint pos = client_->pos();
    const QSize size = client_->size();
    Unpin(); // the sub-window sizes the client area from now on
    client_->setWindowFlags(Qt::Widget);
    sub_ = main->MdiArea()->addSubWindow(client_);
    attachedToMdi_ = true;
    sub_->setAttribute(Qt::WA_DeleteOnClose, false);
    sub_->setWindowTitle(caption_);
    const QMargins m = sub_->contentsMargins();
    if (outerW_ >= 0 && outerH_ >= 0)
        sub_->resize(TwipsToPixels(outerW_), TwipsToPixels(outerH_));
    else
        sub_->resize(size.width() + m.left() + m.right(), size.height() + m.top() + m.bottom());
    if (hasPos_)
        sub_->move(pos);
    ApplyBorderStyle();
}

void Form::DetachFromMdi()
{
    if (!sub_)
        return;
    const QPoint pos = sub_->pos();
    QMdiSubWindow* sub = sub_;
    sub_ = nullptr;
    if (MdiForm* main = Forms::Main())
        main->MdiArea()->removeSubWindow(client_);
    client_->setParent(nullptr);
    delete sub;
    client_->setWindowFlags(Qt::Window);
    client_->move(pos);
    ApplyOuterSize();
}

void Form::ShowTopLevel(bool modal)
{
    if (unloaded_)
        return;
    DetachFromMdi();
    modal_ = modal;
    QWidget* owner = Forms::Main() && Forms::Main() != this ? Forms::Main()->Window() : nullptr;
    if (client_->isWindow() && client_->parentWidget() != owner)
        client_->setParent(owner, modal ? Qt::Dialog : Qt::Window);
    else if (client_->isWindow())
        client_->setWindowFlags(modal ? Qt::Dialog : Qt::Window);
    client_->setWindowTitle(caption_);
    client_->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    ApplyBorderStyle();
    ApplyOuterSize(); // a top-level window's frame, not the sub-window's it was sized for
    PlaceOverMainWindow();
    client_->show();
    RaiseWindow(client_);
    client_->activateWindow();
    NotifyActivated();
    if (unloaded_)
        return; // its Activate unloaded it
    if (!shownOnce_) {
        shownOnce_ = true;
        FocusFirstControl();
    }
}

void Form::PlaceOverMainWindow()
{
    MdiForm* main = Forms::Main();
    if (!main || main == this || !main->Visible() || !client_->isWindow())
        return;
    // The area where the main window shows its screens, below its title and menus, on the screen.
    QWidget* viewport = main->MdiArea()->viewport();
    const QRect area(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
    if (area.isEmpty())
        return;
    // The frame the window system drew when the window showed before, else the original's.
    const QMargins frame = client_->isVisible() ? ShellMargins() : FrameMargins();
    const QSize outer(client_->width() + frame.left() + frame.right(), client_->height() + frame.top() + frame.bottom());
    QPoint at = client_->pos(); // a window's position is its frame's, on the screen
    if (!placed_ && !placedOverMain_)
        at = QPoint(area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 2);
    // A window larger than the area keeps its caption and close box in sight at the area's corner.
    auto fit = [](int pos, int size, int start, int length) {
        return size > length ? start : std::clamp(pos, start, start + length - size);
    };
    at = QPoint(fit(at.x(), outer.width(), area.left(), area.width()), fit(at.y(), outer.height(), area.top(), area.height()));
    placedOverMain_ = true;
    if (at != client_->pos())
        client_->move(at);
}

void Form::Show(int style)
{
    if (unloaded_)
        return;
    if (style == vbModal) {
        dialogs().ShowModal(*this);
        return;
    }
    if (tip_) {
        ShowTip();
        return;
    }
    if (showsWithoutActivating_) {
        ShowBeside();
        return;
    }
    if (!modal_ && Forms::Main() && Forms::Main() != this && !sub_)
        AttachToMdi();
    ApplyKeptInFront(sub_, *this);
    QWidget* shell = ShellWidget();
    if (!sub_ && !IsMdiMain() && client_->isWindow())
        client_->setWindowTitle(caption_);
    const bool firstShow = !shownOnce_;
    shell->show();
    if (firstShow)
        PlaceInsideArea();
    RaiseWindow(shell);
    if (sub_) {
        if (MdiForm* main = Forms::Main())
            main->MdiArea()->setActiveSubWindow(sub_);
    } else {
        shell->activateWindow();
    }
    NotifyActivated();
    if (unloaded_)
        return; // its Activate unloaded it
    if (!shownOnce_) {
        shownOnce_ = true;
        FocusFirstControl();
    }
}

void Form::PlaceInsideArea()
{
    MdiForm* main = Forms::Main();
    if (!sub_ || hasPos_ || !main)
        return;
    // The main window's area puts a screen where it overlaps the others least, which may be past
    // the edge of what it shows once it scrolls (past a wide screen): such a screen is moved in.
    const QRect shown = main->MdiArea()->viewport()->rect();
    const QRect g = sub_->geometry();
    auto fit = [](int pos, int size, int length) { return size > length ? 0 : std::clamp(pos, 0, length - size); };
    const QPoint at(fit(g.x(), g.width(), shown.width()), fit(g.y(), g.height(), shown.height()));
    if (at != g.topLeft())
        sub_->move(at);
}

void Form::ShowTip()
{
    MdiForm* main = Forms::Main();
    QWidget* owner = main && main != this ? main->Window() : nullptr;
    const Qt::WindowFlags flags = Qt::ToolTip | Qt::FramelessWindowHint;
    if (client_->parentWidget() != owner || client_->windowFlags() != flags)
        client_->setParent(owner, flags);
    client_->setAttribute(Qt::WA_ShowWithoutActivating);
    client_->setFocusPolicy(Qt::NoFocus);
    QPoint at(TwipsToPixels(tipAt_.x()), TwipsToPixels(tipAt_.y()));
    if (main && main != this)
        at = main->MdiArea()->viewport()->mapToGlobal(at);
    client_->move(at);
    client_->show();
    RaiseWindow(client_);
}

void Form::ShowBeside()
{
    MdiForm* main = Forms::Main();
    if (!modal_ && main && main != this && !sub_)
        AttachToMdi();
    QWidget* shell = ShellWidget();
    if (!sub_ && !IsMdiMain() && client_->isWindow())
        client_->setWindowTitle(caption_);
    shell->setAttribute(Qt::WA_ShowWithoutActivating);
    ApplyKeptInFront(sub_, *this);
    // The window that has the activation keeps it (and its cursor): where showing a window of the
    // main window's area activates it all the same, the one before gets it back at once, and this
    // one is never told it was activated.
    QMdiSubWindow* before = sub_ && main ? main->MdiArea()->activeSubWindow() : nullptr;
    QWidget* focusBefore = QApplication::focusWidget();
    showingBeside_ = true;
    const bool firstShow = !shownOnce_;
    shell->show();
    if (firstShow)
        PlaceInsideArea();
    RaiseWindow(shell);
    if (before && before != sub_ && main->MdiArea()->activeSubWindow() != before)
        main->MdiArea()->setActiveSubWindow(before);
    if (focusBefore && QApplication::focusWidget() != focusBefore && focusBefore->isVisible())
        focusBefore->setFocus(Qt::OtherFocusReason);
    showingBeside_ = false;
    shownOnce_ = true; // the cursor is not put into it: a click does that
}

void SetKeptInFront(Form& window, bool kept) { window.ContentWidget()->setProperty(kKeptInFront, kept); }
bool KeptInFront(const Form& window) { return window.ContentWidget()->property(kKeptInFront).toBool(); }

void Form::Hide()
{
    if (unloaded_)
        return;
    ShellWidget()->hide();
    if (g_activeChild == this) g_activeChild = nullptr;
    if (g_activeTop == this) g_activeTop = nullptr;
}

void Form::NotifyHidden()
{
    if (onHiddenForKit)
        onHiddenForKit();
}

bool Form::AskQueryUnload(int unloadMode)
{
    int cancel = 0;
    if (OnQueryUnload)
        detail::DispatchDirect([&] { OnQueryUnload(cancel, unloadMode); });
    return cancel == 0;
}

bool Form::RunUnloadEvent()
{
    int cancel = 0;
    if (OnUnload)
        detail::DispatchDirect([&] { OnUnload(cancel); });
    return cancel == 0;
}

bool Form::Unload() { return UnloadWithMode(vbFormCode); }

bool Form::UnloadWithMode(int unloadMode)
{
    if (unloaded_)
        return true;
    if (unloading_)
        return false;
    unloading_ = true;
    bool ok = AskQueryUnload(unloadMode);
    if (ok && IsMdiMain()) {
        // The main window's children are asked, then unloaded, before the main window's own Unload.
        std::vector<Form*> children;
        for (Form* f : Forms::All())
            if (f != this && f->IsMdiChild())
                children.push_back(f);
        for (Form* f : children)
            if (!f->IsUnloaded() && !f->AskQueryUnload(vbFormMDIForm))
                ok = false;
        if (ok) {
            for (Form* f : children) {
                if (f->IsUnloaded())
                    continue;
                f->unloading_ = true;
                const bool childOk = f->RunUnloadEvent();
                f->unloading_ = false;
                if (!childOk) {
                    ok = false;
                    break;
                }
                f->FinishUnload();
            }
        }
    }
    if (ok)
        ok = RunUnloadEvent();
    unloading_ = false;
    if (!ok || unloaded_)
        return ok;
    FinishUnload();
    return true;
}

void Form::ForceUnload()
{
    if (!unloaded_)
        FinishUnload();
}

void Form::FinishUnload()
{
    const bool removeNow = detail::DispatchDepth() == 0;
    unloaded_ = true;
    if (g_activeTop == this) g_activeTop = nullptr;
    if (g_activeChild == this) g_activeChild = nullptr;
    ShellWidget()->hide();
    std::unique_ptr<Form> self = Forms::Release(this);
    if (!self)
        return; // not owned by the list of loaded screens: its owner destroys it
    if (removeNow)
        self.reset();
    else
        detail::Bury(std::move(self));
}

void Form::HandleCloseRequest()
{
    detail::DispatchScope scope;
    UnloadWithMode(vbFormControlMenu);
}

void Form::ZOrder(int position)
{
    if (position == 0)
        RaiseWindow(ShellWidget());
    else
        ShellWidget()->lower();
}

void Form::Refresh() { client_->update(); }

Control* Form::FindControl(const QString& name) const
{
    for (const auto& c : controls_)
        if (c->Name() == name)
            return c.get();
    return nullptr;
}

std::vector<Control*> Form::Controls() const
{
    std::vector<Control*> out;
    out.reserve(controls_.size());
    for (const auto& c : controls_)
        out.push_back(c.get());
    return out;
}

void Form::AdoptControl(Control* control) { controls_.emplace_back(control); }

void Form::ForgetControl(Control* control)
{
    if (active_ == control) active_ = nullptr;
    if (pendingFocus_ == control) pendingFocus_ = nullptr;
    if (refused_ == control) refused_ = nullptr;
    if (heldLeave_ == control) heldLeave_ = nullptr;
    if (static_cast<Control*>(default_) == control) default_ = nullptr;
    if (static_cast<Control*>(cancel_) == control) cancel_ = nullptr;
}

MenuItem* Form::CreateMenuItem(MenuItem* parent, const QString& name, const QString& caption)
{
    menus_.push_back(std::make_unique<MenuItem>(this, parent, name, caption));
    return menus_.back().get();
}

QMenuBar* Form::MenuBar()
{
    if (!menuBar_) {
        menuBar_ = new QMenuBar(client_);
        menuBar_->setNativeMenuBar(false);
        menuBar_->setGeometry(0, 0, client_->width(), menuBar_->sizeHint().height());
    }
    return menuBar_;
}

MenuItem* Form::AddMenu(const QString& name, const QString& caption)
{
    MenuItem* item = CreateMenuItem(nullptr, name, caption);
    MenuBar()->addAction(item->Action());
    return item;
}

MenuItem* Form::FindMenu(const QString& name) const
{
    for (const auto& m : menus_)
        if (m->Name() == name)
            return m.get();
    return nullptr;
}

void Form::PopupMenu(MenuItem* menu, int xTwips, int yTwips)
{
    if (menu)
        dialogs().PopupMenu(*this, *menu, xTwips, yTwips);
}

void Form::RunLoad()
{
    if (loaded_)
        return;
    loaded_ = true;
    // A load that waits (DoEvents, a pause) takes no key or click meanwhile: they were typed for
    // the screen the user sees, which may be the one that opened this one, and one of them would
    // open it again inside its own load. They reach the screen the user sees once the load is
    // done (a modal screen drops those typed before it came up).
    detail::InputHold hold;
    loadRunning_ = true;
    if (OnLoad)
        detail::DispatchDirect(OnLoad);
    loadRunning_ = false;
    // Brought in front while its load ran (shown by a handler the load's waits let run): its
    // Activate comes now, on the screen its load made, if it is still loaded and in front.
    if (std::exchange(activateAfterLoad_, false) && !unloaded_ && !destroying_) {
        const Form* front = IsMdiChild() ? g_activeChild : g_activeTop;
        if (front == this)
            RunActivate();
    }
}

void Form::NotifyActivated()
{
    if (unloaded_ || destroying_)
        return;
    Form*& slot = IsMdiChild() ? g_activeChild : g_activeTop;
    if (slot == this)
        return;
    Form* old = slot;
    slot = this;
    // The click that brought the window forward acts once the window has come forward.
    detail::InputHold hold;
    if (old && !old->IsUnloaded() && old->OnDeactivate)
        detail::Dispatch(old->OnDeactivate);
    // The screen left may have unloaded this one, or brought another in front, as it went: an
    // Activate runs only on a screen still loaded and in front. Nor does it run inside the
    // screen's own Load, on a screen half made (it comes when the load ends), or inside its own
    // Activate, which a window coming and going meanwhile would start again over the work it is
    // doing (the activation held user input, not the window system's notices).
    if (unloaded_ || destroying_ || slot != this)
        return;
    if (loadRunning_) {
        activateAfterLoad_ = true;
        return;
    }
    RunActivate();
}

void Form::RunActivate()
{
    if (activateRunning_ || !OnActivate)
        return;
    activateRunning_ = true;
    struct Done {
        Form* form;
        ~Done() { form->activateRunning_ = false; }
    } done{this};
    detail::Dispatch(OnActivate);
}

void Form::NotifyResized()
{
    const bool wasResizing = resizing_;
    resizing_ = true;
    struct Done {
        bool& flag;
        bool was;
        ~Done() { flag = was; }
    } done{resizing_, wasResizing};
    LayoutAligned();
    if (menuBar_)
        menuBar_->resize(client_->width(), menuBar_->height());
    if (loaded_ && !unloaded_ && OnResize)
        detail::Dispatch(OnResize);
}

void Form::LayoutAligned()
{
    int top = 0, bottom = client_->height();
    for (const auto& c : controls_) {
        if (c->Align() == vbAlignNone || c->Parent() != this || !c->Visible() || !c->Widget())
            continue;
        QWidget* w = c->Widget();
        const int h = w->height();
        if (c->Align() == vbAlignTop) {
            w->setGeometry(0, top, client_->width(), h);
            top += h;
        } else {
            bottom -= h;
            w->setGeometry(0, bottom, client_->width(), h);
        }
    }
    if (IsMdiMain()) {
        auto* mdi = static_cast<MdiForm*>(this);
        if (mdi->MdiArea())
            mdi->MdiArea()->setGeometry(0, top, client_->width(), std::max(0, bottom - top));
    }
}

// Focus ------------------------------------------------------------------------------------------

void Form::SyncFocusWidget(Control* control)
{
    if (!control || !control->FocusWidget())
        return;
    if (control->Widget()) {
        // A control on a page behind another of its tab control: its page comes forward first.
        // Qt moves its own focus while pages change; that is no move of the cursor.
        const bool transition = inTransition_;
        inTransition_ = true;
        detail::BringTabPagesForward(control->Widget(), client_);
        inTransition_ = transition;
    }
    QWidget* w = control->FocusWidget();
    if (QApplication::focusWidget() != w)
        w->setFocus(Qt::OtherFocusReason);
}

void Form::FocusChangedTo(Control* control)
{
    if (destroying_ || unloaded_ || inTransition_ || !control || control == active_)
        return;
    Transition(control, true);
}

void Form::RequestFocus(Control* control)
{
    if (inTransition_) {
        pendingFocus_ = control; // takes effect when the running leave handler returns
        return;
    }
    if (sub_) {
        if (MdiForm* main = Forms::Main(); main && main->MdiArea()->activeSubWindow() != sub_) {
            // The window comes forward for the control asked for: the focus that the main window's
            // area gives back to the window meanwhile (to the control it last had, or the first
            // one it finds when that is out of sight) is no move of the cursor.
            inTransition_ = true;
            main->MdiArea()->setActiveSubWindow(sub_);
            inTransition_ = false;
            pendingFocus_ = nullptr;
            if (unloaded_ || destroying_ || !control->CanFocusNow())
                return;
        }
    } else if (!ShellWidget()->isActiveWindow()) {
        ShellWidget()->activateWindow();
    }
    if (control == active_) {
        SyncFocusWidget(control);
        return;
    }
    Transition(control, false);
}

void Form::Transition(Control* to, bool)
{
    detail::InputHold hold; // keys and clicks wait until the cursor has moved
    Control* from = active_;
    inTransition_ = true;
    pendingFocus_ = nullptr;
    // A control that does not cause validation (Cancel, Close) is reached without the leave steps
    // of the box left: they are held until the cursor goes on to a control that causes them, so
    // that a refused box never stops the user leaving the window without saving.
    Control* held = nullptr;
    if (to->CausesValidation() && heldLeave_) {
        held = heldLeave_ != to ? heldLeave_ : nullptr; // back into the box left: nothing to check
        heldLeave_ = nullptr;
    }
    const bool holdFrom = from && !to->CausesValidation() && from->CausesValidation();
    if (holdFrom)
        heldLeave_ = from;
    // The leave steps of one control; true when its Validate keeps the cursor.
    auto leave = [this](Control* c, bool validate) {
        bool cancel = false;
        if (validate) {
            detail::Dispatch([c] { c->Leaving(); });
            if (c->OnValidate && !unloaded_)
                detail::Dispatch([&] { c->OnValidate(cancel); });
        }
        if (!cancel && c->OnLostFocus && !unloaded_)
            detail::Dispatch(c->OnLostFocus);
        return cancel;
    };
    bool cancel = false;
    Control* keeper = nullptr; // the control whose Validate kept the cursor
    if (held && leave(held, true))
        keeper = held;
    if (!keeper && from && !holdFrom && !unloaded_ && leave(from, to->CausesValidation()))
        keeper = from;
    cancel = keeper != nullptr;
    inTransition_ = false;
    if (unloaded_ || destroying_)
        return;
    Control* target = cancel ? keeper : to;
    if (pendingFocus_ && pendingFocus_->CanFocusNow())
        target = pendingFocus_;
    pendingFocus_ = nullptr;
    // Refused: the cursor stays in the control it was to leave (or goes back into the box whose
    // held leave steps refused). A leave step that sends it on to a third control has not refused
    // the move (a button clicked still acts).
    refused_ = (target == from || (held && target == held)) && target != to ? to : nullptr;
    if (cancel && target == from) {
        SyncFocusWidget(from); // Validate kept the cursor: no LostFocus, no GotFocus
        return;
    }
    if (target == held && !target->CanFocusNow())
        target = from;
    active_ = target;
    SyncFocusWidget(target);
    if (target->OnGotFocus)
        detail::Dispatch(target->OnGotFocus);
}

Control* Form::NextInTabOrder(Control* from, bool forward) const
{
    std::vector<Control*> order;
    for (const auto& c : controls_) {
        if (c.get() != from && (!c->TabStop() || !c->CanFocusNow()))
            continue;
        order.push_back(c.get());
    }
    std::stable_sort(order.begin(), order.end(), [](Control* a, Control* b) { return a->TabIndex() < b->TabIndex(); });
    if (order.empty())
        return nullptr;
    auto it = std::find(order.begin(), order.end(), from);
    const int n = int(order.size());
    int pos = it == order.end() ? (forward ? -1 : 0) : int(it - order.begin());
    for (int step = 1; step <= n; ++step) {
        Control* c = order[((pos + (forward ? step : -step)) % n + n) % n];
        if (c != from)
            return c;
    }
    return nullptr;
}

void Form::TabToNext(bool forward)
{
    Control* next = NextInTabOrder(active_, forward);
    if (next)
        FocusChangedTo(next);
}

void Form::FocusFirstControl()
{
    if (active_)
        return;
    if (Control* first = NextInTabOrder(nullptr, true))
        FocusChangedTo(first);
}

bool Form::PressDefaultOrCancel(bool isReturn, Control* from)
{
    if (isReturn) {
        if (auto* button = dynamic_cast<CommandButton*>(from)) {
            button->SetValue(true);
            return true;
        }
    }
    const auto usable = [this](const CommandButton* b) {
        return b && b->Widget() && b->Widget()->isVisibleTo(client_) && b->Widget()->isEnabled();
    };
    CommandButton* target = isReturn ? default_ : cancel_;
    if (!isReturn && !target) {
        // Esc in a window without a Cancel button presses its Close button, so that the window's
        // own closing steps run; a dialog without one (a modal window, or one with the dialog
        // frame) closes as its close box closes it.
        for (const auto& c : controls_) {
            auto* button = dynamic_cast<CommandButton*>(c.get());
            if (usable(button) && button->Caption().remove(QLatin1Char('&')).trimmed().compare(QLatin1String("Close"), Qt::CaseInsensitive) == 0) {
                target = button;
                break;
            }
        }
        if (!target) {
            if ((modal_ && !sub_) || (borderStyle_ == vbFixedDialog && !IsMdiMain() && !tip_)) {
                if (unloaded_)
                    return false;
                HandleCloseRequest();
                return true;
            }
            return false;
        }
    }
    if (!usable(target))
        return false;
    target->SetValue(true);
    return true;
}

void Form::SetDefaultButton(CommandButton* button, bool isDefault)
{
    if (isDefault) {
        if (default_ && default_ != button)
            default_->SetDefault(false);
        default_ = button;
    } else if (default_ == button) {
        default_ = nullptr;
    }
}

void Form::SetCancelButton(CommandButton* button, bool isCancel)
{
    if (isCancel) {
        if (cancel_ && cancel_ != button)
            cancel_->SetCancel(false);
        cancel_ = button;
    } else if (cancel_ == button) {
        cancel_ = nullptr;
    }
}

// MdiForm ----------------------------------------------------------------------------------------

namespace {

// Ctrl+Tab and Ctrl+F6 bring the next working screen of the main window forward (with Shift, the
// one before), in the order the screens lie from left to right (the data list, the form screen; a
// window shown beside one and a window of help are passed by) and round again, the cursor where it was: from a form screen
// the data list is a key away. The main window's area would switch between the last two screens
// only. Seen before the area and the screens' own shortcuts (an application filter installed
// later is asked first).
class ScreenCycler : public QObject {
public:
    explicit ScreenCycler(MdiForm* main) : QObject(main->MdiArea()), main_(main) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const bool cycleKey = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_F6;
        if (mods != Qt::ControlModifier || !cycleKey || QApplication::activeWindow() != main_->MainWindow()
            || QApplication::activePopupWidget() || QApplication::activeModalWidget())
            return false;
        event->accept();
        if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
            CycleScreens(key->key() != Qt::Key_Backtab && !(key->modifiers() & Qt::ShiftModifier));
        return true;
    }

private:
    // Where the cursor goes in a screen: where it was, else the first control in tab order; null for
    // a window that holds none (a picture behind the screens).
    static Control* CursorPlace(const Form* f)
    {
        Control* c = f->ActiveControl();
        if (c && c->CanFocusNow())
            return c;
        c = nullptr;
        for (Control* candidate : f->Controls())
            if (candidate->TabStop() && candidate->CanFocusNow() && (!c || candidate->TabIndex() < c->TabIndex()))
                c = candidate;
        return c;
    }

    void CycleScreens(bool forward)
    {
        std::vector<Form*> screens;
        for (Form* f : Forms::All())
            if (f->IsMdiChild() && f->Visible() && f->Enabled() && !f->IsUnloaded() && !f->ShowsWithoutActivating()
                && f->WorkingScreen() && CursorPlace(f))
                screens.push_back(f);
        if (screens.size() < 2)
            return;
        std::stable_sort(screens.begin(), screens.end(), [](Form* a, Form* b) {
            return a->Left() != b->Left() ? a->Left() < b->Left() : a->Top() < b->Top();
        });
        const auto at = std::find(screens.begin(), screens.end(), main_->ActiveForm());
        const int n = int(screens.size());
        const int from = at == screens.end() ? (forward ? -1 : 0) : int(at - screens.begin());
        Form* next = screens[size_t(((from + (forward ? 1 : -1)) % n + n) % n)];
        CursorPlace(next)->TrySetFocus();
    }

    MdiForm* main_;
};

} // namespace

namespace {
// Runs an action when the watched widget changes its size.
class ResizeWatch : public QObject {
public:
    ResizeWatch(QObject* parent, std::function<void()> resized) : QObject(parent), resized_(std::move(resized)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            resized_();
        return false;
    }

private:
    std::function<void()> resized_;
};
} // namespace

MdiForm::MdiForm(const QString& name) : Form(name, true)
{
    main_ = new MainShell(this);
    main_->setObjectName(name);
    main_->setCentralWidget(client_);
    mdiArea_ = new QMdiArea(client_);
    // A screen larger than the window scrolls into view.
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Scroll bars coming or going change the area the screens have (ScaleWidth, ScaleHeight): the
    // window's Resize runs, so that what covers the area (the picture behind the screens) keeps to
    // it and keeps no scroll bar of its own making.
    mdiArea_->viewport()->installEventFilter(new ResizeWatch(mdiArea_, [this] {
        if (!resizing_)
            NotifyResized();
    }));
    mdiArea_->lower();
    mdiArea_->setGeometry(client_->rect());
    QObject::connect(mdiArea_, &QMdiArea::subWindowActivated, mdiArea_, [](QMdiSubWindow* sub) {
        if (!sub)
            return;
        for (Form* f : Forms::All()) {
            if (f->Window() != sub || f->showingBeside_)
                continue;
            if (f->showsWithoutActivating_) {
                // A window beside the screen being filled never keeps the activation (the main
                // window's area activates a window it shows, or one clicked for its scroll bar):
                // the screen that had it gets it back, with its cursor where it was.
                Form* back = g_activeChild;
                if (back && back != f && back->sub_ && !back->IsUnloaded()) {
                    QMdiArea* area = Forms::Main() ? Forms::Main()->MdiArea() : nullptr;
                    if (area)
                        area->setActiveSubWindow(back->sub_);
                    if (back->active_)
                        back->SyncFocusWidget(back->active_);
                }
                return;
            }
            f->NotifyActivated();
        }
    });
    menuBar_ = main_->menuBar();
    qApp->installEventFilter(new ScreenCycler(this));
    main_->resize(800, 600);
    if (!Forms::Main())
        Forms::SetMain(this);
}

MdiForm::~MdiForm()
{
    AboutToDestroy();
    if (Forms::Main() == this)
        Forms::SetMain(nullptr);
    while (!controls_.empty())
        controls_.pop_back();
    menus_.clear();
    menuBar_ = nullptr;
    delete main_;
    client_ = nullptr;
}

QWidget* MdiForm::ShellWidget() const { return main_ ? static_cast<QWidget*>(main_) : client_; }

int MdiForm::ScaleWidth() const { return PixelsToTwips(mdiArea_->viewport()->width()); }
int MdiForm::ScaleHeight() const { return PixelsToTwips(mdiArea_->viewport()->height()); }

Form* MdiForm::ActiveForm() const { return g_activeChild; }

Form* MdiForm::LastActiveFormExcept(const Form* except) const
{
    const QList<QMdiSubWindow*> history = mdiArea_->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        if (!(*it)->isVisible())
            continue;
        for (Form* f : Forms::All())
            if (f != except && f->Window() == *it && !f->IsUnloaded())
                return f;
    }
    return nullptr;
}

// Screen-wide ------------------------------------------------------------------------------------

Form* ActiveForm()
{
    if (g_activeChild && (!g_activeTop || g_activeTop->IsMdiMain()))
        return g_activeChild;
    return g_activeTop;
}

int ScreenMousePointer() { return g_screenPointer; }

void SetScreenMousePointer(int pointer)
{
    if (g_screenPointer != vbDefault)
        QApplication::restoreOverrideCursor();
    g_screenPointer = pointer;
    if (pointer != vbDefault)
        QApplication::setOverrideCursor(CursorFor(pointer));
}

void SendTab(bool forward)
{
    if (Form* f = ActiveForm())
        f->TabToNext(forward);
}

} // namespace ui

namespace ui::detail {

void ScrollIntoMainWindowArea(QWidget* from, QWidget* widget)
{
    const auto subOf = [](QWidget* w) {
        QMdiSubWindow* sub = nullptr;
        for (QWidget* p = w ? w->parentWidget() : nullptr; p && !sub; p = p->isWindow() ? nullptr : p->parentWidget())
            sub = qobject_cast<QMdiSubWindow*>(p);
        return sub;
    };
    QMdiSubWindow* sub = subOf(widget);
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area || !sub->isVisible() || subOf(from) != sub)
        return;
    QWidget* view = area->viewport();
    const QRect at(widget->mapTo(view, QPoint(0, 0)), widget->size());
    const QRect shown = view->rect();
    constexpr int kRoom = 4; // a little of what lies around the control shows too
    // How far to scroll along one axis: the far edge into sight, then the near one (a control
    // larger than the area shows its beginning).
    const auto scroll = [](int first, int last, int shownFirst, int shownLast) {
        int by = 0;
        if (last > shownLast)
            by = last - shownLast + kRoom;
        if (first - by < shownFirst)
            by = first - shownFirst - kRoom;
        return by;
    };
    if (const int dx = scroll(at.left(), at.right(), shown.left(), shown.right()))
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value() + dx);
    if (const int dy = scroll(at.top(), at.bottom(), shown.top(), shown.bottom()))
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + dy);
}

QWidget* KitAccess::Window(const Form& f) { return f.Window(); }
QWidget* KitAccess::ClientWidget(const Form& f) { return f.ClientWidget(); }
void KitAccess::FocusChangedTo(Form& f, Control* control) { f.FocusChangedTo(control); }
void KitAccess::NotifyActivated(Form& f) { f.NotifyActivated(); }
void KitAccess::HandleCloseRequest(Form& f) { f.HandleCloseRequest(); }
void KitAccess::ShowTopLevel(Form& f, bool modal) { f.ShowTopLevel(modal); }
bool KitAccess::IsDestroying(const Form& f) { return f.IsDestroying(); }
std::function<void()>& KitAccess::OnHidden(Form& f) { return f.onHiddenForKit; }

} // namespace ui::detail
