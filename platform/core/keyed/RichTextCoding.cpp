/*
 * Turns colours, fonts, paragraph styles and attributed strings into objects of a keyed archive
 * and back. Encoding chooses by the type a value holds, decoding by the Kind that kindOf derives
 * from the archived class name, and both hand over to one function per type. An encoder begins an
 * object to get its uid, collects the fields, and ends the object under its class name. A decoder
 * reads fields from the source, reports trouble through its fail and answers nothing. Nested
 * values go through the sink or source with the current depth, and the source also keeps the fonts
 * and colours that decoders share.
 */
#include "platform/core/keyed/RichTextCoding.h"

#include "platform/core/keyed/AttributeRunTable.h"
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/ParagraphStyle.h"

#include <QColorSpace>
#include <QLocale>

#include <cmath>
#include <cstring>

namespace platform {

namespace {

// The paragraph style's double fields and their archive keys.
const std::pair<const char*, double ParagraphStyle::*> paragraphDoubleFields[] = {
    {"NSLineSpacing", &ParagraphStyle::lineSpacing},
    {"NSParagraphSpacing", &ParagraphStyle::paragraphSpacing},
    {"NSParagraphSpacingBefore", &ParagraphStyle::paragraphSpacingBefore},
    {"NSHeadIndent", &ParagraphStyle::headIndent},
    {"NSFirstLineHeadIndent", &ParagraphStyle::firstLineHeadIndent},
    {"NSTailIndent", &ParagraphStyle::tailIndent},
    {"NSMinLineHeight", &ParagraphStyle::minimumLineHeight},
    {"NSMaxLineHeight", &ParagraphStyle::maximumLineHeight},
    {"NSLineHeightMultiple", &ParagraphStyle::lineHeightMultiple},
    {"NSDefaultTabInterval", &ParagraphStyle::defaultTabInterval},
};

using PlistType = BinaryPropertyList::Type;

// Only a view is made, so the characters must outlive it; the callers pass string literals,
// directly or from the table above.
QLatin1StringView key(const char* s)
{
    return QLatin1StringView(s);
}

// Colour archive spaces ("NSColorSpace").
enum ArchivedSpace : qint64 {
    // These numbers stand in saved files, so they must keep their values: encodeColor writes them
    // and decodeColor switches on them.
    CalibratedRGBSpace = 1,
    DeviceRGBSpace = 2,
    CalibratedWhiteSpace = 3,
    DeviceWhiteSpace = 4,
    DeviceCMYKSpace = 5,
    CatalogSpace = 6,
};
constexpr qint64 SRGBColorSpaceID = 7;  // "NSID" of the sRGB colour space
constexpr int MaximumDepth = 512;       // as the archiver and unarchiver

// Components as decimal text separated by spaces. The shortest text that
// reads back to the same double, so colours survive any number of saves
// (the original writes ten significant digits; its values read back to
// themselves this way too).
QByteArray componentText(const std::vector<double>& values, bool terminated)
{
    // The values 0.5, 1 and 0 become "0.5 1 0". An empty list gives empty text, or a lone NUL when
    // terminated.
    QByteArray out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            out += ' ';
        const double v = values[i] == 0 ? 0.0 : values[i];  // no "-0"
        out += QByteArray::number(v, 'g', QLocale::FloatingPointShortest);
    }
    // The NUL becomes part of the data and counts in its length. The older colour keys are written
    // with it and "NSComponents" without; parseComponents reads both.
    if (terminated)
        out += '\0';
    return out;
}

// Up to eight numbers separated by white space, up to a NUL; a number that
// does not read (or is not finite) counts as 0. Every colour of a document
// goes through here, so the words are read in place.
std::vector<double> parseComponents(QByteArrayView text)
{
    // For example "1 0.5 x" gives 1, 0.5 and 0. The answer may hold fewer numbers than a colour
    // needs, even none, so callers read it through component().
    std::vector<double> values;
    // A view need not end in a NUL, so without one the whole view is the text. Every read below is
    // bounded by end and not by a terminator.
    const qsizetype nul = text.indexOf('\0');
    const qsizetype end = nul < 0 ? text.size() : nul;
    const char* p = text.constData();
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
    auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    qsizetype i = 0;
    while (values.size() < 8) {
        while (i < end && isSpace(p[i]))
            ++i;
        if (i == end)
            break;
        const qsizetype from = i;
        while (i < end && !isSpace(p[i]))
            ++i;
        bool ok = false;
        const double v = QByteArrayView(p + from, i - from).toDouble(&ok);
        // A bad word still takes its place as 0, so the numbers after it keep their meaning: "1 x
        // 0.5" stays red 1, green 0, blue 0.5.
        values.push_back(ok && std::isfinite(v) ? v : 0.0);
    }
    return values;
}

// Supplies what a short list lacks. Callers pass 0 for colour parts and 1 for alpha, so "1 0 0"
// reads as opaque red.
double component(const std::vector<double>& values, size_t i, double fallback)
{
    return i < values.size() ? values[i] : fallback;
}

// RGB or white components without alpha when it is 1, as the original writes them.
std::vector<double> legacyComponents(const Color& c)
{
    // The last component is taken to be alpha: 1, 0, 0, 1 shortens to 1, 0, 0, while an alpha of
    // 0.5 keeps all four. Decoding gives a missing alpha the value 1, so nothing is lost.
    std::vector<double> values = c.components();
    if (!values.empty() && values.back() == 1.0)
        values.pop_back();
    return values;
}

// Built on the first call and kept for the life of the process, because every archive with an sRGB
// colour needs the same bytes. It may be empty, and encodeColorSpace then leaves the profile out.
const QByteArray& sRGBProfile()
{
    static const QByteArray profile = QColorSpace(QColorSpace::SRgb).iccProfile();
    return profile;
}

// --- Encoding -----------------------------------------------------------------

quint64 encodeColor(RichTextCoding::Sink& sink, const Color& color, int depth);

// Writes the sRGB colour space once per sink and answers the same uid for every later colour, so
// the profile is not repeated with each of them.
quint64 encodeColorSpace(RichTextCoding::Sink& sink, int depth)
{
    const QString memoKey = QStringLiteral("NSColorSpace sRGB");
    if (auto uid = sink.memo(memoKey))
        return *uid;
    BinaryPropertyListWriter& w = sink.writer();
    const quint64 uid = sink.beginObject();
    RichTextCoding::Fields f(w);
    f.add(QStringLiteral("NSID"), w.addInteger(SRGBColorSpaceID));
    if (!sRGBProfile().isEmpty())
        sink.addObject(f, QStringLiteral("NSICC"), Value(sRGBProfile()), depth);
    sink.endObject(uid, QStringLiteral("NSColorSpace"), f);
    sink.remember(memoKey, uid);
    return uid;
}

// Every form starts with its space code, which decodeColor requires. The remaining fields depend
// on the space, and the catalog and sRGB forms also refer to further objects.
quint64 encodeColor(RichTextCoding::Sink& sink, const Color& color, int depth)
{
    BinaryPropertyListWriter& w = sink.writer();
    const quint64 uid = sink.beginObject();
    RichTextCoding::Fields f(w);
    auto space = [&](qint64 code) { f.add(QStringLiteral("NSColorSpace"), w.addInteger(code)); };
    switch (color.colorSpace()) {
    case Color::Space::Catalog:
        space(CatalogSpace);
        sink.addObject(f, QStringLiteral("NSCatalogName"), Value(color.catalogNameComponent()), depth);
        sink.addObject(f, QStringLiteral("NSColorName"), Value(color.colorNameComponent()), depth);
        // The colour the name stands for is saved with it, so decodeColor can show the same colour
        // where the name means nothing.
        sink.addObject(f, QStringLiteral("NSColor"), Value(color.resolved()), depth);
        break;
    case Color::Space::SRGB:
        // The component form: the components in their own space, and the same
        // colour in calibrated RGB for readers of the older form.
        space(CalibratedRGBSpace);
        f.add(QStringLiteral("NSComponents"), w.addData(componentText(color.components(), false)));
        // The colour space is an object of its own below the colour, hence the depth of one more.
        f.add(QStringLiteral("NSCustomColorSpace"), w.addUid(encodeColorSpace(sink, depth + 1)));
        f.add(QStringLiteral("NSRGB"), w.addData(componentText(legacyComponents(color), true)));
        break;
    case Color::Space::DeviceRGB:
    case Color::Space::CalibratedRGB:
    case Color::Space::GenericRGB:
        // Generic RGB shares the calibrated code, so such a colour reads back as calibrated RGB
        // with the same components.
        space(color.colorSpace() == Color::Space::DeviceRGB ? DeviceRGBSpace : CalibratedRGBSpace);
        f.add(QStringLiteral("NSRGB"), w.addData(componentText(legacyComponents(color), true)));
        break;
    case Color::Space::DeviceWhite:
    case Color::Space::CalibratedWhite:
        space(color.colorSpace() == Color::Space::DeviceWhite ? DeviceWhiteSpace : CalibratedWhiteSpace);
        f.add(QStringLiteral("NSWhite"), w.addData(componentText(legacyComponents(color), true)));
        break;
    }
    sink.endObject(uid, QStringLiteral("NSColor"), f);
    return uid;
}

// Only the name and size identify the font again: decodeFont reads these two fields and ignores
// the flags.
quint64 encodeFont(RichTextCoding::Sink& sink, const Font& font, int depth)
{
    BinaryPropertyListWriter& w = sink.writer();
    const quint64 uid = sink.beginObject();
    RichTextCoding::Fields f(w);
    sink.addObject(f, QStringLiteral("NSName"), Value(font.fontName()), depth);
    f.add(QStringLiteral("NSSize"), w.addDouble(font.pointSize()));
    // The flags' meaning is not known; fonts chosen by users carry 16.
    f.add(QStringLiteral("NSfFlags"), w.addInteger(16));
    sink.endObject(uid, QStringLiteral("NSFont"), f);
    return uid;
}

// Takes no depth, since a tab stop holds only plain numbers; encodeParagraphStyle checks the depth
// before it calls this.
quint64 encodeTextTab(RichTextCoding::Sink& sink, const TextTab& tab)
{
    BinaryPropertyListWriter& w = sink.writer();
    const quint64 uid = sink.beginObject();
    RichTextCoding::Fields f(w);
    f.add(QStringLiteral("NSLocation"), w.addDouble(tab.location));
    f.add(QStringLiteral("NSTextAlignment"), w.addInteger(qint64(tab.alignment)));
    sink.endObject(uid, QStringLiteral("NSTextTab"), f);
    return uid;
}

// Only keys whose name and type the known descriptions of the format agree on
// are written, each only when it differs from the default. Writing direction
// and header level are read but not written (their stored form is unsure).
quint64 encodeParagraphStyle(RichTextCoding::Sink& sink, const ParagraphStyle& style, bool isMutable, int depth)
{
    BinaryPropertyListWriter& w = sink.writer();
    // The defaults to compare with. A field left out here is read back as the default of a new
    // ParagraphStyle, so changing a default there also changes how files already saved are read.
    const ParagraphStyle d;
    const quint64 uid = sink.beginObject();
    RichTextCoding::Fields f(w);
    if (style.alignment != d.alignment)
        f.add(QStringLiteral("NSAlignment"), w.addInteger(qint64(style.alignment)));
    if (style.lineBreakMode != d.lineBreakMode)
        f.add(QStringLiteral("NSLineBreakMode"), w.addInteger(qint64(style.lineBreakMode)));
    // The comparison is exact, so even a tiny difference from the default is written and survives
    // the round trip.
    for (const auto& [name, field] : paragraphDoubleFields)
        if (style.*field != d.*field)
            f.add(QString::fromLatin1(name), w.addDouble(style.*field));
    if (style.hyphenationFactor != d.hyphenationFactor)
        f.add(QStringLiteral("NSHyphenationFactor"), w.addDouble(style.hyphenationFactor));
    if (style.tighteningFactorForTruncation != d.tighteningFactorForTruncation)
        f.add(QStringLiteral("NSTighteningFactorForTruncation"), w.addDouble(style.tighteningFactorForTruncation));
    if (style.allowsDefaultTighteningForTruncation)
        f.add(QStringLiteral("NSAllowsTighteningForTruncation"), w.addInteger(1));
    // Tab stops have three stored states, which decodeTabStops tells apart: no field for the
    // default stops, a nil reference for none, and an array for a list of them.
    if (style.tabStops != d.tabStops) {
        quint64 tabs = 0;  // no tab stops at all: a nil reference
        if (!style.tabStops.empty()) {
            // The array lies one level below the style and its tabs two. They are written here by
            // hand, not through addObject, so the limit must be checked here: a style at depth 510
            // may have tab stops, one at 511 may not.
            if (depth + 2 > MaximumDepth) {
                sink.fail(QStringLiteral("The value is nested too deeply to archive"));
                return 0;
            }
            tabs = sink.beginObject();
            // The members are references to the tab objects, not the objects themselves;
            // decodeTabStops refuses a member of any other type.
            std::vector<quint32> members;
            for (const TextTab& tab : style.tabStops)
                members.push_back(w.addUid(encodeTextTab(sink, tab)));
            RichTextCoding::Fields array(w);
            array.add(QStringLiteral("NS.objects"), w.addArray(members));
            sink.endObject(tabs, QStringLiteral("NSArray"), array);
        }
        f.add(QStringLiteral("NSTabStops"), w.addUid(tabs));
    }
    // The class name alone records whether the style is mutable; no field says so.
    sink.endObject(uid, isMutable ? QStringLiteral("NSMutableParagraphStyle") : QStringLiteral("NSParagraphStyle"), f);
    return uid;
}

// An attributed string has three stored forms. Without runs only the text is written, with one run
// its dictionary is stored directly, and with several a list of dictionaries goes with a run
// table.
quint64 encodeAttributedString(RichTextCoding::Sink& sink, const AttributedString& s, bool isMutable, int depth)
{
    BinaryPropertyListWriter& w = sink.writer();
    const quint64 uid = sink.beginObject();
    RichTextCoding::Fields f(w);
    // The text is archived with the same mutability as the attributed string around it.
    Value text(s.string());
    text.setMutable(isMutable);
    sink.addObject(f, QStringLiteral("NSString"), text, depth);
    const std::vector<AttributeRun>& runs = s.runs();
    if (runs.size() == 1) {
        sink.addObject(f, QStringLiteral("NSAttributes"), Value(runs.front().attributes), depth);
    } else if (runs.size() > 1) {
        // Each distinct dictionary once, in order of first use; the run table
        // refers to them by index.
        std::vector<Dictionary> distinct;
        std::vector<AttributeRunTable::Run> table;
        // Runs of lengths 3, 2 and 4 with attributes A, B and A give the list A, B and the table
        // entries (3, 0), (2, 1), (4, 0). The search is linear, so its cost grows with the runs
        // times the distinct dictionaries.
        for (const AttributeRun& run : runs) {
            size_t index = 0;
            while (index < distinct.size() && !(distinct[index] == run.attributes))
                ++index;
            if (index == distinct.size())
                distinct.push_back(run.attributes);
            table.push_back({quint64(run.length), quint64(index)});
        }
        Array dictionaries;
        for (const Dictionary& d : distinct)
            dictionaries.append(Value(d));
        // The list and the run table are marked mutable whatever isMutable says. Reading them back
        // asks only whether they are an array and data.
        Value list(dictionaries);
        list.setMutable(true);
        sink.addObject(f, QStringLiteral("NSAttributes"), list, depth);
        Value info(AttributeRunTable::encode(table));
        info.setMutable(true);
        sink.addObject(f, QStringLiteral("NSAttributeInfo"), info, depth);
    }
    sink.endObject(uid, isMutable ? QStringLiteral("NSMutableAttributedString") : QStringLiteral("NSAttributedString"),
                   f);
    return uid;
}

// --- Decoding -----------------------------------------------------------------

std::optional<Value> decodeColor(RichTextCoding::Source& src, quint32 o, int depth);

// The colour space an object names in "NSCustomColorSpace": its NSID, or 0.
qint64 customSpaceID(RichTextCoding::Source& src, quint32 o)
{
    // An absent field, a nil reference and an object of another class all answer 0. A reading
    // error can end in 0 too, so the caller looks at src.failed() afterwards.
    const auto uid = src.uidField(o, key("NSCustomColorSpace"));
    if (!uid || *uid == 0)
        return 0;
    QString className;
    const auto space = src.archivedObject(*uid, &className);
    if (!space || className != QLatin1StringView("NSColorSpace"))
        return 0;
    return src.integerField(*space, key("NSID")).value_or(0);
}

// Settles catalog colours first, then decides which field holds the components, and only then asks
// the source for a colour already made from the same fields. Text is parsed only when that finds
// nothing.
std::optional<Value> decodeColor(RichTextCoding::Source& src, quint32 o, int depth)
{
    const auto space = src.integerField(o, key("NSColorSpace"));
    if (!space) {
        src.fail(QStringLiteral("The archive holds a colour without a colour space"));
        return std::nullopt;
    }
    if (*space == CatalogSpace) {
        // A missing name, or one that is not a string, reads as empty text. Errors met on the way
        // are looked at once, after all three fields.
        auto text = [&](const char* name) -> QString {
            const auto v = src.objectField(o, key(name), depth);
            return v && v->isString() ? v->string() : QString();
        };
        const QString catalog = text("NSCatalogName");
        const QString name = text("NSColorName");
        const auto fallback = src.objectField(o, key("NSColor"), depth);
        if (src.failed())
            return std::nullopt;
        // The archived colour comes first, then a colour known by that name, then black, so a
        // catalog colour always decodes to something once its fields were read without error.
        if (fallback && fallback->as<Color>())
            return Value(Color::colorWithCatalogName(catalog, name, *fallback->as<Color>()));
        if (auto known = Color::colorWithCatalogName(catalog, name))
            return Value(*known);
        return Value(Color::colorWithCatalogName(catalog, name, Color::blackColor()));
    }
    if (src.failed())
        return std::nullopt;
    // This is a view into the archive's bytes, not a copy. The custom space only says how to read
    // these components, so it is not looked up without them.
    const auto componentsData = src.dataViewField(o, key("NSComponents"));
    const qint64 customSpace = componentsData ? customSpaceID(src, o) : 0;
    if (src.failed())
        return std::nullopt;
    // The custom space outweighs the space code: a colour with code 1, components and a space of
    // NSID 7 is sRGB, which is just what encodeColor writes.
    const bool sRGB = componentsData && customSpace == SRGBColorSpaceID;
    const char* legacyKey = nullptr;
    switch (*space) {
    case CalibratedRGBSpace:
    case DeviceRGBSpace:
        legacyKey = "NSRGB";
        break;
    case CalibratedWhiteSpace:
    case DeviceWhiteSpace:
        legacyKey = "NSWhite";
        break;
    case DeviceCMYKSpace:
        legacyKey = "NSCYMK";
        break;
    default:
        // A code not listed above is accepted only when the components are known to be sRGB, since
        // the code is then not needed.
        if (!sRGB) {
            src.fail(QStringLiteral("The archive holds a colour in colour space %1, which is not supported").arg(*space));
            return std::nullopt;
        }
        break;
    }
    // An sRGB colour is read from its components alone, so the older field is neither fetched nor
    // made part of what identifies a shared colour.
    if (sRGB)
        legacyKey = nullptr;
    const auto legacy = legacyKey ? src.dataViewField(o, key(legacyKey)) : std::nullopt;
    // What a colour reads as depends on these fields alone: a document's
    // texts repeat a few colours over and over, each read once.
    const RichTextCoding::Source::ColorFields fields{sRGB ? 0 : *space, componentsData, legacy};
    // In these fields a space of 0 means sRGB. The other codes that get this far are 1 to 5, so an
    // sRGB colour cannot be mistaken for one of them.
    if (const Value* shared = src.sharedColor(fields))
        return *shared;
    Value color;
    if (sRGB) {
        const std::vector<double> c = parseComponents(*componentsData);
        color = Value(Color::colorWithSRGBRed(component(c, 0, 0), component(c, 1, 0), component(c, 2, 0),
                                              component(c, 3, 1)));
    } else {
        // The older field is preferred, then the components. With neither the list is empty and
        // the fallbacks decide: an RGB or white colour becomes opaque black.
        const std::vector<double> c = legacy ? parseComponents(*legacy)
                                      : componentsData ? parseComponents(*componentsData)
                                                       : std::vector<double>{};
        switch (*space) {
        case CalibratedRGBSpace:
        case DeviceRGBSpace: {
            const double r = component(c, 0, 0), g = component(c, 1, 0), b = component(c, 2, 0), a = component(c, 3, 1);
            color = Value(*space == DeviceRGBSpace ? Color::colorWithDeviceRed(r, g, b, a)
                                                   : Color::colorWithCalibratedRed(r, g, b, a));
            break;
        }
        case CalibratedWhiteSpace:
        case DeviceWhiteSpace: {
            // White colours hold two numbers, the white level and then alpha, so alpha is at index
            // 1 and not 3.
            const double white = component(c, 0, 0), a = component(c, 1, 1);
            color = Value(*space == DeviceWhiteSpace ? Color::colorWithDeviceWhite(white, a)
                                                     : Color::colorWithCalibratedWhite(white, a));
            break;
        }
        // Only CMYK arrives here: the switch above has refused any other code that is not sRGB.
        default: {
            // No CMYK colours here: the plain conversion to device RGB.
            const double k = component(c, 3, 0);
            // Cyan 0, magenta 1, yellow 1 and black 0.5 give red (1 - 0) * (1 - 0.5) = 0.5 and
            // green and blue 0. Alpha is the fifth number.
            color = Value(Color::colorWithDeviceRed((1 - component(c, 0, 0)) * (1 - k),
                                                    (1 - component(c, 1, 0)) * (1 - k),
                                                    (1 - component(c, 2, 0)) * (1 - k), component(c, 4, 1)));
            break;
        }
        }
    }
    src.rememberColor(fields, color);
    return color;
}

std::optional<Value> decodeFont(RichTextCoding::Source& src, quint32 o, int depth)
{
    const auto name = src.objectField(o, key("NSName"), depth);
    // Checked before the name itself, so that an error inside the name returns as it is and is not
    // reported as a missing name.
    if (src.failed())
        return std::nullopt;
    if (!name || !name->isString() || name->string().isEmpty()) {
        src.fail(QStringLiteral("The archive holds a font without a name"));
        return std::nullopt;
    }
    // A missing size is passed on as 0. The font comes from the source so that texts in the same
    // font share one value.
    return src.font(name->string(), src.numberField(o, key("NSSize")).value_or(0));
}

// Only 0 to 4 are turned into an alignment. Any other number, such as 7, gives the fallback, so no
// value outside that range gets into a style.
TextAlignment alignmentFrom(qint64 n, TextAlignment fallback)
{
    return n >= 0 && n <= 4 ? TextAlignment(n) : fallback;
}

// Answers false only when decoding has to stop. Missing or nil tab stops are no error and answer
// true.
bool decodeTabStops(RichTextCoding::Source& src, quint32 o, ParagraphStyle& style, int depth)
{
    const auto uid = src.uidField(o, key("NSTabStops"));
    if (!uid)
        return true;  // absent: the default tab stops
    // The field is there, so the default stops no longer apply. A nil reference, or an array
    // without a member list, leaves the style with none.
    style.tabStops.clear();
    if (*uid == 0)
        return true;
    QString className;
    const auto array = src.archivedObject(*uid, &className);
    if (!array)
        return false;
    if (className != QLatin1StringView("NSArray") && className != QLatin1StringView("NSMutableArray"))
        return src.fail(QStringLiteral("The archive holds tab stops of class %1").arg(className));
    // The array is walked directly in the property list, so the checks of its class, depth and
    // members are made here.
    const BinaryPropertyList& p = src.plist();
    const auto members = p.valueForKey(*array, key("NS.objects"));
    if (!members || p.type(*members) != PlistType::Array)
        return true;
    if (depth + 2 > MaximumDepth)
        return src.fail(QStringLiteral("The archive is nested too deeply"));
    for (quint32 k = 0; k < p.count(*members); ++k) {
        const quint32 e = p.element(*members, k);
        if (p.type(e) != PlistType::Uid)
            return src.fail(QStringLiteral("A collection in the archive holds a member that is no reference"));
        // The name is overwritten for each member; the array's own class was checked before and is
        // not needed again.
        const auto tab = src.archivedObject(p.uid(e), &className);
        if (!tab)
            return false;
        if (className != QLatin1StringView("NSTextTab"))
            return src.fail(QStringLiteral("The archive holds a tab stop of class %1").arg(className));
        TextTab t;
        t.location = src.numberField(*tab, key("NSLocation")).value_or(0);
        // The alignment key wins over the older tab type when both are present. A tab of type 3,
        // decimal, becomes right-aligned, and an unknown type left-aligned.
        if (auto a = src.integerField(*tab, key("NSTextAlignment"))) {
            t.alignment = alignmentFrom(*a, TextAlignment::Left);
        } else if (auto type = src.integerField(*tab, key("NSType"))) {
            // Older files: left, right, centre, decimal tab types.
            const TextAlignment byType[] = {TextAlignment::Left, TextAlignment::Right, TextAlignment::Center,
                                            TextAlignment::Right};
            t.alignment = *type >= 0 && *type <= 3 ? byType[*type] : TextAlignment::Left;
        }
        // Two units a tab stop (its place and its alignment), as the typed-stream reader counts it.
        if (!src.charge(2))
            return false;
        // Added only after the charge succeeded, so an array that names the same tab many times
        // pays for each entry and the list stays within the budget.
        style.tabStops.push_back(t);
    }
    return true;
}

// Every key the descriptions of the format name is read; unknown keys are ignored.
std::optional<Value> decodeParagraphStyle(RichTextCoding::Source& src, quint32 o, bool isMutable, int depth)
{
    // Starts from the defaults and overwrites only what reads well. A field that is absent, out of
    // range or not finite keeps its default: a line break mode of 9 changes nothing.
    ParagraphStyle style;
    if (auto a = src.integerField(o, key("NSAlignment")))
        style.alignment = alignmentFrom(*a, style.alignment);
    if (auto m = src.integerField(o, key("NSLineBreakMode")); m && *m >= 0 && *m <= 5)
        style.lineBreakMode = LineBreakMode(*m);
    // The range is checked before the shift, so the stored 0, 1 and 2 become -1, 0 and 1.
    if (auto d = src.integerField(o, key("NSWritingDirection")); d && *d >= 0 && *d <= 2)
        style.baseWritingDirection = WritingDirection(*d - 1);  // stored as direction + 1
    for (const auto& [name, field] : paragraphDoubleFields)
        if (auto v = src.numberField(o, key(name)); v && std::isfinite(*v))
            style.*field = *v;
    if (auto v = src.numberField(o, key("NSHyphenationFactor")); v && std::isfinite(*v))
        style.hyphenationFactor = float(*v);
    if (auto v = src.numberField(o, key("NSTighteningFactorForTruncation")); v && std::isfinite(*v))
        style.tighteningFactorForTruncation = float(*v);
    if (auto v = src.integerField(o, key("NSAllowsTighteningForTruncation")))
        style.allowsDefaultTighteningForTruncation = *v != 0;
    if (auto v = src.integerField(o, key("NSHeaderLevel")))
        style.headerLevel = *v;
    if (!decodeTabStops(src, o, style, depth))
        return std::nullopt;
    style.setMutable(isMutable);
    return Value(style);
}

// The expanded sizes of the members of an archived array decoded before.
std::vector<qint64> memberSizes(RichTextCoding::Source& src, quint64 arrayUid)
{
    // Positions match the dictionary indexes of the run table. A member that is no reference
    // therefore still takes its place, with size 0.
    std::vector<qint64> sizes;
    QString className;
    const std::optional<quint32> array = src.archivedObject(arrayUid, &className);
    if (!array)
        return sizes;
    const BinaryPropertyList& p = src.plist();
    const auto members = p.valueForKey(*array, key("NS.objects"));
    if (!members || p.type(*members) != BinaryPropertyList::Type::Array)
        return sizes;
    for (quint32 k = 0; k < p.count(*members); ++k) {
        const quint32 e = p.element(*members, k);
        sizes.push_back(p.type(e) == BinaryPropertyList::Type::Uid ? src.expandedSize(p.uid(e)) : 0);
    }
    return sizes;
}

// Decodes the text, then the attributes, then the run table if there is a list, and builds the
// runs from them. The parts are checked against each other before a string is made.
std::optional<Value> decodeAttributedString(RichTextCoding::Source& src, quint32 o, bool isMutable, int depth)
{
    auto fail = [&](const QString& text) -> std::optional<Value> {
        src.fail(text);
        return std::nullopt;
    };
    const auto text = src.objectField(o, key("NSString"), depth);
    if (src.failed())
        return std::nullopt;
    if (!text || !text->isString())
        return fail(QStringLiteral("The archive holds an attributed string without its text"));
    const QString string = text->string();
    // Decoded even for an empty text, so broken attributes fail there too, although their content
    // is then not used.
    const auto attributes = src.objectField(o, key("NSAttributes"), depth);
    if (src.failed())
        return std::nullopt;
    std::vector<AttributeRun> runs;
    if (!string.isEmpty() && attributes) {
        // One dictionary for all the text (the common case) or a list of
        // them with a run table; anything else fails below.
        const Array* list = attributes->isArray() ? &attributes->array() : nullptr;
        // The whole list is checked first, which allows the code below to call dictionary() on any
        // member.
        if (list) {
            for (const Value& v : *list)
                if (!v.isDictionary())
                    return fail(QStringLiteral("The archive holds an attributed string with attributes that are not "
                                               "dictionaries"));
        }
        const qsizetype dictionaries = attributes->isDictionary() ? 1 : list ? list->size() : 0;
        const auto info = src.objectField(o, key("NSAttributeInfo"), depth);
        if (src.failed())
            return std::nullopt;
        if (info && info->isData() && list) {
            const std::vector<qint64> expanded = memberSizes(src, *src.uidField(o, key("NSAttributes")));
            QString error;
            const auto table = AttributeRunTable::decode(info->data(), &error);
            if (!table)
                return fail(error);
            // The length counts UTF-16 units, as QString does, so the run lengths are in the same
            // unit and not in characters as a reader sees them.
            const quint64 length = quint64(string.size());
            quint64 covered = 0;
            runs.reserve(table->size());
            for (const AttributeRunTable::Run& r : *table) {
                if (r.dictionary >= quint64(dictionaries))
                    return fail(QStringLiteral("The attributed string's run table refers to a missing dictionary"));
                // Since covered never exceeds length, the subtraction cannot wrap, whereas adding
                // a huge run length to covered could. With 10 units of text and 8 covered, a run
                // of 3 is refused because only 2 remain.
                if (r.length > length - covered)
                    return fail(QStringLiteral("The attributed string's runs are longer than its text"));
                covered += r.length;
                // Each run holds its dictionary again, and so does every walk of the runs.
                if (!src.charge(1 + (r.dictionary < expanded.size() ? expanded[size_t(r.dictionary)] : 0)))
                    return std::nullopt;
                // The checks above make both conversions fit: the run is no longer than the text
                // and the index lies within the list.
                runs.push_back(AttributeRun{qint64(r.length), list->at(qsizetype(r.dictionary)).dictionary()});
            }
        } else if (dictionaries == 1) {
            // A single dictionary, alone or as the only member of a list, covers the whole text
            // and needs no run table.
            runs.push_back(AttributeRun{string.size(), list ? list->first().dictionary() : attributes->dictionary()});
        } else if (dictionaries > 1) {
            return fail(QStringLiteral("The archive holds an attributed string without its run table"));
        }
    }
    if (string.isEmpty()) {
        // Empty texts (most items have no note) are all the same immutable
        // object, made once.
        static const Value empty = Value(std::make_shared<const AttributedString>());
        static const Value emptyMutable = [] {
            AttributedString s;
            s.setMutable(true);
            return Value(std::make_shared<const AttributedString>(std::move(s)));
        }();
        // The mutable flag is kept even for an empty text, hence two shared values. Both hold a
        // const string, so many owners can share them.
        return isMutable ? emptyMutable : empty;
    }
    // A text that came without attributes gets one run with an empty dictionary, so that its runs
    // still cover it.
    if (runs.empty())
        runs.push_back(AttributeRun{string.size(), Dictionary()});
    QString error;
    // The loop above stops only runs that are too long. Runs that end before the text does are
    // left for withRuns to refuse.
    std::optional<AttributedString> s = AttributedString::withRuns(string, std::move(runs), &error);
    if (!s)
        return fail(error.isEmpty() ? QStringLiteral("The attributed string's runs do not cover its text") : error);
    // Must come before the string moves into the shared pointer, which holds it as const.
    s->setMutable(isMutable);
    return Value(std::make_shared<const AttributedString>(std::move(*s)));
}

}  // namespace

// Tries the four types in turn and answers the uid of the new object. For anything else it reports
// a failure and answers 0, which is also the nil reference, so callers must go by the sink's
// failure.
quint64 RichTextCoding::encode(Sink& sink, const Value& value, int depth)
{
    if (const auto* color = value.as<Color>())
        return encodeColor(sink, *color, depth);
    if (const auto* font = value.as<Font>())
        return encodeFont(sink, *font, depth);
    // Both the value and the style inside it carry a mutable flag; either one is enough to archive
    // the mutable class. Attributed strings below follow the same rule.
    if (const auto* style = value.as<ParagraphStyle>())
        return encodeParagraphStyle(sink, *style, value.isMutable() || style->isMutable(), depth);
    if (const auto* text = value.as<AttributedString>())
        return encodeAttributedString(sink, *text, value.isMutable() || text->isMutable(), depth);
    sink.fail(QStringLiteral("A value of class %1 cannot be archived").arg(value.object() ? value.object()->className()
                                                                                          : QStringLiteral("?")));
    return 0;
}

// Answers a font made earlier for the same name and size, or makes one and keeps it while there is
// room.
Value RichTextCoding::Source::font(const QString& name, double size)
{
    // Sizes compare by their bits, so what is shared is exactly what a new
    // font would hold; past a few dozen fonts each is made anew.
    constexpr size_t MaxShared = 32;
    // Comparing sizes with == would treat 0 and -0 as equal and would never find a NaN again.
    for (const SharedFont& f : fonts_)
        if (std::memcmp(&f.size, &size, sizeof size) == 0 && f.name == name)
            return f.font;
    Value font(Font::fontWithName(name, size));
    // Nothing is dropped to make room: the first 32 fonts stay, and the search stays short however
    // many a document uses.
    if (fonts_.size() < MaxShared)
        fonts_.push_back(SharedFont{name, size, font});
    return font;
}

bool RichTextCoding::Source::ColorFields::operator==(const ColorFields& other) const
{
    // An absent field differs from an empty one. Contents compare byte by byte, so "1 0 0" and
    // "1.0 0 0" count as two colours; that costs a second entry but never gives a wrong colour.
    auto same = [](const std::optional<QByteArrayView>& a, const std::optional<QByteArrayView>& b) {
        return a.has_value() == b.has_value() && (!a || *a == *b);
    };
    return space == other.space && same(components, other.components) && same(legacy, other.legacy);
}

// The pointer leads into colors_, which rememberColor may extend later, so the value should be
// copied at once, as decodeColor does.
const Value* RichTextCoding::Source::sharedColor(const ColorFields& fields) const
{
    for (const SharedColor& c : colors_)
        if (c.fields == fields)
            return &c.color;
    return nullptr;
}

void RichTextCoding::Source::rememberColor(const ColorFields& fields, const Value& color)
{
    // The fields point into the archive, which outlives the decoding; past
    // a few dozen colours each is made anew.
    constexpr size_t MaxShared = 32;
    // Duplicates are not looked for here: decodeColor calls this only after sharedColor found
    // nothing for the same fields.
    if (colors_.size() < MaxShared)
        colors_.push_back(SharedColor{fields, color});
}

// Colours and fonts must match by their full name. The other two match by the end of the name,
// which covers the plain and the mutable class alike; the caller tells decode which of them it
// was.
RichTextCoding::Kind RichTextCoding::kindOf(const QString& className)
{
    if (className == QLatin1StringView("NSColor"))
        return Kind::Color;
    if (className == QLatin1StringView("NSFont"))
        return Kind::Font;
    if (className.endsWith(QLatin1StringView("ParagraphStyle")))
        return Kind::ParagraphStyle;
    if (className.endsWith(QLatin1StringView("AttributedString")))
        return Kind::AttributedString;
    return Kind::Other;
}

// Mutability matters only to paragraph styles and attributed strings, and the class name only to
// the error text. Kind::Other always fails, because no decoder here can read it.
std::optional<Value> RichTextCoding::decode(Source& source, Kind kind, bool isMutable, const QString& className,
                                            quint32 object, int depth)
{
    switch (kind) {
    case Kind::Color:
        return decodeColor(source, object, depth);
    case Kind::Font:
        return decodeFont(source, object, depth);
    case Kind::ParagraphStyle:
        return decodeParagraphStyle(source, object, isMutable, depth);
    case Kind::AttributedString:
        return decodeAttributedString(source, object, isMutable, depth);
    case Kind::Other:
        break;
    }
    source.fail(QStringLiteral("The archive holds an object of class %1 outside of its container").arg(className));
    return std::nullopt;
}

}  // namespace platform
