// libFuzzer target: arbitrary bytes into the image decoder. Whatever it
// decodes lies within the pixel and side limits; a refusal says why.
#include "platform/core/graphics/ImageDecoder.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using platform::ImageDecoder;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const std::optional<QImage> image = ImageDecoder::decode(bytes, &error);
    if (!image) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    if (image->isNull() || image->width() > ImageDecoder::maximumSide || image->height() > ImageDecoder::maximumSide
        || qint64(image->width()) * image->height() > ImageDecoder::maximumPixels)
        std::abort();
    return 0;
}
