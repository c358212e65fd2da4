#include "accessories/KQCategoriesViewController.h"

#include <gtest/gtest.h>

using platform::Array;
using platform::Value;

namespace {

TEST(KQCategoriesViewControllerTest, BuiltInColorSchemesInOrderWithTheirExactTexts)
{
    const std::vector<std::pair<QString, QStringList>> expected{
        {"Modern", {"#A1CFFE", "#C3F0A1", "#FEEE87", "#FFA7C7", "#EBB1F6"}},
        {"Original", {"#acc8d8", "#d0f1b4", "#fff5ae", "#f2b8c4", "#c5c5ef"}},
        {"Spectrum",
         {"#F93CD5", "#B439EB", "#6E6BFB", "#48A2F7", "#2BDBA8", "#77F222", "#BAE227", "#FCD325", "#FF872E",
          "#FF5251"}},
        {"Highlighters", {"#20AFF1", "#4CFC2A", "#FDFF20", "#FC8811", "#E969A8"}},
        {"Pacific", {"#C7ECFB", "#DDE9FF", "#B3D5FF", "#8BA8ED", "#A39EE4"}},
        {"Gobi", {"#F2B869", "#FFE97D", "#EED29C", "#C7B0A4", "#C4959D"}},
        {"Solid", {"#94CAF5", "#A4DE92", "#F5DD8B", "#FA82AD", "#DAA7E8"}},
        {"Retro", {"#53D1E8", "#A0FFBD", "#FFFF00", "#FA7F6F", "#CE90ED"}},
    };

    const Array schemes = KQCategoriesViewController::colorSchemes();
    ASSERT_EQ(schemes.size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first.toStdString());
        const Value& entry = schemes[qsizetype(i)];
        ASSERT_EQ(entry.array().size(), 2);
        EXPECT_EQ(entry[0].string(), expected[i].first);
        QStringList colors;
        for (const Value& color : entry[1].array())
            colors << color.string();
        EXPECT_EQ(colors, expected[i].second);
    }
}

TEST(KQCategoriesViewControllerTest, EveryCallAnswersANewArray)
{
    Array first = KQCategoriesViewController::colorSchemes();
    first.removeLast();
    EXPECT_EQ(KQCategoriesViewController::colorSchemes().size(), 8);
}

}  // namespace
