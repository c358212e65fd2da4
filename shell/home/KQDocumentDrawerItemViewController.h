/*
 * Models a tile as a view controller whose state is plain values filled in from outside: key,
 * label, pin state, draft and template marks, and what its menu may offer. The tile reaches its
 * owner only through a request handler it does not keep alive. The file-backed subclass adds a
 * background read: it holds the data access object of its current load, and that object is handed
 * back as the sender when the load finishes, so late answers can be told from current ones.
 */
#pragma once

#include "platform/core/base/Value.h"
#include "platform/ui/views/ViewController.h"

#include <QString>
#include <memory>

namespace platform {
class TextField;
}
class KQDocumentDrawerDataAccessController;
class KQDocumentDrawerDisplayRequestHandler;
class KQDocumentItem;
class KQMiniatureDocumentView;

// One tile of a strip: a miniature page with the document's name beneath,
// opened by a click, with a context menu to pin, reveal or delete.
class KQDocumentDrawerItemViewController : public platform::ViewController {
public:
    // This key and the next carry no URL scheme, so neither can equal a document key that is an
    // absolute URL string.
    static inline const QString NewEmptyKey = QStringLiteral("newEmpty");
    static inline const QString AddTemplateKey = QStringLiteral("addTemplate");
    static inline const QString TileNib = QStringLiteral("KQDocumentDrawerItemViewController");
    static inline const QString TemplateTileNib = QStringLiteral("KQDocumentDrawerTemplateItemViewController");
    // The tile's size and the placement of its page and label.
    static constexpr double TileWidth = 110;
    // Ten points less than the 160-point strips of the drawer, so a tile fits without vertical
    // scrolling.
    static constexpr double TileHeight = 150;

    // The default argument also makes this the default constructor. The file-backed subclass
    // relies on that: it declares no constructor, so it is made with TileNib.
    explicit KQDocumentDrawerItemViewController(const QString& nibName = TileNib);
    QString className() const override { return QStringLiteral("KQDocumentDrawerItemViewController"); }

    void setItem(const KQDocumentItem& item);
    void loadView() override;
    void loadDocumentPreview();
    void itemViewClicked();
    void requestTogglePinDocument();
    void requestDeleteDocument();
    void requestRevealInFinder();
    // The label's text as shown ("📌 " before a pinned name).
    QString displayedLabel() const;

    // Answers null when no handler was set or the handler has gone, so test the result before
    // using it.
    std::shared_ptr<KQDocumentDrawerDisplayRequestHandler> requestHandler() const { return requestHandler_.lock(); }
    void setRequestHandler(const std::shared_ptr<KQDocumentDrawerDisplayRequestHandler>& h) { requestHandler_ = h; }
    const QString& documentKey() const { return documentKey_; }
    void setDocumentKey(const QString& key) { documentKey_ = key; }
    const QString& labelText() const { return labelText_; }
    void setLabelText(const QString& text) { labelText_ = text; }
    const QString& outlineTitle() const { return outlineTitle_; }
    void setOutlineTitle(const QString& title) { outlineTitle_ = title; }
    const platform::Array& itemDictionaries() const { return itemDictionaries_; }
    void setItemDictionaries(const platform::Array& items) { itemDictionaries_ = items; }
    bool isPinned() const { return isPinned_; }
    // Only stores the flag: the views are not refreshed and the handler is not told.
    void setIsPinned(bool pinned) { isPinned_ = pinned; }
    bool representsDraft() const { return representsDraft_; }
    void setRepresentsDraft(bool on) { representsDraft_ = on; }
    bool representsTemplate() const { return representsTemplate_; }
    void setRepresentsTemplate(bool on) { representsTemplate_ = on; }
    // Pinning, revealing and deleting all start out refused; whoever makes the tile has to grant
    // each one.
    bool allowsPinning() const { return allowsPinning_; }
    void setAllowsPinning(bool on) { allowsPinning_ = on; }
    bool allowsRevealInFinder() const { return allowsRevealInFinder_; }
    void setAllowsRevealInFinder(bool on) { allowsRevealInFinder_ = on; }
    bool allowsDelete() const { return allowsDelete_; }
    void setAllowsDelete(bool on) { allowsDelete_ = on; }
    const std::shared_ptr<platform::TextField>& label() const { return label_; }
    const std::shared_ptr<KQMiniatureDocumentView>& miniatureDocView() const { return miniatureDocView_; }

private:
    // Weak, because a tile can outlive the drawer that asked for it, and a strong pointer would
    // keep that drawer alive.
    std::weak_ptr<KQDocumentDrawerDisplayRequestHandler> requestHandler_;
    QString documentKey_;
    QString labelText_;
    QString outlineTitle_;
    platform::Array itemDictionaries_;
    bool isPinned_ = false;
    bool representsDraft_ = false;
    bool representsTemplate_ = false;
    bool allowsPinning_ = false;
    bool allowsRevealInFinder_ = false;
    bool allowsDelete_ = false;
    std::shared_ptr<platform::TextField> label_;
    std::shared_ptr<KQMiniatureDocumentView> miniatureDocView_;
};

// A tile backed by a file: it reads its preview in the background once its
// view is shown.
class KQFileBackedDocumentDrawerItemViewController : public KQDocumentDrawerItemViewController {
public:
    QString className() const override { return QStringLiteral("KQFileBackedDocumentDrawerItemViewController"); }
    void loadView() override;
    void loadFileBackedContent();
    // Only the load this tile holds is taken; an older one's answer is ignored.
    void finishedLoadingFileBackedContentFromSender(const std::shared_ptr<KQDocumentDrawerDataAccessController>& sender);
    bool skipLoadingFileContent() const { return skipLoadingFileContent_; }
    void setSkipLoadingFileContent(bool skip) { skipLoadingFileContent_ = skip; }
    const std::shared_ptr<KQDocumentDrawerDataAccessController>& dataAccess() const { return dataAccess_; }

private:
    // Held strongly so that its address cannot be reused by a later load while the tile still has
    // it, which keeps comparing it with a sender reliable.
    std::shared_ptr<KQDocumentDrawerDataAccessController> dataAccess_;
    bool skipLoadingFileContent_ = false;
};
