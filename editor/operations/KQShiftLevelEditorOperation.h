#pragma once

#include "editor/operations/KQItemEditorOperation.h"

#include <memory>
#include <unordered_set>
#include <vector>

class KQShiftLevelEditorOperation;

// What the members of one batch of shifts share: the subitems a folded
// parent carried along, which their own shifts must not move again, and
// the bracket marks of the inverses, so that the undone batch still opens
// and closes its statistics batch once when members of it were refused.
struct KQShiftLevelBatch {
    std::unordered_set<const KQItemViewController*> carried;
    std::weak_ptr<KQShiftLevelEditorOperation> lastShiftedInverse;
    bool inverseCloserMissing = false;
    // Shared by the inverses of this batch's members.
    std::shared_ptr<KQShiftLevelBatch> inverse;
};

// Indents or outdents one item by one level. An indent the level rules
// refuse, and a shift the item's level bounds stop, change nothing and
// answer false, so they file no inverse and tell the statistics nothing.
// Undo and redo repeat exactly what the shift did (the item and the
// subitems it carried), since undoing a batch backwards would otherwise
// meet level rules the original shifts did not. Runs marked first and last share one
// statistics batch.
class KQShiftLevelEditorOperation : public KQItemEditorOperation {
public:
    KQShiftLevelEditorOperation();
    QString className() const override { return QStringLiteral("KQShiftLevelEditorOperation"); }
    bool executeOn(KQEditorViewController& editor) override;
    Ptr inverseOperation() override;
    QString actionName() const override
    {
        return indent_ ? QStringLiteral("Increase Level") : QStringLiteral("Decrease Level");
    }

    bool indent() const { return indent_; }
    void setIndent(bool on) { indent_ = on; }
    bool animate() const { return animate_; }
    void setAnimate(bool on) { animate_ = on; }
    bool ignoreLayerValidity() const { return ignoreLayerValidity_; }
    void setIgnoreLayerValidity(bool on) { ignoreLayerValidity_ = on; }
    bool firstToShift() const { return firstToShift_; }
    void setFirstToShift(bool on) { firstToShift_ = on; }
    bool lastToShift() const { return lastToShift_; }
    void setLastToShift(bool on) { lastToShift_ = on; }
    const std::shared_ptr<KQShiftLevelBatch>& batch() const { return batch_; }
    void setBatch(const std::shared_ptr<KQShiftLevelBatch>& batch) { batch_ = batch; }

private:
    bool shift(KQEditorViewController& editor);
    void fileAsShifted(bool shifted);

    bool indent_ = false;
    bool animate_ = false;
    bool ignoreLayerValidity_ = false;
    bool firstToShift_ = true;
    bool lastToShift_ = true;
    std::shared_ptr<KQShiftLevelBatch> batch_;
    std::weak_ptr<KQShiftLevelEditorOperation> handedOutInverse_;
    // Set on inverses: shift the item and these subitems, and nothing else.
    bool exact_ = false;
    bool shifted_ = false;
    std::vector<ItemPtr> carriedAlong_;
};
