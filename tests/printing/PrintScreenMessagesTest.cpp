// What the print screen tells the user when it has nothing to offer: the reason over the empty
// lists, read from the stored forms for each form choice (and for no form at all), a part of the
// 1094-C that has nothing to print, and the layout note that goes when the form changes.
#include "PrintScreenFixture.h"
#include "printing/frmACAprintMsg.h"
#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>
#include <functional>

using testing_support::Click;
using testing_support::Containing;
using testing_support::Pick;

namespace {

const QString kBreak = QStringLiteral("\r\n\r\n");

class PrintScreenMessages : public PrintScreen {
protected:
    static void ClearForms()
    {
        for (const char* t : {"1095B", "1095B2", "1095C", "1095C2", "1094B", "1094C", "PERSON"})
            Exec(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
    }
    // Employee 5 of company 1 with a finished 1095-C (or 1095-B) not printed yet.
    static void Finished(const char* table, const QString& corrected = QString())
    {
        AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
        AddFinished(QLatin1String(table), 1, 5, "1", corrected);
    }
    static void Saved1094C(const QString& corrected = QString())
    {
        Exec("INSERT INTO [1094C] (COMPFEDID, CORRECTED, FEDERALID, P_NAME) VALUES (1, ?, '20-1234567', 'Acme')", {corrected});
    }
    static void Saved1094B() { Exec("INSERT INTO [1094B] (COMPFEDID, FEDERALID, P_NAME, TITLE) VALUES (1, '20-1234567', 'Acme', 'Owner')"); }

    // The caption fits the label as the screen lays it out: no word wider than the label, and
    // every line within its height.
    static void ExpectFits(frmTaxPrint* f)
    {
        auto* label = qobject_cast<QLabel*>(f->lblMessage->Widget());
        ASSERT_NE(label, nullptr);
        const QRect room = label->contentsRect();
        const QFontMetrics fm(label->font());
        for (const QString& word : label->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            EXPECT_LE(fm.horizontalAdvance(word), room.width()) << word.toStdString();
        EXPECT_LE(label->heightForWidth(room.width()), room.height()) << label->text().toStdString();
    }
};

// The message over the lists for each state of the stored forms and each form choice; none where
// the lists have an entry. The Part of the message before the empty line names what is missing,
// the one after it what to do.
TEST_F(PrintScreenMessages, TheMessageOverTheEmptyListsNamesWhatTheStoredFormsLack)
{
    const QString noTaxForm = "No tax form is selected!" + kBreak + "Please select a tax form.";
    const auto noInformation = [](const char* code) {
        return QStringLiteral("No %1 tax information for this company!").arg(QLatin1String(code)) + kBreak
               + QStringLiteral("Please select a proper tax form.");
    };
    const auto noFinished = [](const char* form) {
        return QStringLiteral("No finished %1 for this company!").arg(QLatin1String(form)) + kBreak
               + QStringLiteral("Please complete and save its %1 forms first.").arg(QLatin1String(form));
    };
    const QString notPrintedC = "The 1095-C IRS copies are not printed yet!" + kBreak + "Please print them before the 1094-C.";
    const auto irsCopyPrinted = [] { Exec("UPDATE [1095C] SET PRINTED = -1, YEAR = '94'"); };
    struct Case {
        const char* name;
        const char* form;   // "" leaves "Select Form"
        std::function<void()> data;
        bool corrected, continuation;
        QString message;    // empty: the lists are shown
    } cases[] = {
        // The data list left "1095C" behind, the company has forms: no form is chosen here.
        {"no form chosen", "", [] { Finished("1095C"); gSelectedFormLink = QStringLiteral("1095C"); }, false, false, noTaxForm},
        {"1095-C, none", "1095-C", [] {}, false, false, noInformation("1095-C")},
        {"1095-B, none", "1095-B", [] {}, false, false, noInformation("1095-B")},
        {"1095-C, unfinished", "1095-C", [] { Finished("1095C"); Exec("UPDATE [1095C] SET FINISHED = 0"); }, false, false,
         noFinished("1095-C")},
        {"1095-C, only corrected ones", "1095-C", [] { Finished("1095C", "X"); }, false, false,
         "Every 1095-C of this company is marked corrected!" + kBreak + "Tick \"Correction\" to list them."},
        {"1095-C, no corrected one", "1095-C", [] { Finished("1095C"); }, true, false,
         "No corrected 1095-C for this company!" + kBreak + "Untick \"Correction\" to list its forms."},
        {"1095-B, no continuation page", "1095-B", [] { Finished("1095B"); }, false, true,
         "No 1095-B of this company has a continuation form!" + kBreak + "Untick \"Continuation Form\" to list its forms."},
        {"1095-C, finished", "1095-C", [] { Finished("1095C"); }, false, false, QString()},
        {"1094-C, nothing", "1094-C", [] {}, false, false, noInformation("1094C")},
        {"1094-C saved, no forms", "1094-C", [] { Saved1094C(); }, false, false,
         "No 1095-C tax information for this company!" + kBreak + "Its 1094-C has no forms to transmit."},
        {"1094-C, forms unfinished", "1094-C", [] { Finished("1095C"); Exec("UPDATE [1095C] SET FINISHED = 0"); Saved1094C(); }, false,
         false, noFinished("1095-C")},
        {"1094-C not saved", "1094-C", [] { Finished("1095C"); }, false, false,
         "No 1094-C is saved for this company!" + kBreak + "Please save its 1094-C first."},
        {"corrected 1094-C not saved", "1094-C", [] { Finished("1095C", "X"); Saved1094C(); }, true, false,
         "No corrected 1094-C is saved for this company!" + kBreak + "Please save its 1094-C first."},
        // The reported case: the 1094-C saved, its 1095-Cs not printed.
        {"1094-C saved, 1095-C not printed", "1094-C", [] { Finished("1095C"); Saved1094C(); }, false, false, notPrintedC},
        {"1094-C saved, only the employee copy printed", "1094-C",
         [] { Finished("1095C"); Saved1094C(); Exec("UPDATE [1095C] SET PRINTED = -1, YEAR = ''"); }, false, false, notPrintedC},
        {"1094-C, printed forms e-filed", "1094-C",
         [&] { Finished("1095C"); Saved1094C(); irsCopyPrinted(); Exec("UPDATE [1095C] SET EFILE = 'Y'"); }, false, false,
         "The printed 1095-C forms are selected for e-file!" + kBreak + "Their 1094-C goes with the e-file."},
        {"1094-C, IRS copies printed", "1094-C", [&] { Finished("1095C"); Saved1094C(); irsCopyPrinted(); }, false, false, QString()},
        {"1094-B, nothing", "1094-B", [] {}, false, false, noInformation("1094B")},
        {"1094-B not saved", "1094-B", [] { Finished("1095B"); }, false, false,
         "No 1094-B is saved for this company!" + kBreak + "Please save its 1094-B first."},
        {"1094-B saved, 1095-B not printed", "1094-B", [] { Finished("1095B"); Saved1094B(); }, false, false,
         "The 1095-B forms are not printed yet!" + kBreak + "Please print them before the 1094-B."},
        {"1094-B, printed", "1094-B", [] { Finished("1095B"); Saved1094B(); Exec("UPDATE [1095B] SET PRINTED = -1, YEAR = '94'"); },
         false, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearForms();
        gSelectedFormLink.clear();
        c.data();
        frmTaxPrint* f = Open();
        for (int i = 0; i < f->cboPayer->ListCount(); ++i)
            if (f->cboPayer->List(i).contains("   Acme"))
                Pick(f->cboPayer, i);
        if (*c.form)
            Pick(f->cboTaxForm, QLatin1String(c.form));
        if (c.corrected)
            f->chkCorrected->SetValue(1);
        if (c.continuation)
            f->chkContinuation->SetValue(1);
        if (c.message.isEmpty()) {
            EXPECT_FALSE(f->lblMessage->Visible()) << f->lblMessage->Caption().toStdString();
            EXPECT_EQ(f->lstPayees->ListCount() + f->lstPrinted->ListCount(), 1);
        } else {
            EXPECT_TRUE(f->lblMessage->Visible());
            EXPECT_EQ(f->lblMessage->Caption(), c.message);
            EXPECT_FALSE(f->lstPayees->Visible());
            EXPECT_FALSE(f->cmdPrint->Enabled());
            ExpectFits(f);
        }
        f->Unload();
    }
}

// Choosing the copy and a part of the 1094-C leaves the reason in place and prints nothing.
TEST_F(PrintScreenMessages, TheReasonStaysWhileTheCopyAndPartsOfThe1094CAreChosen)
{
    Finished("1095C");
    Saved1094C();
    frmTaxPrint* f = OpenWith("Acme", "1094-C");
    const QString reason = f->lblMessage->Caption();
    EXPECT_TRUE(reason.startsWith("The 1095-C IRS copies are not printed yet!")) << reason.toStdString();
    Click(f->optA);   // the paper 1094-C is a portrait sheet: no reminder
    for (ui::OptionButton* part : {f->optPage1, f->optPage2, f->optPage3}) {
        Click(part);
        EXPECT_EQ(f->lblMessage->Caption(), reason);
        EXPECT_TRUE(f->lblMessage->Visible());
        EXPECT_FALSE(f->cmdPrint->Enabled());
    }
    EXPECT_TRUE(hooked.jobs.isEmpty());
}

// Part IV lists the other members of an Aggregated ALE Group. A 1094-C whose line 21 is No, or
// that lists no member, has nothing there: the part is neither printed nor previewed, the user is
// told why, and the forms keep their marks. Parts I and II print as ever.
TEST_F(PrintScreenMessages, PartIVWithNothingToPrintSaysSoAndPrintsAndMarksNothing)
{
    AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
    AddFinished("1095C", 1, 5, "1");
    Exec("UPDATE [1095C] SET PRINTED = -1, YEAR = '94'");   // the IRS copy printed: waiting for the 1094-C
    entryScreens().confirmAuthoritativePrint = [] { return true; };
    const QString head = QStringLiteral("Part IV of the 1094-C has nothing to %1: ");
    const QString line21No = QStringLiteral("line 21 of this company's 1094-C is No (it is not a member of an Aggregated ALE Group).");
    const QString noMembers = QStringLiteral("this company's 1094-C lists no other members of its Aggregated ALE Group.");
    struct Case {
        const char* name;
        bool stored;
        const char *yes, *no, *member;
        QString why;   // empty: Part IV prints
    } cases[] = {
        {"line 21 No", true, "", "X", "", line21No},
        {"line 21 No, a member left over", true, "", "X", "Acme West LLC", line21No},
        {"line 21 Yes, no member", true, "X", "", "", noMembers},
        {"no 1094-C saved", false, "", "", "", QStringLiteral("no 1094-C is saved for this company.")},
        {"line 21 Yes, a member", true, "X", "", "Acme West LLC", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("DELETE FROM [1094C]");
        if (c.stored)
            Exec("INSERT INTO [1094C] (COMPFEDID, CORRECTED, FEDERALID, P_NAME, BOX21_YES, BOX21_NO, BOX36_NAME) "
                 "VALUES (1, '', '20-1234567', 'Acme', ?, ?, ?)",
                 {QString::fromLatin1(c.yes), QString::fromLatin1(c.no), QString::fromLatin1(c.member)});
        Exec("UPDATE [1095C] SET YEAR = '94'");
        frmTaxPrint* f = OpenWith("Acme", "1094-C");
        ASSERT_EQ(EntryOf(f->lstPayees, 5, "1"), 0);
        Click(f->optA);
        Click(f->optPage3);
        hooked.jobs.clear();
        QString printed;
        hooked.pages = [&](const report::Layout& layout) { printed = PrintedText(layout); };
        for (bool preview : {true, false}) {
            SCOPED_TRACE(preview ? "view" : "print");
            if (!f->lstPayees->Selected(0))
                Pick(f->lstPayees, 0);
            taxprint::rptMain().SetReportFileName(QString());
            if (c.why.isEmpty())
                dialogs.ExpectMsgBox(Containing("1094-C form for 1 employee(s) only?"), ui::vbYes, "Print Tax Form");
            else
                dialogs.ExpectMsgBox(head.arg(preview ? "view" : "print") + c.why, ui::vbOK, "Print Tax Form");
            Click(preview ? f->cmdPreview : f->cmdPrint);
            dialogs.VerifyAndClear();
            if (c.why.isEmpty())
                continue;
            EXPECT_TRUE(hooked.jobs.isEmpty());
            EXPECT_EQ(taxprint::rptMain().ReportFileName(), QString());
            EXPECT_EQ(Text("SELECT YEAR FROM [1095C]"), "94");
        }
        if (c.why.isEmpty()) {
            EXPECT_EQ(hooked.jobs, QStringList{"Office Laser:rpt94c_hor_p3_pre.rpt"});
            EXPECT_TRUE(printed.contains("Acme West LLC")) << printed.toStdString();
            EXPECT_EQ(Text("SELECT YEAR FROM [1095C]"), "C94");
            if (auto* preview = taxprint::rptMain().LastPreview())
                preview->close();
        } else {
            // Parts I and II of the same 1094-C are not held back by line 21; without a saved 1094-C
            // they have no filer to print, and say so.
            Click(f->optPage1);
            if (!f->lstPayees->Selected(0))
                Pick(f->lstPayees, 0);
            dialogs.ExpectMsgBox(Containing("1094-C form for 1 employee(s) only?"), ui::vbYes, "Print Tax Form");
            if (!c.stored)
                dialogs.ExpectMsgBox("No 1094-C is saved for this company: the filer's EIN (line 2) would print empty. Please save the "
                                     "company's 1094-C, then print the form again.",
                                     ui::vbOK, QString::fromLatin1(kAppTitle));
            Click(f->cmdPrint);
            dialogs.VerifyAndClear();
            EXPECT_EQ(hooked.jobs, c.stored ? QStringList{"Office Laser:rpt94c_hor_p1_pre.rpt"} : QStringList{});
        }
        f->Unload();
    }
}

// The layout note of the employee or employer copy concerns the 1095 form it was opened for:
// choosing another form (which clears the copy) closes it.
TEST_F(PrintScreenMessages, TheLayoutNoteClosesWhenAnotherFormIsChosen)
{
    Finished("1095C");
    for (const char* next : {"1094-C", "1095-B", "1094-B"}) {
        SCOPED_TRACE(next);
        frmTaxPrint* f = OpenWith("Acme", "1095-C");
        Click(f->optLaser);
        Click(f->optB);
        Click(f->optPortrait);
        frmACAprintMsg* note = ui::Forms::Find<frmACAprintMsg>();
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->Caption(), "Employee Copy - Portrait Layout Notes");
        Pick(f->cboTaxForm, QLatin1String(next));
        EXPECT_EQ(ui::Forms::Find<frmACAprintMsg>(), nullptr);
        f->Unload();
    }
}

} // namespace
