#pragma once

#include <QMetaObject>
#include <QObject>
#include <memory>

namespace platform {
class Pasteboard;
}

namespace host {

// Keeps the general pasteboard and the desktop clipboard in step. What the
// platform writes goes to the clipboard at the end of the event that wrote
// it (as lazily read data); what another program puts on the clipboard
// replaces the pasteboard's contents as soon as Qt reports it, so the
// platform's next read sees it.
class QtClipboardBridge : public QObject {
public:
    QtClipboardBridge();
    ~QtClipboardBridge() override;

    // Hands the pasteboard to the clipboard if the platform wrote it since
    // the last look (the host calls this at the end of every event).
    void publish();

private:
    void clipboardChanged();
    void remember(const std::shared_ptr<platform::Pasteboard>& pasteboard);
    bool writtenSinceLastLook(const std::shared_ptr<platform::Pasteboard>& general) const;

    std::weak_ptr<platform::Pasteboard> seen_;
    long seenChangeCount_ = 0;
    quint64 eventEndObserver_ = 0;
    QMetaObject::Connection connection_;
};

}  // namespace host
