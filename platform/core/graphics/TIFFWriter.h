#pragma once

#include <QByteArray>
#include <QImage>

namespace platform {

// Writes a baseline RGBA TIFF (8 bits per sample, unassociated alpha, one
// strip), uncompressed or PackBits-compressed row by row. Qt's own TIFF
// writer offers no PackBits.
class TIFFWriter {
public:
    enum class Compression { None = 1, PackBits = 32773 };

    static QByteArray write(const QImage& bitmap, Compression compression);
    // PackBits run-length encoding of one row.
    static QByteArray packBits(const uchar* data, int length);
};

}  // namespace platform
