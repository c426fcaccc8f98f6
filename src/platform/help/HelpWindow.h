// The program's help window: a browser over a folder of HTML topic files, with Contents, Back and
// Forward. Links between topics move within the window (topic names in any letter case); web and
// mail links are handed to OpenExternal, which the owner points at the desktop.
//
//   help::HelpWindow w;
//   w.OpenExternal = [](const QUrl& url) { os::shell().Open(url.toString()); };
//   if (!w.ShowTopic("/opt/program/Help", "company0.htm")) ...   // false: no such topic file
#pragma once
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

class QKeyEvent;
class QTextBrowser;
class QToolButton;

namespace help {

class HelpWindow : public QWidget {
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // The topic file that names the contents page.
    static constexpr const char* kContentsTopic = "TOC.htm";

    // The topic's file in folder, its name matched without regard to letter case; empty when the
    // folder holds no such file.
    static QString FindTopicFile(const QString& folder, const QString& topic);

    // Shows the topic (with an optional "#anchor") and brings the window forward; false, with
    // nothing changed, when the folder holds no such topic.
    bool ShowTopic(const QString& folder, const QString& topic);
    // The contents page of the folder last shown.
    bool ShowContents();
    void Back();
    void Forward();
    bool CanGoBack() const;
    bool CanGoForward() const;

    // The file name of the topic shown, as stored in the folder ("Company0.htm"), or empty.
    QString CurrentTopic() const;
    // The topic's title (its <title>), or the window's caption when it has none.
    QString CurrentTitle() const;
    QString Folder() const { return folder_; }
    // Follows a link as a click on it does (relative topic, "#anchor", web or mail address).
    void FollowLink(const QUrl& link);

    QTextBrowser* Browser() const { return browser_; }
    QToolButton* ContentsButton() const { return contents_; }
    QToolButton* BackButton() const { return back_; }
    QToolButton* ForwardButton() const { return forward_; }

    // Web (http, https) and mail (mailto) links go here; unset, they are ignored.
    std::function<void(const QUrl&)> OpenExternal;
    // A link to a topic that the folder does not hold goes here (topic file name as linked).
    std::function<void(const QString&)> MissingTopic;

protected:
    // Esc closes the window, as it closes the program's other windows.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateButtons();
    void SourceChanged();

    QTextBrowser* browser_;
    QToolButton* contents_;
    QToolButton* back_;
    QToolButton* forward_;
    QString folder_;
};

} // namespace help
