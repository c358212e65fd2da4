#pragma once

class KQOutlineStyle;

// Told whenever a value of the outline style it watches changes.
class KQOutlineStyleObserver {
public:
    virtual ~KQOutlineStyleObserver() = default;
    virtual void outlineStyleDidChange(const KQOutlineStyle& style) = 0;
};
