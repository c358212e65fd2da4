#pragma once

#include "platform/core/base/Value.h"

#include <QFont>
#include <QString>

#include <memory>

namespace platform {

// A font value: the name it was asked for and a point size. Families that are
// not installed (the Helvetica family, the system font, ...) are drawn and
// measured with a metric-compatible installed family from a fixed table, while
// the font keeps its own name, so archives and exports carry the original.
// Equality compares name and size.
class Font final : public ValueObject {
public:
    // Symbolic traits as the original numbers them.
    enum Trait : unsigned {
        ItalicTrait = 1u << 0,
        BoldTrait = 1u << 1,
    };

    // Weights of the system font, on the original's -1..1 scale.
    static constexpr double WeightUltraLight = -0.8;
    static constexpr double WeightThin = -0.6;
    static constexpr double WeightLight = -0.4;
    static constexpr double WeightRegular = 0.0;
    static constexpr double WeightMedium = 0.23;
    static constexpr double WeightSemibold = 0.3;
    static constexpr double WeightBold = 0.4;
    static constexpr double WeightHeavy = 0.56;
    static constexpr double WeightBlack = 0.62;

    // Helvetica 12, the default font of text without a font attribute.
    Font();

    // Any name answers a font (substituted when not installed); an empty name
    // means Helvetica. A size of 0 or less, or one that is not finite, means
    // 12 points.
    static Font fontWithName(const QString& name, double size);
    static Font systemFontOfSize(double size);
    static Font boldSystemFontOfSize(double size);
    static Font systemFontOfSize(double size, double weight);
    static Font userFontOfSize(double size);  // Helvetica
    static double systemFontSize() { return 13.0; }
    // The font used where text has no font attribute (Helvetica 12).
    static Font defaultFont() { return Font(); }

    const QString& fontName() const { return name_; }
    QString familyName() const;  // "Helvetica Neue" for "Helvetica Neue Bold"
    QString displayName() const { return name_; }
    double pointSize() const { return size_; }
    unsigned symbolicTraits() const;
    bool isBold() const { return (symbolicTraits() & BoldTrait) != 0; }
    bool isItalic() const { return (symbolicTraits() & ItalicTrait) != 0; }
    bool isSystemFont() const;

    // The same name at another size.
    Font fontWithSize(double size) const;

    // The installed family this font is drawn with.
    QString resolvedFamily() const;
    // A Qt font for drawing and measuring whose pixel size equals the point
    // size (1 point = 1 logical pixel, at most 10,000), no hinting.
    QFont qFont() const;

    // Metrics in points.
    double ascender() const;
    double descender() const;  // negative, below the baseline
    double leading() const;
    double capHeight() const;
    double xHeight() const;
    // ascender - descender + leading: the height of one line of this font.
    double defaultLineHeightForFont() const;
    // Advance width of a plain string in this font.
    double widthOfString(const QString& string) const;

    friend bool operator==(const Font& a, const Font& b);

    // ValueObject
    ValueKind valueKind() const override { return ValueKind::Font; }
    QString className() const override { return QStringLiteral("NSFont"); }
    bool isEqualTo(const ValueObject& other) const override;
    QString description() const override;  // "\"Helvetica Neue\" 14pt"
    std::shared_ptr<ValueObject> clone() const override;

private:
    Font(QString name, double size);

    QString name_;
    double size_ = 12.0;
};

}  // namespace platform
