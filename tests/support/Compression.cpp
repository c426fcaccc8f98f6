/*
 * Packs a byte array in one zlib deflate call; a failure at any stage gives an empty array.
 */
#include "support/Compression.h"
#include <zlib.h>

namespace testing_support {

QByteArray Compressed(const QByteArray& data, Coding coding)
{
    z_stream s{};
    // zlib picks the wrapper from this number: 16 added to the window size asks for gzip, a
    // negative size for bare deflate data.
    const int windowBits = coding == Coding::Gzip ? 16 + MAX_WBITS : coding == Coding::Zlib ? MAX_WBITS : -MAX_WBITS;
    if (deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    QByteArray out(qsizetype(deflateBound(&s, uLong(data.size()))), Qt::Uninitialized);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    const int rc = deflate(&s, Z_FINISH);
    out.resize(rc == Z_STREAM_END ? qsizetype(s.total_out) : 0);
    deflateEnd(&s);
    return out;
}

} // namespace testing_support
