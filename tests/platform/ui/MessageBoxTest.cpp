// The message boxes as the dialogs service builds them (MsgBox and MessageBoxEx): wide enough for
// their whole title in the desktop's title bar, and their text shown as written.
#include "platform/ui/Internal.h"
#include "platform/ui/Ui.h"
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The two builders, each given a text and a title.
struct Builder {
    const char* name;
    std::function<void(QMessageBox&, const QString&, const QString&)> build;
};
const Builder kBuilders[] = {
    {"MsgBox", [](QMessageBox& box, const QString& text, const QString& title) {
         ui::detail::PrepareMsgBox(box, text, ui::vbCritical, title);
     }},
    {"MessageBoxEx", [](QMessageBox& box, const QString& text, const QString& title) {
         ui::detail::PrepareMessageBoxEx(box, text, title, {"&Retry", "&Quit"}, ui::vbCritical, 1);
     }},
};

// On the desktop the program is laid out for (openbox at 1280x720) the title is drawn in DejaVu
// Sans Bold 8 points, with about 113 pixels of icon and buttons beside it; a short text under a
// long title would otherwise leave the title cut.
TEST(MessageBox, IsWideEnoughForItsWholeTitle)
{
    QFont titleFont(QStringLiteral("DejaVu Sans"));
    titleFont.setPointSizeF(8);
    titleFont.setBold(true);
    for (const Builder& b : kBuilders)
        for (const QString& title : {QStringLiteral("2015 Filarion by Quorvane - Backup Data"), QStringLiteral("Import Prior Year Data")}) {
            SCOPED_TRACE(std::string(b.name) + ": " + title.toStdString());
            QMessageBox box;
            b.build(box, QStringLiteral("No prior year tax software found."), title);
            box.show();
            QApplication::processEvents();
            EXPECT_GE(box.width(), QFontMetrics(titleFont).horizontalAdvance(title) + 113);
            box.close();
        }
}

// A reason sent by the e-file service, or a file name, may hold what reads as markup: the box
// shows every character of it (as markup, "<b>" would vanish and "&lt;" become "<").
TEST(MessageBox, ShowsItsTextAsWrittenNeverAsMarkup)
{
    const QString text = QStringLiteral("Refused: <b>TIN</b> &lt;missing&gt; in <i>2015</i>.txt");
    for (const Builder& b : kBuilders) {
        SCOPED_TRACE(b.name);
        QMessageBox box;
        b.build(box, text, QStringLiteral("E-file"));
        box.show();
        QApplication::processEvents();
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), text);
        // Laid out as the characters written take, tags and all, on one line.
        const QFontMetrics fm(label->font());
        EXPECT_GE(label->sizeHint().width(), fm.horizontalAdvance(text));
        EXPECT_LT(label->sizeHint().height(), 2 * fm.lineSpacing());
        box.close();
    }
}

// Enter gives the answer the program made a question's default, and Esc the answer that commits to
// nothing: a question whose Yes stores another's data is answered No by either key, and Esc on a
// question whose default is Yes is still No, unless the program made Esc give the default (a
// question whose Yes keeps the user's entries).
TEST(MessageBox, EnterAndEscAnswerAYesNoQuestionWithItsDefault)
{
    const struct {
        const char* name;
        int style;
        Qt::Key key;
        int answer;
    } cases[] = {
        {"Enter, No the default", ui::vbYesNo + ui::vbDefaultButton2, Qt::Key_Return, ui::vbNo},
        {"Esc, No the default", ui::vbYesNo + ui::vbDefaultButton2, Qt::Key_Escape, ui::vbNo},
        {"Enter, Yes the default", ui::vbYesNo, Qt::Key_Return, ui::vbYes},
        {"Esc, Yes the default", ui::vbYesNo, Qt::Key_Escape, ui::vbNo},
        {"Esc with a Cancel", ui::vbYesNoCancel, Qt::Key_Escape, ui::vbCancel},
        {"Esc on a question whose default keeps the entries", ui::vbYesNo + ui::vbEscapeGivesDefault, Qt::Key_Escape, ui::vbYes},
        {"Enter on a question whose default keeps the entries", ui::vbYesNo + ui::vbEscapeGivesDefault, Qt::Key_Return, ui::vbYes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QMessageBox box;
        const auto answers = ui::detail::PrepareMsgBox(box, QStringLiteral("Is this the same person?"), c.style + ui::vbQuestion,
                                                       QStringLiteral("Employee Data"));
        box.show();
        QApplication::processEvents();
        QTest::keyClick(&box, c.key);
        int answer = 0;
        for (const auto& [button, result] : answers)
            if (box.clickedButton() == button)
                answer = result;
        EXPECT_EQ(answer, c.answer);
        box.close();
    }
}

} // namespace
