#include "platform/core/text/Font.h"

#include "platform/core/base/Assert.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace platform {

namespace {

// Constant-initialised, so fonts can be made during static initialisation of
// other files.
constexpr QLatin1String kSystemFamily(".AppleSystemUIFont");
constexpr QLatin1String kDefaultName("Helvetica");
constexpr double kDefaultSize = 12.0;
constexpr double kMaxDrawnSize = 10000.0;

// Families the documents name that are not installed here, each with the
// metric-compatible installed families tried in order.
struct Substitute {
    const char* family;
    const char* candidates[2];
};
const Substitute kSubstitutes[] = {
    {"helvetica neue", {"Liberation Sans", "TeX Gyre Heros"}},
    {"helvetica", {"Liberation Sans", "TeX Gyre Heros"}},
    {"arial", {"Liberation Sans", "TeX Gyre Heros"}},
    {"avenir", {"Liberation Sans", "TeX Gyre Heros"}},
    {"avenir next", {"Liberation Sans", "TeX Gyre Heros"}},
    {"lucida grande", {"Liberation Sans", "TeX Gyre Heros"}},
    {"geneva", {"Liberation Sans", "TeX Gyre Heros"}},
    {"verdana", {"Liberation Sans", "TeX Gyre Heros"}},
    {".applesystemuifont", {"Liberation Sans", "TeX Gyre Heros"}},
    {"times", {"Liberation Serif", "TeX Gyre Termes"}},
    {"times new roman", {"Liberation Serif", "TeX Gyre Termes"}},
    {"times roman", {"Liberation Serif", "TeX Gyre Termes"}},
    {"georgia", {"Liberation Serif", "TeX Gyre Termes"}},
    {"palatino", {"TeX Gyre Pagella", "Liberation Serif"}},
    {"courier", {"Liberation Mono", "TeX Gyre Cursor"}},
    {"courier new", {"Liberation Mono", "TeX Gyre Cursor"}},
    {"menlo", {"Liberation Mono", "TeX Gyre Cursor"}},
    {"monaco", {"Liberation Mono", "TeX Gyre Cursor"}},
    {"andale mono", {"Liberation Mono", "TeX Gyre Cursor"}},
};
const char* const kFallbackFamilies[] = {"Liberation Sans", "TeX Gyre Heros"};

// PostScript family parts whose spelling cannot be derived by splitting words.
const std::pair<const char*, const char*> kPostScriptFamilies[] = {
    {"TimesNewRomanPS", "Times New Roman"},
    {"TimesNewRomanPSMT", "Times New Roman"},
    {"ArialMT", "Arial"},
    {"CourierNewPSMT", "Courier New"},
    {"CourierNewPS", "Courier New"},
};

// Width words (Condensed, Narrow) are no tokens: they name families of their own.
enum class TokenKind { Weight, Slant };
struct StyleToken {
    const char* text;
    TokenKind kind;
    int weight;  // QFont::Weight for weight tokens
};
const StyleToken kStyleTokens[] = {
    {"regular", TokenKind::Weight, QFont::Normal},     {"roman", TokenKind::Weight, QFont::Normal},
    {"book", TokenKind::Weight, QFont::Normal},        {"plain", TokenKind::Weight, QFont::Normal},
    {"normal", TokenKind::Weight, QFont::Normal},      {"ultralight", TokenKind::Weight, QFont::ExtraLight},
    {"extralight", TokenKind::Weight, QFont::ExtraLight}, {"thin", TokenKind::Weight, QFont::Thin},
    {"light", TokenKind::Weight, QFont::Light},        {"medium", TokenKind::Weight, QFont::Medium},
    {"semibold", TokenKind::Weight, QFont::DemiBold},  {"demibold", TokenKind::Weight, QFont::DemiBold},
    {"demi", TokenKind::Weight, QFont::DemiBold},      {"bold", TokenKind::Weight, QFont::Bold},
    {"extrabold", TokenKind::Weight, QFont::ExtraBold}, {"ultrabold", TokenKind::Weight, QFont::ExtraBold},
    {"heavy", TokenKind::Weight, QFont::ExtraBold},    {"black", TokenKind::Weight, QFont::Black},
    {"italic", TokenKind::Slant, 0},                   {"oblique", TokenKind::Slant, 0},
};

const StyleToken* styleToken(const QString& word)
{
    for (const auto& t : kStyleTokens) {
        if (word.compare(QLatin1String(t.text), Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

// "BoldOblique" -> "Bold", "Oblique"; "HelveticaNeue" -> "Helvetica", "Neue".
QStringList splitCamel(const QString& s)
{
    QStringList words;
    QString current;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const bool boundary = c.isUpper() && !current.isEmpty() &&
                              (current.back().isLower() || (i + 1 < s.size() && s[i + 1].isLower()));
        if (boundary) {
            words << current;
            current.clear();
        }
        current += c;
    }
    if (!current.isEmpty())
        words << current;
    return words;
}

struct Resolved {
    QString familyName;  // as the font reports it
    int weight = QFont::Normal;
    bool italic = false;
};

// Installed families, lower-cased -> spelling; read once.
const QHash<QString, QString>& installedFamilies()
{
    static const QHash<QString, QString> families = [] {
        QHash<QString, QString> map;
        const QStringList all = QFontDatabase::families();
        for (const QString& f : all) {
            map.insert(f.toLower(), f);
            QString compact = f.toLower();
            compact.remove(QLatin1Char(' '));
            if (!map.contains(compact))
                map.insert(compact, f);
        }
        return map;
    }();
    return families;
}

QString firstInstalled(const char* const* candidates, size_t count)
{
    const auto& installed = installedFamilies();
    for (size_t i = 0; i < count; ++i) {
        const auto it = installed.constFind(QString::fromLatin1(candidates[i]).toLower());
        if (it != installed.constEnd())
            return *it;
    }
    return QFont().defaultFamily();
}

// What the name alone tells: family and face. Needs no font database, so
// traits and family names are answered without a GUI application.
Resolved parseName(const QString& name)
{
    Resolved r;
    QStringList styleWords;
    QString family;

    if (name.startsWith(kSystemFamily)) {
        family = QString(kSystemFamily);
        styleWords = splitCamel(name.mid(kSystemFamily.size()));
    } else if (!name.contains(QLatin1Char(' ')) && name.contains(QLatin1Char('-'))) {
        // A PostScript name: "Helvetica-BoldOblique", "HelveticaNeue-Bold".
        const qsizetype dash = name.indexOf(QLatin1Char('-'));
        family = name.left(dash);
        styleWords = splitCamel(name.mid(dash + 1));
    } else {
        QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        while (words.size() > 1 && styleToken(words.last())) {
            styleWords.prepend(words.last());
            words.removeLast();
        }
        family = words.join(QLatin1Char(' '));
    }

    if (family != kSystemFamily && !family.contains(QLatin1Char(' '))) {
        bool known = false;
        for (const auto& [ps, spelled] : kPostScriptFamilies) {
            if (family == QLatin1String(ps)) {
                family = QString::fromLatin1(spelled);
                known = true;
                break;
            }
        }
        if (!known)
            family = splitCamel(family).join(QLatin1Char(' '));
    }

    for (const QString& word : styleWords) {
        if (const StyleToken* t = styleToken(word)) {
            if (t->kind == TokenKind::Weight)
                r.weight = t->weight;
            else if (t->kind == TokenKind::Slant)
                r.italic = true;
        }
    }
    r.familyName = family;
    return r;
}

// The installed family a parsed family is drawn with: the fixed table first,
// so the same name draws the same way on every machine, then the family
// itself when installed, else the default sans-serif.
QString drawingFamilyFor(const QString& family)
{
    const QString lower = family.toLower();
    for (const auto& s : kSubstitutes) {
        if (lower == QLatin1String(s.family))
            return firstInstalled(s.candidates, 2);
    }
    const auto& installed = installedFamilies();
    QString compact = lower;
    compact.remove(QLatin1Char(' '));
    auto it = installed.constFind(lower);
    if (it == installed.constEnd())
        it = installed.constFind(compact);
    return it != installed.constEnd() ? *it : firstInstalled(kFallbackFamilies, 2);
}

std::mutex& cacheMutex()
{
    static std::mutex mutex;
    return mutex;
}

// One parse per name for the whole process, under a lock, so fonts can be
// made and asked on any thread.
Resolved resolve(const QString& name)
{
    static QHash<QString, Resolved> cache;
    std::lock_guard<std::mutex> lock(cacheMutex());
    auto it = cache.constFind(name);
    if (it == cache.constEnd())
        it = cache.insert(name, parseName(name));
    return *it;
}

QString drawingFamily(const QString& name)
{
    KQ_ASSERT(QGuiApplication::instance() != nullptr, "Drawing and measuring fonts need a QGuiApplication");
    const Resolved parsed = resolve(name);
    static QHash<QString, QString> cache;
    std::lock_guard<std::mutex> lock(cacheMutex());
    auto it = cache.constFind(parsed.familyName);
    if (it == cache.constEnd())
        it = cache.insert(parsed.familyName, drawingFamilyFor(parsed.familyName));
    return *it;
}

// Qt sizes fonts in points of its own DPI; this factor makes 1 point of ours
// one logical pixel whatever that DPI is.
double pointScale()
{
    static const double scale = [] {
        QFont probe(QStringLiteral("Liberation Sans"));
        probe.setPointSizeF(72.0);
        const int pixels = QFontInfo(probe).pixelSize();
        return pixels > 0 ? 72.0 / pixels : 1.0;
    }();
    return scale;
}

double sanitizedSize(double size)
{
    return std::isfinite(size) && size > 0 ? size : kDefaultSize;
}

QString weightSuffix(double weight)
{
    if (weight <= Font::WeightUltraLight)
        return QStringLiteral("UltraLight");
    if (weight <= Font::WeightThin)
        return QStringLiteral("Thin");
    if (weight <= Font::WeightLight)
        return QStringLiteral("Light");
    if (weight < Font::WeightMedium)
        return QString();
    if (weight < Font::WeightSemibold)
        return QStringLiteral("Medium");
    if (weight < Font::WeightBold)
        return QStringLiteral("Semibold");
    if (weight < Font::WeightHeavy)
        return QStringLiteral("Bold");
    if (weight < Font::WeightBlack)
        return QStringLiteral("Heavy");
    return QStringLiteral("Black");
}

// A QFont made from a name and size, and its line metrics once asked.
struct DrawnFont {
    QFont font;
    bool measured = false;
    double ascent = 0;
    double descent = 0;
    double leading = 0;
};

struct DrawnFontKey {
    QString name;
    double size;
    friend bool operator==(const DrawnFontKey&, const DrawnFontKey&) = default;
};

size_t qHash(const DrawnFontKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.name, key.size);
}

// Making a QFont and finding its engine again costs more than laying out a
// line of an outline's text, and every run measured asks for one. A document
// uses few fonts, so each thread keeps those it made (Qt's fonts are not
// shared across threads); a file naming many sizes only refills the table.
constexpr qsizetype kDrawnFontsKept = 256;

DrawnFont makeDrawnFont(const QString& name, double size)
{
    const Resolved r = resolve(name);
    const QString family = drawingFamily(name);
    QFont f(family);
    // A size from a damaged file must not overflow Qt's fixed-point layout.
    f.setPointSizeF(std::min(size, kMaxDrawnSize) * pointScale());
    // The substitutes have a regular and a bold face only; snapping to them
    // keeps the drawn face in line with the traits (a medium face is not bold).
    const bool substituted = QString(family).remove(QLatin1Char(' ')).compare(
                                 QString(r.familyName).remove(QLatin1Char(' ')), Qt::CaseInsensitive) != 0;
    const int weight = substituted ? (r.weight >= QFont::DemiBold ? QFont::Bold : QFont::Normal) : r.weight;
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setItalic(r.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    f.setKerning(true);
    return DrawnFont{f};
}

DrawnFont& drawnFont(const QString& name, double size)
{
    thread_local QHash<DrawnFontKey, DrawnFont> kept;
    DrawnFontKey key{name, size};
    auto it = kept.find(key);
    if (it == kept.end()) {
        if (kept.size() >= kDrawnFontsKept)
            kept.clear();
        it = kept.insert(std::move(key), makeDrawnFont(name, size));
    }
    return *it;
}

const DrawnFont& measuredFont(const QString& name, double size)
{
    DrawnFont& drawn = drawnFont(name, size);
    if (!drawn.measured) {
        const QFontMetricsF m(drawn.font);
        drawn.ascent = m.ascent();
        drawn.descent = m.descent();
        drawn.leading = m.leading();
        drawn.measured = true;
    }
    return drawn;
}

}  // namespace

Font::Font() : name_(QString(kDefaultName)), size_(kDefaultSize) {}

Font::Font(QString name, double size) : name_(std::move(name)), size_(sanitizedSize(size)) {}

Font Font::fontWithName(const QString& name, double size)
{
    return Font(name.isEmpty() ? QString(kDefaultName) : name, size);
}

Font Font::systemFontOfSize(double size)
{
    return Font(QString(kSystemFamily), size);
}

Font Font::boldSystemFontOfSize(double size)
{
    return Font(QString(kSystemFamily) + QStringLiteral("Bold"), size);
}

Font Font::systemFontOfSize(double size, double weight)
{
    return Font(QString(kSystemFamily) + weightSuffix(weight), size);
}

Font Font::userFontOfSize(double size)
{
    return Font(QString(kDefaultName), size);
}

QString Font::familyName() const
{
    // PostScript names lose their spaces ("DejaVuSans-Bold"); an installed
    // family gives back the spelling that word splitting cannot guess.
    const QString parsed = resolve(name_).familyName;
    if (!QGuiApplication::instance() || parsed.startsWith(QLatin1Char('.')))
        return parsed;
    QString compact = parsed.toLower();
    compact.remove(QLatin1Char(' '));
    std::lock_guard<std::mutex> lock(cacheMutex());
    const auto& installed = installedFamilies();
    const auto it = installed.constFind(compact);
    return it != installed.constEnd() ? *it : parsed;
}

unsigned Font::symbolicTraits() const
{
    const Resolved r = resolve(name_);
    unsigned traits = 0;
    if (r.weight >= QFont::DemiBold)
        traits |= BoldTrait;
    if (r.italic)
        traits |= ItalicTrait;
    return traits;
}

bool Font::isSystemFont() const
{
    return name_.startsWith(kSystemFamily);
}

Font Font::fontWithSize(double size) const
{
    return Font(name_, size);
}

QString Font::resolvedFamily() const
{
    return drawingFamily(name_);
}

QFont Font::qFont() const
{
    return drawnFont(name_, size_).font;
}

double Font::ascender() const { return measuredFont(name_, size_).ascent; }
double Font::descender() const { return -measuredFont(name_, size_).descent; }
double Font::leading() const { return measuredFont(name_, size_).leading; }
double Font::capHeight() const { return QFontMetricsF(qFont()).capHeight(); }
double Font::xHeight() const { return QFontMetricsF(qFont()).xHeight(); }

double Font::defaultLineHeightForFont() const
{
    const DrawnFont& m = measuredFont(name_, size_);
    return m.ascent + m.descent + m.leading;
}

double Font::widthOfString(const QString& string) const
{
    return QFontMetricsF(qFont()).horizontalAdvance(string);
}

bool operator==(const Font& a, const Font& b)
{
    return a.name_ == b.name_ && a.size_ == b.size_;
}

bool Font::isEqualTo(const ValueObject& other) const
{
    const auto* f = dynamic_cast<const Font*>(&other);
    return f && *this == *f;
}

QString Font::description() const
{
    return QStringLiteral("\"%1\" %2pt").arg(name_, QString::number(size_, 'g', 10));
}

std::shared_ptr<ValueObject> Font::clone() const
{
    return std::make_shared<Font>(*this);
}

}  // namespace platform
