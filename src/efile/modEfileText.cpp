/*
 * Copies the text one character at a time, leaving out those in a fixed set.
 */
#include "efile/modEfileText.h"

QString StripSpecialChars(const QString& text)
{
    static const QString kRemoved = QStringLiteral("\"$<>|*`!@%^({[)}]+#_\\");
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!kRemoved.contains(c))
            out.append(c);
    return out;
}
