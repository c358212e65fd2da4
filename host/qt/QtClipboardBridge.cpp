#include "host/qt/QtClipboardBridge.h"

#include "host/qt/MimeTypes.h"
#include "host/qt/PasteboardMimeData.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/ui/pasteboard/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace host {

namespace {

bool isOurs(const QMimeData* data)
{
    return dynamic_cast<const PasteboardMimeData*>(data) != nullptr;
}

}  // namespace

QtClipboardBridge::QtClipboardBridge()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    connection_ = connect(clipboard, &QClipboard::dataChanged, this, [this] { clipboardChanged(); });
    eventEndObserver_ = platform::RunLoop::main().addEventEndObserver([this] { publish(); });
    // Whatever another program copied before we started can be pasted.
    const QMimeData* data = clipboard->mimeData();
    if (data && !isOurs(data) && !data->formats().isEmpty())
        clipboardChanged();
    else
        remember(platform::Pasteboard::generalPasteboard());
}

QtClipboardBridge::~QtClipboardBridge()
{
    platform::RunLoop::main().removeEventEndObserver(eventEndObserver_);
    disconnect(connection_);
    // The lazy copy cannot outlive the bridge (the clipboard manager reads it
    // as the program quits): what the platform copied last stays on the
    // clipboard as plain data.
    auto general = platform::Pasteboard::generalPasteboard();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (isOurs(clipboard->mimeData()) || writtenSinceLastLook(general))
        clipboard->setMimeData(MimeTypes::mimeDataFromPasteboard(general));
}

bool QtClipboardBridge::writtenSinceLastLook(const std::shared_ptr<platform::Pasteboard>& general) const
{
    if (seen_.lock() == general)
        return general->changeCount() != seenChangeCount_;
    // A fresh, never written pasteboard (a reset) is no reason to wipe what
    // another program left on the clipboard.
    return general->changeCount() != 0;
}

void QtClipboardBridge::remember(const std::shared_ptr<platform::Pasteboard>& pasteboard)
{
    seen_ = pasteboard;
    seenChangeCount_ = pasteboard->changeCount();
}

void QtClipboardBridge::publish()
{
    auto general = platform::Pasteboard::generalPasteboard();
    const bool written = writtenSinceLastLook(general);
    remember(general);
    if (written)
        QGuiApplication::clipboard()->setMimeData(new PasteboardMimeData(general));
}

void QtClipboardBridge::clipboardChanged()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || isOurs(data))
        return;
    // Another program copied last: its contents win over anything the
    // platform wrote and has not handed over yet.
    auto general = platform::Pasteboard::generalPasteboard();
    MimeTypes::fillPasteboardFromMimeData(*data, *general);
    remember(general);
}

}  // namespace host
