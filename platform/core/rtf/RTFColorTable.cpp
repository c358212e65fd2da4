/*
 * Collects the distinct colours of a document and writes them as two RTF tables whose entries line
 * up by position. indexOf gives out the numbers, so both tables are complete only after the last
 * call to it.
 */
#include "platform/core/rtf/RTFColorTable.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Both tables open with two fixed entries, 0 and 1, so their opening strings and this value must
// change together.
constexpr int kFirstColorIndex = 2;

QByteArray eightBit(double component)
{
    return QByteArray::number(int(std::lround(std::clamp(component, 0.0, 1.0) * 255.0)));
}

QByteArray scaled(double component)
{
    // 0.5 gives \c50000; a component outside 0 to 1 is clamped first.
    return "\\c" + QByteArray::number(qint64(std::llround(std::clamp(component, 0.0, 1.0) * 100000.0)));
}

}  // namespace

int RTFColorTable::indexOf(const Entry& entry)
{
    // Equality is exact and covers space and alpha, so colours alike in 8 bits can hold separate
    // numbers.
    const auto it = std::find(entries_.begin(), entries_.end(), entry);
    if (it != entries_.end())
        return kFirstColorIndex + int(it - entries_.begin());
    entries_.push_back(entry);
    return kFirstColorIndex + int(entries_.size()) - 1;
}

QByteArray RTFColorTable::colorTable() const
{
    QByteArray out = "{\\colortbl;\\red255\\green255\\blue255;";
    for (const Entry& e : entries_)
        out += "\\red" + eightBit(e.red) + "\\green" + eightBit(e.green) + "\\blue" + eightBit(e.blue) + ';';
    return out + '}';
}

QByteArray RTFColorTable::expandedColorTable() const
{
    QByteArray out = "{\\*\\expandedcolortbl;;";
    for (const Entry& e : entries_) {
        switch (e.space) {
        case Space::GenericRGB:
            out += "\\csgenericrgb" + scaled(e.red) + scaled(e.green) + scaled(e.blue);
            break;
        case Space::SRGB:
            out += "\\cssrgb" + scaled(e.red) + scaled(e.green) + scaled(e.blue);
            break;
        case Space::Gray:
            out += "\\csgray" + scaled(e.red);
            break;
        case Space::Unnamed:
            break;
        }
        // Alpha is written only below 1, and only where a space is named.
        if (e.space != Space::Unnamed && e.alpha < 1.0)
            out += scaled(e.alpha);
        // An Unnamed colour still gets its bare ';', or later entries would shift against
        // \colortbl.
        out += ';';
    }
    return out + '}';
}

}  // namespace platform
