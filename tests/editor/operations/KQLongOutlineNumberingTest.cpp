#include "tests/editor/operations/OperationsFixture.h"

#include "foundation/KQOutlineStyle.h"
#include "platform/core/text/Color.h"

#include <random>

namespace {

// Keys on an outline long enough that the numbers below a change are left
// to be brought up to date when read: the indices, ranks, super items and
// odd/even grounds they answer must be those the lists give, whether they
// are read after every key or only after many.
class KQLongOutlineNumberingTest : public OperationsFixture, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override
    {
        OperationsFixture::SetUp();
        std::mt19937 random(GetParam());
        fillRandomOutline(random, 0, 400);
        if (auto style = editor->outlineStyle())
            style->setItemBackgroundColorOddIndex(odd);
        undo().removeAllActions();
    }

    // What the lists say, worked out without any stored number.
    long positionOf(const ItemPtr& item) const
    {
        const auto& list = editor->outlineList();
        auto it = std::find(list.begin(), list.end(), item);
        return it == list.end() ? -1 : long(it - list.begin());
    }
    long shownPositionOf(const ItemPtr& item) const
    {
        long shown = 0;
        for (const auto& other : editor->outlineList()) {
            if (other->itemIsHidden())
                continue;
            if (other == item)
                return shown;
            ++shown;
        }
        return -1;
    }
    ItemPtr superItemOf(const ItemPtr& item) const
    {
        const auto& list = editor->outlineList();
        for (long i = positionOf(item) - 1; i >= 0; --i)
            if (list[size_t(i)]->layer() < item->layer())
                return list[size_t(i)];
        return nullptr;
    }

    void expectRightNumbers(const ItemPtr& item) const
    {
        SCOPED_TRACE(item->getItemString().toStdString());
        EXPECT_EQ(item->index(), positionOf(item));
        const long shown = shownPositionOf(item);
        if (shown >= 0) {
            EXPECT_EQ(item->rank(), shown);
            EXPECT_EQ(item->backgroundColor().has_value(), shown % 2 == 1);
        }
        EXPECT_EQ(std::dynamic_pointer_cast<KQItemViewController>(editor->getSuperItemOfSubitem(item)),
                  superItemOf(item));
    }
    void expectAllRight() const
    {
        for (const auto& item : editor->outlineList())
            expectRightNumbers(item);
        editor->checkOutlineConsistency();
    }

    void randomKey(std::mt19937& random)
    {
        const auto& shown = editor->visibleItems();
        // Most keys land low in the outline, some high, so that both the
        // short stretches written at once and the long ones left to the
        // log are crossed.
        const size_t at = random() % 4 == 0 ? random() % std::min<size_t>(shown.size(), 30)
                                            : random() % shown.size();
        const ItemPtr target = shown[at];
        editor->removeMultipleSelection();
        editor->setActiveItem(target);
        const unsigned key = random() % 10;
        if (key == 9 && at + 2 < shown.size())
            editor->setSelectionEndItem(shown[at + 2]);
        event([&] {
            switch (key) {
            case 0: editor->addItemAfterActive(); break;
            case 1:
                if (editor->getItemCount() > 300)
                    editor->deleteSelected();
                else
                    editor->addItemAfterActive();
                break;
            case 2: editor->shiftLayerOfSelected(true); break;
            case 3: editor->shiftLayerOfSelected(false); break;
            case 4: editor->moveSelectedInDirectionDown(true); break;
            case 5: editor->moveSelectedInDirectionDown(false); break;
            case 6: editor->toggleSubitemsOfIndex_registerUndo(target->index(), true); break;
            case 7:
                if (undo().canUndo())
                    undo().undo();
                break;
            case 8:
                if (undo().canRedo())
                    undo().redo();
                break;
            default: editor->groupSelectedItems(); break;
            }
        });
    }

    const platform::Color odd = platform::Color::colorWithDeviceRed(0.9, 0.9, 1.0, 1.0);
};

TEST_P(KQLongOutlineNumberingTest, NumbersReadAfterEveryKey)
{
    std::mt19937 random(GetParam() * 31);
    for (int step = 0; step < 120; ++step) {
        SCOPED_TRACE(step);
        randomKey(random);
        // A few items anywhere, as the next key or a drawn row would ask.
        const auto& list = editor->outlineList();
        for (int k = 0; k < 4; ++k)
            expectRightNumbers(list[random() % list.size()]);
        if (step % 30 == 29)
            ASSERT_NO_FATAL_FAILURE(expectAllRight());
    }
    expectAllRight();
}

TEST_P(KQLongOutlineNumberingTest, NumbersReadOnlyAfterManyKeys)
{
    // The log grows over many keys that nobody reads a number after, past
    // the length at which it starts afresh.
    std::mt19937 random(GetParam() * 57);
    for (int step = 0; step < 1500; ++step)
        randomKey(random);
    expectAllRight();
    while (undo().canUndo())
        event([&] { undo().undo(); });
    expectAllRight();
}

INSTANTIATE_TEST_SUITE_P(Seeds, KQLongOutlineNumberingTest, ::testing::Range(1u, 5u));

// Inside a transaction every item answers the place it had when the
// transaction began, however long ago its number was last written; after
// the end, the place it has now.
class KQLongOutlineTransactionTest : public OperationsFixture {};

TEST_F(KQLongOutlineTransactionTest, InsideATransactionItemsAnswerTheirPlacesAtItsStart)
{
    std::vector<ItemPtr> made;
    for (int i = 0; i < 300; ++i)
        made.push_back(makeItem(QStringLiteral("I%1").arg(i)));
    replaceOutline(made);
    // Far above every later item: their numbers are left to the log.
    editor->editOutlineOrder([&] { editor->insertItemIntoOutline(makeItem(QStringLiteral("X")), 1); });
    const ItemPtr far = made[250];
    ASSERT_EQ(far->storedIndex(), 250);  // not written yet
    editor->beginEditingOutlineOrder();
    // Y, I0, X, I1, I2, I3 ... : I3 is at 5 and goes.
    editor->insertItemIntoOutline(makeItem(QStringLiteral("Y")), 0);
    editor->removeItemFromOutlineAtIndex(5);
    EXPECT_EQ(far->index(), 251);
    EXPECT_EQ(far->rank(), 251);
    EXPECT_EQ(made[2]->index(), 3);
    editor->endEditingOutlineOrder();
    EXPECT_EQ(far->index(), 251);
    EXPECT_EQ(far->rank(), 251);
    EXPECT_EQ(made[2]->index(), 4);
    EXPECT_EQ(made[4]->index(), 5);
    // The item taken out keeps the place it had when the transaction began.
    EXPECT_EQ(made[3]->index(), 4);
    editor->checkOutlineConsistency();
}

}  // namespace
