#include "platform/ui/Menu.h"
#include "platform/ui/Form.h"
#include "platform/ui/Internal.h"
#include "platform/ui/Label.h"
#include <QAction>
#include <QMenu>

namespace ui {

MenuItem::MenuItem(Form* form, MenuItem* parent, const QString& name, const QString& caption)
    : form_(form), parent_(parent), name_(name), caption_(caption)
{
    action_ = new QAction();
    action_->setObjectName(name);
    QObject::connect(action_, &QAction::triggered, action_, [this] { Choose(); });
    QObject::connect(action_, &QAction::hovered, action_, [this] {
        if (form_->OnMenuSelect)
            detail::Dispatch([this] { form_->OnMenuSelect(this); });
    });
    UpdateAction();
}

MenuItem::~MenuItem()
{
    delete menu_.data();
    delete action_.data();
}

MenuItem* MenuItem::AddItem(const QString& name, const QString& caption)
{
    auto* item = form_->CreateMenuItem(this, name, caption);
    items_.push_back(item);
    Menu()->addAction(item->Action());
    return item;
}

QMenu* MenuItem::Menu()
{
    if (!menu_) {
        menu_ = new QMenu();
        menu_->setObjectName(name_);
        action_->setMenu(menu_);
        QObject::connect(menu_, &QMenu::aboutToHide, menu_, [this] {
            if (form_->OnMenuSelect && !parent_)
                detail::Dispatch([this] { form_->OnMenuSelect(nullptr); });
        });
    }
    return menu_;
}

void MenuItem::SetCaption(const QString& caption)
{
    caption_ = caption;
    UpdateAction();
}

void MenuItem::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    UpdateAction();
}

void MenuItem::SetVisible(bool visible)
{
    visible_ = visible;
    UpdateAction();
}

void MenuItem::SetChecked(bool checked)
{
    checked_ = checked;
    UpdateAction();
}

void MenuItem::UpdateAction()
{
    if (!action_)
        return;
    action_->setSeparator(IsSeparator());
    // A separator's caption "-" stays readable through Caption() but is not drawn: Qt would
    // show it as a section title beside the line.
    // A hidden menu takes no access key: the menu bar would claim its Alt key all the same, and a
    // button of a screen bearing the same letter would only take the cursor instead of being pressed.
    action_->setText(IsSeparator() ? QString()
                     : visible_    ? caption_
                                   : StripAccessKeys(caption_).replace(QLatin1Char('&'), QStringLiteral("&&")));
    action_->setEnabled(enabled_);
    action_->setVisible(visible_);
    action_->setCheckable(checked_ || action_->isCheckable());
    action_->setChecked(checked_);
}

void MenuItem::Choose()
{
    if (action_ && action_->isCheckable())
        action_->setChecked(checked_); // the mark is the handler's to change, as in the original
    if (OnClick)
        detail::Dispatch(OnClick);
}

} // namespace ui
