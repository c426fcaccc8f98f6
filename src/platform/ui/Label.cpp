/*
 * Shows a fixed caption through a QLabel and keeps its text, wrapping and size in step. The
 * setters for the caption, AutoSize, WordWrap and UseMnemonic store their value and run Update,
 * which sets the shown text, settles the wrapping and then, with AutoSize, moves the label to a
 * size that fits. ApplyWrap also runs after a new geometry, a resize or a font change, as the room
 * for lines may then differ.
 */
#include "platform/ui/Label.h"
#include <QEvent>
#include <QLabel>

namespace ui {

// Reads left to right and takes "&&" as one unit, so "Save && E&xit" gives "Save & Exit" and "&&&"
// gives a single "&". A lone "&" at the end is dropped.
QString StripAccessKeys(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += caption.at(i);
    }
    return out;
}

Label::Label(Container* parent, const QString& name, const QString& caption)
    : Control(parent, name, new QLabel(parent->ContentWidget())), label_(static_cast<QLabel*>(Widget()))
{
    label_->setTextFormat(Qt::PlainText);
    label_->setFocusPolicy(Qt::NoFocus);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetTabStop(false);
    Move(0, 0, 1215, 255);
    SetCaption(caption);
}

void Label::SetCaption(const QString& caption)
{
    caption_ = caption;
    Update();
}

bool Label::HoldsSeveralLines() const
{
    // More than one line: room for a second whole line (a one-line label with some space around
    // its caption is no two-line label).
    const int line = label_->fontMetrics().height();
    return line > 0 && label_->contentsRect().height() >= 2 * line;
}

void Label::ApplyWrap()
{
    const bool wrap = wordWrap_ || (!autoSize_ && HoldsSeveralLines());
    // Only a real change is passed on, so a resize that leaves the answer as it was sets nothing
    // on the widget.
    if (label_->wordWrap() != wrap)
        label_->setWordWrap(wrap);
}

bool Label::EventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
        ApplyWrap();
    // Only looks on: the label still gets the event.
    return false;
}

void Label::Update()
{
    label_->setText(useMnemonic_ ? StripAccessKeys(caption_) : caption_);
    ApplyWrap();
    if (!autoSize_)
        return;
    if (wordWrap_) {
        const int h = label_->heightForWidth(label_->width());
        // The font's line height is the floor, so that an empty caption still leaves a label one
        // line high.
        Move(Left(), Top(), Width(), PixelsToTwips(std::max(h, label_->fontMetrics().height())));
    } else {
        const QSize s = label_->sizeHint();
        Move(Left(), Top(), PixelsToTwips(s.width()), PixelsToTwips(s.height()));
    }
}

void Label::SetAlignment(int alignment)
{
    alignment_ = alignment;
    const Qt::Alignment a = alignment == vbRightJustify ? Qt::AlignRight : alignment == vbCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    label_->setAlignment(a | Qt::AlignTop);
}

void Label::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    Update();
}

void Label::SetWordWrap(bool wordWrap)
{
    wordWrap_ = wordWrap;
    Update();
}

void Label::SetBorderStyle(int style)
{
    borderStyle_ = style;
    label_->setFrameShape(style ? QFrame::Box : QFrame::NoFrame);
}

void Label::SetBackStyle(int style)
{
    backStyle_ = style;
    label_->setAutoFillBackground(style != 0 && label_->testAttribute(Qt::WA_SetPalette));
}

void Label::SetBackColor(const QColor& color)
{
    Control::SetBackColor(color);
    label_->setAutoFillBackground(backStyle_ != 0);
}

void Label::SetUseMnemonic(bool value)
{
    useMnemonic_ = value;
    Update();
}

} // namespace ui
