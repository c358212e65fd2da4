#pragma once

#include "documents/KQPrintingEditor.h"

#include <QString>
#include <memory>

class KQEditorExporter;
class KQPrintingViewController;

namespace platform {
class Window;
}

// What the document's print and export commands need of its editor beyond
// the print layout's view of it: the text zoom they change while a sheet is
// open, the print-layout controller, the exporter and the short messages.
class KQDocumentExportsEditor : public KQPrintingEditor {
public:
    // Zooms the outline's text; zooms outside the editor's range are ignored.
    virtual void zoomText_displayUserInfo(float zoom, bool displayUserInfo) = 0;
    // None while the editor has no print layout.
    virtual std::shared_ptr<KQPrintingViewController> printingController() const = 0;
    virtual std::shared_ptr<KQEditorExporter> editorExporter() const = 0;
    virtual void scheduleBlinkInformation_Kind(const QString& text, unsigned kind) = 0;
};
