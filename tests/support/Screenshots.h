// Pictures of windows for looking at screens: with FILARION_SHOTS=<folder> set, SaveScreenshot
// writes <folder>/<name>.png; without it, nothing is written.
#pragma once
#include <QString>

class QWidget;
namespace ui {
class Form;
}

namespace testing_support {

// Returns the file written, or the empty text when FILARION_SHOTS is not set or writing failed.
QString SaveScreenshot(ui::Form* form, const QString& name);
// Writes a picture of the widget (with its children) to path; false when writing failed.
bool SaveWidgetPicture(QWidget* widget, const QString& path);

} // namespace testing_support
