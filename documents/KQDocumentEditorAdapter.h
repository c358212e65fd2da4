#pragma once

#include "documents/KQDocument.h"
#include "documents/KQDocumentEditor.h"
#include "editor/KQEditorServices.h"

#include <memory>

class KQEditorViewController;

// The outline editor as its document sees it. The title and the items come
// from the editor; what the editor's components do not hand back yet (the
// statistics choice and data, the category colours) is kept from the loaded
// dictionary and written back unchanged, so saving never drops what the
// file held.
class KQDocumentEditorAdapter : public KQDocumentEditor {
public:
    KQDocumentEditorAdapter(const std::shared_ptr<KQEditorViewController>& editor,
                            const std::shared_ptr<KQDocument>& document);

    // Makes the editor with the given services, puts its view over the
    // window's content view and connects it to the document and window.
    static KQDocument::EditorMaker maker(KQEditorServices services);

    std::shared_ptr<KQEditorViewController> editorViewController() const { return editor_; }

    platform::ObjectPtr editorObject() const override;
    bool readyToDisplayEditor() const override;
    void setConvertToLatestFileFormatAfterLoading(bool convert) override;
    void loadEditorFromData(const platform::Dictionary& document) override;
    void willSaveDocument() override {}
    void didSaveDocument() override;
    void invalidateTimers() override;
    void didBecomeDisplayReady() override;

    platform::Value getTitle() const override;
    platform::Value getTitleAttributed() const override;
    platform::Value getOutlineData() const override;
    platform::Value currentStats() const override;
    platform::Value statsData() const override;
    platform::Value categoriesArray() const override;
    platform::Value customCategoryColors() const override;
    bool checkBoxesShown() const override;
    quint32 currentTheme() const override;
    bool windowFloatsOnTop() const override;
    QString exportSimpleKQXML() const override;
    void makeWindowFloatOnTop(bool floats) override;
    void setShowFullscreenClock(bool show) override;
    void setItemTextFont(const platform::Font& font) override;
    void setNoteTextFont(const platform::Font& font) override;
    void setDefaultThemeForAppearance(bool dark) override;

private:
    platform::Value loadedOr(const char* key, const platform::Value& fallback) const;
    void applyWindowFloating(bool floats);

    std::shared_ptr<KQEditorViewController> editor_;
    std::weak_ptr<KQDocument> document_;
    platform::Dictionary loaded_;
};
