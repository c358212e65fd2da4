#pragma once

#include <QMimeData>
#include <QStringList>
#include <memory>

namespace platform {
class Pasteboard;
}

namespace host {

// The general pasteboard as the desktop clipboard's contents. The formats
// are listed at once; the data is fetched from the pasteboard only when
// another program (or Qt) reads a format, so the platform's lazy providers
// are asked only then. Once the pasteboard has changed again it answers
// nothing: a newer copy is on its way to the clipboard.
class PasteboardMimeData : public QMimeData {
public:
    explicit PasteboardMimeData(const std::shared_ptr<platform::Pasteboard>& pasteboard);

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    std::shared_ptr<platform::Pasteboard> current() const;

    std::weak_ptr<platform::Pasteboard> pasteboard_;
    long changeCount_ = 0;
    QStringList formats_;
};

}  // namespace host
