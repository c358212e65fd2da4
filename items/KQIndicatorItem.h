#pragma once

#include <QString>

// What the level indicator, the checkbox and the fold triangle need of the
// item that owns them. The item controller implements it; tests use a fake.
class KQIndicatorItem {
public:
    virtual ~KQIndicatorItem() = default;

    // The item's level, 0 the outermost.
    virtual int getLayerIndex() const = 0;
    // The plain text of the item.
    virtual QString getItemString() const = 0;
    // The pointer entered or left the fold triangle: show or hide the group line.
    virtual void triangleButtonHoverBegan() = 0;
    virtual void triangleButtonHoverEnded() = 0;
};
