/*
 * Holds a fixed table from class name to superclass chain, most derived first and ending in
 * NSObject. It is built on the first call and only read afterwards.
 */
#include "platform/core/keyed/KeyedClasses.h"

#include <QHash>

namespace platform {

QStringList KeyedClasses::chain(const QString& className)
{
    static const QHash<QString, QStringList> chains = [] {
        const QString object = QStringLiteral("NSObject");
        QHash<QString, QStringList> c;
        auto root = [&](const char* name) { c.insert(QString::fromLatin1(name), {QString::fromLatin1(name), object}); };
        auto sub = [&](const char* name, const char* super) {
            c.insert(QString::fromLatin1(name), {QString::fromLatin1(name), QString::fromLatin1(super), object});
        };
        root("NSString");
        sub("NSMutableString", "NSString");
        root("NSData");
        sub("NSMutableData", "NSData");
        root("NSArray");
        sub("NSMutableArray", "NSArray");
        root("NSDictionary");
        sub("NSMutableDictionary", "NSDictionary");
        root("NSDate");
        root("NSURL");
        root("NSNull");
        root("NSAttributedString");
        sub("NSMutableAttributedString", "NSAttributedString");
        root("NSFont");
        root("NSColor");
        root("NSColorSpace");
        root("NSParagraphStyle");
        sub("NSMutableParagraphStyle", "NSParagraphStyle");
        root("NSTextTab");
        return c;
    }();
    // A name that is no key yields an empty list, which isKnown takes as a refusal. NSObject ends
    // each chain but is no key itself, so an archive cannot use it as the accepted class.
    return chains.value(className);
}

}  // namespace platform
