#include "shell/KQWindowInterfaceFile.h"

#include "documents/KQDocument.h"
#include "platform/ui/views/InterfaceFile.h"
#include "shell/KQDocumentWindowDelegate.h"
#include "shell/KQWindow.h"

void KQWindowInterfaceFile::registerDocumentWindow()
{
    platform::InterfaceFile::registerBuilder(QStringLiteral("KQDocument"), [](platform::InterfaceFile& file) {
        using namespace platform::WindowStyleMask;
        auto window = file.make<KQWindow>(platform::Rect(120, 160, 520, 640), Titled | Closable | Miniaturizable | Resizable);
        window->setMinSize(platform::Size(360, 240));
        // The document keeps its window until it closes.
        window->setReleasedWhenClosed(false);
        if (auto document = file.ownerAs<KQDocument>()) {
            document->setWindow(window);
            document->setWindowDelegateMaker(KQDocumentWindowDelegate::maker());
        }
    });
}
