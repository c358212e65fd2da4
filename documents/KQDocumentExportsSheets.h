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
    void build(const std::shared_ptr<platform::Responder>& target);

    std::shared_ptr<platform::Window> printingSettingsPanel;
    std::shared_ptr<platform::Slider> printingTextSizeSlider;
    std::shared_ptr<platform::Button> printingExpandFoldedCheckbox;

    std::shared_ptr<platform::Window> pdfExportSettingsPanel;
    std::shared_ptr<platform::Slider> pdfExportTextSizeSlider;
    std::shared_ptr<platform::Button> pdfExportExpandFoldedCheckbox;

    std::shared_ptr<platform::Window> exportPanelOPML;
    std::shared_ptr<platform::Matrix> exportOPMLNoteStettingMatrix;
    std::shared_ptr<platform::Button> exportOPMLCheckboxCategories;
    std::shared_ptr<platform::Button> exportOPMLCheckboxCheckboxes;
};
