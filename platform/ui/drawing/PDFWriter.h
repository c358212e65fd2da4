#pragma once

#include "platform/core/base/Geometry.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QBuffer;
class QPainter;
class QPdfWriter;

namespace platform {

class Painter;
class QtPainter;

// Writes PDF pages of a fixed size in points, each drawn through a Painter.
// Pages are unflipped unless asked (y up from the bottom-left of the page).
class PDFWriter {
public:
    // Into memory; finish() answers the bytes (the caller writes them out).
    explicit PDFWriter(Size pageSize, const QString& title = QString());
    ~PDFWriter();
    PDFWriter(const PDFWriter&) = delete;
    PDFWriter& operator=(const PDFWriter&) = delete;

    Size pageSize() const { return pageSize_; }
    // Starts the next page and answers its painter, with a fresh graphics
    // state (valid until the next beginPage or finish).
    Painter& beginPage(bool flipped = false);
    int pageCount() const { return pageCount_; }
    // Ends the document; answers the PDF bytes (empty when no page was begun
    // or writing failed).
    QByteArray finish();
    QByteArray data() const { return data_; }

private:
    Size pageSize_;
    QString title_;
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> documentPainter_;
    std::unique_ptr<QtPainter> painter_;
    int pageCount_ = 0;
    QByteArray data_;
};

}  // namespace platform
