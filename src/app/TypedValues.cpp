#include "app/TypedValues.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Control.h"
#include <algorithm>

namespace app {

bool ReadsAlike(const db::Value& stored, const QString& text, std::optional<ValueKind> kind)
{
    const QString held = stored.isNull() ? QString() : stored.toString();
    if (held == text)
        return true;
    if (!kind)
        return false;
    const ValueReading a = ReadValue(*kind, held);
    const ValueReading b = ReadValue(*kind, text);
    if (!a.taken || !b.taken)
        return false;
    return a.none == b.none && a.stored == b.stored;
}

db::Value ValueToStore(const std::optional<db::Value>& loaded, bool typed, const QString& text,
                       std::optional<ValueKind> kind)
{
    if (!loaded || typed || !ReadsAlike(*loaded, text, kind))
        return db::Value(text);
    return *loaded;
}

void TypedBoxes::Watch(const std::vector<ui::Control*>& boxes)
{
    for (ui::Control* c : boxes) {
        c->OnGotFocus = [this, step = c->OnGotFocus] {
            Shaping shaping(*this);
            if (step)
                step();
        };
        c->OnLostFocus = [this, step = c->OnLostFocus] {
            Shaping shaping(*this);
            if (step)
                step();
        };
        c->OnChange = [this, c, step = c->OnChange] {
            if (shaping_ == 0 && c->HasFocus())
                Note(c);
            if (step)
                step();
        };
        // A pick from a list made with the mouse may leave the cursor where it was.
        if (!dynamic_cast<ui::ComboBox*>(c))
            continue;
        c->OnClick = [this, c, step = c->OnClick] {
            if (shaping_ == 0)
                Note(c);
            if (step)
                step();
        };
    }
}

bool TypedBoxes::Typed(const ui::Control* box) const { return std::find(typed_.begin(), typed_.end(), box) != typed_.end(); }

void TypedBoxes::Note(const ui::Control* box)
{
    if (!Typed(box))
        typed_.push_back(box);
}

} // namespace app
