// The account wizard against the loopback fake service: a program folder with the delivered
// database, WebService.ini pointing at the service, scripted boxes, recorded entries of the
// screens the wizard opens (guide, log-in) and a main window that records the menu switch.
#pragma once
#include "efile/frmEfileAccount.h"
#include "efile/frmEfileMsg.h"
#include "efile/modWebService.h"
#include "app/MainWindowParts.h"
#include "app/RunState.h"
#include "app/Screens.h"
#include "data/DBObj.h"
#include "support/Drivers.h"
#include "support/FakeEfileService.h"
#include "support/ProgramFolder.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"
#include <QFile>
#include <gtest/gtest.h>
#include <vector>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

// Stands in for the main window: counts the switches of the e-file menus.
class RecordingMainWindow : public app::MainWindowParts {
public:
    ui::Form& Window() override { return window_; }
    void SwitchEfileMenusToAccount() override { ++switches; }
    int switches = 0;

private:
    ui::Form window_{QStringLiteral("frmRecordingMain")};
};

class EfileAccountTest : public testing_support::ScreenTest {
protected:
    using Service = testing_support::FakeEfileService;

    void SetUp() override
    {
        ASSERT_TRUE(testing_support::CopyDeliveredDatabase(folder.file(QStringLiteral("w2015.mdb"))));
        ASSERT_TRUE(OpenProgramDatabase());
        if (!gDatabase().TableExists(QStringLiteral("EfileAccount")))
            gDatabase().CreateEfileAccount();
        service.WriteIni(folder.path());
        gLoginForEfile = 0;
        gPartnerAddress.clear();
        entryScreens().showEfileGuide = [this](int tab) { guideTabs.push_back(tab); };
        entryScreens().closeEfileGuide = [this] { ++guideClosed; };
        entryScreens().showEfileLogIn = [this] { ++logInShown; };
    }

    void TearDown() override
    {
        testing_support::ScreenTest::TearDown();
        entryScreens().showEfileGuide = nullptr;
        entryScreens().closeEfileGuide = nullptr;
        entryScreens().showEfileLogIn = nullptr;
        efile::SetServiceTimeLimit(60000);
        gDatabase().CloseDB();
    }

    db::Database& Db() { return *gDatabase().GetDBHandle(); }
    QString Stored(const QString& column)
    {
        const db::Value v = Db().Scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM EfileAccount"));
        return v.isNull() ? QString() : v.toString();
    }
    long long StoredRows() { return Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM EfileAccount")).toLongLong(); }

    struct Account {
        QString email = QStringLiteral("ann@example.com");
        QString password = QStringLiteral("Secret!9x");
        QString first = QStringLiteral("Ann");
        QString last = QStringLiteral("Lee");
        QString company;
        QString address1 = QStringLiteral("1 Main St");
        QString city = QStringLiteral("Albany");
        QString state = QStringLiteral("NY");
        QString zip = QStringLiteral("12207");
        QString phone = QStringLiteral("(518) 555-0100");
    };
    // A stored row from an earlier session (with a password, as older versions kept it).
    void StoreAccount(const Account& a)
    {
        Db().Execute(QStringLiteral("INSERT INTO EfileAccount (Efile_FIRSTNAME, Efile_LASTNAME, Efile_COMPANY, Efile_ADDRESS1, "
                                    "Efile_ADDRESS2, Efile_CITY, Efile_STATE, Efile_ZIP, Efile_PHONE, Efile_PHONE_EXT, Efile_FAX, "
                                    "Efile_EMAIL, Efile_PASSWORD, PRODUCTKEY, PRODUCTNAME, AccountCreated) "
                                    "VALUES (?, ?, ?, ?, '', ?, ?, ?, ?, '', '', ?, ?, '', '', '0')"),
                     {a.first, a.last, a.company, a.address1, a.city, a.state, a.zip, a.phone, a.email, a.password});
    }

    frmEfileAccount* Open()
    {
        frmEfileAccount* f = frmEfileAccountForm();
        testing_support::ShowForm(f);
        return f;
    }

    // Types the e-mail address and both passwords and leaves the confirmation box.
    void EnterCredentials(frmEfileAccount* f, const QString& email, const QString& password, const QString& confirm)
    {
        testing_support::Type(f->txtEmail, email);
        testing_support::Type(f->txtPassword, password);
        testing_support::Type(f->txtConfirmPassword, confirm);
        testing_support::Leave(f->txtConfirmPassword, f->txtEmail);
    }

    QString LogText()
    {
        QFile f(folder.file(QStringLiteral("EfileLog.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    testing_support::ProgramFolder folder{false};   // the wizard needs none of the resources
    Service service;
    RecordingMainWindow main;
    std::vector<int> guideTabs;
    int guideClosed = 0;
    int logInShown = 0;
};
