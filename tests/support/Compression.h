// Data in the codings a web server may give its answers: gzip, zlib (HTTP's "deflate") and bare
// deflate data (which some servers send as "deflate").
#pragma once
#include <QByteArray>

namespace testing_support {

enum class Coding { Gzip, Zlib, RawDeflate };

QByteArray Compressed(const QByteArray& data, Coding coding);

} // namespace testing_support
