#pragma once

#include "platform/core/base/Object.h"

#include <memory>

class KQPrintingEditor;

// Lays one editor's outline out for printing: a title line, one block per
// printed item and a legend of the categories in use, all in a new print
// view as wide as the paper times the layout scaling.
class KQPrintingViewController : public platform::Object {
public:
    explicit KQPrintingViewController(const std::shared_ptr<KQPrintingEditor>& editor) : editor_(editor) {}
    static std::shared_ptr<KQPrintingViewController> initWithEditor(const std::shared_ptr<KQPrintingEditor>& editor);
    QString className() const override { return QStringLiteral("KQPrintingViewController"); }

    std::shared_ptr<KQPrintingEditor> editor() const { return editor_.lock(); }
    bool includeFolded() const { return includeFolded_; }
    void setIncludeFolded(bool include) { includeFolded_ = include; }
    // Nothing turns it off; kept so the items are asked the same way.
    bool includeImages() const { return includeImages_; }
    void setIncludeImages(bool include) { includeImages_ = include; }
    // Kept from the print settings; the layout reads only the width.
    float marginTop() const { return marginTop_; }
    void setMarginTop(float margin) { marginTop_ = margin; }
    float marginBottom() const { return marginBottom_; }
    void setMarginBottom(float margin) { marginBottom_ = margin; }
    float paperWidth() const { return paperWidth_; }
    void setPaperWidth(float width) { paperWidth_ = width; }
    float paperHeight() const { return paperHeight_; }
    void setPaperHeight(float height) { paperHeight_ = height; }
    // The layout width is the paper width times this.
    float scaling() const { return scaling_; }
    void setScaling(float scaling) { scaling_ = scaling; }

    // Builds a new print view and gives it to the editor.
    void drawPrintingView();

private:
    std::weak_ptr<KQPrintingEditor> editor_;
    bool includeFolded_ = false;
    bool includeImages_ = true;
    float marginTop_ = 0;
    float marginBottom_ = 0;
    float paperWidth_ = 0;
    float paperHeight_ = 0;
    float scaling_ = 1;
};
