// The service's reasons as the program keeps and shows them: one line, shortened between two
// characters as the reader sees them, and in a message box that stays inside the screen whatever
// the reason holds (one endless word, 20 KB of text, emoji).
#include "efile/modWebService.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString kGrin = QStringLiteral("\U0001F600");                                   // one surrogate pair
const QString kFamily = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");  // one character of 8 units
const QString kAccented = QStringLiteral("e\u0301");                                  // e and a combining accent

TEST(ServiceReason, ALongReasonIsCutBetweenTwoCharacters)
{
    struct Case {
        const char* name;
        QString words;
        QString kept;   // what comes before "..."
    };
    const QString a499 = QString(499, QLatin1Char('a'));
    const Case cases[] = {
        {"a pair across the cut", a499 + kGrin.repeated(10), a499},
        {"a pair ending at the cut", QString(498, QLatin1Char('a')) + kGrin.repeated(10), QString(498, QLatin1Char('a')) + kGrin},
        {"an accent across the cut", a499 + kAccented.repeated(10), a499},
        {"an emoji sequence across the cut", QString(496, QLatin1Char('a')) + kFamily.repeated(3), QString(496, QLatin1Char('a'))},
        {"a blank at the cut", QString(499, QLatin1Char('b')) + QStringLiteral(" ") + QString(100, QLatin1Char('c')),
         QString(499, QLatin1Char('b'))},
        {"20 KB", QStringLiteral("Bad TIN in row 12. ").repeated(1100), QStringLiteral("Bad TIN in row 12. ").repeated(27).left(500)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString words = efile::ServiceWords(c.words);
        EXPECT_EQ(words, c.kept + QStringLiteral("..."));
        // What a log holds reads back the same.
        EXPECT_EQ(efile::ServiceWords(words), words);
    }
    // A lone half of a pair (a JSON escape can carry one) is no character: it is shown as one that cannot be read.
    EXPECT_EQ(efile::ServiceWords(QStringLiteral("Bad ") + QChar(0xD83D) + QStringLiteral(" TIN")), QStringLiteral("Bad \ufffd TIN"));
    EXPECT_EQ(efile::ServiceWords(QStringLiteral("ends in ") + QChar(0xD83D)), QStringLiteral("ends in \ufffd"));
    // A short reason keeps its emoji whole.
    EXPECT_EQ(efile::ServiceWords(QStringLiteral("Bad TIN ") + kGrin + QStringLiteral("\r\nrow 12")),
              QStringLiteral("Bad TIN ") + kGrin + QStringLiteral("  row 12"));
}

// A word longer than a box can hold gets invisible breaks, never inside a character; the text read
// without them is the reason as kept.
TEST(ServiceReason, AWordTooLongForABoxGetsInvisibleBreaks)
{
    const QChar zeroWidthSpace(0x200B);
    const struct {
        const char* name;
        QString words;
    } cases[] = {
        {"500 letters", QString(500, QLatin1Char('W'))},
        {"emoji without a blank", kGrin.repeated(100) + kFamily.repeated(40)},
        {"a long address", QStringLiteral("See https://partners.example/") + QStringLiteral("Errors/Row12/").repeated(20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString shown = efile::ServiceReason(c.words);
        EXPECT_EQ(QString(shown).remove(zeroWidthSpace), efile::ServiceWords(c.words));
        for (const QString& part : shown.split(QLatin1Char(' '))) {
            for (const QString& run : part.split(zeroWidthSpace)) {
                EXPECT_LE(run.size(), efile::kMaxUnbrokenRun * 8) << run.toStdString();
                EXPECT_FALSE(run.isEmpty() && !part.isEmpty());
                EXPECT_FALSE(!run.isEmpty() && run.front().isLowSurrogate()) << "a break inside a pair";
            }
        }
        EXPECT_TRUE(shown.contains(zeroWidthSpace));
    }
    EXPECT_EQ(efile::ServiceReason(QStringLiteral("Bad TIN in row 12")), QStringLiteral("Bad TIN in row 12"));
}

// The boxes as the kit shows them, on the tests' screen of 800 by 600 pixels: every one fits.
TEST(ServiceReason, TheBoxOfAnyReasonStaysInsideTheScreen)
{
    ui::Dialogs* scripted = ui::SetDialogs(nullptr);
    const auto shownBox = [](const QString& text) {
        QRect frame;
        QRect screen;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            frame = box->frameGeometry();
            screen = box->screen()->availableGeometry();
            box->defaultButton()->click();
        });
        poll.start(10);
        ui::MsgBox(text, ui::vbCritical, QStringLiteral("E-file My Forms"));
        return std::pair{frame, screen};
    };
    const QString word = QString(500, QLatin1Char('W'));
    const QString reasons[] = {word, QStringLiteral("Bad TIN in row 12. ").repeated(1100), kGrin.repeated(300)};
    for (const QString& reason : reasons) {
        efile::LoggedAnswer refused;
        refused.kind = efile::LoggedAnswer::Kind::Refused;
        refused.message = efile::ServiceWords(reason);
        // The e-file run's box, and the account wizard's, which shows the reason alone.
        for (const QString& text : {efile::UploadNotTakenMessage(refused), efile::ServiceReason(reason)}) {
            SCOPED_TRACE(text.left(40).toStdString());
            const auto [frame, screen] = shownBox(text);
            ASSERT_TRUE(frame.isValid()) << "the box was not shown";
            EXPECT_LE(frame.width(), screen.width());
            EXPECT_LE(frame.height(), screen.height());
        }
    }
    ui::SetDialogs(scripted);
}

} // namespace
