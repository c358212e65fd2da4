#pragma once

#include <memory>

namespace platform {
class Button;
class Matrix;
class Responder;
class Slider;
class Window;
}  // namespace platform

// The document's three settings sheets (print, PDF export, OPML export),
// their controls sending their actions to the document.
struct KQDocumentExportsSheets {
    struct TextSizeSheet {
        std::shared_ptr<platform::Window> window;
        std::shared_ptr<platform::Slider> slider;
        std::shared_ptr<platform::Button> expandFolded;
    };
    struct OPMLSheet {
        std::shared_ptr<platform::Window> window;
        std::shared_ptr<platform::Matrix> noteMatrix;
        std::shared_ptr<platform::Button> categories;
        std::shared_ptr<platform::Button> checkboxes;
    };

    void build(const std::shared_ptr<platform::Responder>& target);

    TextSizeSheet printing;
    TextSizeSheet pdf;
    OPMLSheet opml;
};
