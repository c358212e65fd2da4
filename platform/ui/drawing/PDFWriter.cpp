/*
 * Builds a PDF in memory, page by page. A QPdfWriter writes into the buffer, one QPainter stays on
 * it for the whole document, and a new QtPainter borrows that for each page. Pages must be begun
 * before finish(), which takes this chain down and keeps the bytes.
 */
#include "platform/ui/drawing/PDFWriter.h"

#include "platform/ui/drawing/QtPainter.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace platform {

PDFWriter::PDFWriter(Size pageSize, const QString& title)
    : pageSize_(pageSize), title_(title), buffer_(std::make_unique<QBuffer>())
{
    buffer_->open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(buffer_.get());
    writer_->setTitle(title);
    writer_->setCreator(QStringLiteral("Kelquor"));
    // One device unit per point, so page geometry is the views' geometry.
    writer_->setResolution(72);
    writer_->setPageLayout(QPageLayout(QPageSize(QSizeF(pageSize.width, pageSize.height), QPageSize::Point),
                                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

PDFWriter::~PDFWriter()
{
    finish();
}

Painter& PDFWriter::beginPage(bool flipped)
{
    // The old page's painter closes its open layers as it goes, so it must go before newPage(), or
    // they would land on the new page.
    painter_.reset();
    if (!documentPainter_) {
        // The document's painter stays open across pages: ending it ends the file.
        documentPainter_ = std::make_unique<QPainter>(writer_.get());
    } else {
        writer_->newPage();
    }
    ++pageCount_;
    painter_ = std::make_unique<QtPainter>(documentPainter_.get(), pageSize_, flipped);
    return *painter_;
}

QByteArray PDFWriter::finish()
{
    // A later call, the destructor's included, answers the bytes kept by the first.
    if (!writer_)
        return data_;
    painter_.reset();
    // Read before end(), after which the painter is no longer active.
    const bool drawn = documentPainter_ && documentPainter_->isActive();
    if (documentPainter_) {
        documentPainter_->end();
        documentPainter_.reset();
    }
    writer_.reset();
    buffer_->close();
    data_ = drawn ? buffer_->data() : QByteArray();
    return data_;
}

}  // namespace platform
