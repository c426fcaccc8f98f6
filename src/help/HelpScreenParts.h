// What the help and information windows share: link labels, texts with bold runs, the show-once
// switches of LogFile and their tick boxes, and the fonts of their design.
#pragma once
#include <QFont>
#include <QString>
#include <QStringList>

namespace ui {
class CheckBox;
class Container;
class Label;
class RichTextBox;
}

namespace help {

// Arial at a point size.
QFont Arial(double points, bool bold = false);

// A label that acts as a link: blue and underlined (or as given), the hand pointer over it, and a
// click that opens target (a web page, a mail link or a file) through the desktop.
ui::Label* MakeLink(ui::Container* parent, const QString& name, const QString& caption, const QString& target,
                    bool looksLikeLink = true);

// Sets the whole text, then makes each run bold at its first exact occurrence (in order), then
// puts the caret at the start. A run that is not in the text throws ControlError 380.
void SetTextWithBoldRuns(ui::RichTextBox* box, const QString& text, const QStringList& boldRuns);

// A show-once switch of LogFile as stored. Throws db::Error when the table, the column or the row
// is missing (3021 for no row); a Null reads as the empty text.
QString ReadSwitch(const QString& column);
// Stores the switch from its tick box: '0' when ticked, '-1' when not, through gDatabase's Execute
// with the step label "Update LogFile" (a failure is logged there).
void StoreSwitch(const QString& column, bool ticked);
// Sets a tick box from its switch: unticked only for exactly "-1".
void MirrorSwitch(ui::CheckBox* box, const QString& value);
// A ticked box shows its text bold and red, an unticked one regular and black.
void StyleTick(ui::CheckBox* box);

} // namespace help
