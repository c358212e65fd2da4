#pragma once

#include "editor/operations/KQEditorOperation.h"
#include "platform/core/base/Value.h"

#include <memory>

// Turns a document dictionary into the editor's state: window size and
// floating, title, categories and their colours, the items, the checkbox
// setting and the statistics. Never undoable; it registers nothing.
class KQLoadEditorOperation : public KQEditorOperation {
public:
    QString className() const override { return QStringLiteral("KQLoadEditorOperation"); }
    bool executeOn(KQEditorViewController& editor) override;
    QString actionName() const override { return QStringLiteral("Load data"); }

    const platform::Dictionary& dataDict() const { return dataDict_; }
    void setDataDict(const platform::Dictionary& dict) { dataDict_ = dict; }
    std::shared_ptr<KQEditorViewController> editor() const { return editor_.lock(); }

    // Above this many items the activity indicator covers the window.
    static constexpr qsizetype IndicatorThreshold = 200;

private:
    void applyWindowSize(KQEditorViewController& editor) const;

    std::weak_ptr<KQEditorViewController> editor_;
    platform::Dictionary dataDict_;
};
