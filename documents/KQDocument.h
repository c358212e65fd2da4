#pragma once

#include "documents/KQEditorExporterDocument.h"
#include "documents/KQParserDataReceiver.h"
#include "platform/core/base/Url.h"
#include "platform/core/base/Value.h"
#include "platform/ui/documents/Document.h"
#include "platform/ui/documents/DocumentType.h"
#include "platform/ui/views/ActionTable.h"
#include "platform/ui/views/WindowDelegate.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Alert;
class Appearance;
class Button;
class Matrix;
class Menu;
class PrintInfo;
class SavePanel;
class Slider;
class View;
class Window;
}  // namespace platform

class KQDocumentEditor;
class KQDocumentExportsEditor;
class KQEditorExporter;
struct KQDocumentExportsSheets;

// The document of one open outline: reads the five document types into a
// document dictionary (loaded into the editor at once when it is ready,
// else kept until the window has loaded), writes the two own file forms,
// takes outlines from the importers and from URL data, and runs the steps
// that follow a real save.
// Until its editor exists the document is its window's delegate, so that a
// full-screen entry of that time can be replayed to the real delegate.
class KQDocument : public platform::Document,
                   public platform::WindowDelegate,
                   public KQParserDataReceiver,
                   public KQEditorExporterDocument {
public:
    static inline const QString Kq2docType = QStringLiteral("com.vantremoor.kq2doc");
    static inline const QString KqdocType = QStringLiteral("com.vantremoor.kqdoc");
    static inline const QString OutlineType = QStringLiteral("Outline");
    static inline const QString OPMLType = QStringLiteral("OPML outline");
    static inline const QString TextType = QStringLiteral("Text file");
    // The number of keys every save writes.
    static constexpr int DocumentDictionaryKeyCount = 15;

    // Makes the editor when the window has loaded; set before the window.
    using EditorMaker = std::function<std::shared_ptr<KQDocumentEditor>(KQDocument& document)>;
    // Makes the window's delegate once the editor exists; the window's
    // interface file sets it.
    using WindowDelegateMaker = std::function<std::shared_ptr<platform::WindowDelegate>(KQDocument& document)>;

    KQDocument();
    ~KQDocument() override;
    QString className() const override { return QStringLiteral("KQDocument"); }
    // The five types, the first the default, as the application registers them.
    static std::vector<platform::DocumentType> documentTypes();

    QString windowNibName() const override { return QStringLiteral("KQDocument"); }
    bool autosavesInPlace() const override { return true; }
    void windowControllerDidLoadNib(const std::shared_ptr<platform::WindowController>& controller) override;
    void prepareEditor();

    bool readFromData(const QByteArray& data, const QString& typeName, platform::DocumentError* error) override;
    std::optional<QByteArray> dataOfType(const QString& typeName, platform::DocumentError* error) override;
    // The dictionary a save writes, in its key order.
    platform::Dictionary documentDictionary() const;
    void saveToURL(const platform::Url& url, const QString& typeName, platform::SaveOperationType operation,
                   SaveCompletion completion) override;
    void documentWasSaved(bool autosave = false);
    bool prepareSavePanel(const std::shared_ptr<platform::SavePanel>& panel) override;

    void loadFromParserData(const platform::Dictionary& parserData) override;
    void loadFromURLData(const platform::Dictionary& urlData);

    void setOPMLExportAttributes(const platform::Dictionary& attributes);
    void setPDFExportAttributes(const platform::Dictionary& attributes);

    // Autosaves, stops the editor's timers, closes the window unless the
    // close comes from the editor itself, then closes the document.
    void close(const platform::ObjectPtr& sender);
    void close() override;
    void windowWillEnterFullScreen();
    void windowWillEnterFullScreen(platform::Window* window) override;
    void cleanUp();

    // Window management (KQDocumentWindowManagement.cpp): the title-bar
    // buttons, the window-management menu and their commands.
    const platform::ActionTable& actionTable() const override;
    void prepareWindowmanagementUI();
    void pushWindowManagementButton(const platform::ObjectPtr& sender);
    void toggleWindowFloats(const platform::ObjectPtr& sender);
    void toggleTransparency(const platform::ObjectPtr& sender);
    void dockLeft(const platform::ObjectPtr& sender);
    void dockRight(const platform::ObjectPtr& sender);
    void enlargeCenter(const platform::ObjectPtr& sender);
    void arrangeAllWindows(const platform::ObjectPtr& sender);
    void toggleThemeSelector(const platform::ObjectPtr& sender);
    void toggleFullscreenClockToSenderState(const platform::ObjectPtr& sender);
    void pushSelectTextFont(const platform::ObjectPtr& sender);
    void pushSelectNoteFont(const platform::ObjectPtr& sender);
    void pushApplyFonts(const platform::ObjectPtr& sender);
    void orderDocWindowBack();
    // The window saw the system's appearance change.
    void setDefaultThemeForAppearance(const std::shared_ptr<platform::Appearance>& appearance);
    std::shared_ptr<platform::Button> windowManagementButton() const { return windowManagementButton_; }
    std::shared_ptr<platform::Menu> windowManagementMenu() const { return windowManagementMenu_; }
    // Shared by every document: 1 the item font, 2 the note font, 3 neither.
    static int fontTarget();
    void setWindowDelegateMaker(WindowDelegateMaker maker) { windowDelegateMaker_ = std::move(maker); }
    std::shared_ptr<platform::WindowDelegate> docWindowDelegate() const { return docWindowDelegate_; }

    // Fields.
    quint32 versionID() const { return versionID_; }
    const std::optional<platform::Dictionary>& dataToLoad() const { return dataToLoad_; }
    bool convertToLatestFileFormatAfterLoading() const { return convertAfterLoading_; }
    bool wentFullScreenEarly() const { return wentFullScreenEarly_; }
    std::shared_ptr<KQDocumentEditor> editor() const { return editor_; }
    void setEditor(const std::shared_ptr<KQDocumentEditor>& editor) { editor_ = editor; }
    void setEditorMaker(EditorMaker maker) { editorMaker_ = std::move(maker); }
    std::shared_ptr<platform::Window> docwindow() const { return docwindow_; }
    void setDocwindow(const std::shared_ptr<platform::Window>& window) { docwindow_ = window; }
    std::shared_ptr<platform::View> saveDraftButton() const { return saveDraftButton_; }
    void setSaveDraftButton(const std::shared_ptr<platform::View>& button) { saveDraftButton_ = button; }

    std::optional<platform::Url> opmlExportURL() const { return opmlExportURL_; }
    // A file set here is not confirmed: only an export made in this session is.
    void setOpmlExportURL(const std::optional<platform::Url>& url)
    {
        opmlExportURL_ = url;
        opmlExportConfirmed_ = false;
    }
    qint8 lastNoteOption() const { return lastNoteOption_; }
    void setLastNoteOption(qint8 option) { lastNoteOption_ = option; }
    bool lastIncludeCategories() const { return lastIncludeCategories_; }
    void setLastIncludeCategories(bool include) { lastIncludeCategories_ = include; }
    bool lastIncludeCheckboxes() const { return lastIncludeCheckboxes_; }
    void setLastIncludeCheckboxes(bool include) { lastIncludeCheckboxes_ = include; }
    std::optional<platform::Url> pdfExportURL() const { return pdfExportURL_; }
    void setPdfExportURL(const std::optional<platform::Url>& url)
    {
        pdfExportURL_ = url;
        pdfExportConfirmed_ = false;
    }
    bool pdfExportIncludeFolded() const { return pdfExportIncludeFolded_; }
    void setPdfExportIncludeFolded(bool include) { pdfExportIncludeFolded_ = include; }

    // The exporter's view of the export state.
    QString pdfExportPath() const override;
    bool pdfIncludeFolded() const override { return pdfExportIncludeFolded_; }
    QString opmlExportPath() const override;
    qint8 opmlNoteOption() const override { return lastNoteOption_; }
    bool opmlIncludeCategories() const override { return lastIncludeCategories_; }
    bool opmlIncludeCheckboxes() const override { return lastIncludeCheckboxes_; }

    // ---- Menu commands (KQDocumentMenuCommands.cpp): the main menu's outline
    // commands, passed to the editor or its helpers ----
    // One step of the text zoom: the single-precision float nearest to 1/14.
    static constexpr float TextZoomStep = 1.0f / 14.0f;
    static float textZoomBigger(float factor) { return factor + TextZoomStep; }
    static float textZoomSmaller(float factor) { return factor - TextZoomStep < 1.0f ? 1.0f : factor - TextZoomStep; }
    // The level from which a hide-indicators entry's tag hides indicators.
    static quint32 hideIndicatorsLevelForTag(long tag) { return tag < 1110000 ? quint32(tag - 110) : 10000; }
    void addToItem(const platform::ObjectPtr& sender);
    void addAndEditNoteToActive(const platform::ObjectPtr& sender);
    void addImageToActive(const platform::ObjectPtr& sender);
    void newItem(const platform::ObjectPtr& sender);
    void newItemAfterGroup(const platform::ObjectPtr& sender);
    void newItemBefore(const platform::ObjectPtr& sender);
    void newSubitem(const platform::ObjectPtr& sender);
    void deleteItem(const platform::ObjectPtr& sender);
    void deleteItemGroup(const platform::ObjectPtr& sender);
    void increaseLayer(const platform::ObjectPtr& sender);
    void decreaseLayer(const platform::ObjectPtr& sender);
    void groupItems(const platform::ObjectPtr& sender);
    void moveSelectedUp(const platform::ObjectPtr& sender);
    void moveSelectedDown(const platform::ObjectPtr& sender);
    void splitItemAtCursor(const platform::ObjectPtr& sender);
    void toggleCheckbox(const platform::ObjectPtr& sender);
    void toggleHoistItem(const platform::ObjectPtr& sender);
    void toggleFoldItem(const platform::ObjectPtr& sender);
    void toggleSearch(const platform::ObjectPtr& sender);
    void setOutlineTitle(const platform::ObjectPtr& sender);
    void toggleFoldingSelectionView(const platform::ObjectPtr& sender);
    void toggleLockItemGroup(const platform::ObjectPtr& sender);
    void pushFoldDownToLayer(const platform::ObjectPtr& sender);
    void pushFoldDownToLayerOfActive(const platform::ObjectPtr& sender);
    void foldEverything(const platform::ObjectPtr& sender);
    void unfoldEverything(const platform::ObjectPtr& sender);
    void setParentItemActive(const platform::ObjectPtr& sender);
    void setRootItemActive(const platform::ObjectPtr& sender);
    void selectItemGroup(const platform::ObjectPtr& sender);
    void selectParentItemGroup(const platform::ObjectPtr& sender);
    void selectRootItemGroup(const platform::ObjectPtr& sender);
    void selectAll(const platform::ObjectPtr& sender);
    void selectHideItemIndicatorsCondition(const platform::ObjectPtr& sender);
    void toggleCheckboxes(const platform::ObjectPtr& sender);
    void uncheckAllItems(const platform::ObjectPtr& sender);
    void deleteCheckedItems(const platform::ObjectPtr& sender);
    void pushTextZoomBigger(const platform::ObjectPtr& sender);
    void pushTextZoomSmaller(const platform::ObjectPtr& sender);
    void configureStats(const platform::ObjectPtr& sender);
    void restoreDefaultStats(const platform::ObjectPtr& sender);
    void resetWorkingTime(const platform::ObjectPtr& sender);
    void editCategories(const platform::ObjectPtr& sender);
    void deleteAllCategories(const platform::ObjectPtr& sender);
    void removeCategoriesFromAll(const platform::ObjectPtr& sender);
    void createOutlineFromCategories(const platform::ObjectPtr& sender);
    void showDevelopmentInterface(const platform::ObjectPtr& sender);
    static QString urlEncode(const QString& string);
    // The menu commands' actions; the document's own table builds on it.
    const platform::ActionTable& menuCommandsActionTable() const;
    // ---- end of menu commands ----

    // ---- Printing and exports (KQDocumentPrinting.cpp, KQDocumentExports*.cpp) ----
    // What the commands ask of the editor; made from the editor when not set.
    std::shared_ptr<KQDocumentExportsEditor> exportsEditor();
    void setExportsEditor(const std::shared_ptr<KQDocumentExportsEditor>& editor) { exportsEditor_ = editor; }
    // The print and export commands, chained to the document's own; the
    // document's action table chains to this.
    const platform::ActionTable& exportsActionTable() const;

    // Printing.
    void printDocument(const platform::ObjectPtr& sender);
    void moveTextSizeSliderPrint(const platform::ObjectPtr& sender);
    void pushSelectSettingsPrinting(const platform::ObjectPtr& sender);
    void pushSelectSettingsPrintCancel(const platform::ObjectPtr& sender);
    void preparePrintingIncludeFoldedItems(bool includeFolded);
    void preparePrinting_includeFoldedItems(float scale, bool includeFolded);
    void startPrinting();
    void finishedPrinting();
    std::shared_ptr<platform::PrintInfo> printingInfo() const { return printingInfo_; }
    // The print info's live settings (empty before the first preparation).
    platform::Dictionary* printingInfoDict();
    double oldEditorZoom() const { return oldEditorZoom_; }

    // Export commands and their sheets.
    void exportOPML(const platform::ObjectPtr& sender);
    void pushContinueExportOPML(const platform::ObjectPtr& sender);
    void pushCancelExportOPML(const platform::ObjectPtr& sender);
    void exportOPMLFileWithNoteOption_includeCategories_includeCheckBoxes(qint8 noteOption, bool includeCategories,
                                                                          bool includeCheckboxes);
    bool writeOPMLFileToURL_withNoteOption_includeCategories_includeCheckBoxes(const platform::Url& url,
                                                                               qint8 noteOption,
                                                                               bool includeCategories,
                                                                               bool includeCheckboxes);
    void exportPDF(const platform::ObjectPtr& sender);
    void moveTextSizeSlider(const platform::ObjectPtr& sender);
    void pushSelectSettingsPDFExport(const platform::ObjectPtr& sender);
    void pushSelectSettingsPDFExportCancel(const platform::ObjectPtr& sender);
    // True only when the PDF file was written.
    bool writePDFFileToURL(const platform::Url& url);
    void exportRTF(const platform::ObjectPtr& sender);
    bool writeRTFFileToURL(const platform::Url& url);
    void exportTXT(const platform::ObjectPtr& sender);
    bool writeTXTFileToURL(const platform::Url& url);
    void exportImages(const platform::ObjectPtr& sender);
    void exportPlaintextMail(const platform::ObjectPtr& sender);
    void clipPlainText(const platform::ObjectPtr& sender);
    void clipLatex(const platform::ObjectPtr& sender);
    std::shared_ptr<platform::SavePanel> savePanel() const { return savePanel_; }
    // The print and export sheets with their controls, made on first use.
    KQDocumentExportsSheets& exportSheets();

    // Self-updating exports, after each save with a window and a file. An
    // autosave rewrites only a file the user confirmed in this session and
    // never asks.
    void tryUpdatingOPML(bool autosave = false);
    void tryUpdatingPDF(bool autosave = false);
    void writeUpdatedPDFFile();
    // Confirmed in this session: made by an export here or confirmed through
    // the permission question. A path restored from a file is not.
    bool opmlExportConfirmed() const { return opmlExportConfirmed_; }
    bool pdfExportConfirmed() const { return pdfExportConfirmed_; }
    using ContinueStep = std::function<void(bool savedAgain)>;
    void checkSandboxAccessibilityAndAskForPermission_FileType_updateURL_showInfoAlert_continue_cancel(
        const platform::Url& url, const QString& fileType, std::optional<platform::Url>* updateURL,
        const std::shared_ptr<platform::Alert>& alert, ContinueStep continueStep, std::function<void()> cancelStep,
        bool confirmed);
    // Only a path ending in the export's own extension that names no
    // directory is ever rewritten.
    static bool isRewritableExportURL(const platform::Url& url, const QString& extension);
    // ---- end of printing and exports ----

private:
    // Into the editor when it is ready, else kept for the window.
    void loadOrKeep(const platform::Dictionary& dict, std::optional<bool> convert);
    bool importText(const QByteArray& data, const QString& typeName, platform::DocumentError* error);
    // The four keys of an imported outline; "showCheckboxes" when any item is checked.
    static platform::Dictionary importedDocumentDictionary(const QString& title, const platform::Array& items,
                                                           bool anyChecked);
    static platform::Array defaultStatsNames();
    // An imported outline: into the editor or kept, and marked changed.
    void loadImported(const platform::Dictionary& dict);
    void applyDefaultWindowMode(const std::shared_ptr<platform::WindowController>& controller);
    void handOverToWindowDelegate();
    void fillWindowManagementMenu();
    std::shared_ptr<platform::Button> makeTitleBarButton(const QString& image, const QString& label,
                                                         const QString& action, bool targetsDocument);
    // Sets the window's frame at once to the screen's full height, at x.
    void placeAtFullScreenHeight(double (*x)(const platform::Rect& screen, double width));

    quint32 versionID_ = 0;
    std::optional<platform::Dictionary> dataToLoad_;
    bool convertAfterLoading_ = false;
    bool wentFullScreenEarly_ = false;
    bool closing_ = false;
    bool windowClosing_ = false;
    std::shared_ptr<KQDocumentEditor> editor_;
    EditorMaker editorMaker_;
    std::shared_ptr<platform::Window> docwindow_;
    std::shared_ptr<platform::View> saveDraftButton_;
    std::shared_ptr<platform::Button> windowManagementButton_;
    std::shared_ptr<platform::Menu> windowManagementMenu_;
    WindowDelegateMaker windowDelegateMaker_;
    std::shared_ptr<platform::WindowDelegate> docWindowDelegate_;
    std::optional<platform::Url> opmlExportURL_;
    qint8 lastNoteOption_ = 0;
    bool lastIncludeCategories_ = false;
    bool lastIncludeCheckboxes_ = false;
    std::optional<platform::Url> pdfExportURL_;
    bool pdfExportIncludeFolded_ = false;

    // ---- Printing and exports ----
    void runExportSheet(const std::shared_ptr<platform::Window>& sheet);
    void endExportSheet(const std::shared_ptr<platform::Window>& sheet);
    void restoreOldEditorZoom();
    void applySliderZoom(const std::shared_ptr<platform::Slider>& slider);
    void scheduleBlinkInformation(const QString& text, unsigned kind);
    void runWriteErrorAlert(const QString& informativeText);
    std::shared_ptr<platform::SavePanel> makeExportSavePanel(const QString& type, const QString& name);
    std::shared_ptr<platform::Button> addAutoupdateCheckbox(const std::shared_ptr<platform::SavePanel>& panel,
                                                            const QString& title, const QString& preference);
    bool writeExportText(const platform::Url& url, const QByteArray& data, QString* error);
    // The save panel of a text export, named after the outline, then the write.
    void runTextExportPanel(const QString& type, std::function<bool(KQDocument&, const platform::Url&)> write);
    // Writes the exporter's data; the alert on failure, the message on success.
    bool writeTextExport(const platform::Url& url, const std::function<QByteArray(KQEditorExporter&)>& data,
                         const QString& successMessage);
    // The plain-string type on the general pasteboard, with the exporter's text.
    void clipText(const std::function<QString(KQEditorExporter&)>& text);
    void endUpdatingOPML();
    void endUpdatingPDF();

    std::shared_ptr<KQDocumentExportsEditor> exportsEditor_;
    std::shared_ptr<platform::PrintInfo> printingInfo_;
    double oldEditorZoom_ = 1.0;
    std::shared_ptr<platform::SavePanel> savePanel_;
    bool opmlExportConfirmed_ = false;
    bool pdfExportConfirmed_ = false;
    std::shared_ptr<KQDocumentExportsSheets> sheets_;
    // ---- end of printing and exports ----
};
