/*
 * Builds the document's three settings panels in one call and leaves them, with the controls that
 * matter later, in the struct's shared pointers. The print and PDF panels come from one builder
 * and differ in titles, action names and the members they fill, while the OPML panel is laid out
 * row by row. Buttons and sliders send their action names to the given target, and checkboxes and
 * the note list send nothing and simply hold a state to be read. Showing and ending the panels is
 * left to the document.
 */
#include "documents/KQDocument.h"
#include "documents/KQDocumentExportsSheets.h"

#include "platform/core/base/Localization.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Matrix.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"

using platform::Button;
using platform::Rect;

namespace {

// Text size in per cent of the editor's normal size.
constexpr double SliderMinimum = 50;
constexpr double SliderMaximum = 300;
// The document divides the slider value by 100 to get the editor's zoom factor, so a new sheet
// starts at 1.0 and the ends of the slider are 0.5 and 3.0.
constexpr double SliderDefault = 100;

std::shared_ptr<platform::Window> makeSheetWindow(double height)
{
    auto window = std::make_shared<platform::Window>(Rect(0, 0, 360, height), platform::WindowStyleMask::Titled);
    // The panels are built once and shown again later, so closing one must not release it.
    window->setReleasedWhenClosed(false);
    return window;
}

std::shared_ptr<platform::TextField> makeLabel(const QString& text, Rect frame)
{
    // Translation happens here, so callers pass the untranslated text.
    auto label = platform::TextField::labelWithString(platform::localized(text));
    label->setFrame(frame);
    return label;
}

std::shared_ptr<platform::Slider> makeSlider(const std::shared_ptr<platform::Responder>& target, const QString& action)
{
    auto slider = std::make_shared<platform::Slider>(Rect(20, 100, 320, 24));
    slider->setMinValue(SliderMinimum);
    slider->setMaxValue(SliderMaximum);
    slider->setDoubleValue(SliderDefault);
    // Sends the action while the knob is still moving, so the editor's text follows the slider and
    // not just its final position.
    slider->setContinuous(true);
    slider->setTarget(target);
    slider->setAction(action);
    return slider;
}

// The two buttons along the bottom, the confirming one on the right.
void addButtons(const std::shared_ptr<platform::View>& content, const std::shared_ptr<platform::Responder>& target,
                const QString& confirmTitle, const QString& confirmAction, const QString& cancelAction)
{
    auto cancel = Button::buttonWithTitle_target_action(platform::localized("Cancel"), target, cancelAction);
    cancel->setFrame(Rect(160, 12, 90, 28));
    cancel->setKeyEquivalent(QStringLiteral("\x1b"));
    content->addSubview(cancel);
    // The confirming title is translated here, so callers pass it untranslated. Its key is Return,
    // and Cancel answers to Escape.
    auto confirm = Button::buttonWithTitle_target_action(platform::localized(confirmTitle), target, confirmAction);
    confirm->setFrame(Rect(256, 12, 90, 28));
    confirm->setKeyEquivalent(QStringLiteral("\r"));
    content->addSubview(confirm);
}

// A sheet for a text size and whether folded items are included.
void buildTextSizeSheet(const std::shared_ptr<platform::Responder>& target, const QString& sliderAction,
                        const QString& confirmTitle, const QString& confirmAction, const QString& cancelAction,
                        std::shared_ptr<platform::Window>& window, std::shared_ptr<platform::Slider>& slider,
                        std::shared_ptr<platform::Button>& expandFolded)
{
    window = makeSheetWindow(170);
    auto content = window->contentView();
    content->addSubview(makeLabel(QStringLiteral("Text size"), Rect(20, 128, 320, 18)));
    slider = makeSlider(target, sliderAction);
    content->addSubview(slider);
    // No target and no action: ticking the box does nothing at once, and its state is read when
    // the sheet is confirmed.
    expandFolded = Button::checkboxWithTitle_target_action(platform::localized("Include folded items"), nullptr, {});
    expandFolded->setFrame(Rect(20, 64, 320, 20));
    content->addSubview(expandFolded);
    addButtons(content, target, confirmTitle, confirmAction, cancelAction);
}

}  // namespace

void KQDocumentExportsSheets::build(const std::shared_ptr<platform::Responder>& target)
{
    // The action names are plain strings that must match entries in
    // KQDocument::exportsActionTable, colon included; the compiler can't catch a wrong one. The
    // last three arguments are filled by the builder.
    buildTextSizeSheet(target, QStringLiteral("moveTextSizeSliderPrint:"), QStringLiteral("Print…"),
                       QStringLiteral("pushSelectSettingsPrinting:"), QStringLiteral("pushSelectSettingsPrintCancel:"),
                       printingSettingsPanel, printingTextSizeSlider, printingExpandFoldedCheckbox);
    buildTextSizeSheet(target, QStringLiteral("moveTextSizeSlider:"), QStringLiteral("Export…"),
                       QStringLiteral("pushSelectSettingsPDFExport:"), QStringLiteral("pushSelectSettingsPDFExportCancel:"),
                       pdfExportSettingsPanel, pdfExportTextSizeSlider, pdfExportExpandFoldedCheckbox);

    exportPanelOPML = makeSheetWindow(210);
    auto content = exportPanelOPML->contentView();
    content->addSubview(makeLabel(QStringLiteral("Notes"), Rect(20, 178, 320, 18)));
    // One row per note option of the OPML writer, in option order.
    const QStringList rows = {QStringLiteral("As note attributes"), QStringLiteral("After the item text"),
                              QStringLiteral("Leave out")};
    // The row number is what identifies the chosen option, so a new row has to keep the order.
    // Three rows of 22 take 66 of the 72 high frame.
    exportOPMLNoteStettingMatrix = std::make_shared<platform::Matrix>(Rect(20, 100, 320, 72), long(rows.size()), 1);
    exportOPMLNoteStettingMatrix->setCellSize({320, 22});
    for (qsizetype row = 0; row < rows.size(); ++row)
        exportOPMLNoteStettingMatrix->cellAtRow_column(long(row), 0)->setTitle(platform::localized(rows[row]));
    // Starts with "As note attributes" chosen, so the list has a selection before the user touches
    // it.
    exportOPMLNoteStettingMatrix->selectCellAtRow_column(0, 0);
    content->addSubview(exportOPMLNoteStettingMatrix);
    exportOPMLCheckboxCategories = Button::checkboxWithTitle_target_action(platform::localized("Include categories"), nullptr, {});
    exportOPMLCheckboxCategories->setFrame(Rect(20, 72, 320, 20));
    content->addSubview(exportOPMLCheckboxCategories);
    exportOPMLCheckboxCheckboxes = Button::checkboxWithTitle_target_action(platform::localized("Include check marks"), nullptr, {});
    exportOPMLCheckboxCheckboxes->setFrame(Rect(20, 48, 320, 20));
    content->addSubview(exportOPMLCheckboxCheckboxes);
    addButtons(content, target, QStringLiteral("Continue…"), QStringLiteral("pushContinueExportOPML:"),
               QStringLiteral("pushCancelExportOPML:"));
}
