#include "quicklook/KQGeneratorRTFFromFileDict.h"

#include "foundation/KQAttributedStringHelper.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

using platform::AttributedString;
using platform::Dictionary;
using platform::Value;

namespace {

// The attributed form under richKey when present, else the plain text under
// plainKey, looked at where the document holds it.
struct TextIn {
    TextIn(const Value& richValue, const Value& plainValue)
        : rich(richValue.as<AttributedString>()), plain(rich ? QString() : plainValue.string())
    {
    }
    bool isEmpty() const { return rich ? rich->string().isEmpty() : plain.isEmpty(); }
    const AttributedString* rich;
    QString plain;
};

// The attributed form under richKey when present, else the plain text under plainKey.
AttributedString textOf(const Dictionary& dict, const QString& richKey, const QString& plainKey)
{
    if (const AttributedString* rich = dict.value(richKey).as<AttributedString>())
        return *rich;
    return KQGeneratorRTFFromFileDict::stringAttributed(dict.value(plainKey).string());
}

// The fields of an item the preview shows, found in one pass over its
// entries: an outline's preview reads every item, and looking each field up
// on its own walks the entries again for each.
struct ItemFields {
    explicit ItemFields(const Dictionary& item)
    {
        for (const auto& [key, value] : item) {
            const QStringView k(key);
            switch (k.size()) {
            case 5:
                if (k == u"layer")
                    layer = &value;
                break;
            case 8:
                if (k == u"itemText")
                    text = &value;
                else if (k == u"category")
                    category = &value;
                break;
            case 9:
                if (k == u"notesText")
                    note = &value;
                else if (k == u"isChecked")
                    isChecked = &value;
                break;
            case 16:
                if (k == u"imageAttachments")
                    images = &value;
                break;
            case 18:
                if (k == u"itemTextAttributed")
                    richText = &value;
                break;
            case 19:
                if (k == u"notesTextAttributed")
                    richNote = &value;
                break;
            default:
                break;
            }
        }
    }
    static const Value& none()
    {
        static const Value null;
        return null;
    }
    const Value* layer = &none();
    const Value* text = &none();
    const Value* richText = &none();
    const Value* note = &none();
    const Value* richNote = &none();
    const Value* images = &none();
    const Value* category = &none();
    const Value* isChecked = &none();
};

QString bulletForLevel(int level)
{
    switch (level) {
    case 0: return QStringLiteral("-");
    case 1: return QStringLiteral("\u2043");
    case 2: return QStringLiteral("\u2022");
    case 3: return QStringLiteral("\u25E6");
    default: return QStringLiteral("\u30FB");
    }
}

}  // namespace

AttributedString KQGeneratorRTFFromFileDict::stringAttributed(const QString& string)
{
    return AttributedString(string);
}

AttributedString KQGeneratorRTFFromFileDict::exportAsStyledText(const Dictionary& dict, float size,
                                                                const platform::Color& color)
{
    return exportAsStyledText(dict, size, color, std::numeric_limits<qsizetype>::max());
}

AttributedString KQGeneratorRTFFromFileDict::exportAsStyledText(const Dictionary& dict, float size,
                                                                const platform::Color&, qsizetype maximumLength)
{
    Lines lines(size, maximumLength);
    lines.begin(dict);
    for (const Value& entry : dict.value(QStringLiteral("outlineContent")).array())
        lines.item(entry);
    return lines.result();
}

// The preview's text as it is put together. Every piece is given the one
// style of the preview as it is appended, and a piece of the same style as
// the one before it extends that run, so the text holds a few runs instead of
// several for every item: restyling each run of a large outline would
// otherwise make a dictionary, a font and a colour for each.
class KQGeneratorRTFFromFileDict::Lines::Text {
public:
    explicit Text(float size) : size_(size) {}

    qsizetype length() const { return text_.size(); }

    void append(const AttributedString& piece)
    {
        text_ += piece.string();
        for (const platform::AttributeRun& run : piece.runs())
            extend(run.length, styled(run.attributes));
    }

    void append(const TextIn& text)
    {
        if (text.rich)
            append(*text.rich);
        else
            appendPlain(text.plain);
    }

    // A text without attributes, as stringAttributed() makes it.
    void appendPlain(const QString& literal)
    {
        if (literal.isEmpty())
            return;
        text_ += literal;
        if (plain_ < 0)
            plain_ = styled(Dictionary());
        extend(literal.size(), plain_);
    }

    // Spaces without attributes, appended in place.
    void appendSpaces(qsizetype count)
    {
        if (count <= 0)
            return;
        text_.resize(text_.size() + count, QLatin1Char(' '));
        if (plain_ < 0)
            plain_ = styled(Dictionary());
        extend(count, plain_);
    }

    // The whole text in the preview's style.
    AttributedString result() const
    {
        const AttributedString text = AttributedString::withRuns(text_, runs_).value_or(AttributedString(text_));
        return KQAttributedStringHelper::unifyAttributedStringStyle(text, size_, platform::Color::blackColor());
    }

private:
    // A piece in the style numbered `style` extends the last run when the
    // two styles are equal. Every item switches between the plain style and
    // its texts' style several times, so whether two styles are equal is
    // worked out once for each pair.
    void extend(qint64 length, int style)
    {
        if (!runs_.empty() && (style == lastStyle_ || sameStyle(style, lastStyle_))) {
            runs_.back().length += length;
        } else {
            runs_.push_back({length, styles_[size_t(style)].second});
        }
        lastStyle_ = style;
    }

    bool sameStyle(int a, int b)
    {
        const std::pair<int, int> key = std::minmax(a, b);
        for (const auto& [pair, same] : comparisons_)
            if (pair == key)
                return same;
        const bool same = styles_[size_t(a)].second == styles_[size_t(b)].second;
        comparisons_.emplace_back(key, same);
        return same;
    }

    // A document's texts share a few styles: each is restyled once. The
    // style met last is tried first, since consecutive items mostly share it.
    int styled(const Dictionary& attributes)
    {
        if (lastRich_ >= 0 && styles_[size_t(lastRich_)].first == attributes)
            return lastRich_;
        for (size_t i = 0; i < styles_.size(); ++i)
            if (styles_[i].first == attributes)
                return lastRich_ = int(i);
        const AttributedString one = KQAttributedStringHelper::unifyAttributedStringStyle(
            AttributedString(QStringLiteral(" "), attributes), size_, platform::Color::blackColor());
        styles_.emplace_back(attributes, one.runs().empty() ? attributes : one.runs().front().attributes);
        return lastRich_ = int(styles_.size() - 1);
    }

    float size_;
    QString text_;
    std::vector<platform::AttributeRun> runs_;
    std::vector<std::pair<Dictionary, Dictionary>> styles_;  // original, restyled
    std::vector<std::pair<std::pair<int, int>, bool>> comparisons_;
    int lastStyle_ = -1;  // of the last run
    int lastRich_ = -1;   // the style styled() answered last
    int plain_ = -1;      // the style of texts without attributes
};

KQGeneratorRTFFromFileDict::Lines::Lines(float size, qsizetype maximumLength)
    : size_(size), maximumLength_(maximumLength)
{
}

KQGeneratorRTFFromFileDict::Lines::~Lines() = default;

void KQGeneratorRTFFromFileDict::Lines::begin(const Dictionary& dict)
{
    text_ = std::make_unique<Text>(size_);
    cut_ = false;
    text_->appendPlain(QStringLiteral("\n"));
    const AttributedString title = textOf(dict, QStringLiteral("titleAttributed"), QStringLiteral("title"));
    if (!title.string().isEmpty()) {
        text_->appendPlain(QStringLiteral("     "));
        text_->append(title);
        text_->appendPlain(QStringLiteral("\n\n"));
    }
    categories_ = dict.value(QStringLiteral("categories")).array();
    hasCategories_ = dict.contains(QStringLiteral("categories"));
}

void KQGeneratorRTFFromFileDict::Lines::item(const Value& entry)
{
    if (!text_ || cut_)
        return;
    Text& out = *text_;
    auto append = [&out](const QString& literal) { out.appendPlain(literal); };
    if (out.length() >= maximumLength_) {
        append(QStringLiteral("     \u2026\n\n"));
        cut_ = true;
        return;
    }
    const ItemFields item(entry.dictionary());
    const int level = item.layer->intValue();

    // Levels come from the file: the indentation is bounded so a hostile
    // value can't make the preview enormous.
    const int indentLevels = std::clamp(level, 0, 1000);
    // Appended piece by piece: a line of pieces joined first costs a
    // string of its own for every item.
    out.appendSpaces(5 + qsizetype(indentLevels) * 9);
    append(bulletForLevel(level));
    append(QStringLiteral("  "));
    out.append(TextIn(*item.richText, *item.text));

    const TextIn note(*item.richNote, *item.note);
    if (!note.isEmpty()) {
        append(QStringLiteral(" ("));
        out.append(note);
        append(QStringLiteral(")"));
    }

    const qsizetype images = item.images->array().size();
    for (qsizetype i = 0; i < images; ++i)
        append(QStringLiteral(" <Img.>"));

    const int category = item.category->intValue();
    if (category >= 0 && hasCategories_ && category < categories_.size()) {
        append(QStringLiteral(" ["));
        append(categories_.at(category)[QStringLiteral("name")].string());
        append(QStringLiteral("]"));
    }

    if (item.isChecked->boolValue())
        append(QStringLiteral("  \u2714"));

    append(QStringLiteral("\n\n"));
}

AttributedString KQGeneratorRTFFromFileDict::Lines::result()
{
    if (!text_)
        begin(Dictionary());
    return text_->result();
}
