#pragma once

// Builds keyed archives object by object, so a test can spoil exactly one
// thing or share objects in ways our archiver never does.
#include "platform/core/keyed/BinaryPropertyListWriter.h"

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

class ArchiveBuilder {
public:
    ArchiveBuilder() { objects.push_back(w.addString(QStringLiteral("$null"))); }

    quint32 str(const char* s) { return w.addString(QString::fromUtf8(s)); }
    quint32 uid(quint64 v) { return w.addUid(v); }
    quint32 uids(const std::vector<quint64>& list)
    {
        std::vector<quint32> refs;
        refs.reserve(list.size());
        for (quint64 u : list)
            refs.push_back(w.addUid(u));
        return w.addArray(refs);
    }
    quint32 uids(std::initializer_list<quint64> list) { return uids(std::vector<quint64>(list)); }
    quint32 dict(std::initializer_list<std::pair<const char*, quint32>> entries)
    {
        std::vector<quint32> keys, values;
        for (const auto& [k, v] : entries) {
            keys.push_back(str(k));
            values.push_back(v);
        }
        return w.addDictionary(keys, values);
    }
    quint32 cls(const char* name, std::initializer_list<const char*> chain)
    {
        std::vector<quint32> names;
        for (const char* c : chain)
            names.push_back(str(c));
        return dict({{"$classname", str(name)}, {"$classes", w.addArray(names)}});
    }
    // Appends an object and answers its UID.
    quint64 add(quint32 plistIndex)
    {
        objects.push_back(plistIndex);
        return objects.size() - 1;
    }
    QByteArray finish(quint64 rootUid = 1, const char* archiver = "NSKeyedArchiver", const char* key = "root")
    {
        const quint32 top = dict({{key, uid(rootUid)}});
        const quint32 root = dict({{"$version", w.addInteger(100000)},
                                   {"$objects", w.addArray(objects)},
                                   {"$archiver", str(archiver)},
                                   {"$top", top}});
        return w.finish(root);
    }

    platform::BinaryPropertyListWriter w;
    std::vector<quint32> objects;
};

// Archives whose few bytes of references stand for an enormous value, each
// with its document under the given top-level key.
namespace sharedShapes {

// A document dictionary whose "outlineContent" lists one item object the
// given number of times. The item has the keys of a stored item; its text is
// one character.
inline QByteArray repeatedItem(int times, int level, const char* key = "documentDict")
{
    ArchiveBuilder b;
    const quint64 dictionaryClass = 2, arrayClass = 4, content = 3, item = 5;
    b.add(b.dict({{"NS.keys", b.uids({6})}, {"NS.objects", b.uids({content})}, {"$class", b.uid(dictionaryClass)}}));
    b.add(b.cls("NSDictionary", {"NSDictionary", "NSObject"}));
    b.add(b.dict({{"NS.objects", b.uids(std::vector<quint64>(size_t(times), item))}, {"$class", b.uid(arrayClass)}}));
    b.add(b.cls("NSArray", {"NSArray", "NSObject"}));
    const char* keys[] = {"index", "layer", "itemText", "notesText", "category", "isChecked", "subitemsHidden",
                          "itemGroupLocked"};
    std::vector<quint64> keyUids, valueUids;
    const quint64 first = 7;
    for (size_t k = 0; k < std::size(keys); ++k)
        keyUids.push_back(first + k);
    const quint64 zero = first + std::size(keys), levelUid = zero + 1, text = zero + 2;
    valueUids = {zero, levelUid, text, text, zero, zero, zero, zero};
    b.add(b.dict({{"NS.keys", b.uids(keyUids)}, {"NS.objects", b.uids(valueUids)}, {"$class", b.uid(dictionaryClass)}}));
    b.add(b.str("outlineContent"));
    for (const char* k : keys)
        b.add(b.str(k));
    b.add(b.w.addInteger(0));
    b.add(b.w.addInteger(level));
    b.add(b.str("x"));
    return b.finish(1, "NSKeyedArchiver", key);
}

// A document dictionary whose items all hold one text of the given length.
inline QByteArray sharedText(int items, qsizetype length, const char* key = "documentDict")
{
    ArchiveBuilder b;
    const quint64 dictionaryClass = 2, content = 3, arrayClass = 4, outlineKey = 5, textKey = 6, text = 7;
    const quint64 firstItem = 8;
    std::vector<quint64> itemUids;
    for (int i = 0; i < items; ++i)
        itemUids.push_back(firstItem + quint64(i));
    b.add(b.dict({{"NS.keys", b.uids({outlineKey})}, {"NS.objects", b.uids({content})}, {"$class", b.uid(dictionaryClass)}}));
    b.add(b.cls("NSDictionary", {"NSDictionary", "NSObject"}));
    b.add(b.dict({{"NS.objects", b.uids(itemUids)}, {"$class", b.uid(arrayClass)}}));
    b.add(b.cls("NSArray", {"NSArray", "NSObject"}));
    b.add(b.str("outlineContent"));
    b.add(b.str("itemText"));
    b.add(b.w.addString(QString(length, QLatin1Char('t'))));
    for (int i = 0; i < items; ++i)
        b.add(b.dict({{"NS.keys", b.uids({textKey})}, {"NS.objects", b.uids({text})}, {"$class", b.uid(dictionaryClass)}}));
    return b.finish(1, "NSKeyedArchiver", key);
}

// Arrays each holding the next one twice, down to a string: 2^levels paths
// through levels objects.
inline QByteArray doublingArrays(int levels, const char* key = "root")
{
    ArchiveBuilder b;
    b.add(b.cls("NSArray", {"NSArray", "NSObject"}));
    for (quint64 i = 0; i < quint64(levels); ++i)
        b.add(b.dict({{"NS.objects", b.uids({i + 3, i + 3})}, {"$class", b.uid(1)}}));
    b.add(b.str("leaf"));
    return b.finish(2, "NSKeyedArchiver", key);
}

}  // namespace sharedShapes
