#pragma once

#include "documents/KQDocumentExportsEditor.h"
#include "documents/KQEditorExporterOutline.h"

#include <memory>
#include <vector>

class KQDocument;
class KQDocumentEditorAdapter;
class KQEditorViewController;

// The outline editor as the print and export commands see it. What the
// editor does not hold yet is answered neutrally: the title comes from the
// document editor's loaded values, nothing is hoisted, and a zoom request
// is left to the editor's own zoom command once it has one.
class KQDocumentExportsEditorAdapter : public KQDocumentExportsEditor,
                                       public KQEditorExporterOutline,
                                       public std::enable_shared_from_this<KQDocumentExportsEditorAdapter> {
public:
    explicit KQDocumentExportsEditorAdapter(const std::shared_ptr<KQDocumentEditorAdapter>& editor);
    // Made and connected: its print layout and its exporter, whose export
    // state comes from the document.
    template <class Adapter = KQDocumentExportsEditorAdapter>
    static std::shared_ptr<Adapter> make(const std::shared_ptr<KQDocumentEditorAdapter>& editor,
                                         const std::shared_ptr<KQDocument>& document)
    {
        auto adapter = std::make_shared<Adapter>(editor);
        adapter->connect(document);
        return adapter;
    }
    void connect(const std::shared_ptr<KQDocument>& document);
    std::shared_ptr<KQEditorViewController> editorViewController() const { return editor_; }

    QString getTitle() const override;
    platform::AttributedString getTitleAttributedWithZoom(bool withZoom) const override;
    bool hasTitleField() const override { return true; }
    float textSizeZoomfactor() const override;
    bool categoriesFilterActive() const override;
    QString categoriesHeaderTitle() const override;
    ItemPtr hoistedItem() const override;
    const std::vector<ItemPtr>& outlineItemList() const override;
    std::vector<ItemPtr> getSuperItemsOfSubitem(const ItemPtr& item) const override;
    platform::Array categoriesArray() const override;
    platform::Color categoryColorForId(const platform::Value& colorId) const override;
    int numberOfItemsWithCategory(int categoryId) const override;
    int numberOfItemsVisibleWithCategory(int categoryId) const override;
    std::shared_ptr<KQPrintView> printView() const override { return printView_; }
    void setPrintView(const std::shared_ptr<KQPrintView>& view) override { printView_ = view; }
    std::shared_ptr<platform::TextView> printingTitleTextField() const override { return titleField_; }
    void setPrintingTitleTextField(const std::shared_ptr<platform::TextView>& field) override { titleField_ = field; }

    void zoomText_displayUserInfo(float zoom, bool displayUserInfo) override;
    std::shared_ptr<KQPrintingViewController> printingController() const override { return printingController_; }
    std::shared_ptr<KQEditorExporter> editorExporter() const override { return exporter_; }
    void scheduleBlinkInformation_Kind(const QString& text, unsigned kind) override;

    platform::AttributedString getTitleAttributed() const override;

private:
    int countWithCategory(int categoryId, bool visibleOnly) const;

    std::shared_ptr<KQDocumentEditorAdapter> documentEditor_;
    std::shared_ptr<KQEditorViewController> editor_;
    std::shared_ptr<KQPrintingViewController> printingController_;
    std::shared_ptr<KQEditorExporter> exporter_;
    std::shared_ptr<KQPrintView> printView_;
    std::shared_ptr<platform::TextView> titleField_;
};
