// The 1095-C screen under test: a program folder with the delivered database, the forms data list
// with the real 1095-C screen beside it, as Forms > 1095-C opens them.
#pragma once
#include "employees/DataListFixture.h"
#include "forms/1095c/frm1095C.h"
#include "forms/1095c/mod1095C.h"

namespace f1095c_test {

using namespace datalist_test;

class Form1095CTest : public DataListTest {
protected:
    // The data list for 1095-C with the screen beside it.
    frm1095C* OpenScreen()
    {
        frmDataList* list = frmDataListForm();
        list->lblForm->SetCaption("1095C");
        ShowDataList();
        testing_support::Settle();
        Show1095CBesideDataList();
        testing_support::Settle();
        ShowDataList();
        testing_support::Settle();
        Calls().clear();
        return ui::Forms::Find<frm1095C>();
    }

    static QString Text(const QString& sql, const std::vector<db::Value>& params = {})
    {
        return Scalar(sql, params).toString();
    }
    // A column of one stored form.
    static QString Column(const QString& table, const QString& column, int company, int pers, const QString& client)
    {
        return Text("SELECT " + column + " FROM [" + table + "] WHERE COMPFEDID = ? AND PERSID = ? AND ID_CLIENT = ?",
                    {company, pers, client});
    }
    static long long Rows(const QString& table, int company, int pers, const QString& client)
    {
        return Count("SELECT COUNT(*) FROM [" + table + "] WHERE COMPFEDID = ? AND PERSID = ? AND ID_CLIENT = ?",
                     {company, pers, client});
    }
    // The entry of the finished-forms list for one form of an employee.
    static int FinishedEntry(int pers, const QString& client)
    {
        frmDataList* list = frmDataListForm();
        for (int i = 0; i < list->lstFinishedW2->ListCount(); ++i) {
            const QString key = list->lstFinishedW2->List(i).trimmed().right(15);
            if (key.section(',', 0, 0).trimmed().toInt() == pers && key.section(',', 1).trimmed() == client)
                return i;
        }
        ADD_FAILURE() << "no finished entry for " << pers << "," << client.toStdString();
        return -1;
    }
    // Puts a form's key into the data list's labels, as a pick does.
    static void NameForm(int company, int pers, const QString& client)
    {
        frmDataList* list = frmDataListForm();
        list->txtCompID->SetText(QString::number(company));
        list->lblPersID->SetCaption(QString::number(pers));
        list->lblclientID->SetCaption(client);
    }
};

} // namespace f1095c_test
