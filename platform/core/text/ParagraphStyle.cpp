/*
 * Builds, copies, compares and prints the layout settings of a paragraph. A fresh style carries
 * twelve tab stops, and it is the yardstick for telling whether another style still has its
 * defaults. The mutable flag picks the class name: the two copy methods set or clear it, and
 * comparison leaves it out. A field added to the class must be added to the comparison by hand, or
 * styles that differ in it count as equal.
 */
#include "platform/core/text/ParagraphStyle.h"

#include <algorithm>

namespace platform {

namespace {

// Ten significant digits without trailing zeros: 28.0 prints as 28, while a float of 0.1 widened
// to double prints as 0.1000000015.
QString number(double v)
{
    return QString::number(v, 'g', 10);
}

}  // namespace

ParagraphStyle::ParagraphStyle() : tabStops(defaultTabStops()) {}

std::vector<TextTab> ParagraphStyle::defaultTabStops()
{
    std::vector<TextTab> tabs;
    tabs.reserve(12);
    // Counting from 1 puts the stops at 28, 56 and so on up to 336 points, with none at 0.
    for (int i = 1; i <= 12; ++i)
        tabs.push_back(TextTab{TextAlignment::Left, 28.0 * i});
    return tabs;
}

ParagraphStyle ParagraphStyle::mutableCopy() const
{
    ParagraphStyle s = *this;
    s.mutable_ = true;
    return s;
}

ParagraphStyle ParagraphStyle::copy() const
{
    ParagraphStyle s = *this;
    s.mutable_ = false;
    return s;
}

bool ParagraphStyle::isDefault() const
{
    // A mutable copy of the defaults still counts as default, but a style whose tab list was
    // emptied does not.
    return *this == ParagraphStyle();
}

bool operator==(const ParagraphStyle& a, const ParagraphStyle& b)
{
    // Numbers are compared exactly, without a tolerance, and tab stops in order, so the same stops
    // listed in another order are unequal.
    return a.alignment == b.alignment && a.lineBreakMode == b.lineBreakMode &&
           a.baseWritingDirection == b.baseWritingDirection && a.lineSpacing == b.lineSpacing &&
           a.paragraphSpacing == b.paragraphSpacing && a.paragraphSpacingBefore == b.paragraphSpacingBefore &&
           a.headIndent == b.headIndent && a.firstLineHeadIndent == b.firstLineHeadIndent &&
           a.tailIndent == b.tailIndent && a.minimumLineHeight == b.minimumLineHeight &&
           a.maximumLineHeight == b.maximumLineHeight && a.lineHeightMultiple == b.lineHeightMultiple &&
           a.defaultTabInterval == b.defaultTabInterval && a.hyphenationFactor == b.hyphenationFactor &&
           a.tighteningFactorForTruncation == b.tighteningFactorForTruncation &&
           a.allowsDefaultTighteningForTruncation == b.allowsDefaultTighteningForTruncation &&
           a.headerLevel == b.headerLevel && a.tabStops == b.tabStops;
}

QString ParagraphStyle::className() const
{
    return mutable_ ? QStringLiteral("NSMutableParagraphStyle") : QStringLiteral("NSParagraphStyle");
}

bool ParagraphStyle::isEqualTo(const ValueObject& other) const
{
    const auto* s = dynamic_cast<const ParagraphStyle*>(&other);
    return s && *this == *s;
}

QString ParagraphStyle::description() const
{
    // The order must follow the numbers of TextAlignment; a value outside 0 to 4 prints as "?".
    static const char* const alignments[] = {"left", "right", "center", "justified", "natural"};
    const int a = static_cast<int>(alignment);
    QString out = QStringLiteral("Alignment %1, LineSpacing %2, ParagraphSpacing %3, ParagraphSpacingBefore %4, "
                                 "HeadIndent %5, TailIndent %6, FirstLineHeadIndent %7, LineHeight %8/%9, "
                                 "LineHeightMultiple %10, LineBreakMode %11, Tabs (")
                      .arg(QLatin1String(a >= 0 && a <= 4 ? alignments[a] : "?"), number(lineSpacing),
                           number(paragraphSpacing), number(paragraphSpacingBefore), number(headIndent),
                           number(tailIndent), number(firstLineHeadIndent), number(minimumLineHeight),
                           number(maximumLineHeight))
                      .arg(number(lineHeightMultiple))
                      .arg(static_cast<int>(lineBreakMode));
    for (size_t i = 0; i < tabStops.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(' ');
        // A centre tab at 100 prints as 100C. The clamp keeps the index inside the five letters,
        // so a stray alignment of 7 prints as N.
        out += number(tabStops[i].location) + QLatin1Char("LRCJN"[std::clamp(static_cast<int>(tabStops[i].alignment), 0, 4)]);
    }
    out += QStringLiteral("), DefaultTabInterval %1, HyphenationFactor %2, HeaderLevel %3")
               .arg(number(defaultTabInterval), number(hyphenationFactor))
               .arg(headerLevel);
    return out;
}

std::shared_ptr<ValueObject> ParagraphStyle::clone() const
{
    // The copy constructor carries the mutable flag along, so a clone keeps its class name.
    return std::make_shared<ParagraphStyle>(*this);
}

}  // namespace platform
