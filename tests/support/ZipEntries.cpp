/*
 * Reads a whole zip archive into memory, entry by entry in index order, so the result outlives the
 * archive handle.
 */
#include "support/ZipEntries.h"
#include <QFile>
#include <zip.h>

namespace testing_support {

std::map<std::string, QByteArray> ZipEntries(const QString& path)
{
    std::map<std::string, QByteArray> entries;
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!z)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        QByteArray bytes(qsizetype(st.size), '\0');
        if (zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0)) {
            zip_fread(f, bytes.data(), st.size);
            zip_fclose(f);
        }
        // Copies the name, which libzip owns only until the discard below; a repeated name keeps
        // the later entry.
        entries[st.name] = bytes;
    }
    zip_discard(z);
    return entries;
}

} // namespace testing_support
