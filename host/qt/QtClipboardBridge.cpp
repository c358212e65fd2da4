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
}

void QtClipboardBridge::remember(const std::shared_ptr<platform::Pasteboard>& pasteboard)
{
    seen_ = pasteboard;
    seenChangeCount_ = pasteboard->changeCount();
}

void QtClipboardBridge::publish()
{
    auto general = platform::Pasteboard::generalPasteboard();
    const bool samePasteboard = seen_.lock() == general;
    if (samePasteboard && general->changeCount() == seenChangeCount_)
        return;
    remember(general);
    // A fresh, never written pasteboard (a reset) is no reason to wipe what
    // another program left on the clipboard.
    if (!samePasteboard && general->changeCount() == 0)
        return;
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
