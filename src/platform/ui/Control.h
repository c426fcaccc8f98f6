// The control kit: screens are written against controls with the properties and events of the
// original's standard controls, implemented over Qt widgets.
//
// Naming convention (every control, form and menu item follows it):
//   - a property is read with its own name and set with "Set" + name:
//       txtName->Text();  txtName->SetText("x");  cboState->ListIndex();  cboState->SetListIndex(2);
//     properties that take an index keep it first: lstPeople->Selected(i), lstPeople->SetSelected(i, true);
//   - methods keep their names: AddItem, RemoveItem, Clear, SetFocus, Move, Show, Hide, Unload, ZOrder;
//   - an event is an assignable handler named "On" + the event's name:
//       cmdSave->OnClick = [this] { cmdSave_Click(); };
//       txtZip->OnKeyPress = [this](int& keyAscii) { txtZip_KeyPress(keyAscii); };
//       txtSsn->OnValidate = [this](bool& cancel) { ... };
//     Unset handlers are simply not called.
//   - geometry is in twips (15 twips = 1 pixel), relative to the control's container.
//
// Controls are created with `new`, handing in their container (the form, a Frame, a PictureBox,
// a Panel or a tab page) and their name; the form owns and destroys them:
//       txtCoName = new ui::TextBox(this, "txtCoName");
//       txtCoName->Move(1320, 240, 4095, 285);
//
// Every handler call goes through the kit's dispatch: an exception escaping a handler is caught,
// written to the error log (SetErrorLogger) and shown in a message box; the screen stays usable.
#pragma once
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <stdexcept>
#include <vector>

class QKeyEvent;
class QEvent;

namespace ui {

// 15 twips make one pixel at 96 dpi.
constexpr int kTwipsPerPixel = 15;
inline int TwipsToPixels(int twips) { return twips >= 0 ? (twips + 7) / 15 : -((-twips + 7) / 15); }
inline int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

// The application title: names the settings section and titles every box that gives no title.
QString AppTitle();

// A run-time error of the original controls, with its number, e.g. 5 "Invalid procedure call or argument".
class ControlError : public std::runtime_error {
public:
    ControlError(int number, const QString& description);
    int Number() const { return number_; }
    QString Description() const { return description_; }

private:
    int number_;
    QString description_;
};

// Where a failure escaping an event handler is written (the data layer sets its error log here).
void SetErrorLogger(std::function<void(const QString&)> logger);

// Key codes as KeyDown/KeyUp see them, shift states, and character codes KeyPress sees.
enum KeyCode : int {
    vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyShift = 16, vbKeyControl = 17, vbKeyMenu = 18,
    vbKeyPause = 19, vbKeyCapital = 20, vbKeyEscape = 27, vbKeySpace = 32, vbKeyPageUp = 33,
    vbKeyPageDown = 34, vbKeyEnd = 35, vbKeyHome = 36, vbKeyLeft = 37, vbKeyUp = 38, vbKeyRight = 39,
    vbKeyDown = 40, vbKeyInsert = 45, vbKeyDelete = 46, vbKey0 = 48, vbKey9 = 57, vbKeyA = 65,
    vbKeyC = 67, vbKeyV = 86, vbKeyX = 88, vbKeyZ = 90, vbKeyNumpad0 = 96, vbKeyNumpad9 = 105,
    vbKeyMultiply = 106, vbKeyAdd = 107, vbKeySubtract = 109, vbKeyDecimal = 110, vbKeyDivide = 111,
    vbKeyF1 = 112, vbKeyF12 = 123,
};
enum ShiftState : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
enum CharCode : int { kCharBack = 8, kCharTab = 9, kCharEnter = 13, kCharCopy = 3, kCharPaste = 22, kCharCut = 24 };
// Alignment of text boxes and labels.
enum Alignment : int { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };
// Mouse pointers of forms and of the screen.
enum MousePointerKind : int { vbDefault = 0, vbArrow = 1, vbCrosshair = 2, vbIbeam = 3, vbHourglass = 11, vbArrowHourglass = 13,
                              vbArrowQuestion = 14, vbHandPointer = 32649 /* the system's hand over links */ };
// Align of status bars and panels docked to a form's edge.
enum AlignKind : int { vbAlignNone = 0, vbAlignTop = 1, vbAlignBottom = 2 };

class Form;
class Control;

// Something controls are placed in: a form, a Frame, a PictureBox, a Panel or a tab page.
class Container {
public:
    virtual ~Container() = default;
    virtual QWidget* ContentWidget() const = 0;
    virtual Form* ParentForm() const = 0;
};

class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const QString& Name() const { return name_; }
    Form* ParentForm() const { return form_; }
    Container* Parent() const { return parent_; }
    // Index within a control array (-1 when the control is not part of one).
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    QString Tag() const { return tag_; }
    void SetTag(const QString& tag) { tag_ = tag; }

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int twips);
    void SetTop(int twips);
    void SetWidth(int twips);
    void SetHeight(int twips);
    // Width and height < 0 keep the current size.
    void Move(int left, int top, int width = -1, int height = -1);

    // The control's own flag (true on a hidden form when the control itself is not hidden).
    bool Visible() const;
    virtual void SetVisible(bool visible);
    // The control's own flag (a control inside a disabled frame keeps its own value).
    bool Enabled() const;
    virtual void SetEnabled(bool enabled);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop) { tabStop_ = tabStop; }
    int TabIndex() const { return tabIndex_; }
    void SetTabIndex(int tabIndex) { tabIndex_ = tabIndex; }
    // Whether reaching this control runs the leave steps (Validate, LostFocus) of the control left.
    // A control without it (a window's Cancel or Close button) is reached with the leave steps held:
    // they run when the cursor goes on from there to a control that has it (unless it goes back
    // into the control left), and never when the window closes meanwhile.
    bool CausesValidation() const { return causesValidation_; }
    void SetCausesValidation(bool value) { causesValidation_ = value; }

    QColor BackColor() const;
    virtual void SetBackColor(const QColor& color);
    QColor ForeColor() const;
    virtual void SetForeColor(const QColor& color);
    QFont Font() const;
    void SetFont(const QFont& font);
    void SetFontBold(bool bold);
    void SetFontSize(double points);
    void SetFontName(const QString& family);
    QString ToolTipText() const;
    void SetToolTipText(const QString& text);
    int MousePointer() const { return mousePointer_; }
    void SetMousePointer(int pointer);

    // Puts the cursor in the control. Throws ControlError 5 when the control, its container or its
    // window is hidden or disabled. Called inside a LostFocus/Validate handler it takes effect when
    // the handler returns.
    void SetFocus();
    // SetFocus that reports the failure as false instead of throwing.
    bool TrySetFocus() noexcept;
    // True when this control is its form's active control (the one the cursor is in).
    bool HasFocus() const;
    void Refresh();
    // 0 brings the control to the front of its container, 1 sends it to the back.
    void ZOrder(int position = 0);

    // Docking to the form's top or bottom edge (status bars, panels); vbAlignNone keeps Left/Top.
    int Align() const { return align_; }
    void SetAlign(int align);

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void()> OnChange;
    std::function<void()> OnGotFocus;
    std::function<void()> OnLostFocus;
    std::function<void(int& keyAscii)> OnKeyPress;
    std::function<void(int& keyCode, int shift)> OnKeyDown;
    std::function<void(int& keyCode, int shift)> OnKeyUp;
    std::function<void(bool& cancel)> OnValidate;
    // button: 1 left, 2 right, 4 middle; x and y in twips within the control.
    std::function<void(int button, int shift, int x, int y)> OnMouseDown;
    std::function<void(int button, int shift, int x, int y)> OnMouseUp;
    std::function<void(int button, int shift, int x, int y)> OnMouseMove;

    // For the kit and the test drivers: the Qt widget behind the control, and the widget that
    // receives its keys.
    QWidget* Widget() const { return widget_; }
    virtual QWidget* FocusWidget() const { return widget_; }
    // Whether the cursor can rest in this kind of control (labels, frames and timers: no).
    virtual bool CanTakeFocus() const { return true; }
    // Whether a key goes to the control instead of pressing the default button (multi-line boxes).
    virtual bool WantsReturn() const { return false; }
    // The control's own leave step, run by the kit before its Validate when the cursor leaves it
    // (held with Validate where that is held).
    virtual void Leaving() {}
    // The kit's key handling; returns true when the key was consumed.
    bool HandleKeyPress(QKeyEvent* event);
    bool HandleKeyRelease(QKeyEvent* event);
    // Whether SetFocus would succeed now.
    bool CanFocusNow() const;

protected:
    Control(Container* parent, const QString& name, QWidget* widget);
    // A character that KeyPress let through (possibly replaced). Return true when handled here;
    // false lets the widget process the original key (only when the character is unchanged).
    virtual bool HandleChar(int keyAscii, bool replaced, QKeyEvent* event);
    // Ctrl+A in a control that holds text: selects all of it and returns true (the key then goes
    // no further: a screen's key filter that takes digits only would otherwise swallow it).
    virtual bool SelectAllByKey() { return false; }
    // Whether a mouse click on the widget raises Click (controls whose widget has no click signal).
    virtual bool ClickFromMouse() const { return false; }
    // Installs the kit's key and mouse handling on another widget belonging to the control.
    void Watch(QWidget* widget);
    // Further events of the watched widgets; return true to consume the event.
    virtual bool EventFilter(QObject* watched, QEvent* event);
    // Return true to swallow a mouse press (a button whose focus move was refused by Validate).
    virtual bool PressFilter() { return false; }
    // The widget has taken the control's geometry (also while its window is hidden, when Qt holds
    // the resize event back until the window shows).
    virtual void GeometryApplied() {}
    // Set while the kit delivers a key of its own to the widget.
    bool bypassKeys_ = false;
    // Runs a handler reached through the window system's signals and events.
    void Raise(const std::function<void()>& handler);
    // Runs a handler straight from the kit's own code (a setter called by a screen): a failure
    // passes on to the screen's handler that called the setter.
    void RaiseDirect(const std::function<void()>& handler);

private:
    friend class ControlFilter;
    void ApplyGeometry();
    bool HandleMouse(QEvent* event);

    QString name_;
    Container* parent_;
    Form* form_;
    QPointer<QWidget> widget_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool tabStop_ = true;
    int tabIndex_ = 0;
    bool causesValidation_ = true;
    int index_ = -1;
    int mousePointer_ = 0;
    int align_ = 0;
    QString tag_;
    QObject* filter_ = nullptr;
    std::vector<const QObject*> watched_;
};

} // namespace ui
