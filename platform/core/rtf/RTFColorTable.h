#pragma once

#include <QByteArray>

#include <vector>

namespace platform {

// The two colour tables of an RTF document. \colortbl gives every entry as
// 8-bit RGB; the expanded table repeats each entry with its colour space and
// full-precision components. Entry 0 is the automatic colour and entry 1
// white; the colours used follow from 2 in order of first use.
class RTFColorTable {
public:
    enum class Space {
        GenericRGB,  // \csgenericrgb: calibrated and generic RGB
        SRGB,        // \cssrgb
        Gray,        // \csgray: one white component
        Unnamed,     // spaces without an RTF keyword: the 8-bit entry only
    };
    struct Entry {
        Space space = Space::Unnamed;
        double red = 0, green = 0, blue = 0;  // for Gray all three are the white value
        double alpha = 1;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // The number to use with \cf, \cb, \ulc and \strikec; adds the colour when new.
    int indexOf(const Entry& entry);
    // "{\colortbl;\red255\green255\blue255;...}"
    QByteArray colorTable() const;
    // "{\*\expandedcolortbl;;...}"
    QByteArray expandedColorTable() const;

private:
    std::vector<Entry> entries_;
};

}  // namespace platform
