#pragma once

#include "platform/core/base/Object.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class KQItemViewController;

// Continues a hand-made numbering ("1", "2" or "1.", "2." or "A.", "B.")
// into a new item that follows two numbered items of one level. All class
// operations; the rules work on an item's leading token, its plain text up
// to the first white space.
class KQAutoEnumerationController : public platform::Object {
public:
    using ItemPtr = std::shared_ptr<KQItemViewController>;

    // 0 none, 1 a number ("3"), 2 a number and a full stop ("3."), 3 a
    // capital letter and a full stop ("C.").
    static unsigned long long itemHasEnumeration(const ItemPtr& item);
    // The number, or the letter's distance from "A"; -1 without enumeration.
    static int itemEnumerationValue(const ItemPtr& item);
    // Gives the new item the next number or letter when the two items before
    // it in the list have the same level and kind and consecutive values.
    static void autoEnumerateEmptyItem_inItems(const ItemPtr& item, const std::vector<ItemPtr>& items);

    // The same rules on a plain text.
    static QString leadingToken(const QString& text);
    static unsigned long long enumerationKindOfText(const QString& text);
    static int enumerationValueOfText(const QString& text);
    // What follows the text's enumeration; nothing without one or after "Z.".
    static std::optional<QString> continuationOfText(const QString& text);
};
