/*
 * Keeps the newest list in one pointer; an older one's destruction leaves it registered.
 */
#include "app/DataListParts.h"

namespace app {

namespace {
DataListParts* gList = nullptr;
}

DataListParts::DataListParts() { gList = this; }

DataListParts::~DataListParts()
{
    if (gList == this)
        gList = nullptr;
}

DataListParts* DataList() { return gList; }

} // namespace app
