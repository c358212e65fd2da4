#include "shell/KQWindowInterfaceFile.h"

#include "documents/KQDocument.h"
#include "platform/ui/views/InterfaceFile.h"
#include "shell/KQDocumentWindowDelegate.h"
#include "shell/KQWindow.h"

void KQWindowInterfaceFile::registerDocumentWindow()
{
    platform::InterfaceFile::registerBuilder(QStringLiteral("KQDocument"), [](platform::InterfaceFile& file) {
        using namespace platform::WindowStyleMask;
        // The content reaches under the title bar, so the window draws the
        // bar's strip with its title-bar views; the content view stays below.
        auto window = file.make<KQWindow>(platform::Rect(120, 160, 520, 668),
                                          Titled | Closable | Miniaturizable | Resizable | FullSizeContentView);
        window->setMinSize(platform::Size(360, 240));
        // The document keeps its window until it closes.
        window->setReleasedWhenClosed(false);
        if (auto document = file.ownerAs<KQDocument>()) {
            document->setWindow(window);
            document->setWindowDelegateMaker(KQDocumentWindowDelegate::maker());
        }
    });
}
