/*
 * Turns a value graph into typed-stream bytes by recursive descent. The encoder picks a form by
 * the value's kind, opens an object with its class chain and versions, writes typed groups whose
 * values must match the type string just given, and closes the object. Containers recurse for
 * their contents, and all of it goes through one shared writer in stream order. A value without a
 * form throws, which abandons the partial output and becomes an empty answer with an error text at
 * the public entry point.
 */
#include "platform/core/typedstream/TypedStreamArchiver.h"

#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/ParagraphStyle.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/core/typedstream/TypedStreamPropertyList.h"

#include "platform/core/typedstream/TypedStreamParser.h"
#include "platform/core/typedstream/TypedStreamWriter.h"

namespace platform {

using typedstream::TypedStreamWriter;

namespace {

struct EncodeFailure {
    QString message;
};

[[noreturn]] void fail(const QString& message)
{
    throw EncodeFailure{message};
}

// Serves one archive: neither the writer nor the depth count is ever reset, so each root needs a
// new Encoder.
class Encoder {
public:
    // The root stands in a top-level "@" group; the decoder refuses an archive whose first group
    // has another type.
    QByteArray run(const Value& root)
    {
        w_.beginGroup("@");
        object(root);
        return w_.data();
    }

private:
    void object(const Value& v)
    {
        // A value at exactly MaxDepth is still written; one level more fails. The decoder limits
        // its own recursion by the same constant.
        if (++depth_ > typedstream::TypedStreamParser::MaxDepth)
            fail(QStringLiteral("the value nests deeper than %1 levels").arg(typedstream::TypedStreamParser::MaxDepth));
        switch (v.kind()) {
        case ValueKind::Null:
            w_.beginObject({{"NSNull", 0}, {"NSObject", 0}});
            w_.endObject();
            break;
        case ValueKind::String:
            string(v.string(), v.isMutable());
            break;
        case ValueKind::Number:
            number(*v.number());
            break;
        case ValueKind::Data:
            data(v.data(), v.isMutable());
            break;
        case ValueKind::Date:
            w_.beginObject({{"NSDate", 0}, {"NSObject", 0}});
            w_.beginGroup("d");
            w_.writeReal(v.date().timeIntervalSinceReferenceDate(), 'd');
            w_.endObject();
            break;
        case ValueKind::Url:
            // Our URLs are absolute, so they never need a base.
            w_.beginObject({{"NSURL", 0}, {"NSObject", 0}});
            // Flag 0 means the text follows directly. With 1 the decoder would first take another
            // "@" group as the base URL.
            w_.beginGroup("c");
            w_.writeRawByte(0);
            w_.beginGroup("@");
            string(v.url()->absoluteString(), false);
            w_.endObject();
            break;
        case ValueKind::Array:
            array(v.array(), v.isMutable());
            break;
        case ValueKind::Dictionary:
            dictionary(v.dictionary(), v.isMutable());
            break;
        case ValueKind::AttributedString:
            // The mutability mark may sit on the Value or on the AttributedString it holds; either
            // one selects the mutable class.
            attributedString(*v.as<AttributedString>(), v.isMutable() || v.as<AttributedString>()->isMutable());
            break;
        case ValueKind::Font:
            font(*v.as<Font>());
            break;
        case ValueKind::Color:
            color(*v.as<Color>());
            break;
        // Reached by a style that stands as a value of its own, such as an array element. One set
        // directly as a text attribute is dropped by isWritableAttribute before it gets here.
        case ValueKind::ParagraphStyle:
            fail(QStringLiteral("paragraph styles have no confirmed typed-stream form"));
        default:
            fail(QStringLiteral("a value of class %1 has no typed-stream form")
                     .arg(v.object() ? v.object()->className() : QStringLiteral("(geometry)")));
        }
        // Skipped when something throws, which does no harm because the Encoder is then discarded.
        --depth_;
    }

    void string(const QString& s, bool isMutable)
    {
        if (isMutable)
            w_.beginObject({{"NSMutableString", 1}, {"NSString", 1}, {"NSObject", 0}});
        else
            w_.beginObject({{"NSString", 1}, {"NSObject", 0}});
        w_.beginGroup("+");
        w_.writeUnsharedBytes(s.toUtf8());
        w_.endObject();
    }

    // Writes the type code as a C string, then the value in a group of that very type, since the
    // decoder reads the code to know which group to demand. An Int16 of 300 gives "*" holding "s",
    // then "s" holding 300. Bool shares 'c' with Int8, so it reads back as an Int8.
    void number(const Number& n)
    {
        w_.beginObject({{"NSNumber", 0}, {"NSValue", 0}, {"NSObject", 0}});
        char type = 'i';
        switch (n.kind()) {
        case NumberKind::Bool:
        case NumberKind::Int8:
            type = 'c';
            break;
        case NumberKind::Int16:
            type = 's';
            break;
        case NumberKind::Int32:
            type = 'i';
            break;
        case NumberKind::Int64:
            type = 'q';
            break;
        case NumberKind::UInt32:
            type = 'I';
            break;
        case NumberKind::UInt64:
            type = 'Q';
            break;
        case NumberKind::Float:
            type = 'f';
            break;
        case NumberKind::Double:
            type = 'd';
            break;
        }
        const QByteArray types(1, type);
        w_.beginGroup("*");
        w_.writeCString(types);
        w_.beginGroup(types);
        switch (type) {
        case 'c':
            // The cast keeps the bit pattern, so -1 goes out as the byte 0xFF.
            w_.writeRawByte(static_cast<quint8>(n.charValue()));
            break;
        case 's':
        case 'i':
        case 'q':
            w_.writeSignedInteger(n.longLongValue());
            break;
        case 'I':
        case 'Q':
            w_.writeUnsignedInteger(n.unsignedLongLongValue(), type);
            break;
        default:
            w_.writeReal(n.doubleValue(), type);
        }
        w_.endObject();
    }

    // The length appears twice, as a count and inside the array type: three bytes give 3 and then
    // "[3c]". The decoder builds the type from the count and fails if the two differ.
    void data(const QByteArray& bytes, bool isMutable)
    {
        if (isMutable)
            w_.beginObject({{"NSMutableData", 0}, {"NSData", 0}, {"NSObject", 0}});
        else
            w_.beginObject({{"NSData", 0}, {"NSObject", 0}});
        w_.beginGroup("i");
        w_.writeSignedInteger(bytes.size());
        w_.beginGroup("[" + QByteArray::number(bytes.size()) + "c]");
        w_.writeRawBytes(bytes);
        w_.endObject();
    }

    void array(const Array& a, bool isMutable)
    {
        if (isMutable)
            w_.beginObject({{"NSMutableArray", 0}, {"NSArray", 0}, {"NSObject", 0}});
        else
            w_.beginObject({{"NSArray", 0}, {"NSObject", 0}});
        w_.beginGroup("i");
        w_.writeSignedInteger(a.size());
        // One "@" group per element, exactly as many as the count says, because the decoder
        // refuses both missing and leftover groups. A null element is written as an NSNull object,
        // so it keeps its place.
        for (const Value& element : a) {
            w_.beginGroup("@");
            object(element);
        }
        w_.endObject();
    }

    void dictionary(const Dictionary& d, bool isMutable)
    {
        if (isMutable)
            w_.beginObject({{"NSMutableDictionary", 0}, {"NSDictionary", 0}, {"NSObject", 0}});
        else
            w_.beginObject({{"NSDictionary", 0}, {"NSObject", 0}});
        w_.beginGroup("i");
        w_.writeSignedInteger(d.size());
        // Each entry takes two groups, key then value, and the count is of entries, not groups.
        // Keys are always written as immutable strings.
        for (const auto& [key, value] : d) {
            w_.beginGroup("@");
            string(key, false);
            w_.beginGroup("@");
            object(value);
        }
        w_.endObject();
    }

    // Paragraph styles and attachments have no confirmed layout in this
    // form, so attributed strings are written without them.
    static bool isWritableAttribute(const QString& key, const Value& value)
    {
        if (key == NSAttachmentAttributeName)
            return false;
        // The kinds refused here would make object() fail, and with it the whole archive; leaving
        // the attribute out keeps the text writable.
        switch (value.kind()) {
        case ValueKind::ParagraphStyle:
        case ValueKind::Image:
        case ValueKind::Other:
            return false;
        default:
            return true;
        }
    }

    // Writes the text, then its runs. No run count is stored: the decoder takes runs until their
    // lengths add up to the text's length, so the runs must cover the text exactly.
    void attributedString(const AttributedString& a, bool isMutable)
    {
        if (isMutable)
            w_.beginObject({{"NSMutableAttributedString", 0}, {"NSAttributedString", 0}, {"NSObject", 0}});
        else
            w_.beginObject({{"NSAttributedString", 0}, {"NSObject", 0}});
        w_.beginGroup("@");
        string(a.string(), isMutable);

        // Runs as written: equal neighbours merge once the attributes that
        // are not written are gone.
        std::vector<AttributeRun> runs;
        for (const AttributeRun& run : a.runs()) {
            Dictionary attributes;
            for (const auto& [key, value] : run.attributes) {
                if (isWritableAttribute(key, value))
                    attributes.set(key, value);
            }
            // Runs of 3 and 4 characters that differ only in a paragraph style become one run of
            // 7.
            if (!runs.empty() && runs.back().attributes == attributes)
                runs.back().length += run.length;
            else
                runs.push_back(AttributeRun{run.length, attributes});
        }
        // Distinct dictionaries are numbered from 1 in order of first use. Runs A, B, A of lengths
        // 2, 3 and 4 are written as (1, 2) with A, (2, 3) with B, and (1, 4) alone.
        std::vector<Dictionary> numbered;
        for (const AttributeRun& run : runs) {
            size_t number = 0;
            while (number < numbered.size() && !(numbered[number] == run.attributes))
                ++number;
            const bool isNew = number == numbered.size();
            if (isNew)
                numbered.push_back(run.attributes);
            w_.beginGroup("iI");
            w_.writeSignedInteger(static_cast<qint64>(number + 1));
            w_.writeUnsignedInteger(static_cast<quint64>(run.length), 'I');
            // The decoder expects a dictionary exactly when the number is one above those it has
            // seen, so a repeated number must not be followed by one.
            if (isNew) {
                w_.beginGroup("@");
                dictionary(run.attributes, false);
            }
        }
        w_.endObject();
    }

    void font(const Font& f)
    {
        w_.beginObject({{"NSFont", 30}, {"NSObject", 0}});
        // Encoded before anything is counted, because the count and the array type need the size
        // of the stored bytes, not the number of characters in the name.
        const QByteArray name = typedstream::TypedStreamPropertyList::dataWithString(f.fontName());
        w_.beginGroup("i");
        w_.writeSignedInteger(name.size());
        w_.beginGroup("[" + QByteArray::number(name.size()) + "c]");
        w_.writeRawBytes(name);
        w_.beginGroup("f");
        w_.writeReal(f.pointSize(), 'f');
        // Four flags whose meaning is unknown, as the platform writes them.
        for (quint8 flag : {0, 1, 0, 0}) {
            w_.beginGroup("c");
            w_.writeRawByte(flag);
        }
        w_.endObject();
    }

    void color(const Color& c)
    {
        w_.beginObject({{"NSColor", 0}, {"NSObject", 0}});
        // Kinds: 1 calibrated RGB, 2 device RGB, 3 calibrated white, 4 device
        // white, 6 catalog. This form has no kind for sRGB; it is written as
        // calibrated RGB, which has the same components here.
        quint8 kind = 1;
        QByteArray types = "ffff";
        switch (c.colorSpace()) {
        case Color::Space::DeviceRGB:
            kind = 2;
            break;
        case Color::Space::CalibratedRGB:
        case Color::Space::GenericRGB:
        case Color::Space::SRGB:
            kind = 1;
            break;
        case Color::Space::DeviceWhite:
            kind = 4;
            types = "ff";
            break;
        case Color::Space::CalibratedWhite:
            kind = 3;
            types = "ff";
            break;
        case Color::Space::Catalog:
            kind = 6;
            types = "@@@";
            break;
        }
        // The kind goes first, since the decoder chooses the type string of the next group from
        // it.
        w_.beginGroup("c");
        w_.writeRawByte(kind);
        w_.beginGroup(types);
        // The three objects share the single "@@@" group, so no group is begun between them:
        // catalog name, colour name, then a concrete colour for readers that don't know the name.
        if (kind == 6) {
            string(c.catalogNameComponent(), false);
            string(c.colorNameComponent(), false);
            const Color fallback = c.resolved();
            // Without this check a colour that resolves to another catalog colour could recurse
            // without end; with it the nesting stops after one level.
            if (fallback.isCatalog())
                fail(QStringLiteral("catalog colour %1 has no fallback").arg(c.colorNameComponent()));
            color(fallback);
        } else {
            // The type string decides how many components are written. Missing ones become 1, so a
            // white colour giving only 0.5 is written as 0.5 and 1, and surplus ones are left out.
            const std::vector<double> components = c.components();
            for (qsizetype i = 0; i < types.size(); ++i)
                w_.writeReal(i < static_cast<qsizetype>(components.size()) ? components[static_cast<size_t>(i)] : 1.0, 'f');
        }
        w_.endObject();
    }

    TypedStreamWriter w_;
    // Number of object() calls now open.
    int depth_ = 0;
};

}  // namespace

// The error text is set only on failure and may be null; on success it is left untouched. Running
// out of memory is reported like a value without a form, while other exceptions pass through to
// the caller.
std::optional<QByteArray> TypedStreamArchiver::archivedDataWithRootObject(const Value& root, QString* error)
{
    try {
        return Encoder().run(root);
    } catch (const EncodeFailure& f) {
        if (error)
            *error = f.message;
    } catch (const std::bad_alloc&) {
        if (error)
            *error = QStringLiteral("out of memory");
    }
    return std::nullopt;
}

}  // namespace platform
