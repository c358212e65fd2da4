#pragma once

#include "platform/core/base/Object.h"

#include <memory>
#include <optional>
#include <vector>

class KQHighlightingEditor;
class KQItemViewController;

// The group line beside an unfolded group: the parent's row draws the head,
// every subitem's row a middle part and the last displayed subitem's row
// the end, all at the parent's level. Remembers which rows it asked, so the
// line drawn last can be taken away again.
class KQHighlightingController : public platform::Object {
public:
    using ItemPtr = std::shared_ptr<KQItemViewController>;

    // The part types the rows draw.
    enum GroupLinePart : unsigned { NoLine = 0, Head = 1, Middle = 2, End = 3 };

    explicit KQHighlightingController(const std::shared_ptr<KQHighlightingEditor>& editor);
    QString className() const override { return QStringLiteral("KQHighlightingController"); }

    std::shared_ptr<KQHighlightingEditor> editor() const { return editor_.lock(); }

    // Draws the line of the item's group; a folded group or an item without
    // subitems draws none, but the line drawn before is still cleared.
    void showItemGroupLineForItem(const ItemPtr& item);
    void hideItemGroupLineLastDrawn();

    // The rows carrying a part of the current line; none before the first
    // line and after clearing.
    const std::optional<std::vector<ItemPtr>>& itemsLastDrawnWithGroupLine() const
    {
        return itemsLastDrawnWithGroupLine_;
    }

private:
    std::weak_ptr<KQHighlightingEditor> editor_;
    std::optional<std::vector<ItemPtr>> itemsLastDrawnWithGroupLine_;
};
