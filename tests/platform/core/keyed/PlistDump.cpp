/*
 * Turns a binary property list into canonical text twice over, once by walking BinaryPropertyList
 * and once by walking libplist's node tree, so that the two strings can be compared directly.
 * ours() and theirs() therefore have to spell each type alike, and both go through real(),
 * quoted() and joinSorted() for that. Two more helpers work on keyed archives: withRootUid()
 * rebuilds an archive through copy() with another root, and keyedObjectTable() prints the entries
 * of $objects with ours(). Input that cannot be parsed gives nullopt, empty bytes or an empty
 * list.
 */
#include "PlistDump.h"

#include "platform/core/keyed/BinaryPropertyList.h"
#include "platform/core/keyed/BinaryPropertyListWriter.h"

#include <QStringList>

#include <plist/plist.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

using platform::BinaryPropertyList;

namespace kqtest {

namespace {

// Seventeen significant digits are enough to tell any two doubles apart. The 'g' format drops
// trailing zeros, so 13.0 prints as 13, the same text as the integer 13.
QString real(double d)
{
    return QString::number(d, 'g', 17);
}

// Without the escapes, a string holding a quote could look like the end of the string followed by
// more entries, and two different lists could give one text.
QString quoted(const QString& s)
{
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out + u'"';
}

// Entries arrive fully formatted and are sorted as whole texts, so the order in which a file
// stores its keys has no effect on the result.
QString joinSorted(QStringList entries)
{
    std::sort(entries.begin(), entries.end());
    return u'{' + entries.join(QStringLiteral(", ")) + u'}';
}

QString ours(const BinaryPropertyList& p, quint32 i)
{
    using T = BinaryPropertyList::Type;
    switch (p.type(i)) {
    case T::Boolean:
        return p.boolean(i) ? QStringLiteral("true") : QStringLiteral("false");
    case T::Integer:
        // Printed as unsigned because libplist hands theirs() a uint64_t; both sides have to use
        // the same reading of the 64 bits.
        return QString::number(p.unsignedInteger(i));
    case T::Real:
        return real(p.real(i));
    case T::Date:
        // The cast cuts the fraction off, so 2.9 becomes 2. theirs() likewise prints the seconds
        // and leaves the microseconds out.
        return QStringLiteral("date(%1)").arg(qint32(p.real(i)));
    case T::Data:
        return u'<' + QString::fromLatin1(p.data(i).toHex()) + u'>';
    case T::String:
        return quoted(p.string(i));
    case T::Uid:
        return QStringLiteral("UID(%1)").arg(p.uid(i));
    case T::Array: {
        QStringList items;
        for (quint32 k = 0; k < p.count(i); ++k)
            items << ours(p, p.element(i, k));
        return u'[' + items.join(QStringLiteral(", ")) + u']';
    }
    case T::Dictionary: {
        QStringList entries;
        for (quint32 k = 0; k < p.count(i); ++k)
            entries << quoted(p.string(p.key(i, k))) + QStringLiteral(": ") + ours(p, p.value(i, k));
        return joinSorted(entries);
    }
    default:
        return QStringLiteral("?");
    }
}

QString theirs(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return b ? QStringLiteral("true") : QStringLiteral("false");
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        return QString::number(quint64(v));
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return real(d);
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        return QStringLiteral("date(%1)").arg(sec);
    }
    case PLIST_DATA: {
        // libplist allocates the buffer and the caller frees it. The hex text is made from a copy
        // before that happens.
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        const QString hex = QString::fromLatin1(QByteArray(bytes, qsizetype(length)).toHex());
        std::free(bytes);
        return u'<' + hex + u'>';
    }
    case PLIST_STRING: {
        char* s = nullptr;
        plist_get_string_val(node, &s);
        const QString text = QString::fromUtf8(s);
        std::free(s);
        return quoted(text);
    }
    case PLIST_UID: {
        uint64_t v = 0;
        plist_get_uid_val(node, &v);
        return QStringLiteral("UID(%1)").arg(quint64(v));
    }
    case PLIST_ARRAY: {
        QStringList items;
        for (uint32_t k = 0; k < plist_array_get_size(node); ++k)
            items << theirs(plist_array_get_item(node, k));
        return u'[' + items.join(QStringLiteral(", ")) + u']';
    }
    case PLIST_DICT: {
        QStringList entries;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            // The end of the dictionary shows as a null value, not through a return code. The key
            // is an allocated copy to be freed in each round, while the value still belongs to the
            // dictionary and must not be freed.
            plist_dict_next_item(node, it, &key, &value);
            if (!value)
                break;
            entries << quoted(QString::fromUtf8(key)) + QStringLiteral(": ") + theirs(value);
            std::free(key);
        }
        std::free(it);
        return joinSorted(entries);
    }
    default:
        return QStringLiteral("?");
    }
}

}  // namespace

std::optional<QString> dumpWithOurReader(const QByteArray& bytes)
{
    const auto p = BinaryPropertyList::fromData(bytes);
    if (!p)
        return std::nullopt;
    return ours(*p, p->topObject());
}

std::optional<QString> dumpWithLibplist(const QByteArray& bytes)
{
    plist_t root = nullptr;
    plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &root);
    if (!root)
        return std::nullopt;
    const QString text = theirs(root);
    // Frees the whole tree, children included, so the text has to be complete by now.
    plist_free(root);
    return text;
}

namespace {

// Copies object i and all it refers to into w and returns its index there. Children are added
// first, because addArray() and addDictionary() take the indices of objects that already exist.
quint32 copy(const BinaryPropertyList& p, quint32 i, platform::BinaryPropertyListWriter& w)
{
    using T = BinaryPropertyList::Type;
    switch (p.type(i)) {
    case T::Boolean:
        return w.addBoolean(p.boolean(i));
    case T::Integer:
        // Large unsigned numbers and 32-bit reals keep their own kind, so the copy does not widen
        // or reinterpret a number of the source archive.
        return p.isLargeUnsigned(i) ? w.addUnsignedInteger(p.unsignedInteger(i)) : w.addInteger(p.integer(i));
    case T::Real:
        return p.isFloat32(i) ? w.addFloat32(float(p.real(i))) : w.addDouble(p.real(i));
    case T::Date:
        return w.addDate(p.real(i));
    case T::Data:
        return w.addData(p.data(i));
    case T::String:
        return w.addString(p.string(i));
    case T::Uid:
        return w.addUid(p.uid(i));
    case T::Array: {
        std::vector<quint32> members;
        for (quint32 k = 0; k < p.count(i); ++k)
            members.push_back(copy(p, p.element(i, k), w));
        return w.addArray(members);
    }
    default: {
        std::vector<quint32> keys, values;
        for (quint32 k = 0; k < p.count(i); ++k) {
            keys.push_back(copy(p, p.key(i, k), w));
            values.push_back(copy(p, p.value(i, k), w));
        }
        return w.addDictionary(keys, values);
    }
    }
}

}  // namespace

QByteArray withRootUid(const QByteArray& bytes, quint64 uid)
{
    const auto p = BinaryPropertyList::fromData(bytes);
    if (!p)
        return {};
    platform::BinaryPropertyListWriter w;
    const quint32 root = p->topObject();
    // The entries of $objects are copied in their old order. UIDs are positions in that array, so
    // the references inside it and the new root still mean the same objects.
    std::vector<quint32> keys, values;
    for (quint32 k = 0; k < p->count(root); ++k) {
        keys.push_back(copy(*p, p->key(root, k), w));
        if (p->stringEquals(p->key(root, k), QLatin1StringView("$top")))
            values.push_back(w.addDictionary({w.addString(QStringLiteral("root"))}, {w.addUid(uid)}));
        else
            values.push_back(copy(*p, p->value(root, k), w));
    }
    return w.finish(w.addDictionary(keys, values));
}

QStringList keyedObjectTable(const QByteArray& bytes)
{
    const auto p = BinaryPropertyList::fromData(bytes);
    if (!p)
        return {};
    const auto objects = p->valueForKey(p->topObject(), QLatin1StringView("$objects"));
    if (!objects)
        return {};
    // The line at position k describes the object with UID k, which lets a test look up a
    // reference by its number.
    QStringList lines;
    for (quint32 k = 0; k < p->count(*objects); ++k)
        lines << ours(*p, p->element(*objects, k));
    return lines;
}

}  // namespace kqtest
