#pragma once

#include "platform/core/base/Value.h"
#include "platform/core/keyed/BinaryPropertyList.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace platform {

// Reads keyed archives written by the original keyed archiver or by ours.
// Only the classes of KeyedClasses are decoded; any other class makes the
// decoding fail with its name. References are checked, nesting is bounded,
// cycles are refused, and objects that occur several times are decoded once,
// so no input can crash it or make it loop. What the objects expand to, at
// every reference, is held to the ExpansionBudget of the archive's size, so
// no walk of a decoded value costs more than a fixed multiple of the bytes
// read; beyond it the decoding fails. Decoded numbers keep the kind the
// file gives them (boolean, 64-bit integer, 32-bit float, double).
class KeyedUnarchiver {
public:
    static constexpr int MaximumDepth = 512;

    // Nothing when the data is no keyed archive.
    static std::optional<KeyedUnarchiver> forReadingFromData(const QByteArray& data, QString* error = nullptr);

    bool containsValueForKey(const QString& key) const;
    // The object stored under a top-level key (Null for a nil reference);
    // nothing, with an error text, when the key is missing or the object
    // does not decode.
    std::optional<Value> decodeObjectForKey(const QString& key, QString* error = nullptr) const;

    static std::optional<Value> unarchivedObject(const QByteArray& data, const QString& key = QStringLiteral("root"),
                                                 QString* error = nullptr);

    // Reading a large dictionary without holding all of it: the members of
    // the array under one of its keys are handed over one at a time, in
    // order, after all its other entries, which go to `rest` first; the
    // dictionary answered lacks that key. Everything is decoded and checked
    // as decodeObjectForKey does. When the answer is nothing, whatever was
    // handed over is to be dropped.
    struct Stream {
        QString key;
        std::function<void(const Dictionary& rest)> rest;
        std::function<void(const Value& member)> member;
    };
    std::optional<Value> decodeObjectForKey(const QString& key, const Stream& stream, QString* error = nullptr) const;
    static std::optional<Value> unarchivedObject(const QByteArray& data, const QString& key, const Stream& stream,
                                                 QString* error = nullptr);

private:
    class Decoder;
    std::optional<Value> decodeTopLevel(const QString& key, const Stream* stream, QString* error) const;
    KeyedUnarchiver(BinaryPropertyList plist, qint64 dataSize) : plist_(std::move(plist)), dataSize_(dataSize) {}

    BinaryPropertyList plist_;
    qint64 dataSize_ = 0;
    quint32 objects_ = 0;  // the "$objects" array
    quint32 top_ = 0;      // the "$top" dictionary
};

}  // namespace platform
