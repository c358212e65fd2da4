#pragma once

#include "platform/core/base/Value.h"
#include "platform/core/keyed/BinaryPropertyList.h"
#include "platform/core/keyed/BinaryPropertyListWriter.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>

#include <optional>
#include <vector>

namespace platform {

// The keyed forms of the rich-text values: attributed strings, fonts,
// colours (with their colour spaces) and paragraph styles (with their tab
// stops). The archiver and unarchiver hand these kinds over here and lend
// their object table through Sink and Source.
class RichTextCoding {
public:
    // The keys and values of one archived object, in coding order.
    struct Fields {
        explicit Fields(BinaryPropertyListWriter& writer) : w(&writer) {}
        void add(const QString& key, quint32 plistIndex)
        {
            keys.push_back(w->addString(key));
            values.push_back(plistIndex);
        }
        BinaryPropertyListWriter* w;
        std::vector<quint32> keys;
        std::vector<quint32> values;
    };

    class Sink {
    public:
        virtual ~Sink() = default;
        // The UID of the value, archived now unless it already was.
        virtual quint64 encode(const Value& value, int depth) = 0;
        // Numbers an object before its children; endObject stores it.
        virtual quint64 beginObject() = 0;
        virtual void endObject(quint64 uid, const QString& className, Fields& fields) = 0;
        virtual BinaryPropertyListWriter& writer() = 0;
        virtual bool fail(const QString& text) = 0;

        // Objects without a value of their own (a colour space) are shared
        // through a memo for the length of one archive.
        virtual std::optional<quint64> memo(const QString& key) const = 0;
        virtual void remember(const QString& key, quint64 uid) = 0;

        void addObject(Fields& f, const QString& key, const Value& value, int depth)
        {
            f.add(key, writer().addUid(encode(value, depth + 1)));
        }
    };

    class Source {
    public:
        virtual ~Source() = default;
        virtual const BinaryPropertyList& plist() const = 0;
        // The decoded object of a UID (Null for the nil UID 0); nothing when
        // decoding failed, with the error recorded.
        virtual std::optional<Value> decode(quint64 uid, int depth) = 0;
        virtual bool fail(const QString& text) = 0;
        // The archived object dictionary of a UID and its allow-listed class,
        // for objects that have no value of their own (colour spaces, tabs);
        // nothing, with the error recorded, when the UID or class is bad.
        virtual std::optional<quint32> archivedObject(quint64 uid, QString* className) = 0;
        // Adds to the expanded size of the object being decoded (see
        // ExpansionBudget); false, with the error recorded, beyond the bound.
        virtual bool charge(qint64 units) = 0;
        // The expanded size of an object decoded before; 0 for one that was not.
        virtual qint64 expandedSize(quint64 uid) const = 0;

        // Fields of an archived object; a value of the wrong type reads as absent.
        std::optional<double> numberField(quint32 object, QLatin1StringView key) const;
        std::optional<qint64> integerField(quint32 object, QLatin1StringView key) const;
        std::optional<QByteArray> dataField(quint32 object, QLatin1StringView key) const;
        // The bytes in place, valid while the archive is.
        std::optional<QByteArrayView> dataViewField(quint32 object, QLatin1StringView key) const;
        std::optional<quint64> uidField(quint32 object, QLatin1StringView key) const;
        // The decoded object a UID field refers to: nothing when absent, of
        // the wrong type, or when decoding failed (check failed()).
        std::optional<Value> objectField(quint32 object, QLatin1StringView key, int depth);
        bool failed() const { return failed_; }

        // The font of a name and size, made once per archive: a document's
        // texts name a few fonts over and over, and fonts are immutable.
        Value font(const QString& name, double size);

        // The archived fields a component colour is read from (the space
        // code, 0 for sRGB components, and its component bytes), and the
        // colour read from them before in this archive, if any.
        struct ColorFields {
            qint64 space = 0;
            std::optional<QByteArrayView> components;
            std::optional<QByteArrayView> legacy;
            bool operator==(const ColorFields& other) const;
        };
        const Value* sharedColor(const ColorFields& fields) const;
        void rememberColor(const ColorFields& fields, const Value& color);

    protected:
        bool failed_ = false;

    private:
        struct SharedFont {
            QString name;
            double size;
            Value font;
        };
        std::vector<SharedFont> fonts_;
        struct SharedColor {
            ColorFields fields;
            Value color;
        };
        std::vector<SharedColor> colors_;
    };

    static quint64 encode(Sink& sink, const Value& value, int depth);
    // What a class name decodes as, worked out once per class of an archive.
    enum class Kind : quint8 { Color, Font, ParagraphStyle, AttributedString, Other };
    static Kind kindOf(const QString& className);
    // Decodes an archived object of one of the handled classes (isMutable:
    // its class is one of the mutable ones).
    static std::optional<Value> decode(Source& source, Kind kind, bool isMutable, const QString& className,
                                       quint32 object, int depth);
};

}  // namespace platform
