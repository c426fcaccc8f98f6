#include "help/HTMLHelp.h"
#include "help/HelpVersions.h"
#include "data/Services.h"
#include "platform/help/HelpWindow.h"
#include "platform/os/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <QMdiArea>
#include <QFileInfo>
#include <QStringList>
#include <QTextBrowser>
#include <vector>

namespace {

void ShowWarningMessage(const QString& text)
{
    ui::MsgBox(text, ui::vbOKOnly + ui::vbExclamation, QString::fromLatin1(HTMLHelp::kMessageTitle));
}

void ShowInfoMessage(const QString& text)
{
    ui::MsgBox(text, ui::vbOKOnly + ui::vbInformation, QString::fromLatin1(HTMLHelp::kMessageTitle));
}

void ShowMissing(const QString& path)
{
    ShowWarningMessage(QStringLiteral("The file ") + path + QStringLiteral(" does not exist.") + QLatin1Char('\n')
                       + QStringLiteral("Please make sure the correct path and file name have been specified."));
}

std::unique_ptr<HTMLHelp>& Instance()
{
    static std::unique_ptr<HTMLHelp> instance;
    return instance;
}

// The help objects alive, whose windows go with the application. Never destroyed: the program's
// one instance leaves it in the static clean-up, whose order this list cannot know.
std::vector<HTMLHelp*>& Living()
{
    static auto* living = new std::vector<HTMLHelp*>;
    return *living;
}
bool g_closeRegistered = false;

// The help window's own version: that of the text browser it is built on.
QString OwnWindowVersion()
{
    const QStringList parts = QString::fromLatin1(qVersion()).split(QLatin1Char('.'));
    auto part = [&parts](int i) { return i < parts.size() ? parts.at(i).toInt() : 0; };
    return help::FileVersionText(part(0), part(1), part(2), 0);
}

// The help window opens as the program's other windows do: centred on the area where the main
// window shows its screens, and no larger than it. Until the window system has drawn its frame
// around the window, the frame is taken as a title bar and thin borders.
void PlaceOverMainWindow(QWidget& window)
{
    ui::MdiForm* main = ui::Forms::Main();
    if (!main || !main->Visible())
        return;
    QWidget* viewport = main->MdiArea()->viewport();
    const QRect area(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
    if (area.isEmpty())
        return;
    const QMargins frame(4, 4 + 19, 4, 4);
    const QSize room = area.size().shrunkBy(frame);
    window.resize(window.size().boundedTo(room).expandedTo(window.minimumSizeHint().boundedTo(room)));
    const QSize outer = window.size().grownBy(frame);
    window.move(area.left() + std::max(0, (area.width() - outer.width()) / 2),
                area.top() + std::max(0, (area.height() - outer.height()) / 2));
}

} // namespace

HTMLHelp::HTMLHelp() { Living().push_back(this); }
HTMLHelp::~HTMLHelp()
{
    std::erase(Living(), this);
}

// The help window is a window of the application: it goes as the application goes, while Qt still
// has its windows, whoever holds it then (the program's one instance lives in a static that
// outlives the application, and a window destroyed after it takes the program down as it ends).
void HTMLHelp::CloseWindowsWithTheApplication()
{
    g_closeRegistered = false;
    for (HTMLHelp* h : Living())
        h->helpWindow_.reset();
}

QString HTMLHelp::HHSetHelpFile(short selector) const
{
    return selector == 1 ? AppPath() + QString::fromLatin1(kHelpFolder) : QString();
}

bool HTMLHelp::IsHelpFileName(const QString& name)
{
    QString n = name;
    while (n.endsWith(QLatin1Char('/')))
        n.chop(1);
    const QString last = n.mid(n.lastIndexOf(QLatin1Char('/')) + 1);
    if (last.compare(QLatin1String(kHelpFolder), Qt::CaseInsensitive) != 0) {
        ShowWarningMessage(name + QStringLiteral(" is not a valid HTML Help file."));
        return false;
    }
    return true;
}

bool HTMLHelp::EnsureFileExists(QString& name)
{
    if (!name.contains(QLatin1Char('/')))
        name = AppPath() + name;
    if (!QFileInfo(name).isDir()) {
        ShowMissing(name);
        return false;
    }
    return true;
}

bool HTMLHelp::ShowTopic(const QString& topic)
{
    if (!IsHelpFileName(chmFile_))
        return false;
    if (!EnsureFileExists(chmFile_))
        return false;
    const QString name = topic.section(QLatin1Char('#'), 0, 0);
    if (help::HelpWindow::FindTopicFile(chmFile_, name).isEmpty()) {
        ShowMissing(QDir(chmFile_).filePath(name));
        return false;
    }
    if (!helpWindow_) {
        if (!g_closeRegistered) {
            qAddPostRoutine(&HTMLHelp::CloseWindowsWithTheApplication);
            g_closeRegistered = true;
        }
        helpWindow_ = std::make_unique<help::HelpWindow>();
        helpWindow_->OpenExternal = [](const QUrl& url) { os::shell().Open(url.toString()); };
        helpWindow_->MissingTopic = [this](const QString& missing) {
            ShowMissing(QDir(helpWindow_->Folder()).filePath(missing));
        };
        PlaceOverMainWindow(*helpWindow_);
    }
    everShown_ = true;
    return helpWindow_->ShowTopic(chmFile_, topic);
}

void HTMLHelp::HHDisplayTopicURL(long /*callerWindow*/)
{
    // The window type names the one help window the program has; the caller window would own it
    // only with HHShowOnTop, which nothing sets.
    ShowTopic(topic_);
}

void HTMLHelp::HHDisplayContents(long /*callerWindow*/)
{
    ShowTopic(QString::fromLatin1(help::HelpWindow::kContentsTopic));
}

void HTMLHelp::HHClose()
{
    if (helpWindow_)
        helpWindow_->hide();
}

long HTMLHelp::HHWndHandle()
{
    if (!everShown_) {
        ShowInfoMessage(QStringLiteral("No HTML Help window handle to retrieve."));
        return 0;
    }
    if (helpWindow_ && helpWindow_->isVisible())
        return 1;
    ShowInfoMessage(QStringLiteral("The last HTML Help window opened has been closed."));
    everShown_ = false;
    return 0;
}

void HTMLHelp::ReadHHVersion() { hhVersion_ = OwnWindowVersion(); }
void HTMLHelp::ReadIEVersion() { ieVersion_ = OwnWindowVersion(); }

QString HTMLHelp::HHVersion()
{
    ReadHHVersion();
    return hhVersion_;
}

QString HTMLHelp::IEVersion()
{
    ReadIEVersion();
    return ieVersion_;
}

QString HTMLHelp::HHFriendlyName()
{
    if (hhVersion_.isEmpty())
        ReadHHVersion();
    hhFriendlyName_ = help::HelpEngineReleaseName(hhVersion_);
    return hhFriendlyName_;
}

QString HTMLHelp::IEFriendlyName()
{
    if (ieVersion_.isEmpty())
        ReadIEVersion();
    ieFriendlyName_ = help::BrowserReleaseName(ieVersion_);
    return ieFriendlyName_;
}

bool HTMLHelp::HHVerifyMinConfig(long engineCode, long browserCode)
{
    ReadHHVersion();
    ReadIEVersion();
    bool engineOk = false, browserOk = false;
    if (const auto min = help::HelpEngineMinimum(engineCode))
        engineOk = help::MeetsMinimum(hhVersion_, *min);
    else
        hhVersion_ = QStringLiteral("unknown");
    if (const auto min = help::BrowserMinimum(browserCode))
        browserOk = help::MeetsMinimum(ieVersion_, *min);
    else
        ieVersion_ = QStringLiteral("unknown");
    HHFriendlyName();
    IEFriendlyName();
    return engineOk && browserOk;
}

HTMLHelp& gHtmlHelp()
{
    std::unique_ptr<HTMLHelp>& h = Instance();
    if (!h)
        h = std::make_unique<HTMLHelp>();
    return *h;
}

void ResetHtmlHelp() { Instance().reset(); }

void ShowHelpTopicOf(const QString& topic)
{
    HTMLHelp& h = gHtmlHelp();
    h.SetCHMFile(h.HHSetHelpFile(1));
    h.SetHHWindow(QStringLiteral("Main"));
    h.SetHHTopicURL(topic);
    h.HHDisplayTopicURL(0);
}
