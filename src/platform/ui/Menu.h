// Menu entries of a form: top-level entries of its menu bar (Form::AddMenu) and the entries under
// them (AddItem). A caption "-" makes a separator; "&" marks the access key, "&&" shows "&".
//
//   mnuFile = AddMenu("mnuFile", "File");
//   mnuExit = mnuFile->AddItem("mnuExit", "Exit");
//   mnuExit->OnClick = [this] { mnuExit_Click(); };
//   mnuFTE = AddMenu("mnuFTE", "FTE Calculator");      // a command on the bar itself
//   PopupMenu(mnuTaxForm);                              // as a pop-up menu
#pragma once
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace ui {

class Form;

class MenuItem {
public:
    MenuItem(Form* form, MenuItem* parent, const QString& name, const QString& caption);
    ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    const QString& Name() const { return name_; }
    Form* ParentForm() const { return form_; }
    MenuItem* Parent() const { return parent_; }
    // Adds an entry under this one (this one becomes a menu).
    MenuItem* AddItem(const QString& name, const QString& caption);
    const std::vector<MenuItem*>& Items() const { return items_; }

    // The caption as stored ("&" included).
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool IsSeparator() const { return caption_ == QLatin1String("-"); }

    std::function<void()> OnClick;

    // For the kit and the test drivers.
    QAction* Action() const { return action_; }
    QMenu* Menu();                 // the menu of this entry's sub-entries (created on demand)
    bool HasMenu() const { return menu_ != nullptr; }
    // Runs the entry as the user choosing it does (Click through the kit's dispatch).
    void Choose();

private:
    void UpdateAction();

    Form* form_;
    MenuItem* parent_;
    QString name_;
    QString caption_;
    bool enabled_ = true;
    bool visible_ = true;
    bool checked_ = false;
    QPointer<QAction> action_;
    QPointer<QMenu> menu_;
    std::vector<MenuItem*> items_;
};

} // namespace ui
