// The program's help, as every Help button and the Help menu's user guide reach it: the help
// "file" (the folder Help in the program folder, holding one HTML file per topic), a window type
// and a topic, then HHDisplayTopicURL, which shows the topic in the program's own help window.
//
//   HTMLHelp& h = gHtmlHelp();
//   h.SetCHMFile(h.HHSetHelpFile(1));
//   h.SetHHWindow("Main");
//   h.SetHHTopicURL("Company0.htm");
//   h.HHDisplayTopicURL(0);
//
// Every message it shows is titled "HTML Help Class". The engine and browser queries answer for
// the program's own help window.
#pragma once
#include <QString>
#include <memory>

namespace help {
class HelpWindow;
}

class HTMLHelp {
public:
    HTMLHelp();
    ~HTMLHelp();
    HTMLHelp(const HTMLHelp&) = delete;
    HTMLHelp& operator=(const HTMLHelp&) = delete;

    static constexpr const char* kMessageTitle = "HTML Help Class";
    // The help folder in the program folder.
    static constexpr const char* kHelpFolder = "Help";

    // The help file's path: selector 1 gives the program folder followed by "Help"; any other
    // selector an empty text.
    QString HHSetHelpFile(short selector) const;

    QString CHMFile() const { return chmFile_; }
    void SetCHMFile(const QString& v) { chmFile_ = v; }
    QString HHWindow() const { return window_; }
    void SetHHWindow(const QString& v) { window_ = v; }
    QString HHTopicURL() const { return topic_; }
    void SetHHTopicURL(const QString& v) { topic_ = v; }
    bool HHShowOnTop() const { return showOnTop_; }
    void SetHHShowOnTop(bool v) { showOnTop_ = v; }

    // Shows HHTopicURL of CHMFile in the help window. A help file that is not the help folder, a
    // missing folder and a missing topic each give their warning and show nothing.
    void HHDisplayTopicURL(long callerWindow = 0);
    // Shows the contents page ("TOC.htm").
    void HHDisplayContents(long callerWindow = 0);
    // Closes the help window.
    void HHClose();
    // A number standing for the help window while it is open, else 0 with the message why.
    long HHWndHandle();

    // A bare name is completed with the program folder (in place). False, with the warning, when
    // there is no such folder.
    bool EnsureFileExists(QString& name);
    // Whether the name is the help folder ("Help", any letter case); warns otherwise.
    bool IsHelpFileName(const QString& name);

    // The help engine and the browser control: our own help window.
    bool HHInstalled() const { return true; }
    QString HHVersion();
    QString IEVersion();
    QString HHFriendlyName();
    QString IEFriendlyName();
    // True when the help window meets both minimum releases (codes of the engine and browser
    // tables); a code the tables do not hold stores "unknown" and fails its part.
    bool HHVerifyMinConfig(long engineCode, long browserCode);

    // The help window, created on first display (null before).
    help::HelpWindow* Window() const { return helpWindow_.get(); }

private:
    static void CloseWindowsWithTheApplication();
    bool ShowTopic(const QString& topic);
    void ReadHHVersion();
    void ReadIEVersion();

    QString chmFile_;
    QString window_;
    QString topic_;
    bool showOnTop_ = false;
    bool everShown_ = false;
    QString hhVersion_;
    QString ieVersion_;
    QString hhFriendlyName_;
    QString ieFriendlyName_;
    std::unique_ptr<help::HelpWindow> helpWindow_;
};

// The program's one instance, created on first use.
HTMLHelp& gHtmlHelp();
// Closes and destroys it (at the end of the program and between tests).
void ResetHtmlHelp();

// A help request as every caller makes it: help file, window type "Main", topic, display.
void ShowHelpTopicOf(const QString& topic);
