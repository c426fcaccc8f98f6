/*
 * Records a window's control rectangles by name and scales them to the window's present size.
 * Resize calls Record until one recording succeeds, then goes straight on to scale, so the first
 * pass works at a ratio of 1. Each pass multiplies the recorded rectangles, not the present ones,
 * so rounding does not build up over repeated resizes.
 */
#include "shell/Resizer.h"
#include "data/Services.h"
#include "platform/ui/Form.h"
#include <cmath>
#include <stdexcept>

// Keys are not checked for duplicates here; a lookup finds the first match. The returned pointer
// stays valid while the list grows, because each item has its own allocation, and ends with the
// item's removal.
rObject* rObjects::Add(long oWidth, long oHeight, long oTop, long oLeft, const QString& sKey)
{
    auto item = std::make_unique<rObject>();
    item->oWidth(oWidth);
    item->oHeight(oHeight);
    item->oTop(oTop);
    item->oLeft(oLeft);
    rObject* raw = item.get();
    items_.push_back(Entry{sKey, std::move(item)});
    return raw;
}

bool rObjects::Exists(const QString& key) const
{
    // An item stored under an empty key is reached by position only.
    if (key.isEmpty())
        return false;
    for (const Entry& e : items_)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool rObjects::Exists(long index) const { return index >= 1 && index <= count(); }

rObject& rObjects::Item(const QString& key)
{
    for (Entry& e : items_)
        if (!key.isEmpty() && e.key.compare(key, Qt::CaseInsensitive) == 0)
            return *e.item;
    throw std::out_of_range("rObjects: no item for that key");
}

rObject& rObjects::Item(long index)
{
    if (!Exists(index))
        throw std::out_of_range("rObjects: no item at that index");
    return *items_[static_cast<size_t>(index - 1)].item;
}

void rObjects::Remove(const QString& key)
{
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if (!key.isEmpty() && it->key.compare(key, Qt::CaseInsensitive) == 0) {
            items_.erase(it);
            return;
        }
    throw std::out_of_range("rObjects: no item for that key");
}

void rObjects::Remove(long index)
{
    if (!Exists(index))
        throw std::out_of_range("rObjects: no item at that index");
    // Later items move down one: after Remove(2) the former item 3 answers to index 2.
    items_.erase(items_.begin() + (index - 1));
}

namespace {
// Nearest whole number, halves to the even neighbour.
long Whole(double v) { return std::lrint(v); }
} // namespace

bool Resizer::Record(ui::Container* srcContainer)
{
    auto* form = dynamic_cast<ui::Form*>(srcContainer);
    if (!form)
        return false;
    recordedHeight_ = Whole(form->Height());
    recordedWidth_ = Whole(form->Width());
    for (ui::Control* c : form->Controls()) {
        // The further members of a control array share the first one's name and rectangle.
        if (objects_.Exists(c->Name()))
            continue;
        objects_.Add(Whole(c->Width()), Whole(c->Height()), Whole(c->Top()), Whole(c->Left()), c->Name());
    }
    // Set last, so a recording that throws midway is tried again at the next Resize; names already
    // held then keep their first rectangle.
    recorded_ = true;
    return true;
}

bool Resizer::Resize(ui::Container* srcContainer)
{
    if (!recorded_) {
        try {
            if (!Record(srcContainer))
                return false;
        } catch (const std::exception& e) {
            if (ResizeError)
                ResizeError(-1, QStringLiteral("RError: ") + QString::fromUtf8(e.what()));
            return false;
        }
    }
    auto* form = dynamic_cast<ui::Form*>(srcContainer);
    // A recorded size of 0 would be a zero divisor below.
    if (!form || recordedHeight_ == 0 || recordedWidth_ == 0)
        return false;
    try {
        presentHeight_ = form->Height();
        presentWidth_ = form->Width();
        // Recorded at height 400 and now 600, the ratio is 1.5: a control's top of 15 gives 22.5
        // and becomes 22, its height of 25 gives 37.5 and becomes 38.
        heightRatio_ = static_cast<float>(presentHeight_) / static_cast<float>(recordedHeight_);
        widthRatio_ = static_cast<float>(presentWidth_) / static_cast<float>(recordedWidth_);
        for (ui::Control* c : form->Controls()) {
            // A control whose name was not there at recording keeps its place and size.
            if (!objects_.Exists(c->Name()))
                continue;
            const rObject& r = objects_.Item(c->Name());
            c->SetHeight(static_cast<int>(Whole(double(heightRatio_) * r.oHeight())));
            c->SetWidth(static_cast<int>(Whole(double(widthRatio_) * r.oWidth())));
            c->SetTop(static_cast<int>(Whole(double(heightRatio_) * r.oTop())));
            c->SetLeft(static_cast<int>(Whole(double(widthRatio_) * r.oLeft())));
        }
    } catch (const std::exception& e) {
        // Failures while scaling go to the log, not to ResizeError; controls already set keep
        // their new rectangles.
        LogSkippedFailure(QStringLiteral("Resizer::Resize"), e);
        return false;
    }
    return true;
}
