// The help window over the program's own topic files: every topic the program opens is there and
// opens at its page, links and the contents move between topics in any letter case, web and mail
// links leave the window, and a broken link is reported instead of followed.
#include "platform/help/HelpWindow.h"
#include "platform/help/RichTextBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "support/Screenshots.h"
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Loads topics from the Help folder of the source resources with ShowTopic, moves between them by
// FollowLink, the bar's buttons or an emitted anchorClicked signal, and reads the outcome from
// CurrentTopic, the button states and the browser's text. One test leaves the window aside and
// scans the raw HTML for links that lead nowhere. Where links leave the window or break, callbacks
// record them in lists. The final test turns to RichTextBox, whose formatting calls act on the
// current selection, so each one needs a SelectFirst before it.
QString HelpFolder() { return QStringLiteral(FILARION_SOURCE_RESOURCES) + QStringLiteral("/Help"); }

// Spelled exactly as CurrentTopic must report them: the test asks for each name in lower case, so
// "toc.htm" has to come back as "TOC.htm".
const QStringList kProgramTopics{QStringLiteral("TOC.htm"),        QStringLiteral("Company0.htm"),
                                 QStringLiteral("Employee0.htm"),  QStringLiteral("Reports.htm"),
                                 QStringLiteral("Backup_Restore.htm"), QStringLiteral("Import.htm"),
                                 QStringLiteral("Import0.htm"),    QStringLiteral("Printing0.htm"),
                                 QStringLiteral("Efile0.htm")};

TEST(HelpWindow, EveryTopicTheProgramOpensIsShownAtItsOwnPageWhateverTheLetterCase)
{
    help::HelpWindow w;
    for (const QString& topic : kProgramTopics) {
        SCOPED_TRACE(topic.toStdString());
        ASSERT_TRUE(w.ShowTopic(HelpFolder(), topic.toLower()));
        EXPECT_EQ(w.CurrentTopic(), topic);
        EXPECT_FALSE(w.CurrentTitle().isEmpty());
        EXPECT_EQ(w.windowTitle(), w.CurrentTitle());
        // The plain text leaves the markup out, so a page made mostly of tags does not pass on its
        // file size.
        EXPECT_GT(w.Browser()->toPlainText().size(), 200) << "a topic that says next to nothing";
    }
}

TEST(HelpWindow, EveryLinkBetweenTopicsLeadsToATopicThatExists)
{
    // The capture stops at a quote or a #, so "Import.htm#top" yields "Import.htm"; a link that is
    // only a fragment, "#top", does not match, since at least one character must come before the
    // #.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"#]+)"));
    const QDir dir(HelpFolder());
    for (const QString& name : dir.entryList({QStringLiteral("*.htm")})) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        for (auto it = href.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            // A colon means the link carries a scheme, as https: or mailto: do, and a style sheet
            // is no topic; neither has to be found in the folder.
            if (target.contains(QLatin1Char(':')) || target.endsWith(QLatin1String(".css")))
                continue;
            EXPECT_FALSE(help::HelpWindow::FindTopicFile(HelpFolder(), target).isEmpty()) << name.toStdString() << " -> "
                                                                                           << target.toStdString();
        }
    }
}

TEST(HelpWindow, LinksBackForwardAndContentsMoveBetweenTopics)
{
    help::HelpWindow w;
    ASSERT_TRUE(w.ShowTopic(HelpFolder(), QStringLiteral("Company0.htm")));
    EXPECT_FALSE(w.BackButton()->isEnabled());

    // The link is in capitals, yet the current topic must carry the file's own spelling.
    w.FollowLink(QUrl(QStringLiteral("EMPLOYEE0.HTM")));
    EXPECT_EQ(w.CurrentTopic(), QStringLiteral("Employee0.htm"));
    EXPECT_TRUE(w.BackButton()->isEnabled());

    // Going back has to keep the topic just left, or Forward would have nothing to return to.
    w.BackButton()->click();
    EXPECT_EQ(w.CurrentTopic(), QStringLiteral("Company0.htm"));
    EXPECT_TRUE(w.ForwardButton()->isEnabled());
    w.ForwardButton()->click();
    EXPECT_EQ(w.CurrentTopic(), QStringLiteral("Employee0.htm"));

    w.ContentsButton()->click();
    EXPECT_EQ(w.CurrentTopic(), QStringLiteral("TOC.htm"));
    // A click on a link of the contents page.
    Q_EMIT w.Browser()->anchorClicked(QUrl(QStringLiteral("Printing0.htm")));
    EXPECT_EQ(w.CurrentTopic(), QStringLiteral("Printing0.htm"));
}

// Esc where the cursor is (the topic's text, or a button of the bar) closes the window.
TEST(HelpWindow, EscClosesTheWindow)
{
    for (const char* at : {"HelpBrowser", "Back"}) {
        SCOPED_TRACE(at);
        // A new window for each pass, because Esc has closed the one before.
        help::HelpWindow w;
        ASSERT_TRUE(w.ShowTopic(HelpFolder(), QStringLiteral("Company0.htm")));
        w.show();
        QWidget* target = w.findChild<QWidget*>(QString::fromLatin1(at));
        ASSERT_NE(target, nullptr);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Sent straight to the child widget, so the test does not depend on which widget has the
        // keyboard focus. sendEvent returns after delivery and does not take ownership, which is
        // why the event may live on the stack and visibility can be checked at once.
        QApplication::sendEvent(target, &press);
        EXPECT_FALSE(w.isVisible());
    }
}

TEST(HelpWindow, WebAndMailLinksGoToTheDesktopAndBrokenLinksAreReported)
{
    help::HelpWindow w;
    QList<QUrl> external;
    QStringList missing;
    // Both handlers only record what they are given, so the test starts no browser or mail
    // program.
    w.OpenExternal = [&](const QUrl& url) { external << url; };
    w.MissingTopic = [&](const QString& topic) { missing << topic; };
    ASSERT_TRUE(w.ShowTopic(HelpFolder(), QStringLiteral("TOC.htm")));

    w.FollowLink(QUrl(QStringLiteral("https://www.quorvane.com/support/filarion-2015/")));
    w.FollowLink(QUrl(QStringLiteral("mailto:support@quorvane.com")));
    // With no scheme this counts as a topic name; as no such file exists, it must reach
    // MissingTopic just as written.
    w.FollowLink(QUrl(QStringLiteral("NoSuchTopic.htm")));

    EXPECT_EQ(external, (QList<QUrl>{QUrl(QStringLiteral("https://www.quorvane.com/support/filarion-2015/")),
                                     QUrl(QStringLiteral("mailto:support@quorvane.com"))}));
    EXPECT_EQ(missing, QStringList{QStringLiteral("NoSuchTopic.htm")});
    EXPECT_EQ(w.CurrentTopic(), QStringLiteral("TOC.htm")) << "the window stays where it was";
}

TEST(HelpWindow, ATopicOrFolderThatIsNotThereShowsNothing)
{
    help::HelpWindow w;
    QTemporaryDir empty;
    EXPECT_FALSE(w.ShowTopic(HelpFolder(), QStringLiteral("Nothing.htm")));
    // The temporary folder exists but has no Help inside it, so here the folder itself is missing,
    // not just the topic.
    EXPECT_FALSE(w.ShowTopic(empty.path() + QStringLiteral("/Help"), QStringLiteral("TOC.htm")));
    // This path leads back to a real topic file, so the refusal has to come from the form of the
    // name and not from a file that is absent.
    EXPECT_FALSE(w.ShowTopic(HelpFolder(), QStringLiteral("../Help/TOC.htm"))) << "names stay inside the folder";
    EXPECT_TRUE(w.CurrentTopic().isEmpty());
    EXPECT_FALSE(w.isVisible());
}

TEST(HelpWindow, PictureOfATopic)
{
    help::HelpWindow w;
    ASSERT_TRUE(w.ShowTopic(HelpFolder(), QStringLiteral("Company0.htm")));
    // The picture is written only when the variable names a folder; otherwise the test still
    // checks that the topic loads.
    if (qEnvironmentVariableIsSet("FILARION_SHOTS"))
        testing_support::SaveWidgetPicture(&w, qEnvironmentVariable("FILARION_SHOTS") + QStringLiteral("/help_window.png"));
}

// The rich text box: runs found by their first exact occurrence, a run that is not there refused.
class TextForm : public ui::Form {
public:
    TextForm() : ui::Form(QStringLiteral("TextForm")) { box = new ui::RichTextBox(this, QStringLiteral("box")); }
    ui::RichTextBox* box;
};

TEST(RichTextBox, RunsAreFormattedAtTheirFirstExactOccurrence)
{
    auto* f = ui::Forms::Get<TextForm>();
    ui::RichTextBox* b = f->box;
    b->SetText(QStringLiteral("Select the company for which you want to print forms from the Company drop-down."));
    // The search minds letter case: it passes over "company" at position 11 and selects the
    // capitalised word before "drop-down".
    b->SelectFirst(QStringLiteral("Company"));
    b->SetSelBold(true);
    // Moving the start must also collapse the selection, as the zero SelLength below checks, and
    // leave the bold run alone.
    b->SetSelStart(0);
    EXPECT_EQ(b->BoldRuns(), QStringList{QStringLiteral("Company")});
    EXPECT_FALSE(b->IsBoldAt(int(b->Text().indexOf(QStringLiteral("company")))));
    EXPECT_EQ(b->SelStart(), 0);
    EXPECT_EQ(b->SelLength(), 0);

    b->SelectFirst(QStringLiteral("print"));
    b->SetSelItalic(true);
    // Acts on the same selection as the italic call before it, so formatting must not clear the
    // selection.
    b->SetSelColor(QColor(255, 0, 0));
    EXPECT_EQ(b->ItalicRuns(), QStringList{QStringLiteral("print")});
    EXPECT_EQ(b->ColorAt(int(b->Text().indexOf(QStringLiteral("print")))), QColor(255, 0, 0));

    // Differs from words in the text only by case, and still throws instead of quietly selecting
    // nothing.
    EXPECT_THROW(b->SelectFirst(QStringLiteral("COMPANY")), ui::ControlError);
    // Setting the text anew drops every format.
    b->SetText(QStringLiteral("Company"));
    EXPECT_TRUE(b->BoldRuns().isEmpty());
    f->Unload();
}

} // namespace
