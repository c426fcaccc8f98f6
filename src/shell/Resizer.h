// Rescales the controls of a window in proportion to its size: the first call records the
// window's outer size and every control's rectangle, each later call scales the controls by the
// window's present size against the recorded one.
//
//   Resizer r;
//   r.Resize(form);          // records
//   form->SetWidth(...);
//   r.Resize(form);          // scales every recorded control
#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace ui {
class Container;
}

// One recorded rectangle, in the window's units.
class rObject {
public:
    long oHeight() const { return height_; }
    void oHeight(long vData) { height_ = vData; }
    long oWidth() const { return width_; }
    void oWidth(long vData) { width_ = vData; }
    long oTop() const { return top_; }
    void oTop(long vData) { top_ = vData; }
    long oLeft() const { return left_; }
    void oLeft(long vData) { left_ = vData; }

private:
    long height_ = 0, width_ = 0, top_ = 0, left_ = 0;
};

// The recorded rectangles, keyed by the control's name, in the order they were added. Items are
// counted from 1.
class rObjects {
public:
    rObject* Add(long oWidth, long oHeight, long oTop, long oLeft, const QString& sKey);
    bool Exists(const QString& key) const;
    bool Exists(long index) const;
    rObject& Item(const QString& key);   // throws std::out_of_range when there is none
    rObject& Item(long index);
    long count() const { return static_cast<long>(items_.size()); }
    void Remove(const QString& key);
    void Remove(long index);
    // Walking all items in order.
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }

private:
    struct Entry {
        QString key;
        std::unique_ptr<rObject> item;
    };
    std::vector<Entry> items_;
};

class Resizer {
public:
    // Does the resize: true when the scaling ran to its end.
    bool Resize(ui::Container* srcContainer);
    // Told when a recording fails (code, "RError: " and the description).
    std::function<void(short ErrCode, const QString& ErrDesc)> ResizeError;

    bool Recorded() const { return recorded_; }
    rObjects& Objects() { return objects_; }

private:
    bool Record(ui::Container* srcContainer);

    rObjects objects_;
    long recordedHeight_ = 0, recordedWidth_ = 0;
    long presentHeight_ = 0, presentWidth_ = 0;
    float heightRatio_ = 0, widthRatio_ = 0;
    bool recorded_ = false;
};
