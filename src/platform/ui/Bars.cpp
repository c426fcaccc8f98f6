/*
 * Wraps a Qt progress bar and builds a status bar from sunken labels in one row. The status bar
 * shows either its numbered panels or a single simple text: while the simple text is empty the
 * panels are visible, and both adding a panel and setting the text keep to that rule.
 */
#include "platform/ui/Bars.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace ui {

ProgressBar::ProgressBar(Container* parent, const QString& name)
    : Control(parent, name, new QProgressBar(parent->ContentWidget())), bar_(static_cast<QProgressBar*>(Widget()))
{
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    bar_->setFocusPolicy(Qt::NoFocus);
    SetTabStop(false);
    Move(0, 0, 2415, 255);
}

int ProgressBar::Min() const { return bar_->minimum(); }
void ProgressBar::SetMin(int value) { bar_->setMinimum(value); }
int ProgressBar::Max() const { return bar_->maximum(); }
void ProgressBar::SetMax(int value) { bar_->setMaximum(value); }
// Qt puts a bar one below its minimum when a new range leaves its value out, so the result is
// lifted to Min: with value 50, SetMin(60) leaves 59 in the bar and 60 is reported.
int ProgressBar::Value() const { return std::max(bar_->value(), bar_->minimum()); }
void ProgressBar::SetValue(int value)
{
    if (value < bar_->minimum() || value > bar_->maximum())
        throw ControlError(380, QStringLiteral("Invalid property value"));
    bar_->setValue(value);
}

StatusBar::StatusBar(Container* parent, const QString& name) : Control(parent, name, new QWidget(parent->ContentWidget()))
{
    auto* layout = new QHBoxLayout(Widget());
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(2);
    simple_ = new QLabel(Widget());
    simple_->setFrameShape(QFrame::Panel);
    simple_->setFrameShadow(QFrame::Sunken);
    simple_->hide();
    layout->addWidget(simple_, 1);
    Widget()->setFocusPolicy(Qt::NoFocus);
    SetTabStop(false);
    Move(0, 0, 4815, 315);
    SetAlign(vbAlignBottom);
}

int StatusBar::AddPanel(const QString& text, int widthTwips)
{
    auto* label = new QLabel(text, Widget());
    label->setTextFormat(Qt::PlainText);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    if (widthTwips > 0)
        label->setFixedWidth(TwipsToPixels(widthTwips));
    // A panel without a width gets stretch 1 and shares the free room; one with a width stays
    // fixed.
    static_cast<QHBoxLayout*>(Widget()->layout())->addWidget(label, widthTwips > 0 ? 0 : 1);
    // A panel added while the simple text shows stays hidden until that text is cleared.
    label->setVisible(simpleText_.isEmpty());
    panels_.push_back(label);
    // The new count is also the number, from 1, of the panel just added.
    return int(panels_.size());
}

QLabel* StatusBar::Panel(int index) const
{
    if (index < 1 || index > int(panels_.size()))
        throw ControlError(35600, QStringLiteral("Index out of bounds"));
    return panels_[size_t(index - 1)];
}

QString StatusBar::PanelText(int index) const { return Panel(index)->text(); }
void StatusBar::SetPanelText(int index, const QString& text) { Panel(index)->setText(text); }

void StatusBar::SetSimpleText(const QString& text)
{
    simpleText_ = text;
    simple_->setText(text);
    simple_->setVisible(!text.isEmpty());
    for (QLabel* p : panels_)
        p->setVisible(text.isEmpty());
}

} // namespace ui
