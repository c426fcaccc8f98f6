/*
 * Shows one HTML topic at a time and keeps the title and the buttons in step with it. Topic links,
 * the Contents button and outside callers meet in ShowTopic, which finds the file and gives its
 * URL to the browser. The browser holds the history, and its signals refresh title and buttons, so
 * Back and Forward need no bookkeeping here. Relative links and the contents page are looked up in
 * the folder last shown, so a topic has to be shown before either works.
 */
#include "platform/help/HelpWindow.h"
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace help {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Help"));
    resize(860, 640);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 6, 6, 0);
    auto button = [this, bar](const QString& name, const QString& caption) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(b);
        return b;
    };
    contents_ = button(QStringLiteral("Contents"), QStringLiteral("Contents"));
    back_ = button(QStringLiteral("Back"), QStringLiteral("Back"));
    forward_ = button(QStringLiteral("Forward"), QStringLiteral("Forward"));
    bar->addStretch(1);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    // Links are followed here, so that topic names match in any letter case and web links go to
    // the desktop instead of into the window.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(browser_, 1);

    connect(contents_, &QToolButton::clicked, this, [this] { ShowContents(); });
    connect(back_, &QToolButton::clicked, this, [this] { Back(); });
    connect(forward_, &QToolButton::clicked, this, [this] { Forward(); });
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { FollowLink(url); });
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { SourceChanged(); });
    connect(browser_, &QTextBrowser::historyChanged, this, [this] { UpdateButtons(); });
    // No signal has fired yet, so this call sets Back and Forward for the empty history.
    UpdateButtons();
}

void HelpWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A topic must be a bare file name: one with a slash or backslash finds nothing.
QString HelpWindow::FindTopicFile(const QString& folder, const QString& topic)
{
    if (folder.isEmpty() || topic.isEmpty() || topic.contains(QLatin1Char('/')) || topic.contains(QLatin1Char('\\')))
        return QString();
    const QDir dir(folder);
    if (!dir.exists())
        return QString();
    const QString exact = dir.filePath(topic);
    if (QFileInfo(exact).isFile())
        return exact;
    // Reached only when the exact name is no file: "company0.htm" then finds a stored
    // "Company0.htm", and the stored spelling is returned. Of several names that differ only in
    // case, the first listed wins.
    for (const QString& name : dir.entryList(QDir::Files)) {
        if (name.compare(topic, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    }
    return QString();
}

bool HelpWindow::ShowTopic(const QString& folder, const QString& topic)
{
    // In "company0.htm#new" the hash is at 12, which gives the name "company0.htm" and the
    // fragment "new".
    const int hash = int(topic.indexOf(QLatin1Char('#')));
    const QString name = hash < 0 ? topic : topic.left(hash);
    const QString fragment = hash < 0 ? QString() : topic.mid(hash + 1);
    const QString file = FindTopicFile(folder, name);
    if (file.isEmpty())
        return false;
    // Set only now, because a failed lookup must not move later relative links to another folder.
    folder_ = folder;
    QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    if (!fragment.isEmpty())
        url.setFragment(fragment);
    // The type is given outright, so the file is read as HTML whatever its extension.
    browser_->setSource(url, QTextDocument::HtmlResource);
    // show() alone would leave a minimized window minimized.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
    return true;
}

bool HelpWindow::ShowContents() { return ShowTopic(folder_, QString::fromLatin1(kContentsTopic)); }

void HelpWindow::Back() { browser_->backward(); }
void HelpWindow::Forward() { browser_->forward(); }
bool HelpWindow::CanGoBack() const { return browser_->isBackwardAvailable(); }
bool HelpWindow::CanGoForward() const { return browser_->isForwardAvailable(); }

QString HelpWindow::CurrentTopic() const
{
    const QUrl src = browser_->source();
    return src.isEmpty() ? QString() : QFileInfo(src.toLocalFile()).fileName();
}

QString HelpWindow::CurrentTitle() const
{
    const QString title = browser_->documentTitle();
    return title.isEmpty() ? windowTitle() : title;
}

// The order of the tests matters: external schemes, a jump within the page, other schemes
// (dropped), and what remains is a topic name.
void HelpWindow::FollowLink(const QUrl& link)
{
    const QString scheme = link.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")) {
        if (OpenExternal)
            OpenExternal(link);
        return;
    }
    // A jump within the page shown.
    if (link.path().isEmpty() && link.hasFragment()) {
        // Scrolling leaves the source as it is, so title and history do not change.
        browser_->scrollToAnchor(link.fragment());
        return;
    }
    if (!scheme.isEmpty() && scheme != QLatin1String("file"))
        return;
    // Only the last part of the path counts: "sub/Company0.htm" is looked up as "Company0.htm" in
    // the current folder.
    const QString name = QFileInfo(link.path()).fileName();
    const QString topic = link.hasFragment() ? name + QLatin1Char('#') + link.fragment() : name;
    if (!ShowTopic(folder_, topic) && MissingTopic)
        MissingTopic(name);
}

void HelpWindow::SourceChanged()
{
    setWindowTitle(CurrentTitle());
    UpdateButtons();
}

void HelpWindow::UpdateButtons()
{
    back_->setEnabled(CanGoBack());
    forward_->setEnabled(CanGoForward());
}

} // namespace help
