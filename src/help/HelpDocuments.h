// The documents the help screens open through the desktop (the quick-help sheet and the IRS
// instructions). Each is kept as a short HTML source beside the place of its PDF; the PDF is made
// from that source when it is missing or older than the source.
#pragma once
#include <QString>

namespace help {

// Makes pdfPath from the HTML source of the same name ("QuickHelp.htm" for "QuickHelp.pdf") when
// the PDF is missing or older; true when the PDF is there afterwards. Without a source nothing is
// made.
bool MakeDocument(const QString& pdfPath);

// The absolute path of a document of the program folder ("QuickHelp.pdf",
// "Instructions/i109495c.pdf"), made first when needed.
QString ProgramDocument(const QString& relativePath);

} // namespace help
