/*
 * Leads the user back to the 1094-C by driving the main window, the data list and the 1094-C
 * screen in a fixed order, then either runs the 1094-C entry for the company found or falls back
 * to "Select Company" with empty lists. The data list's lblForm steers this: it must read "1095C"
 * while the company is settled and turns to "1094C" only afterwards.
 */
#include "shell/modTransmittalNotice.h"
#include "shell/frmMain.h"
#include "employees/OpenScreen.h"
#include "forms/1094c/frm1094C.h"
#include "employees/frmDataList.h"
#include "employees/modDataList.h"
#include "app/Screens.h"
#include "platform/ui/Events.h"

long long CompanyIndexValue(const QString& text)
{
    bool ok = false;
    // A number too large for 64 bits fails like any other bad text: " 42 " gives 42, while "12a"
    // gives -1.
    const long long value = text.trimmed().toLongLong(&ok);
    return ok ? value : -1;
}

void Open1094CFromNotice()
{
    frmMain* m = frmMainForm();
    // "1095C" in the panel keeps the company chosen whenever the data list names one.
    m->StatusBar1->SetPanelText(1, QStringLiteral("1095C"));
    ui::DoEvents();
    ShowDataList();
    ui::DoEvents();
    frmDataList* list = frmDataListForm();
    list->lblForm->SetCaption(QStringLiteral("1095C"));
    ui::DoEvents();
    Show1094CScreen();
    // Read back from the panel, not set from the literal: if opening the screen changed the panel,
    // the "1095C" test below fails and no company is chosen.
    list->lblForm->SetCaption(m->StatusBar1->PanelText(1));

    const QString company = m->pnlDataList->Caption();
    if (company != QLatin1String("Select Company") && !company.isEmpty()) {
        // An index that is not a whole number (empty, or left over from elsewhere) means none.
        const QString oldIndex = QString::number(CompanyIndexValue(m->txtCompIndex->Text()));
        list->txtCompany->SetText(company);
        // The company's number stands in the last nine characters of the caption: a tail of "
        // 42" is trimmed to "42". The box only holds it for a moment; the old index goes back once
        // the number has been read.
        m->txtCompIndex->SetText(company.right(9).trimmed());
        const QString id = m->txtCompIndex->Text();
        bool numeric = false;
        const long long companyId = id.toLongLong(&numeric);
        if (!id.isEmpty() && numeric) {
            list->txtCompID->SetText(QString::number(companyId));
            m->txtCompIndex->SetText(oldIndex);
        }
    }

    if (list->txtCompany->Text() == QLatin1String("Select Company") || list->lblForm->Caption() != QLatin1String("1095C")) {
        list->txtCompany->SetText(QStringLiteral("Select Company"));
    } else {
        list->cboCompany->SetText(list->txtCompany->Text());
        RunEntry(entryScreens().open1094C);
        // Null when the entry opened no screen; the recipients are then not listed.
        if (Screen1094C* screen = OpenScreen1094C())
            screen->SearchEmployee1094C();
    }
    list->lblForm->SetCaption(QStringLiteral("1094C"));
    ui::DoEvents();
    if (list->txtCompany->Text().isEmpty() || list->txtCompany->Text() == QLatin1String("Select Company")
        || list->lblForm->Caption().isEmpty()) {
        list->lstEmployee->Clear();
        list->lstFinishedW2->Clear();
    }
    if (frm1094C* screen = ui::Forms::Find<frm1094C>(); screen && !screen->txt_ALE_Name->Text().isEmpty())
        list->cmdSave->SetEnabled(true);
}

void InstallTransmittalNoticeSteps() { entryScreens().open1094CFromNotice = [] { Open1094CFromNotice(); }; }
