// Controls that hold other controls: Frame (a captioned border), PictureBox (a box that holds
// controls and shows a picture), Panel (a 3-D panel with a caption, used for status texts) and
// TabStrip (tabs, each with a page holding controls). Image shows a picture and holds nothing.
// Option buttons in one container form one group.
#pragma once
#include "platform/ui/Control.h"
#include <QPixmap>
#include <vector>

class QGroupBox;
class QLabel;
class QTabWidget;

namespace ui {

class Frame : public Control, public Container {
public:
    Frame(Container* parent, const QString& name, const QString& caption = QString());
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // 0 no border, 1 fixed single (the captioned border).
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);

    bool CanTakeFocus() const override { return false; }
    QWidget* ContentWidget() const override { return Widget(); }
    Form* ParentForm() const override { return Control::ParentForm(); }

protected:
    bool ClickFromMouse() const override { return true; }

private:
    QGroupBox* box_;
    QString caption_;
    int borderStyle_ = 1;
};

class PictureBox : public Control, public Container {
public:
    PictureBox(Container* parent, const QString& name);
    // The picture is drawn at the top left, at its own size (or stretched with SetStretch).
    void SetPicture(const QPixmap& picture);
    // Loads a picture file; false when it cannot be read.
    bool LoadPicture(const QString& path);
    QPixmap Picture() const;
    void SetStretch(bool stretch);
    // 0 no border, 1 fixed single.
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);
    // Removes the picture.
    void Cls();
    // The inner size in twips.
    int ScaleWidth() const;
    int ScaleHeight() const;

    bool CanTakeFocus() const override { return false; }
    QWidget* ContentWidget() const override { return Widget(); }
    Form* ParentForm() const override { return Control::ParentForm(); }

protected:
    bool ClickFromMouse() const override { return true; }

private:
    int borderStyle_ = 1;
};

class Image : public Control {
public:
    Image(Container* parent, const QString& name);
    void SetPicture(const QPixmap& picture);
    bool LoadPicture(const QString& path);
    QPixmap Picture() const;
    // Stretch: the picture takes the control's size; otherwise the control takes the picture's.
    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch);

    bool CanTakeFocus() const override { return false; }

protected:
    bool ClickFromMouse() const override { return true; }

private:
    QLabel* label_;
    bool stretch_ = false;
};

class Panel : public Control, public Container {
public:
    Panel(Container* parent, const QString& name, const QString& caption = QString());
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    int Alignment() const { return alignment_; }
    void SetAlignment(int alignment);
    // 0 none, 1 raised, 2 inset.
    int BevelOuter() const { return bevel_; }
    void SetBevelOuter(int bevel);

    bool CanTakeFocus() const override { return false; }
    QWidget* ContentWidget() const override { return Widget(); }
    Form* ParentForm() const override { return Control::ParentForm(); }

protected:
    bool ClickFromMouse() const override { return true; }

private:
    QLabel* label_;
    QString caption_;
    int alignment_ = vbCenter;
    int bevel_ = 1;
};

class TabStrip;

// One page of a TabStrip; controls are placed in it like in a frame.
class TabPage : public Container {
public:
    TabPage(TabStrip* strip, QWidget* page) : strip_(strip), page_(page) {}
    QWidget* ContentWidget() const override { return page_; }
    Form* ParentForm() const override;
    TabStrip* Strip() const { return strip_; }

private:
    TabStrip* strip_;
    QWidget* page_;
};

class TabStrip : public Control {
public:
    TabStrip(Container* parent, const QString& name);
    ~TabStrip() override;
    // Adds a tab; its page holds the controls shown under it.
    TabPage* AddTab(const QString& caption);
    TabPage* Page(int index) const;
    int Tabs() const { return int(pages_.size()); }
    // The chosen tab, 0-based. Changing it (user or code) raises Click.
    int Tab() const;
    void SetTab(int index);
    QString TabCaption(int index) const;
    void SetTabCaption(int index, const QString& caption);
    bool TabEnabled(int index) const;
    void SetTabEnabled(int index, bool enabled);
    bool TabVisible(int index) const;
    void SetTabVisible(int index, bool visible);
    // The tab chosen before the latest change.
    int PreviousTab() const { return previous_; }

private:
    QTabWidget* tabs_;
    std::vector<TabPage*> pages_;
    int previous_ = 0;
    int current_ = 0;
};

} // namespace ui
