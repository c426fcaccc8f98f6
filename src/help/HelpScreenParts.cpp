/*
 * Builds the link labels and bold texts of the help windows and carries their show-once switches
 * between LogFile and the tick boxes. A switch goes from ReadSwitch through MirrorSwitch, which
 * ticks the box and has StyleTick colour it, and back through StoreSwitch. The stored sense is
 * inverted: "-1" stands for an unticked box and "0" for a ticked one.
 */
#include "help/HelpScreenParts.h"
#include "data/DBObj.h"
#include "platform/help/RichTextBox.h"
#include "platform/os/Shell.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Label.h"

namespace help {

QFont Arial(double points, bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

ui::Label* MakeLink(ui::Container* parent, const QString& name, const QString& caption, const QString& target,
                    bool looksLikeLink)
{
    auto* link = new ui::Label(parent, name, caption);
    // An ampersand in the caption is shown as it is instead of marking an access key.
    link->SetUseMnemonic(false);
    QFont f = Arial(9);
    if (looksLikeLink) {
        f.setUnderline(true);
        link->SetForeColor(QColor(0, 0, 255));
    }
    link->SetFont(f);
    link->SetBackStyle(0);
    link->SetMousePointer(ui::vbHandPointer);
    link->OnMouseMove = [link](int, int, int, int) { link->SetMousePointer(ui::vbHandPointer); };
    // The desktop reports its own failures; the window adds none.
    link->OnClick = [target] { os::shell().Open(target); };
    return link;
}

void SetTextWithBoldRuns(ui::RichTextBox* box, const QString& text, const QStringList& boldRuns)
{
    // The text must be in place before the search, since each run is made bold through the
    // selection that SelectFirst leaves.
    box->SetText(text);
    for (const QString& run : boldRuns) {
        box->SelectFirst(run);
        box->SetSelBold(true);
    }
    box->SetSelStart(0);
}

QString ReadSwitch(const QString& column)
{
    // No open database and an empty LogFile end in the same error 3021, so a caller handles both
    // alike.
    db::Database* h = gDatabase().GetDBHandle();
    if (!h)
        throw db::Error(3021, QStringLiteral("No current record."));
    auto rs = h->OpenRecordset(QStringLiteral("SELECT %1 FROM LogFile;").arg(column), db::dbOpenSnapshot);
    if (rs->Eof())
        throw db::Error(3021, QStringLiteral("No current record."));
    return QString() + rs->Fields(0).toString();
}

void StoreSwitch(const QString& column, bool ticked)
{
    // A preference, not the user's data: a file that can only be read keeps the one it has.
    if (gDatabase().IsReadOnly())
        return;
    // There is no WHERE, so every row gets the value and ReadSwitch, which takes the first row,
    // finds it in whichever row comes first.
    gDatabase().Execute(QStringLiteral("UPDATE LogFile SET ") + column + QStringLiteral(" = '")
                            + (ticked ? QStringLiteral("0") : QStringLiteral("-1")) + QStringLiteral("';"),
                        QStringLiteral("Update LogFile"));
}

void MirrorSwitch(ui::CheckBox* box, const QString& value)
{
    box->SetValue(value == QLatin1String("-1") ? ui::vbUnchecked : ui::vbChecked);
    StyleTick(box);
}

void StyleTick(ui::CheckBox* box)
{
    // Reads the box's present value, so it must run after SetValue; any state other than
    // vbUnchecked is styled as ticked.
    const bool ticked = box->Value() != ui::vbUnchecked;
    QFont f = box->Font();
    f.setBold(ticked);
    box->SetFont(f);
    box->SetForeColor(ticked ? QColor(255, 0, 0) : QColor(0, 0, 0));
}

} // namespace help
