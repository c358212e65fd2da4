/*
 * Converts between Value trees and XML property lists by way of libplist's node tree. Writing
 * builds the nodes recursively and then serialises them; reading parses the XML first and then
 * copies each node into a Value, so the node tree can be freed on return. Both directions are all
 * or nothing: one element that cannot be converted fails the whole call. Error texts are written
 * only when the caller passes a place for them.
 */
#include "platform/core/runtime/PropertyList.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {

struct NodeDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

// Used only for the error text, as in "a range value has no property-list form". Objects are named
// by their class.
QString kindName(const Value& v)
{
    switch (v.kind()) {
    case ValueKind::Null: return QStringLiteral("null");
    case ValueKind::Range: return QStringLiteral("range");
    case ValueKind::Point: return QStringLiteral("point");
    case ValueKind::Size: return QStringLiteral("size");
    case ValueKind::Rect: return QStringLiteral("rect");
    case ValueKind::Url: return QStringLiteral("URL");
    default: return v.isObject() && v.object() ? v.object()->className() : QStringLiteral("object");
    }
}

// Returns a new node that the caller owns, or null on failure. The error is set where the failure
// occurs, and the enclosing levels just pass the null up.
plist_t toNode(const Value& v, QString* error)
{
    switch (v.kind()) {
    case ValueKind::Number: {
        const Number& n = *v.number();
        switch (n.kind()) {
        case NumberKind::Bool: return plist_new_bool(n.boolValue() ? 1 : 0);
        // Both widths share one node type, so a Float is read back through Value::float64 like a
        // Double.
        case NumberKind::Float:
        case NumberKind::Double: return plist_new_real(n.doubleValue());
        case NumberKind::UInt64: return plist_new_uint(n.unsignedLongLongValue());
        default: return plist_new_uint(static_cast<uint64_t>(n.longLongValue()));
        }
    }
    case ValueKind::String: return plist_new_string(v.string().toUtf8().constData());
    case ValueKind::Data: {
        const QByteArray data = v.data();
        return plist_new_data(data.constData(), uint64_t(data.size()));
    }
    case ValueKind::Date: {
        const double t = v.date().timeIntervalSinceReferenceDate();
        const double seconds = std::floor(t);
        // Keeps the cast to int32_t below in range. The negated comparison also catches NaN and
        // infinity; 2147483646 passes and 2147483647 is refused.
        if (!(std::fabs(seconds) < 2147483647.0)) {
            if (error)
                *error = QStringLiteral("date out of range");
            return nullptr;
        }
        // Because of the rounding down, the microseconds are not negative even before the
        // reference date: -1.25 becomes -2 seconds and 750000 microseconds, which fromNode adds
        // back to -1.25.
        return plist_new_date(int32_t(seconds), int32_t(std::lround((t - seconds) * 1e6)));
    }
    case ValueKind::Array: {
        // Owns the half-built array, so a failing element frees it together with the children
        // already appended. An appended child belongs to the array, and release() passes the whole
        // to the caller.
        Node array(plist_new_array());
        for (const Value& element : v.array()) {
            plist_t child = toNode(element, error);
            if (!child)
                return nullptr;
            plist_array_append_item(array.get(), child);
        }
        return array.release();
    }
    case ValueKind::Dictionary: {
        Node dict(plist_new_dict());
        for (const auto& [key, element] : v.dictionary()) {
            plist_t child = toNode(element, error);
            if (!child)
                return nullptr;
            plist_dict_set_item(dict.get(), key.toUtf8().constData(), child);
        }
        return dict.release();
    }
    default:
        if (error)
            *error = QStringLiteral("a %1 value has no property-list form").arg(kindName(v));
        return nullptr;
    }
}

// The node is borrowed from the tree and not freed here. `ok` must be true on entry and is only
// ever cleared, so after a failure the returned value is partial and must be dropped, as fromXml
// does. The root has depth 0, so 512 is the deepest level accepted.
Value fromNode(plist_t node, int depth, QString* error, bool* ok)
{
    // Our own files nest a few levels; anything this deep is not ours.
    if (depth > 512) {
        *ok = false;
        if (error)
            *error = QStringLiteral("property list nested too deeply");
        return {};
    }
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return Value::boolean(b != 0);
    }
    case PLIST_UINT: {
        uint64_t u = 0;
        plist_get_uint_val(node, &u);
        return Value::int64(static_cast<qint64>(u));
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return Value::float64(d);
    }
    case PLIST_STRING: {
        char* s = nullptr;
        plist_get_string_val(node, &s);
        QString text = QString::fromUtf8(s ? s : "");
        // The library allocates the string for the caller, and fromUtf8 has made its own copy by
        // now.
        std::free(s);
        return text;
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        QByteArray data(bytes ? bytes : "", qsizetype(length));
        std::free(bytes);
        return data;
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        return Date::fromTimeIntervalSinceReferenceDate(double(sec) + double(usec) / 1e6);
    }
    case PLIST_ARRAY: {
        Array array;
        const uint32_t count = plist_array_get_size(node);
        // Testing ok stops at the first failure, so its error text is not overwritten by a later
        // element's.
        for (uint32_t i = 0; i < count && *ok; ++i)
            array.append(fromNode(plist_array_get_item(node, i), depth + 1, error, ok));
        return array;
    }
    case PLIST_DICT: {
        Dictionary dict;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t child = nullptr;
            plist_dict_next_item(node, it, &key, &child);
            // A null child marks the end of the dictionary. The key is freed on this path too,
            // where free accepts null.
            if (!child) {
                std::free(key);
                break;
            }
            dict.setObject(QString::fromUtf8(key ? key : ""), fromNode(child, depth + 1, error, ok));
            std::free(key);
            if (!*ok)
                break;
        }
        // The iterator belongs to the caller, and both ways out of the loop end up here.
        std::free(it);
        return dict;
    }
    default:
        *ok = false;
        if (error)
            *error = QStringLiteral("unsupported property-list element");
        return {};
    }
}

}  // namespace

std::optional<Value> PropertyList::fromXml(const QByteArray& xml, QString* error)
{
    // The library takes a 32-bit length, so the upper limit of 2147483647 bytes keeps the cast
    // below from truncating.
    if (xml.isEmpty() || xml.size() > 0x7fffffff) {
        if (error)
            *error = QStringLiteral("not a property list");
        return std::nullopt;
    }
    plist_t root = nullptr;
    plist_from_xml(xml.constData(), uint32_t(xml.size()), &root);
    // Success is judged by whether a tree came back, not by the parser's return code.
    if (!root) {
        if (error)
            *error = QStringLiteral("not a property list");
        return std::nullopt;
    }
    // Frees the tree on both returns below; the nodes below the root go with it.
    Node owner(root);
    bool ok = true;
    Value value = fromNode(root, 0, error, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<QByteArray> PropertyList::toXml(const Value& value, QString* error)
{
    plist_t root = toNode(value, error);
    // toNode has already set the error text.
    if (!root)
        return std::nullopt;
    Node owner(root);
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    if (!xml) {
        if (error)
            *error = QStringLiteral("could not write the property list");
        return std::nullopt;
    }
    // Copies the text with its explicit length, because the library's buffer is released on the
    // next line.
    QByteArray bytes(xml, qsizetype(length));
    plist_to_xml_free(xml);
    return bytes;
}

}  // namespace platform
