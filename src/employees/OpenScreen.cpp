/*
 * Keeps one map from form code to the loaded screen of that code. A screen enters itself on
 * construction and leaves on destruction; FindOpenScreen looks it up, and the four finders cast
 * the result to the interface of their code, which gives null for another type. A later screen of
 * the same code replaces the earlier entry.
 */
#include "employees/OpenScreen.h"
#include "platform/ui/Form.h"
#include "platform/ui/TextBox.h"
#include <map>

namespace {

std::map<QString, OpenScreen*>& Registry()
{
    static std::map<QString, OpenScreen*> screens;
    return screens;
}

} // namespace

OpenScreen::OpenScreen(ui::Form* form, const QString& formCode) : form_(form), formCode_(formCode)
{
    Registry()[formCode_] = this;
}

OpenScreen::~OpenScreen()
{
    // The entry goes only if it is still this screen's: a newer screen of the code may have taken
    // it over.
    auto it = Registry().find(formCode_);
    if (it != Registry().end() && it->second == this)
        Registry().erase(it);
}

OpenScreen* FindOpenScreen(const QString& formCode)
{
    auto it = Registry().find(formCode);
    if (it == Registry().end())
        return nullptr;
    ui::Form* form = it->second->ScreenForm();
    if (form && form->IsUnloaded())
        return nullptr;
    return it->second;
}

Screen1095C* OpenScreen1095C() { return dynamic_cast<Screen1095C*>(FindOpenScreen(QStringLiteral("1095C"))); }
Screen1095B* OpenScreen1095B() { return dynamic_cast<Screen1095B*>(FindOpenScreen(QStringLiteral("1095B"))); }
Screen1094C* OpenScreen1094C() { return dynamic_cast<Screen1094C*>(FindOpenScreen(QStringLiteral("1094C"))); }
Screen1094B* OpenScreen1094B() { return dynamic_cast<Screen1094B*>(FindOpenScreen(QStringLiteral("1094B"))); }

QString Screen1095::ShownKey() const
{
    return txtCompanyID->Text().trimmed() + QLatin1Char(',') + txtPersID->Text().trimmed() + QLatin1Char(',')
           + lblIDClient->Text().trimmed();
}
