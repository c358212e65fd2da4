/*
 * Checks Value, which holds one of several kinds of data or null, and Dictionary, which maps keys
 * to Values in insertion order. The Value tests cover number conversion, neutral answers for the
 * wrong kind, two strengths of comparison, copying and the text form. The Dictionary tests cover
 * order, replacement, bulk construction and removal, at small and large sizes. Equality is looser
 * than identity and ignores dictionary order, so tests that need more compare allKeys() or call
 * isIdenticalTo.
 */
#include "platform/core/base/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;

namespace {

struct NumberCase {
    // Becomes part of the generated test name, so it must be unique and use only letters, digits
    // and underscores.
    const char* name;
    Value value;
    NumberKind kind;
    bool boolValue;
    int intValue;
    float floatValue;
};

class NumberKinds : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberKinds, KeepTheirKindAndConvertAsC)
{
    const NumberCase& c = GetParam();
    // number() is dereferenced next, so a value that is not a number must stop the test here.
    ASSERT_TRUE(c.value.isNumber());
    EXPECT_EQ(c.value.number()->kind(), c.kind);
    EXPECT_EQ(c.value.boolValue(), c.boolValue);
    EXPECT_EQ(c.value.intValue(), c.intValue);
    EXPECT_FLOAT_EQ(c.value.floatValue(), c.floatValue);
}

// Integers too wide for int keep their low 32 bits: 0x100000005 gives 5, and 4000000000 gives
// 4000000000 - 4294967296 = -294967296. Fractions are cut toward zero, so -2.75 gives -2. The bool
// tests the stored number and not its int form, which is why 0.5 is true although its int is 0.
INSTANTIATE_TEST_SUITE_P(
    Value, NumberKinds,
    ::testing::Values(NumberCase{"boolYes", Value(true), NumberKind::Bool, true, 1, 1.0f},
                      NumberCase{"boolNo", Value::boolean(false), NumberKind::Bool, false, 0, 0.0f},
                      NumberCase{"int8", Value::int8(-1), NumberKind::Int8, true, -1, -1.0f},
                      NumberCase{"int16", Value::int16(300), NumberKind::Int16, true, 300, 300.0f},
                      NumberCase{"int32", Value(42), NumberKind::Int32, true, 42, 42.0f},
                      NumberCase{"int64Truncates", Value::int64(0x100000005LL), NumberKind::Int64, true, 5,
                                 4294967301.0f},
                      NumberCase{"uint32", Value(4000000000u), NumberKind::UInt32, true, -294967296, 4.0e9f},
                      NumberCase{"uint64", Value::uint64(7), NumberKind::UInt64, true, 7, 7.0f},
                      NumberCase{"floatTruncatesTowardZero", Value(-2.75f), NumberKind::Float, true, -2, -2.75f},
                      NumberCase{"doubleHalf", Value(0.5), NumberKind::Double, true, 0, 0.5f},
                      NumberCase{"doubleZero", Value(0.0), NumberKind::Double, false, 0, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Value, AbsentAndWrongKindsAnswerNeutralValues)
{
    const Value null;
    const Value data(QByteArray("abc"));
    const Value array(Array{Value(1)});
    for (const Value& v : {null, data, array}) {
        EXPECT_FALSE(v.boolValue());
        EXPECT_EQ(v.intValue(), 0);
        EXPECT_EQ(v.doubleValue(), 0.0);
        EXPECT_TRUE(v.string().isEmpty());
        EXPECT_TRUE(v.dictionary().isEmpty());
        EXPECT_EQ(v.url(), nullptr);
    }
    // Kept out of the loop because one of the looped values does hold a filled array.
    EXPECT_TRUE(null.array().isEmpty());
    // A key lookup on a number and an index past the end both answer null instead of failing.
    EXPECT_TRUE(Value(3)["key"].isNull());
    EXPECT_TRUE(array[5].isNull());
}

TEST(Value, NumbersCompareByValueAcrossKindsButIdentityKeepsKinds)
{
    EXPECT_EQ(Value(true), Value(1));
    EXPECT_EQ(Value(1.0f), Value(1));
    EXPECT_EQ(Value(4000000000u), Value::int64(4000000000LL));
    // Converting -1 to unsigned 64-bit would give exactly this maximum, so the comparison has to
    // take the sign into account.
    EXPECT_FALSE(Value(-1) == Value::uint64(std::numeric_limits<quint64>::max()));
    // Identity also requires the same number kind, which plain equality ignores.
    EXPECT_FALSE(Value(1).isIdenticalTo(Value(true)));
    EXPECT_TRUE(Value::float32(0.5f).isIdenticalTo(Value::float32(0.5f)));
    EXPECT_FALSE(Value(QStringLiteral("1")) == Value(1));
}

TEST(Value, StringsReadTheirLeadingNumber)
{
    // Parsing skips leading spaces, takes an optional sign and stops at the first character that
    // is not a digit. Text with no leading number gives 0.
    EXPECT_EQ(Value("3/7").intValue(), 3);
    EXPECT_EQ(Value("  -12x").intValue(), -12);
    EXPECT_EQ(Value("abc").intValue(), 0);
    EXPECT_TRUE(Value("YES").boolValue());
    EXPECT_FALSE(Value("NO").boolValue());
}

TEST(Dictionary, KeepsInsertionOrderAndReplacesInPlace)
{
    Dictionary d{{"index", 0}, {"layer", 1}, {"itemText", "a"}};
    // A replaced key stays in its slot, while a new key goes to the end. Removing a missing key
    // further down changes nothing.
    d.setObject(QStringLiteral("layer"), 2);
    d.setObject(QStringLiteral("category"), -1);
    EXPECT_EQ(d.allKeys(), (QStringList{"index", "layer", "itemText", "category"}));
    EXPECT_EQ(d.value("layer").intValue(), 2);
    d.removeObjectForKey(QStringLiteral("index"));
    d.removeObjectForKey(QStringLiteral("missing"));
    EXPECT_EQ(d.allKeys(), (QStringList{"layer", "itemText", "category"}));
    EXPECT_FALSE(d.contains("index"));
}

TEST(Dictionary, TakenOverEntriesKeepTheirOrderAndARepeatedKeyReplacesInPlace)
{
    // As setObject one entry after the other would: small dictionaries and
    // those large enough for the index alike.
    for (int size : {0, 3, 13, 15, 16, 40}) {
        // The same sequence goes into a plain list and, one call at a time, into the expected
        // dictionary, which serves as the reference.
        std::vector<Dictionary::Entry> entries;
        Dictionary expected;
        for (int i = 0; i < size; ++i) {
            entries.emplace_back(QStringLiteral("k%1").arg(i), i);
            expected.setObject(QStringLiteral("k%1").arg(i), i);
        }
        // Repeats the first key, adds an empty key, then repeats the last. Size 3 gives six
        // entries but four keys: k0, k1, k2 and the empty one, with k0 = -1 and k2 = -2. The entry
        // count and the key count therefore differ, as with 13, where 16 entries leave 14 keys.
        if (size > 0) {
            entries.emplace_back(QStringLiteral("k0"), -1);
            expected.setObject(QStringLiteral("k0"), -1);
            entries.emplace_back(QString(), 7);
            expected.setObject(QString(), 7);
            entries.emplace_back(QStringLiteral("k%1").arg(size - 1), -2);
            expected.setObject(QStringLiteral("k%1").arg(size - 1), -2);
        }
        const Dictionary d = Dictionary::withEntries(std::move(entries));
        // The order needs its own check, because dictionary equality ignores it.
        EXPECT_EQ(d.allKeys(), expected.allKeys()) << size;
        EXPECT_EQ(d, expected) << size;
        // Identity is used since plain equality would let a changed number kind pass.
        for (const auto& [key, value] : expected)
            EXPECT_TRUE(d.value(key).isIdenticalTo(value)) << size << " " << key.toStdString();
        EXPECT_FALSE(d.contains(QStringLiteral("k%1").arg(size))) << size;
    }
}

TEST(Dictionary, EqualityIgnoresOrderButNotValues)
{
    const Dictionary a{{"x", 1}, {"y", Array{"p", "q"}}};
    const Dictionary b{{"y", Array{"p", "q"}}, {"x", 1}};
    // Order is ignored among keys but counts inside an array, so swapping "p" and "q" makes c
    // differ from a.
    const Dictionary c{{"y", Array{"q", "p"}}, {"x", 1}};
    const Dictionary d{{"x", 1}};
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a == c);
    // d is a subset of a; matching every entry of the smaller side is not enough.
    EXPECT_FALSE(a == d);
    EXPECT_EQ(Value(a), Value(b));
    // Presence matters: a key holding null is not the same as a missing key.
    EXPECT_FALSE((Dictionary{{"x", 1}, {"z", Value()}}) == a);
}

TEST(Value, CopiesAreIndependent)
{
    Dictionary original{{"outline", Array{Dictionary{{"index", 0}}}}};
    Dictionary copy = original;
    // items is a separate array, so the append reaches copy only once setObject stores it back.
    // Neither step may touch original.
    Array items = copy.value("outline").array();
    items.append(Dictionary{{"index", 1}});
    copy.setObject(QStringLiteral("outline"), items);
    EXPECT_EQ(original.value("outline").array().size(), 1);
    EXPECT_EQ(copy.value("outline").array().size(), 2);

    Array a{1, 2};
    Array b = a;
    // Writing through the subscript must change b alone, even if both arrays shared storage until
    // now.
    b[0] = Value(9);
    EXPECT_EQ(a.at(0).intValue(), 1);
    EXPECT_EQ(b.at(0).intValue(), 9);
}

TEST(Value, MutabilityMarkIsKeptByCopiesAndIgnoredByEquality)
{
    const Value s("text");
    const Value m = s.mutableCopy();
    EXPECT_FALSE(s.isMutable());
    EXPECT_TRUE(m.isMutable());
    // copy() clears the mark that mutableCopy() sets, and s itself was never marked.
    EXPECT_FALSE(m.copy().isMutable());
    EXPECT_EQ(s, m);
}

TEST(Value, DescriptionIsDeterministic)
{
    // Entries are printed in insertion order, which makes the text repeatable. Each level indents
    // by four spaces, a string containing a space is quoted while "a" is not, and an empty array
    // stays on one line.
    const Value v(Dictionary{{"title", "My plan"}, {"count", 2}, {"items", Array{"a", 1.5}}, {"empty", Array{}}});
    EXPECT_EQ(v.description(),
              "{\n    title = \"My plan\";\n    count = 2;\n    items = (\n        a,\n        1.5\n    );\n"
              "    empty = ();\n}");
    EXPECT_EQ(Value("plain").description(), "plain");
    // Bytes are printed in hex, in groups of four.
    EXPECT_EQ(Value(QByteArray("\x01\x02\x03\x04\x05", 5)).description(), "<01020304 05>");
    EXPECT_EQ(Value().description(), "<null>");
}

TEST(Value, GeometryAndRangeKinds)
{
    const Value r(Range{3, 4});
    EXPECT_EQ(r.kind(), ValueKind::Range);
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping and
    // would split the macro arguments at the comma.
    EXPECT_EQ(r.range(), (Range{3, 4}));
    EXPECT_EQ(r.description(), "{3, 4}");
    EXPECT_EQ(Value(Rect(1, 2, 3, 4)).rect(), Rect(1, 2, 3, 4));
    EXPECT_FALSE(Value(Range{3, 4}) == Value(Range{3, 5}));
}

}  // namespace

namespace {

TEST(Dictionary, LargeDictionariesKeepOrderAndLookupsThroughRemovals)
{
    Dictionary d;
    // Inserts 200 keys, replaces one in the middle, then removes the even ones, leaving k1, k3 and
    // so on up to k199. Lookups must still find the right entry after its position has shifted.
    for (int i = 0; i < 200; ++i)
        d.setObject(QStringLiteral("k%1").arg(i), i);
    d.setObject(QStringLiteral("k5"), -5);
    for (int i = 0; i < 200; i += 2)
        d.removeObjectForKey(QStringLiteral("k%1").arg(i));
    ASSERT_EQ(d.size(), 100);
    EXPECT_EQ(d.allKeys().first(), "k1");
    EXPECT_EQ(d.value("k5").intValue(), -5);
    EXPECT_EQ(d.value("k199").intValue(), 199);
    EXPECT_FALSE(d.contains("k198"));
    // Taken before the insertion, so it shows that a later change to d does not reach the copy.
    const Dictionary copy = d;
    d.setObject(QStringLiteral("new"), 1);
    EXPECT_FALSE(copy.contains("new"));
    EXPECT_TRUE(d.contains("new"));
    EXPECT_EQ(d.allKeys().last(), "new");
    // Removing from the front moves every remaining entry each time: k199 started at position 199
    // and ends at position 1, where the lookup must still find it.
    while (d.size() > 3)
        d.removeObjectForKey(d.allKeys().first());
    EXPECT_EQ(d.allKeys(), (QStringList{"k197", "k199", "new"}));
    EXPECT_EQ(d.value("k199").intValue(), 199);
}

}  // namespace
