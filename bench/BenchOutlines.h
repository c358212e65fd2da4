#pragma once

// The generated outlines the editor benchmarks load: levels follow a random
// walk between 0 and 6, 30% of the items are folded, the same outline for
// the same size on every run.
#include "platform/core/base/Value.h"

#include <QString>
#include <algorithm>
#include <random>

// With a groupSize, the item at groupStart begins a group of that many items
// at the outermost level (the walk inside it stays below level 0).
inline platform::Dictionary kqGeneratedOutline(int items, int groupStart = 0, int groupSize = 0)
{
    using platform::Value;
    std::mt19937 random(1234);
    platform::Array content;
    content.reserve(items);
    int level = 0;
    for (int i = 0; i < items; ++i) {
        const bool inGroup = groupSize > 0 && i > groupStart && i < groupStart + groupSize;
        if (groupSize > 0 && (i == groupStart || i == groupStart + groupSize)) {
            level = 0;
        } else if (i > 0) {
            const int step = int(random() % 3) - 1;  // up, same or down one level
            level = std::clamp(level + step, inGroup ? 1 : 0, 6);
        }
        platform::Dictionary item;
        item.set(QStringLiteral("itemText"), QStringLiteral("Item %1 of a generated outline").arg(i));
        item.set(QStringLiteral("layer"), Value::int32(level));
        item.set(QStringLiteral("subitemsHidden"), Value::boolean(random() % 10 < 3));
        content.append(item);
    }
    platform::Dictionary document;
    document.set(QStringLiteral("outlineContent"), content);
    return document;
}
