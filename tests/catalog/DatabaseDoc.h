// The text of docs/database.md, made from the table layouts so that it cannot drift from them.
#pragma once
#include <QString>

namespace catalog_doc {

QString DatabaseDocument();
// Where the committed document lives in the source tree.
QString DatabaseDocumentPath();

} // namespace catalog_doc
