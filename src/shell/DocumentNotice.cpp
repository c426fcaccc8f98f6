/*
 * Turns a failed opening into a message box: the installed handler receives the path and the
 * reason, has the text composed separately, and shows it.
 */
#include "shell/DocumentNotice.h"
#include "app/RunState.h"
#include "platform/ui/Dialogs.h"
#include <QFileInfo>
#include <QUrl>

namespace {

bool IsWebAddress(const QString& fileOrUrl)
{
    // A plain path such as /home/a/form.pdf has no scheme, so it counts as a file.
    const QString scheme = QUrl(fileOrUrl).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

} // namespace

QString DocumentNoticeText(const QString& fileOrUrl, os::OpenFailure why)
{
    const QString crlf = QStringLiteral("\r\n");
    // Tested first, so a missing file never brings advice to install a viewer.
    if (why == os::OpenFailure::Missing)
        return QStringLiteral("The document \"%1\" cannot be found.").arg(fileOrUrl);
    if (IsWebAddress(fileOrUrl))
        return QStringLiteral("The page \"%1\" cannot be shown: no web browser or mail program on this computer opens it.")
                   .arg(fileOrUrl)
               + crlf + QStringLiteral("Please install one and try again.");
    if (QFileInfo(fileOrUrl).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("The document \"%1\" cannot be shown: no program on this computer opens PDF files.").arg(fileOrUrl)
               + crlf + QStringLiteral("Please install a PDF viewer and try again.");
    return QStringLiteral("The document \"%1\" cannot be shown: no program on this computer opens it.").arg(fileOrUrl);
}

void InstallDocumentNotice()
{
    os::SetOpenFailureNotice([](const QString& fileOrUrl, os::OpenFailure why) {
        ui::MsgBox(DocumentNoticeText(fileOrUrl, why), ui::vbExclamation, QString::fromLatin1(kProductTitle));
    });
}

void RemoveDocumentNotice() { os::SetOpenFailureNotice(nullptr); }
