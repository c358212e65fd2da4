/*
 * Runs the print command and holds what it shares with the exports: the editor wrapper, the
 * settings sheets, the slider's zoom and their action table. printDocument saves the editor's zoom
 * and opens the sheet, the slider then zooms the editor live, and confirming ends the sheet,
 * prepares the layout and starts the print operation. Cancelling, having nothing to print and
 * finishing all put the saved zoom back. Preparing has to come before starting, because it sets
 * the print info that startPrinting needs.
 */
#include "documents/KQDocument.h"

#include "documents/KQDocumentEditorAdapter.h"
#include "documents/KQDocumentExportsEditor.h"
#include "documents/KQDocumentExportsEditorAdapter.h"
#include "documents/KQDocumentExportsSheets.h"
#include "documents/KQPrintingViewController.h"
#include "documents/printing/KQPrintView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/printing/PrintInfo.h"
#include "platform/ui/printing/PrintOperation.h"
#include "platform/ui/views/ControlState.h"
#include "platform/ui/views/Window.h"

namespace {

// The layout is made this much of the printable width, before the scaling.
constexpr float LayoutWidthShare = 0.86f;
constexpr float DefaultPrintScale = 0.75f;

}  // namespace

std::shared_ptr<KQDocumentExportsEditor> KQDocument::exportsEditor()
{
    // Made on first use and then kept. While the editor is not an adapter this gives null and
    // tries again on the next call, so callers check the result.
    if (!exportsEditor_)
        if (auto adapter = std::dynamic_pointer_cast<KQDocumentEditorAdapter>(editor_))
            exportsEditor_ = KQDocumentExportsEditorAdapter::make(adapter, sharedAs<KQDocument>());
    return exportsEditor_;
}

const platform::ActionTable& KQDocument::exportsActionTable() const
{
    // The sheets' sliders and buttons send some of these names as strings, so renaming such an
    // entry means changing KQDocumentExportsSheets::build too.
    static const platform::ActionTable table = platform::ActionTable::of<KQDocument>(
        &Document::actionTable(),
        {{"printDocument:", &KQDocument::printDocument},
         {"moveTextSizeSliderPrint:", &KQDocument::moveTextSizeSliderPrint},
         {"pushSelectSettingsPrinting:", &KQDocument::pushSelectSettingsPrinting},
         {"pushSelectSettingsPrintCancel:", &KQDocument::pushSelectSettingsPrintCancel},
         {"exportOPML:", &KQDocument::exportOPML},
         {"pushContinueExportOPML:", &KQDocument::pushContinueExportOPML},
         {"pushCancelExportOPML:", &KQDocument::pushCancelExportOPML},
         {"exportPDF:", &KQDocument::exportPDF},
         {"moveTextSizeSlider:", &KQDocument::moveTextSizeSlider},
         {"pushSelectSettingsPDFExport:", &KQDocument::pushSelectSettingsPDFExport},
         {"pushSelectSettingsPDFExportCancel:", &KQDocument::pushSelectSettingsPDFExportCancel},
         {"exportRTF:", &KQDocument::exportRTF},
         {"exportTXT:", &KQDocument::exportTXT},
         {"exportImages:", &KQDocument::exportImages},
         {"exportPlaintextMail:", &KQDocument::exportPlaintextMail},
         {"clipPlainText:", &KQDocument::clipPlainText},
         {"clipLatex:", &KQDocument::clipLatex}});
    return table;
}

// ---- the sheets ----

KQDocumentExportsSheets& KQDocument::exportSheets()
{
    // Built once per document, so the slider and checkbox settings carry over from one opening to
    // the next.
    if (!sheets_) {
        sheets_ = std::make_shared<KQDocumentExportsSheets>();
        sheets_->build(sharedAs<platform::Responder>());
    }
    return *sheets_;
}

void KQDocument::runExportSheet(const std::shared_ptr<platform::Window>& sheet)
{
    if (docwindow_)
        docwindow_->beginSheet(sheet, nullptr);
}

void KQDocument::endExportSheet(const std::shared_ptr<platform::Window>& sheet)
{
    // Keeps this from ending a different sheet, or one that has already gone.
    if (docwindow_ && docwindow_->attachedSheet() == sheet)
        docwindow_->endSheet(sheet);
}

// ---- zoom while a sheet is open ----

void KQDocument::applySliderZoom(const std::shared_ptr<platform::Slider>& slider)
{
    auto editor = exportsEditor();
    if (!editor || !slider)
        return;
    // The slider counts in per cent: 150 becomes a factor of 1.5. When the editor has that factor
    // already, the zoom call is skipped.
    const float zoom = float(slider->doubleValue() / 100.0);
    if (editor->textSizeZoomfactor() != zoom)
        editor->zoomText_displayUserInfo(zoom, false);
}

void KQDocument::restoreOldEditorZoom()
{
    auto editor = exportsEditor();
    if (editor && double(editor->textSizeZoomfactor()) != oldEditorZoom_)
        editor->zoomText_displayUserInfo(float(oldEditorZoom_), false);
}

// ---- printing ----

void KQDocument::printDocument(const platform::ObjectPtr& /*sender*/)
{
    auto editor = exportsEditor();
    if (!editor)
        return;
    // Saved before the slider's size is applied below. The other way round, the sheet's zoom would
    // be taken for the user's own and restored later.
    oldEditorZoom_ = editor->textSizeZoomfactor();
    runExportSheet(exportSheets().printingSettingsPanel);
    // The slider may still stand where the last opening left it, so its value is applied now and
    // not just when it is next moved.
    moveTextSizeSliderPrint(exportSheets().printingTextSizeSlider);
}

void KQDocument::moveTextSizeSliderPrint(const platform::ObjectPtr& /*sender*/)
{
    applySliderZoom(exportSheets().printingTextSizeSlider);
}

void KQDocument::pushSelectSettingsPrinting(const platform::ObjectPtr& /*sender*/)
{
    // The sheet ends first, as the print operation runs modal for the same window. The slider's
    // zoom stays in force until finishedPrinting.
    endExportSheet(exportSheets().printingSettingsPanel);
    preparePrintingIncludeFoldedItems(exportSheets().printingExpandFoldedCheckbox->state() == platform::ControlStateValue::On);
    startPrinting();
}

void KQDocument::pushSelectSettingsPrintCancel(const platform::ObjectPtr& /*sender*/)
{
    restoreOldEditorZoom();
    endExportSheet(exportSheets().printingSettingsPanel);
}

void KQDocument::preparePrintingIncludeFoldedItems(bool includeFolded)
{
    preparePrinting_includeFoldedItems(DefaultPrintScale, includeFolded);
}

platform::Dictionary* KQDocument::printingInfoDict()
{
    return printingInfo_ ? &printingInfo_->dictionary() : nullptr;
}

void KQDocument::preparePrinting_includeFoldedItems(float scale, bool includeFolded)
{
    // The application's page settings: what is set here stays set for the
    // next print or export.
    printingInfo_ = platform::PrintInfo::sharedPrintInfo();
    printingInfo_->setHorizontalPagination(platform::PrintingPaginationMode::Automatic);
    printingInfo_->setVerticalPagination(platform::PrintingPaginationMode::Automatic);
    printingInfo_->setHorizontallyCentered(false);
    printingInfo_->setVerticallyCentered(false);
    printingInfo_->setTopMargin(50);
    printingInfo_->setBottomMargin(50);
    printingInfo_->setLeftMargin(40);
    printingInfo_->setRightMargin(0);
    printingInfo_->setScalingFactor(scale);

    auto editor = exportsEditor();
    const auto controller = editor ? editor->printingController() : nullptr;
    if (!controller)
        return;
    const platform::Size paper = printingInfo_->paperSize();
    controller->setMarginTop(float(printingInfo_->topMargin()));
    controller->setMarginBottom(float(printingInfo_->bottomMargin()));
    controller->setPaperWidth(float(paper.width));
    controller->setPaperHeight(float(paper.height));
    // Dividing by the print scale cancels it out: 0.86 / 0.75 is about 1.147, and 1.147 * 0.75
    // comes back to 0.86. The scale must therefore not be 0. This and the other settings go in
    // before drawPrintingView, so that the layout is made with them.
    controller->setScaling(LayoutWidthShare / scale);
    controller->setIncludeFolded(includeFolded);
    controller->drawPrintingView();
    if (auto view = editor->printView())
        view->setNeedsDisplay(true);
}

void KQDocument::startPrinting()
{
    auto editor = exportsEditor();
    const auto view = editor ? editor->printView() : nullptr;
    // With no view or no print info there is nothing to print, but the slider's zoom still has to
    // be undone, so the closing step runs here.
    if (!view || !printingInfo_) {
        finishedPrinting();
        return;
    }
    auto operation = platform::PrintOperation::printOperationWithView(std::static_pointer_cast<platform::View>(view), printingInfo_);
    operation->setShowsPrintPanel(true);
    operation->setShowsProgressPanel(false);
    operation->setJobTitle(editor->getTitle());
    // The callback holds a shared pointer, which keeps the document alive for as long as the
    // callback exists. It ignores the result, so the zoom comes back however the operation ended.
    auto self = sharedAs<KQDocument>();
    operation->runOperationModalForWindow(docwindow_, [self](platform::PrintOperation&, bool) {
        self->finishedPrinting();
    });
}

void KQDocument::finishedPrinting()
{
    restoreOldEditorZoom();
}
