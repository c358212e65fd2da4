/*
 * Checks how the leading token of a text, such as 12., 3 or C., is read as an enumeration, and how
 * a new empty item continues the two items before it. The text functions are tested directly from
 * a table. The other tests use a fixture that keeps items in a list, with each item's index equal
 * to its place there, since the controller finds the preceding items by that index.
 */
#include "editor/KQAutoEnumerationController.h"
#include "items/KQItemViewController.h"

#include <gtest/gtest.h>

namespace {

// One text with the kind and value expected of it. In the table, kind 1 is a leading integer, 2 an
// integer with a dot, 3 one capital letter with a dot, and 0 no enumeration, which comes with the
// value -1.
struct KindCase {
    const char* text;
    unsigned long long kind;
    int value;
};

// Letters count from 0, so A. is 0, C. is 2 and Z. is 25. Digits are read as far as they go, so
// 12a gives 12, and a number too large for int stays at 2147483647.
TEST(AutoEnumerationKinds, ComeFromTheLeadingTokenInAFixedOrder)
{
    const std::vector<KindCase> cases = {
        {"12.", 2, 12},
        {"12", 1, 12},
        {"12a", 1, 12},
        {"3 apples", 1, 3},
        {"3. apples", 2, 3},
        {"-4.", 2, -4},
        {"A.", 3, 0},
        {"C. third", 3, 2},
        {"Z.", 3, 25},
        {"a.", 0, -1},
        {"AB.", 0, -1},
        {"A", 0, -1},
        {".", 0, -1},
        {"Notes", 0, -1},
        {"", 0, -1},
        // A text starting with white space is its own token; the integer
        // reading skips the white space.
        {" 7 days", 1, 7},
        {"2.\nsecond line", 2, 2},
        {"B.\tsecond", 3, 1},
        {"99999999999", 1, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(KQAutoEnumerationController::enumerationKindOfText(text), c.kind);
        EXPECT_EQ(KQAutoEnumerationController::enumerationValueOfText(text), c.value);
    }
}

class AutoEnumerationTest : public ::testing::Test {
protected:
    KQItemViewControllerPtr add(const QString& text, int level = 0)
    {
        auto item = KQItemViewController::make();
        item->view();
        item->setItemString(text);
        item->setLayer(level);
        // Taken before push_back, so the index is the item's coming place: 0 in an empty list, 1
        // after that.
        item->setIndex(int(items.size()));
        items.push_back(item);
        return item;
    }
    // The new empty item after the last one, enumerated; its text afterwards.
    QString enumerateNewItem(int level = 0)
    {
        // add has already put the empty item into the list, so the controller meets it there at
        // its own index.
        auto fresh = add(QString(), level);
        KQAutoEnumerationController::autoEnumerateEmptyItem_inItems(fresh, items);
        return fresh->getItemString();
    }

    std::vector<KQItemViewControllerPtr> items;
};

// Two neighbouring items with their levels, and the text the new item after them should get; an
// empty text means it is left alone.
struct ContinuationCase {
    const char* first;
    int firstLevel;
    const char* second;
    int secondLevel;
    const char* expected;
};

// Both items must have the same kind and level, and the second value must be one more than the
// first: 9 and 10 give 11, but 1 and 3, or 1. and 2, give nothing. The dot carries over, no letter
// follows Z., and 2147483648 shows that the next number may exceed int.
TEST_F(AutoEnumerationTest, ANewItemContinuesTwoConsecutiveEnumerationsOfOneLevel)
{
    const std::vector<ContinuationCase> cases = {
        {"1 apples", 0, "2 pears", 0, "3"},
        {"1.", 1, "2.", 1, "3."},
        {"A. first", 0, "B. second", 0, "C."},
        {"9", 0, "10", 0, "11"},
        {"-1.", 0, "0.", 0, "1."},
        {"2147483646", 0, "2147483647", 0, "2147483648"},
        {"Y.", 0, "Z.", 0, ""},
        {"1", 0, "3", 0, ""},
        {"2", 0, "1", 0, ""},
        {"1.", 0, "2", 0, ""},
        {"1.", 0, "2.", 1, ""},
        {"A.", 0, "1.", 0, ""},
        {"Notes", 0, "More", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " / " << c.second);
        // Emptied for each case so that indexes start at 0 again; the pair then has indexes 1 and
        // 2 and the new item 3.
        items.clear();
        add(QStringLiteral("before"));
        add(QString::fromUtf8(c.first), c.firstLevel);
        add(QString::fromUtf8(c.second), c.secondLevel);
        EXPECT_EQ(enumerateNewItem(c.secondLevel), QString::fromUtf8(c.expected));
    }
}

// The pair is on level 0 and the new item on level 1, yet it gets 4.
TEST_F(AutoEnumerationTest, TheNewItemsOwnLevelIsNotCompared)
{
    add(QStringLiteral("2"));
    add(QStringLiteral("3"));
    EXPECT_EQ(enumerateNewItem(1), QStringLiteral("4"));
}

// Two preceding items are needed: index 0 has none, and index 1 has a single one, whose 1 is not
// continued.
TEST_F(AutoEnumerationTest, TheFirstTwoItemsAreNeverEnumerated)
{
    auto first = add(QString());
    KQAutoEnumerationController::autoEnumerateEmptyItem_inItems(first, items);
    EXPECT_EQ(first->getItemString(), QString());

    items.clear();
    add(QStringLiteral("1"));
    auto second = add(QString());
    KQAutoEnumerationController::autoEnumerateEmptyItem_inItems(second, items);
    EXPECT_EQ(second->getItemString(), QString());
}

TEST_F(AutoEnumerationTest, AnIndexPastTheListChangesNothing)
{
    add(QStringLiteral("1"));
    add(QStringLiteral("2"));
    auto stray = KQItemViewController::make();
    stray->view();
    // The list has two items, so index 5 is outside it, and the call must not read there.
    stray->setIndex(5);
    KQAutoEnumerationController::autoEnumerateEmptyItem_inItems(stray, items);
    EXPECT_EQ(stray->getItemString(), QString());
    // A null item has no text to compare; the check is that the call returns.
    KQAutoEnumerationController::autoEnumerateEmptyItem_inItems(nullptr, items);
}

// D is the fourth letter and so has the value 3 counted from 0, which happens to equal its kind. A
// null item reads as kind 0.
TEST_F(AutoEnumerationTest, ItemOperationsReadTheItemsText)
{
    auto item = add(QStringLiteral("D. fourth"));
    EXPECT_EQ(KQAutoEnumerationController::itemHasEnumeration(item), 3u);
    EXPECT_EQ(KQAutoEnumerationController::itemEnumerationValue(item), 3);
    EXPECT_EQ(KQAutoEnumerationController::itemHasEnumeration(nullptr), 0u);
}

}  // namespace
