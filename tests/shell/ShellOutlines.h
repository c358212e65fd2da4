#pragma once

#include "platform/core/base/Value.h"

namespace shelltest {

// A document dictionary with the given number of items, their levels
// cycling from 0 through levels - 1.
inline platform::Dictionary outlineOf(int count, int levels)
{
    platform::Array content;
    for (int i = 0; i < count; ++i) {
        platform::Dictionary item;
        item.set(QStringLiteral("itemText"), QStringLiteral("Point number %1").arg(i + 1));
        item.set(QStringLiteral("layer"), platform::Value::int32(i % levels));
        content.append(item);
    }
    platform::Dictionary document;
    document.set(QStringLiteral("outlineContent"), content);
    return document;
}

}  // namespace shelltest
