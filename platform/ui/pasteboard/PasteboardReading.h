#pragma once

#include "platform/core/base/Object.h"
#include "platform/core/base/Value.h"

#include <QStringList>
#include <functional>

namespace platform {

// How a reading class wants a type's content handed to it.
enum class PasteboardReadingOption { AsData = 0, AsString = 1, AsPropertyList = 2 };

// A class that can be made from pasteboard content (what the original
// expresses with class methods): the types it reads, in order, and the
// initialiser taking the content of one of them. The initialiser may refuse
// (null), and the reader then tries the next class.
struct PasteboardReading {
    QString name;
    QStringList readableTypes;
    std::function<PasteboardReadingOption(const QString& type)> readingOptionsForType;
    std::function<ObjectPtr(const Value& content, const QString& type, const Dictionary& options)>
        initWithPasteboardPropertyList;
};

}  // namespace platform
