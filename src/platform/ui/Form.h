// A screen (Form) and the main window (MdiForm).
//
// A screen is a subclass that creates its controls in its constructor and does its work in
// handlers; it is loaded through ui::Forms (see Forms.h), which runs OnLoad once:
//
//   class frmCompany : public ui::Form {
//   public:
//       frmCompany();
//       ui::TextBox* txtCoName;
//       ui::CommandButton* cmdSave;
//   private:
//       void Form_Load();
//       void cmdSave_Click();
//   };
//
//   frmCompany::frmCompany() : ui::Form("frmCompany")
//   {
//       SetCaption("Company");
//       SetClientSize(9600, 6300);
//       txtCoName = new ui::TextBox(this, "txtCoName");
//       txtCoName->Move(1320, 240, 4095, 285);
//       cmdSave = new ui::CommandButton(this, "cmdSave", "&Save");
//       cmdSave->Move(240, 5700, 1215, 375);
//       OnLoad = [this] { Form_Load(); };
//       cmdSave->OnClick = [this] { cmdSave_Click(); };
//   }
//
// Modeless screens become MDI children of the registered main window (Forms::SetMain); without a
// main window, and when shown modally, they are top-level windows.
#pragma once
#include "platform/ui/Control.h"
#include <QMargins>
#include <QPointer>
#include <memory>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QMainWindow;
class QMenuBar;

namespace testing_support {
struct KitAccess;
}

namespace ui {

namespace detail {
struct KitAccess;
}

class CommandButton;
class MenuItem;
class FormWidget;

// Show styles and unload modes.
enum ShowStyle : int { vbModeless = 0, vbModal = 1 };
enum UnloadMode : int { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2, vbAppTaskManager = 3, vbFormMDIForm = 4, vbFormOwner = 5 };
enum WindowStateKind : int { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };
// Border styles: 0 none, 1 fixed single, 2 sizable, 3 fixed dialog, 4 fixed tool window, 5 sizable tool window.
enum FormBorderStyle : int { vbBSNone = 0, vbFixedSingle = 1, vbSizable = 2, vbFixedDialog = 3, vbFixedToolWindow = 4, vbSizableToolWindow = 5 };

class Form : public Container {
public:
    explicit Form(const QString& name);
    ~Form() override;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const QString& Name() const { return name_; }
    QString Caption() const;
    void SetCaption(const QString& caption);

    // Outer position and size (title bar and borders included), relative to the main window's
    // client area for MDI children, to the screen otherwise. The client area is the outer size less
    // the frame: a sub-window's for a screen in the main window, the original's window frame for
    // its border style for a top-level window (whatever the window manager draws), the same before
    // and after the window shows.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int twips);
    void SetTop(int twips);
    void SetWidth(int twips);
    void SetHeight(int twips);
    void Move(int left, int top, int width = -1, int height = -1);
    // The inner (client) area where the controls sit.
    virtual int ScaleWidth() const;
    virtual int ScaleHeight() const;
    void SetClientSize(int widthTwips, int heightTwips);

    QColor BackColor() const;
    void SetBackColor(const QColor& color);
    int MousePointer() const { return mousePointer_; }
    void SetMousePointer(int pointer);
    int WindowState() const;
    void SetWindowState(int state);
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    // A tip: a small window without title bar or frame of the window system (a thin line drawn
    // around it), over the main window, that never takes the activation or the cursor; its Left
    // and Top count from the main window's area, as a screen's in the main window do. Set before
    // the form shows.
    bool TipWindow() const { return tip_; }
    void SetTipWindow(bool tip) { tip_ = tip; }
    // A window shown beside the screen the user is filling (descriptions to read while picking a
    // value there): Show puts it in front without taking the activation or the cursor from that
    // screen: the keys the user goes on typing reach their box; it never keeps the activation (a click
    // hands it back), Ctrl+Tab passes it by: it is read and scrolled only. Set before it shows.
    bool ShowsWithoutActivating() const { return showsWithoutActivating_; }
    void SetShowsWithoutActivating(bool value) { showsWithoutActivating_ = value; }
    // Whether the window, in the main window, is one of its working screens, which Ctrl+Tab and
    // Ctrl+F6 walk; a window of help beside them (the on-screen instructions) is passed by.
    bool WorkingScreen() const { return workingScreen_; }
    void SetWorkingScreen(bool value) { workingScreen_ = value; }
    // When set, the form's OnKeyDown/OnKeyPress/OnKeyUp see keys before the control does.
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool value) { keyPreview_ = value; }

    // Whether the form is shown (a loaded form is hidden until Show).
    bool Visible() const;
    void SetVisible(bool visible);
    // vbModeless shows the form and returns; vbModal runs it through ui::dialogs().ShowModal.
    void Show(int style = vbModeless);
    void Hide();
    // Runs QueryUnload (mode vbFormCode) and Unload; unless one cancels, the form closes and is
    // destroyed (after the running handlers return). Returns false when cancelled.
    bool Unload();
    // Unload with another mode (the main window's closing uses vbFormMDIForm for its children).
    bool UnloadWithMode(int unloadMode);
    bool IsUnloaded() const { return unloaded_; }
    void ZOrder(int position = 0);
    // Whether this is the main (MDI) window that holds the other screens, or one of its children.
    virtual bool IsMdiMain() const { return false; }
    bool IsMdiChild() const { return sub_ != nullptr; }
    void Refresh();
    bool IsModal() const { return modal_; }

    // The control the cursor is in (or was in when the form lost the activation).
    Control* ActiveControl() const { return active_; }
    Control* FindControl(const QString& name) const;
    std::vector<Control*> Controls() const;
    // Moves the cursor to the next (or previous) control in tab order, as the Tab key does.
    void TabToNext(bool forward = true);

    // Menus: a top-level entry of the form's menu bar; entries are added to it (see Menu.h).
    MenuItem* AddMenu(const QString& name, const QString& caption);
    MenuItem* FindMenu(const QString& name) const;
    // Pops up a menu at the mouse (through ui::dialogs(), so tests can pick an entry).
    void PopupMenu(MenuItem* menu, int xTwips = -1, int yTwips = -1);

    std::function<void()> OnLoad;
    std::function<void()> OnActivate;
    std::function<void()> OnDeactivate;
    std::function<void()> OnResize;
    std::function<void(int& cancel, int unloadMode)> OnQueryUnload;
    std::function<void(int& cancel)> OnUnload;
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void(int& keyAscii)> OnKeyPress;
    std::function<void(int& keyCode, int shift)> OnKeyDown;
    std::function<void(int& keyCode, int shift)> OnKeyUp;
    // A menu entry is highlighted (null when the menus close); the menu help listens to it.
    std::function<void(MenuItem* item)> OnMenuSelect;

    // Container
    QWidget* ContentWidget() const override;
    Form* ParentForm() const override { return const_cast<Form*>(this); }

protected:
    // MdiForm builds its own top widget.
    Form(const QString& name, bool mdiMain);
    virtual QWidget* ShellWidget() const;
    QMenuBar* MenuBar();
    void AttachToMdi();

private:
    friend class MdiForm;
    friend class Forms;
    friend class Control;
    friend class Dialogs;
    friend class MenuItem;
    friend class CommandButton;
    friend class FormWidget;
    friend struct detail::KitAccess;
    friend struct ::testing_support::KitAccess;

    // The kit's own plumbing (and the test drivers', through their access struct).
    QWidget* Window() const;          // the top widget (sub-window, window, or main window)
    QWidget* ClientWidget() const;    // the client area
    bool IsShown() const;             // shown and not hidden by its window
    void RunLoad();                   // called once by ui::Forms after creation
    void AdoptControl(Control* control);
    void ForgetControl(Control* control);
    int NextTabIndex() { return nextTabIndex_++; }
    void RequestFocus(Control* control);   // SetFocus
    void FocusChangedTo(Control* control); // the cursor moved to control (user or Qt)
    void SyncFocusWidget(Control* control);
    bool PressDefaultOrCancel(bool isReturn, Control* from);
    // Whether the last move of the cursor to control was refused: Validate cancelled it, or a leave
    // handler put the cursor back into the control it was leaving.
    bool WasRefused(const Control* control) const { return refused_ == control; }
    MenuItem* CreateMenuItem(MenuItem* parent, const QString& name, const QString& caption);
    // Closes without events (a screen that refuses to close when everything must go).
    void ForceUnload();
    void NotifyHidden();
    // Called when the form hides (ends a modal loop).
    std::function<void()> onHiddenForKit;
    void SetDefaultButton(CommandButton* button, bool isDefault);
    void SetCancelButton(CommandButton* button, bool isCancel);
    void LayoutAligned();
    void AboutToDestroy();
    void SetModal(bool modal) { modal_ = modal; }
    void ShowTopLevel(bool modal);
    void FocusFirstControl();
    void HandleCloseRequest();
    void NotifyActivated();
    void RunActivate();
    void NotifyResized();
    bool IsLoaded() const { return loaded_; }
    bool InTransition() const { return inTransition_; }
    bool IsDestroying() const { return destroying_; }

    void DetachFromMdi();
    bool AskQueryUnload(int unloadMode);
    bool RunUnloadEvent();
    void FinishUnload();
    QMargins ShellMargins() const;
    // The frame around the client area that the outer size (Width, Height) includes.
    QMargins FrameMargins() const;
    // Gives the client area the outer size last set, less the frame.
    void ApplyOuterSize();
    void ApplyBorderStyle();
    // Sizes the client area; a window of its own with a fixed border stays pinned to that size.
    void ResizeClient(const QSize& size);
    // A window of its own with a fixed border keeps the size the code gives it: the window system
    // is told so by a minimum size equal to the maximum, so that it offers no way to resize it (no
    // resize handle drawn below the window, no maximise button). Sub-windows and sizable windows
    // are never pinned.
    void PinFixedSize();
    void Unpin();
    // Places a window of its own (a dialog) over the main window before it shows: centred on the
    // main window's area when no code placed it, and moved back inside that area where it runs past.
    void PlaceOverMainWindow();
    // Moves a screen that no code placed, shown in the main window for the first time, inside the
    // part of the main window's area that shows.
    void PlaceInsideArea();
    // Shows a tip window where Left and Top put it over the main window's area.
    void ShowTip();
    // Shows a window that takes no activation (ShowsWithoutActivating).
    void ShowBeside();
    void Transition(Control* to, bool fromUser);
    Control* NextInTabOrder(Control* from, bool forward) const;

    QString name_;
    QString caption_;
    QPointer<FormWidget> client_;         // the client area (owned by the shell; Qt may delete it first)
    QPointer<QMdiSubWindow> sub_;
    bool attachedToMdi_ = false; // the client area lives (and dies) in its sub-window
    QPointer<QMenuBar> menuBar_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<std::unique_ptr<MenuItem>> menus_;
    Control* active_ = nullptr;
    Control* pendingFocus_ = nullptr;
    Control* refused_ = nullptr;
    Control* heldLeave_ = nullptr; // left for a control that does not cause validation; steps not run yet
    int outerW_ = -1, outerH_ = -1;    // the outer size as last set (-1: set as a client size)
    int clientW_ = -1, clientH_ = -1; // the client size as set, read back while the pixels agree
    bool hasPos_ = false;
    bool placed_ = false;         // code set Left or Top (a size alone places nothing)
    bool placedOverMain_ = false; // shown once as a window of its own over the main window
    CommandButton* default_ = nullptr;
    CommandButton* cancel_ = nullptr;
    int nextTabIndex_ = 0;
    int mousePointer_ = 0;
    int borderStyle_ = vbSizable;
    bool keyPreview_ = false;
    bool loaded_ = false;
    bool loadRunning_ = false;       // its Load runs
    bool activateRunning_ = false;   // its Activate runs
    bool activateAfterLoad_ = false; // it came in front while its Load ran
    bool unloaded_ = false;
    bool unloading_ = false;
    bool destroying_ = false;
    bool modal_ = false;
    bool inTransition_ = false;
    bool shownOnce_ = false;
    bool pinned_ = false; // minimum and maximum size held at the client area's size
    bool resizing_ = false; // its Resize runs
    bool tip_ = false;
    bool showsWithoutActivating_ = false;
    bool workingScreen_ = true;
    bool showingBeside_ = false; // Show of a window that takes no activation is running
    QPoint tipAt_;        // a tip's place in the main window's area, in twips
};

// The main window: an MDI area where modeless screens open, a menu bar, and controls docked to
// its edges (status bar, panels). Register it with Forms::SetMain.
class MdiForm : public Form {
public:
    explicit MdiForm(const QString& name);
    ~MdiForm() override;
    bool IsMdiMain() const override { return true; }
    int ScaleWidth() const override;
    int ScaleHeight() const override;
    // The MDI child that is active, or null.
    Form* ActiveForm() const;
    // The shown MDI child that had the activation most recently, other than except, or null.
    Form* LastActiveFormExcept(const Form* except) const;
    QMdiArea* MdiArea() const { return mdiArea_; }
    QMainWindow* MainWindow() const { return main_; }

protected:
    QWidget* ShellWidget() const override;

private:
    QMainWindow* main_ = nullptr;
    QMdiArea* mdiArea_ = nullptr;
};

// The active screen: the active MDI child, else the active top-level form (null when none).
Form* ActiveForm();
// The screen-wide mouse pointer (vbHourglass while a long step runs).
int ScreenMousePointer();
void SetScreenMousePointer(int pointer);
// Moves the cursor from the active control of the active form to the next in tab order (what
// sending a Tab key did).
void SendTab(bool forward = true);

} // namespace ui
