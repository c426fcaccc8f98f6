/*
 * Fills template segments and keeps them in a list whose keys must arrive as "1", "2", "3" without
 * gaps, so that a key is also a position.
 */
#include "data/CSQL.h"
#include "data/TextRoutines.h"

BinderError::BinderError(int number, const QString& text)
    : std::runtime_error(text.toStdString()), number_(number)
{
}

void CSQL::AddData(const QString& strTemp, bool bInsert, const QString& strGrid, const QString& strField,
                   const QString& strSeq)
{
    sql_ = strTemp;
    fName_ = strField;
    insert_ = bInsert;
    seqNum_ = strSeq;
    // The grid mark follows the name, so refilling a segment without one clears the old grid name.
    if (TextLength(strGrid) > 0) {
        gridName_ = strGrid;
        grid_ = true;
    } else {
        gridName_.clear();
        grid_ = false;
    }
}

void CSQLList::add(const CSQL& segment)
{
    bool ok = false;
    const int key = segment.SeqNum().toInt(&ok);
    // With three segments held, "2" or a non-number raises 457, "5" raises 5 and "4" is added.
    if (!ok || key < 1 || key <= count())
        throw BinderError(BinderError::errKeyInUse,
                          QStringLiteral("This key is already associated with an element of this collection"));
    if (key != count() + 1)
        throw BinderError(BinderError::errInvalidCall, QStringLiteral("Invalid procedure call or argument"));
    items_.push_back(segment);
}

const CSQL& CSQLList::item(int seq) const
{
    if (seq < 1 || seq > count())
        throw BinderError(BinderError::errInvalidCall, QStringLiteral("Invalid procedure call or argument"));
    return items_[static_cast<size_t>(seq - 1)];
}
