// The main window as every screen reaches it: the hidden controls through which the screens share
// their state, and the window itself (its mouse pointer). The main window derives from this and is
// registered while it exists, so a screen needs no header of the shell and no name of a control.
#pragma once
#include <QString>

namespace ui {
class CommandButton;
class Form;
class Panel;
class TextBox;
}

namespace app {

class MainWindowParts {
public:
    MainWindowParts(const MainWindowParts&) = delete;
    MainWindowParts& operator=(const MainWindowParts&) = delete;

    ui::Panel* pnlStatus = nullptr;        // caption: the open screen, or the form code the data list left
    ui::Panel* pnlPayer = nullptr;         // caption: the company text the data list left
    ui::Panel* pnlUpdate = nullptr;        // caption: the step of a long transmittal build
    ui::Panel* pnlDataList = nullptr;      // caption: the company entry last chosen on the data list
    ui::TextBox* txtCompIndex = nullptr;   // index of the current company entry, "-1" for none
    ui::CommandButton* cmdPopupMenu = nullptr; // pops up the Forms menu

    virtual ui::Form& Window() = 0;
    // The e-file menus once the stored account is known at the service: "Create an E-file
    // Account" off, "E-file My Forms" on, "Submit Forms In Progress" and "Check Status of E-filed
    // Forms" off.
    virtual void SwitchEfileMenusToAccount() {}
    // After an upload that named the partner site: "Submit Forms In Progress" and "Check Status
    // of E-filed Forms" on.
    virtual void EnablePartnerSiteMenus() {}

protected:
    MainWindowParts();
    virtual ~MainWindowParts();
};

// The main window while it exists, or null.
MainWindowParts* MainWindow();

// The helpers the screens use most; each does nothing while there is no main window.
void SetStatus(const QString& text);          // pnlStatus
void SetPayerPanel(const QString& text);      // pnlPayer
void SetMainPointer(int pointer);             // the main window's mouse pointer
void SwitchEfileMenusToAccount();             // MainWindowParts::SwitchEfileMenusToAccount
void EnablePartnerSiteMenus();                // MainWindowParts::EnablePartnerSiteMenus

} // namespace app
