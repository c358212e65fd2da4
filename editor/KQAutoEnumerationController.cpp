/*
 * Recognises a number or capital letter at the start of an item's text and works out what comes
 * next. The text is cut to its leading token, the token is sorted into a kind, and the value and
 * continuation are read according to that kind. The item operations apply these text rules to an
 * item's string. Numbering a new item compares the two items before it and writes to the new one
 * only if they form a consecutive run.
 */
#include "editor/KQAutoEnumerationController.h"

#include "items/KQItemViewController.h"
#include "platform/core/base/CharacterSet.h"
#include "platform/core/base/Format.h"
#include "platform/core/base/Strings.h"

namespace {

constexpr unsigned long long KindNone = 0;
constexpr unsigned long long KindNumber = 1;
constexpr unsigned long long KindNumberFullStop = 2;
constexpr unsigned long long KindCapitalFullStop = 3;

bool startsWithInteger(const QString& s)
{
    return platform::strings::scanInt(s).has_value();
}

}  // namespace

QString KQAutoEnumerationController::leadingToken(const QString& text)
{
    // A line break ends the token as a space does: "1." on a line of its own
    // is numbered like "1. apples".
    const auto space = platform::strings::rangeOfCharacterFromSet(text, platform::CharacterSet::whitespaceAndNewline());
    // Text that begins with white space is returned whole, as is text without any.
    if (space.location == platform::Range::NotFound || space.location == 0)
        return text;
    return text.left(qsizetype(space.location));
}

unsigned long long KQAutoEnumerationController::enumerationKindOfText(const QString& text)
{
    if (text.isEmpty())
        return KindNone;
    const QString token = leadingToken(text);
    // The full-stop form is tested before the plain number, so "3." gets its own kind however the
    // integer scan treats the stop. Two characters are the least it can have, so a lone "." does
    // not qualify.
    if (token.size() >= 2 && token.back() == QLatin1Char('.') && startsWithInteger(token.chopped(1)))
        return KindNumberFullStop;
    if (startsWithInteger(token))
        return KindNumber;
    if (token.size() == 2 && token[0] >= QLatin1Char('A') && token[0] <= QLatin1Char('Z') &&
        token[1] == QLatin1Char('.'))
        return KindCapitalFullStop;
    return KindNone;
}

int KQAutoEnumerationController::enumerationValueOfText(const QString& text)
{
    const QString token = leadingToken(text);
    // The scans below are dereferenced unchecked. That holds only while they read the same token,
    // cut the same way, as enumerationKindOfText does; change both together.
    switch (enumerationKindOfText(text)) {
    case KindNumber:
        return *platform::strings::scanInt(token);
    case KindNumberFullStop:
        return *platform::strings::scanInt(token.chopped(1));
    case KindCapitalFullStop:
        // "C." gives 67 - 65 = 2.
        return token[0].unicode() - QLatin1Char('A').unicode();
    default:
        return -1;
    }
}

// Only the enumeration is returned, without the rest of the text: "9 pears" gives "10", and "Y."
// gives "Z.".
std::optional<QString> KQAutoEnumerationController::continuationOfText(const QString& text)
{
    const QString token = leadingToken(text);
    // The next number is formed in 64 bits, so the largest int is followed by
    // its true successor rather than a wrapped negative one.
    switch (enumerationKindOfText(text)) {
    case KindNumber:
        return QString::number(qint64(*platform::strings::scanInt(token)) + 1);
    case KindNumberFullStop:
        return QString::number(qint64(*platform::strings::scanInt(token.chopped(1))) + 1) + QLatin1Char('.');
    case KindCapitalFullStop:
        if (token[0] == QLatin1Char('Z'))
            return std::nullopt;
        return platform::format(QStringLiteral("%c."), char(token[0].unicode() + 1));
    default:
        return std::nullopt;
    }
}

unsigned long long KQAutoEnumerationController::itemHasEnumeration(const ItemPtr& item)
{
    return item ? enumerationKindOfText(item->getItemString()) : KindNone;
}

int KQAutoEnumerationController::itemEnumerationValue(const ItemPtr& item)
{
    return item ? enumerationValueOfText(item->getItemString()) : -1;
}

// After "1. a" and "2. b" the item becomes "3."; after "1" and "3", or "1" and "2.", it is left
// alone. Its current text is not examined, so pass an item whose text may be replaced.
void KQAutoEnumerationController::autoEnumerateEmptyItem_inItems(const ItemPtr& item, const std::vector<ItemPtr>& items)
{
    if (!item)
        return;
    const long index = item->getItemIndex();
    // An index equal to the list's size is accepted, since only the two entries before it are
    // read.
    if (index < 2 || size_t(index) > items.size())
        return;
    const auto& p1 = items[size_t(index - 1)];
    const auto& p2 = items[size_t(index - 2)];
    // The new item's own level does not count: a subitem added under "3"
    // still follows it in the list.
    if (p1->layer() != p2->layer())
        return;
    const QString t1 = p1->getItemString();
    const QString t2 = p2->getItemString();
    const auto kind = enumerationKindOfText(t1);
    if (kind == KindNone || kind != enumerationKindOfText(t2))
        return;
    // The difference is taken in 64 bits, so values far apart cannot overflow int. A descending
    // pair gives -1 and is not continued.
    if (qint64(enumerationValueOfText(t1)) - qint64(enumerationValueOfText(t2)) != 1)
        return;
    if (const auto next = continuationOfText(t1))
        item->setItemString(*next);
}
