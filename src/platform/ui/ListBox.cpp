#include "platform/ui/ListBox.h"
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>

#include "platform/ui/Internal.h"

namespace ui {

namespace {
struct Suppress {
    explicit Suppress(int& n) : n_(n) { ++n_; }
    ~Suppress() { --n_; }
    int& n_;
};
} // namespace

ListBox::ListBox(Container* parent, const QString& name, int multiSelect)
    : Control(parent, name, new QListWidget(parent->ContentWidget())), list_(static_cast<QListWidget*>(Widget())),
      multiSelect_(multiSelect)
{
    list_->setFocusPolicy(Qt::StrongFocus);
    list_->setTabKeyNavigation(false);
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(multiSelect == vbMultiSelectSimple     ? QAbstractItemView::MultiSelection
                            : multiSelect == vbMultiSelectExtended ? QAbstractItemView::ExtendedSelection
                                                                   : QAbstractItemView::SingleSelection);
    Watch(list_->viewport());
    QObject::connect(list_, &QListWidget::itemSelectionChanged, list_, [this] {
        if (suppress_)
            return;
        // A pick loads what it names (the next record, a company's lists): keys and clicks made
        // while that load waits for events come after it, never into the pick again half-way.
        detail::InputHold hold;
        Raise(OnClick);
    });
    Move(0, 0, 1815, 1230);
}

void ListBox::CheckIndex(int index) const
{
    if (index < 0 || index >= list_->count())
        throw ControlError(381, QStringLiteral("Invalid property array index"));
}

int ListBox::SortedPosition(const QString& item) const
{
    for (int i = 0; i < list_->count(); ++i)
        if (QString::compare(list_->item(i)->text(), item, Qt::CaseInsensitive) > 0)
            return i;
    return list_->count();
}

void ListBox::AddItem(const QString& item, int index)
{
    if (index < -1 || index > list_->count())
        throw ControlError(5, QStringLiteral("Invalid procedure call or argument"));
    const int pos = sorted_ ? SortedPosition(item) : index < 0 ? list_->count() : index;
    Suppress s(suppress_);
    list_->insertItem(pos, item);
    newIndex_ = pos;
}

void ListBox::AddItems(const QStringList& items)
{
    if (items.isEmpty())
        return;
    if (sorted_) {
        for (const QString& item : items)
            AddItem(item);
        return;
    }
    Suppress s(suppress_);
    const int pos = list_->count();
    list_->insertItems(pos, items);
    newIndex_ = pos + static_cast<int>(items.size()) - 1;
}

void ListBox::RemoveItem(int index)
{
    CheckIndex(index);
    Suppress s(suppress_);
    delete list_->takeItem(index);
}

void ListBox::Clear()
{
    Suppress s(suppress_);
    list_->clear();
    newIndex_ = -1;
}

QString ListBox::List(int index) const
{
    if (index < 0 || index >= list_->count())
        return QString();
    return list_->item(index)->text();
}

void ListBox::SetList(int index, const QString& item)
{
    CheckIndex(index);
    list_->item(index)->setText(item);
}

int ListBox::ListCount() const { return list_->count(); }

int ListBox::ListIndex() const
{
    const int row = list_->currentRow();
    if (multiSelect_ == vbMultiSelectNone)
        return row >= 0 && list_->item(row)->isSelected() ? row : -1;
    return row;
}

void ListBox::SetListIndex(int index)
{
    if (index < -1 || index >= list_->count())
        throw ControlError(380, QStringLiteral("Invalid property value"));
    if (multiSelect_ != vbMultiSelectNone) {
        list_->setCurrentRow(index, QItemSelectionModel::NoUpdate);
        return;
    }
    if (index == ListIndex())
        return;
    if (index < 0) {
        list_->clearSelection();
        Suppress s(suppress_);
        list_->setCurrentRow(-1);
        return;
    }
    list_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    detail::RethrowPending();   // a Click that failed ends the handler that picked the entry
}

long long ListBox::ItemData(int index) const
{
    CheckIndex(index);
    return list_->item(index)->data(Qt::UserRole).toLongLong();
}

void ListBox::SetItemData(int index, long long data)
{
    CheckIndex(index);
    list_->item(index)->setData(Qt::UserRole, data);
}

QString ListBox::Text() const { return List(ListIndex()); }

bool ListBox::Selected(int index) const
{
    CheckIndex(index);
    return list_->item(index)->isSelected();
}

void ListBox::SetSelected(int index, bool selected)
{
    CheckIndex(index);
    if (multiSelect_ == vbMultiSelectNone) {
        if (selected)
            SetListIndex(index);
        else if (ListIndex() == index)
            SetListIndex(-1);
        return;
    }
    list_->item(index)->setSelected(selected);
}

int ListBox::SelCount() const { return int(list_->selectedItems().size()); }

int ListBox::TopIndex() const
{
    const QModelIndex i = list_->indexAt(QPoint(1, 1));
    return i.isValid() ? i.row() : (list_->count() > 0 ? 0 : -1);
}

void ListBox::SetTopIndex(int index)
{
    CheckIndex(index);
    list_->scrollToItem(list_->item(index), QAbstractItemView::PositionAtTop);
}

bool ListBox::HandleChar(int keyAscii, bool replaced, QKeyEvent* event)
{
    const int current = list_->currentRow();
    if (replaced || current < 0 || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return Control::HandleChar(keyAscii, replaced, event);
    // Space chooses the row with the cursor (in a list of several choices it turns that row's
    // choice on or off) and looks for nothing: the window system's list would then go on to the
    // next entry beginning with a blank, as many entries here do.
    const int key = event->key();
    if (key == Qt::Key_Space) {
        if (multiSelect_ == vbMultiSelectSimple)
            list_->item(current)->setSelected(!list_->item(current)->isSelected());
        else if (!list_->item(current)->isSelected() || list_->selectedItems().size() > 1)
            list_->setCurrentRow(current, QItemSelectionModel::ClearAndSelect);
        return true;
    }
    // While no row is chosen, the first Up or Down chooses the row the cursor is on (the list
    // puts its cursor on the first row when it gets the cursor) instead of the one past it.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && multiSelect_ != vbMultiSelectSimple && list_->selectedItems().isEmpty()) {
        list_->setCurrentRow(current, QItemSelectionModel::ClearAndSelect);
        return true;
    }
    return Control::HandleChar(keyAscii, replaced, event);
}

void ListBox::SetHorizontalExtent(int twips)
{
    horizontalExtent_ = twips;
    list_->setHorizontalScrollBarPolicy(twips > Width() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
}

} // namespace ui
