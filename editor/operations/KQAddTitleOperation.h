#pragma once

#include "editor/operations/KQEditorOperation.h"

// Shows the outline's title field in the title strip, or takes it out
// (removeTitle). The field keeps its text while it is out, so the inverse
// brings the same title back.
class KQAddTitleOperation : public KQEditorOperation {
public:
    QString className() const override { return QStringLiteral("KQAddTitleOperation"); }
    bool executeOn(KQEditorViewController& editor) override;
    Ptr inverseOperation() override;
    QString actionName() const override;

    void addTitleTextfieldInEditor(KQEditorViewController& editor);
    void removeTitletextfieldInEditor(KQEditorViewController& editor);

    bool removeTitle() const { return removeTitle_; }
    void setRemoveTitle(bool remove) { removeTitle_ = remove; }

private:
    bool removeTitle_ = false;
};
