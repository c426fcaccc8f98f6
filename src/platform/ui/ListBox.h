// A list box, single-select or multi-select. A change of the selection (by the user or from code:
// SetListIndex, SetSelected) raises Click; a double click raises DblClick. Indexes are 0-based.
#pragma once
#include "platform/ui/Control.h"
#include <QStringList>

class QListWidget;

namespace ui {

enum MultiSelectKind : int { vbMultiSelectNone = 0, vbMultiSelectSimple = 1, vbMultiSelectExtended = 2 };

class ListBox : public Control {
public:
    ListBox(Container* parent, const QString& name, int multiSelect = vbMultiSelectNone);

    int MultiSelect() const { return multiSelect_; }
    void AddItem(const QString& item, int index = -1);
    // The entries added at the end in their order, as AddItem would one by one (a sorted list
    // places each in its order); a list of thousands is added in one step. NewIndex ends at the
    // last entry added.
    void AddItems(const QStringList& items);
    void RemoveItem(int index);
    void Clear();
    QString List(int index) const;
    void SetList(int index, const QString& item);
    int ListCount() const;
    // Single-select: the chosen entry (-1 none). Multi-select: the entry with the focus rectangle.
    int ListIndex() const;
    void SetListIndex(int index);
    long long ItemData(int index) const;
    void SetItemData(int index, long long data);
    int NewIndex() const { return newIndex_; }
    // The text of the entry at ListIndex (empty when none).
    QString Text() const;
    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted) { sorted_ = sorted; }
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int SelCount() const;
    // The first entry shown at the top of the list.
    int TopIndex() const;
    void SetTopIndex(int index);
    // The width (twips) the list can be scrolled across.
    int HorizontalExtent() const { return horizontalExtent_; }
    void SetHorizontalExtent(int twips);

protected:
    // Space and the first Up or Down act on the row with the cursor (see ListBox.cpp).
    bool HandleChar(int keyAscii, bool replaced, QKeyEvent* event) override;

private:
    void CheckIndex(int index) const;
    int SortedPosition(const QString& item) const;

    QListWidget* list_;
    int multiSelect_;
    bool sorted_ = false;
    int newIndex_ = -1;
    int horizontalExtent_ = 0;
    int suppress_ = 0;
};

} // namespace ui
