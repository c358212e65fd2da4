/*
 * Tests a writer and a reader of binary property lists against fixed bytes, against each other and
 * against libplist. On the writing side each add call returns an object index, and finish turns
 * the objects into a file with the given index as its root; the tests then check bytes and trailer
 * fields. On the reading side, Layout and build assemble files by hand so that single offsets,
 * counts or sizes can be made wrong, and fromData must refuse those with an error text. A stored
 * sample is also cut short and changed bit by bit.
 */
#include "PlistDump.h"

#include "platform/core/keyed/BinaryPropertyList.h"
#include "platform/core/keyed/BinaryPropertyListWriter.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <limits>

using namespace platform;

namespace {

QByteArray sample(const char* name)
{
    QFile f(QStringLiteral(KQ_SAMPLES_DIR "/keyed/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// Reads a big-endian 8-byte number from the 32-byte trailer that ends the file. at counts from the
// start of the trailer: 8 is the object count, 16 the root object, 24 the offset of the offset
// table. The cast to uchar keeps bytes above 127 from being sign-extended. The array must hold at
// least 32 bytes.
quint64 trailerField(const QByteArray& b, int at)
{
    quint64 v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | uchar(b[b.size() - 32 + at + i]);
    return v;
}

// The bytes of the only object of a one-object property list.
QByteArray onlyObject(const std::function<quint32(BinaryPropertyListWriter&)>& add)
{
    // The objects lie between the 8-byte header and the offset table. With a single object,
    // everything from byte 8 up to the table offset is that object, so the length is the table
    // offset less 8.
    BinaryPropertyListWriter w;
    const QByteArray out = w.finish(add(w));
    return out.mid(8, qsizetype(trailerField(out, 24)) - 8);
}

struct ScalarCase {
    const char* name;
    // Adds the one object under test and returns its index, which onlyObject passes to finish as
    // the root.
    std::function<quint32(BinaryPropertyListWriter&)> add;
    const char* hex;
};

class ScalarBytes : public ::testing::TestWithParam<ScalarCase> {};

TEST_P(ScalarBytes, AreWhatTheOriginalWriterWrites)
{
    const ScalarCase& c = GetParam();
    EXPECT_EQ(onlyObject(c.add).toHex(' '), QByteArray(c.hex));
}

// The high half of the first byte is the type, the low half a size. For numbers the size is a
// power of two: 256 needs 2 bytes and gives 11 01 00. Integers of 1, 2 and 4 bytes are read as
// unsigned, so -1 must take 8. For strings and data it is a count, and f means that an integer
// object with the count follows: 20 characters give 5f 10 14. UTF-16 text counts units, not bytes.
// A UID stores its byte count less one, so 300 gives 81 01 2c.
INSTANTIATE_TEST_SUITE_P(
    Writer, ScalarBytes,
    ::testing::Values(
        ScalarCase{"zero", [](auto& w) { return w.addInteger(0); }, "10 00"},
        ScalarCase{"oneByteMax", [](auto& w) { return w.addInteger(255); }, "10 ff"},
        ScalarCase{"twoBytes", [](auto& w) { return w.addInteger(256); }, "11 01 00"},
        ScalarCase{"version", [](auto& w) { return w.addInteger(100000); }, "12 00 01 86 a0"},
        ScalarCase{"eightBytes", [](auto& w) { return w.addInteger(0x100000000LL); }, "13 00 00 00 01 00 00 00 00"},
        ScalarCase{"negativeTakesEight", [](auto& w) { return w.addInteger(-1); }, "13 ff ff ff ff ff ff ff ff"},
        ScalarCase{"unsignedAboveSignedRange",
                   [](auto& w) { return w.addUnsignedInteger(std::numeric_limits<quint64>::max()); },
                   "14 00 00 00 00 00 00 00 00 ff ff ff ff ff ff ff ff"},
        ScalarCase{"float32", [](auto& w) { return w.addFloat32(1.5f); }, "22 3f c0 00 00"},
        ScalarCase{"double", [](auto& w) { return w.addDouble(1.5); }, "23 3f f8 00 00 00 00 00 00"},
        ScalarCase{"date", [](auto& w) { return w.addDate(0); }, "33 00 00 00 00 00 00 00 00"},
        ScalarCase{"booleans", [](auto& w) { return w.addBoolean(true); }, "09"},
        ScalarCase{"emptyString", [](auto& w) { return w.addString(QString()); }, "50"},
        ScalarCase{"asciiString", [](auto& w) { return w.addString(QStringLiteral("$null")); }, "55 24 6e 75 6c 6c"},
        ScalarCase{"longCountFollowsAsInteger",
                   [](auto& w) { return w.addString(QStringLiteral("abcdefghijklmnopqrst")); },
                   "5f 10 14 61 62 63 64 65 66 67 68 69 6a 6b 6c 6d 6e 6f 70 71 72 73 74"},
        ScalarCase{"nonAsciiAsUtf16", [](auto& w) { return w.addString(QStringLiteral("a\u00e9")); },
                   "62 00 61 00 e9"},
        ScalarCase{"nonBmpCountsTwoUnits",
                   [](auto& w) { return w.addString(QString::fromUtf8("\xf0\x9f\x98\x80")); }, "62 d8 3d de 00"},
        ScalarCase{"data", [](auto& w) { return w.addData(QByteArray("\x01\x02", 2)); }, "42 01 02"},
        ScalarCase{"uidOneByte", [](auto& w) { return w.addUid(7); }, "80 07"},
        ScalarCase{"uidTwoBytes", [](auto& w) { return w.addUid(300); }, "81 01 2c"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Writer, SizesReferencesAndOffsetsFromTheObjectCountAndTableOffset)
{
    BinaryPropertyListWriter w;
    // Reserving the root first gives it index 0, before its members have indices; setArray fills
    // it in once they are known. The 300 different integers and the array make 301 objects.
    const quint32 top = w.reserve();
    std::vector<quint32> members;
    for (int i = 0; i < 300; ++i)
        members.push_back(w.addInteger(i));
    w.setArray(top, members);
    const QByteArray out = w.finish(top);
    EXPECT_TRUE(out.startsWith("bplist00"));
    // The trailer is the last 32 bytes, so size - 25 is its byte 7, the width of a reference, and
    // size - 26 is its byte 6, the width of an offset.
    EXPECT_EQ(int(uchar(out[out.size() - 25])), 2) << "references: 301 objects need 2 bytes";
    EXPECT_EQ(int(uchar(out[out.size() - 26])), 2) << "offsets: the table lies beyond byte 255";
    EXPECT_EQ(trailerField(out, 8), 301u);
    EXPECT_EQ(trailerField(out, 16), 0u) << "the reserved root is object 0";
    // Exactly the table and the trailer follow the objects.
    EXPECT_EQ(quint64(out.size()), trailerField(out, 24) + 301 * 2 + 32);
    // As object 0 the array comes right after the header. Its count of 300 does not fit the low
    // half of the marker, so af is followed by the integer 11 01 2c, and 0x012c = 300.
    EXPECT_EQ(out.mid(8, 4).toHex(' '), QByteArray("af 11 01 2c"));
}

TEST(Writer, StoresEqualScalarsOnce)
{
    BinaryPropertyListWriter w;
    const quint32 a = w.addString(QStringLiteral("Font"));
    EXPECT_EQ(w.addString(QStringLiteral("Font")), a);
    EXPECT_NE(w.addInteger(1), w.addBoolean(true)) << "1 and YES are different objects";
    EXPECT_NE(w.addFloat32(1), w.addDouble(1));
    // The five are the string, the integer, the boolean, the float and the double. The second
    // "Font" added nothing.
    EXPECT_EQ(w.objectCount(), 5u);
}

TEST(Writer, StoresLongStringsAndDataAtEveryOccurrence)
{
    // A long scalar stored once behind many references would make the file
    // expand far beyond its bytes, which readers refuse.
    BinaryPropertyListWriter w;
    // The limit is inclusive: a string or data of exactly MaximumSharedLength is still shared, and
    // one element more makes each call store a new object.
    const QString text(BinaryPropertyListWriter::MaximumSharedLength + 1, QLatin1Char('t'));
    EXPECT_NE(w.addString(text), w.addString(text));
    const QByteArray bytes(BinaryPropertyListWriter::MaximumSharedLength + 1, 'b');
    EXPECT_NE(w.addData(bytes), w.addData(bytes));
    const QString shortText(BinaryPropertyListWriter::MaximumSharedLength, QLatin1Char('t'));
    EXPECT_EQ(w.addString(shortText), w.addString(shortText));
    const QByteArray shortBytes(BinaryPropertyListWriter::MaximumSharedLength, 'b');
    EXPECT_EQ(w.addData(shortBytes), w.addData(shortBytes));
}

// Our reader and libplist must agree on what our writer wrote and on the
// platform's own files.
TEST(Reader, AgreesWithLibplist)
{
    BinaryPropertyListWriter w;
    const quint32 top = w.reserve();
    const quint32 inner = w.addArray({w.addInteger(-5), w.addUnsignedInteger(4000000000u), w.addFloat32(0.25f),
                                      w.addDouble(-1e300), w.addBoolean(false), w.addDate(86400.0)});
    // 70000 characters exceed 65535, so the count after the string marker needs a 4-byte integer,
    // a width the short strings never reach.
    QString longText;
    for (int i = 0; i < 70000; ++i)
        longText += QChar(u'a' + i % 26);
    // Keys and values are paired by position: "inner" leads to the array, "long" to the 70000
    // characters.
    w.setDictionary(top,
                    {w.addString(QStringLiteral("inner")), w.addString(QStringLiteral("text")),
                     w.addString(QStringLiteral("\u00fcber")), w.addString(QStringLiteral("long")),
                     w.addString(QStringLiteral("data"))},
                    {inner, w.addString(QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442")), w.addUid(65536),
                     w.addString(longText), w.addData(QByteArray(20, 'x'))});
    const QByteArray ours = w.finish(top);
    const auto a = kqtest::dumpWithOurReader(ours);
    const auto b = kqtest::dumpWithLibplist(ours);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);

    for (const char* name : {"scf-NSAttributedString.archive", "imessage-AppleMusic.plist",
                             "desktoppoems-FOFloater-keyedobjects.nib", "mw-NSMutableAttributedString.plist"}) {
        const QByteArray bytes = sample(name);
        const auto x = kqtest::dumpWithOurReader(bytes);
        const auto y = kqtest::dumpWithLibplist(bytes);
        ASSERT_TRUE(x && y) << name;
        EXPECT_EQ(*x, *y) << name;
    }
}

TEST(Reader, KeepsFloatWidthAndIntegerSigns)
{
    BinaryPropertyListWriter w;
    const quint32 top = w.addArray({w.addFloat32(0.1f), w.addDouble(0.1), w.addInteger(-2),
                                    w.addUnsignedInteger(std::numeric_limits<quint64>::max()),
                                    w.addUnsignedInteger(quint64(1) << 40)});
    const auto p = BinaryPropertyList::fromData(w.finish(top));
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->isFloat32(p->element(top, 0)));
    // The reader returns a double for both widths. Widening a float loses nothing, so casting back
    // must give exactly 0.1f; isFloat32 is what tells the two apart.
    EXPECT_EQ(float(p->real(p->element(top, 0))), 0.1f);
    EXPECT_FALSE(p->isFloat32(p->element(top, 1)));
    EXPECT_EQ(p->integer(p->element(top, 2)), -2);
    // The largest 64-bit value does not fit a signed integer and has to be flagged, so that
    // callers use unsignedInteger. 2^40 was also added as unsigned but fits, so it reads as an
    // ordinary integer.
    EXPECT_TRUE(p->isLargeUnsigned(p->element(top, 3)));
    EXPECT_EQ(p->unsignedInteger(p->element(top, 3)), std::numeric_limits<quint64>::max());
    EXPECT_FALSE(p->isLargeUnsigned(p->element(top, 4)));
    EXPECT_EQ(p->integer(p->element(top, 4)), qint64(1) << 40);
}

// Hand-made property lists: objects from offset 8, then the offset table and
// a trailer that the case may spoil.
struct Layout {
    Layout() = default;
    // Takes the fields in the order in which cases spoil them, so that a braced list can stop at
    // the last one it changes and leave the rest well formed.
    Layout(QByteArray o, std::vector<quint64> off, int os = 1, int rs = 1, quint64 t = 0, qint64 cd = 0,
           qint64 td = 0, QByteArray tr = {})
        : objects(std::move(o)), offsets(std::move(off)), offsetSize(os), refSize(rs), top(t), countDelta(cd),
          tableOffsetDelta(td), trailing(std::move(tr))
    {
    }
    QByteArray objects;            // bytes after the header
    // Counted from the start of the file, so the first object is at 8. They are written as given,
    // without a check against objects.
    std::vector<quint64> offsets;  // object offsets
    int offsetSize = 1;
    int refSize = 1;
    quint64 top = 0;
    qint64 countDelta = 0;       // added to the real object count in the trailer
    qint64 tableOffsetDelta = 0;  // added to the real table offset in the trailer
    QByteArray trailing;
};

// Writes header, objects, offset table and trailer in file order. The trailer is 6 unused bytes,
// the two widths and three 8-byte numbers, 32 bytes in total. The deltas change only what the
// trailer claims; the table itself keeps its real place and length, so a case can make the two
// disagree.
QByteArray build(const Layout& l)
{
    QByteArray b("bplist00");
    b += l.objects;
    const quint64 table = quint64(b.size());
    for (quint64 off : l.offsets)
        for (int i = l.offsetSize - 1; i >= 0; --i)
            b += char((off >> (8 * i)) & 0xFF);
    auto be = [&](quint64 v) {
        for (int i = 7; i >= 0; --i)
            b += char((v >> (8 * i)) & 0xFF);
    };
    b += QByteArray(6, '\0');
    b += char(l.offsetSize);
    b += char(l.refSize);
    be(quint64(qint64(l.offsets.size()) + l.countDelta));
    be(l.top);
    be(quint64(qint64(table) + l.tableOffsetDelta));
    return b + l.trailing;
}

struct HostileCase {
    const char* name;
    Layout layout;
    const char* error;  // a part of the expected error text
};

class HostilePropertyLists : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostilePropertyLists, FailWithAnErrorText)
{
    const HostileCase& c = GetParam();
    QString error;
    EXPECT_FALSE(BinaryPropertyList::fromData(build(c.layout), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(error.contains(QString::fromLatin1(c.error))) << error.toStdString();
    // libplist, the independent reader, refuses the same bytes or at least survives them.
    kqtest::dumpWithLibplist(build(c.layout));
}

QByteArray hex(const char* h)
{
    return QByteArray::fromHex(h);
}

// Each layout is sound except for one point. With the two bytes 10 01 the table begins at 8 + 2 =
// 10, so the offset 10 points into the table, 3 into the header, and a delta of -3 moves the
// claimed table to 7. In cycleThroughTwo, a1 01 at 8 refers to object 1 and a1 00 at 10 refers
// back to object 0. In stringPastTheTable the count 10 40 announces 64 characters, but one
// follows.
INSTANTIATE_TEST_SUITE_P(
    Reader, HostilePropertyLists,
    ::testing::Values(
        HostileCase{"trailingByte", {hex("10 01"), {8}, 1, 1, 0, 0, 0, "x"}, ""},
        HostileCase{"trailingText", {hex("10 01"), {8}, 1, 1, 0, 0, 0, "<PLAINTEXTDESCRIPTION_START>x"}, ""},
        HostileCase{"topOutOfRange", {hex("10 01"), {8}, 1, 1, 1}, "top object"},
        HostileCase{"noObjects", {hex("10 01"), {}, 1, 1, 0}, "object count"},
        HostileCase{"countLargerThanTable", {hex("10 01"), {8}, 1, 1, 0, 1000}, "length does not match"},
        HostileCase{"hugeCountOverflows", {hex("10 01"), {8}, 1, 1, 0, qint64(1) << 62}, "length does not match"},
        HostileCase{"moreObjectsThanBytes", {hex("09"), {8, 8, 8}, 1, 1}, "more objects than"},
        HostileCase{"offsetIntoTheTable", {hex("10 01"), {10}, 1, 1}, "outside the object table"},
        HostileCase{"offsetIntoTheHeader", {hex("10 01"), {3}, 1, 1}, "outside the object table"},
        HostileCase{"tableOffsetInHeader", {hex("10 01"), {8}, 1, 1, 0, 0, -3}, "offset table"},
        HostileCase{"zeroReferenceSize", {hex("10 01"), {8}, 1, 0}, "invalid sizes"},
        HostileCase{"referenceTooSmall",
                    {QByteArray(300, char(0x09)),
                     [] {
                         // 300 one-byte objects lie at offsets 8 to 307. Offsets past 255 need the
                         // 2 bytes given below, whereas 1-byte references reach only 256 objects,
                         // and that is the fault to be reported.
                         std::vector<quint64> v;
                         for (int i = 0; i < 300; ++i)
                             v.push_back(8 + i);
                         return v;
                     }(),
                     2, 1},
                    "references are too small"},
        HostileCase{"referenceOutOfRange", {hex("a1 05"), {8}, 1, 1}, "missing object"},
        HostileCase{"arrayContainsItself", {hex("a1 00"), {8}, 1, 1}, "contains itself"},
        HostileCase{"cycleThroughTwo", {hex("a1 01 a1 00"), {8, 10}, 1, 1}, "contains itself"},
        HostileCase{"hugeArrayCount", {hex("af 13 7f ff ff ff ff ff ff ff"), {8}, 1, 1}, "runs past"},
        HostileCase{"negativeCount", {hex("af 13 ff ff ff ff ff ff ff ff"), {8}, 1, 1}, "invalid count"},
        HostileCase{"countIsNoInteger", {hex("5f 22 00 00 00 00"), {8}, 1, 1}, "invalid count"},
        HostileCase{"stringPastTheTable", {hex("5f 10 40 41"), {8}, 1, 1}, "runs past"},
        HostileCase{"utf16PastTheTable", {hex("63 00 41"), {8}, 1, 1}, "runs past"},
        HostileCase{"nonAsciiInAsciiString", {hex("52 41 c3"), {8}, 1, 1}, "non-ASCII"},
        HostileCase{"keyIsNoString", {hex("d1 01 01 10 05"), {8, 11}, 1, 1}, "key"},
        HostileCase{"unknownMarker", {hex("70"), {8}, 1, 1}, "unsupported marker"},
        HostileCase{"nullMarker", {hex("00"), {8}, 1, 1}, "unsupported marker"},
        HostileCase{"shortReal", {hex("22 00 00"), {8}, 1, 1}, "runs past"},
        HostileCase{"realOfOddWidth", {hex("21 00 00"), {8}, 1, 1}, "unsupported marker"},
        HostileCase{"deepNesting",
                    [] {
                        // Builds 600 arrays of one element, each referring to the next, with a
                        // boolean at the end. An array takes 3 bytes, a marker and a 2-byte
                        // reference, so the offsets run up to 8 + 600 x 3 = 1808 and need 2 bytes
                        // as well.
                        Layout l;
                        for (int i = 0; i < 600; ++i) {
                            // The offset is taken before the bytes are appended, while the current
                            // end is still the start of this object.
                            l.offsets.push_back(8 + l.objects.size());
                            l.objects += char(0xA1);
                            l.objects += char((i + 1) >> 8);
                            l.objects += char((i + 1) & 0xFF);
                        }
                        l.offsets.push_back(8 + l.objects.size());
                        l.objects += char(0x09);
                        l.refSize = 2;
                        l.offsetSize = 2;
                        return l;
                    }(),
                    "Too many nested"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Reader, AcceptsSharedAndUnreferencedObjectsAndAnyIntegerWidth)
{
    // [x, x] sharing one string, an unreferenced object, and a count given in
    // a wider integer than needed.
    Layout l;
    // By offset: at 8 the array a2 with two references to object 1; at 11 the string "A"; at 13 a
    // boolean; at 14 a string of one character whose count is the 2-byte integer 11 00 01. The
    // array refers to neither of the last two.
    l.objects = hex("a2 01 01 51 41 09 5f 11 00 01 42");
    l.offsets = {8, 11, 13, 14};
    const auto p = BinaryPropertyList::fromData(build(l));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->count(0), 2u);
    EXPECT_EQ(p->string(p->element(0, 1)), QStringLiteral("A"));
}

TEST(Reader, ReadsIntegersAndUidsOfEveryWidthWithTheirHighBits)
{
    // 1, 2 and 4-byte integers are unsigned, 8-byte ones signed; UIDs of
    // one to eight bytes, each with its top bit set.
    struct Scalar {
        const char* bytes;
        bool isUid;
        quint64 expected;
    };
    const Scalar scalars[] = {
        {"10 ff", false, 0xFF},
        {"11 ff fe", false, 0xFFFE},
        {"12 ff ff ff fd", false, 0xFFFFFFFD},
        {"13 ff ff ff ff ff ff ff fc", false, quint64(-4)},
        {"80 fb", true, 0xFB},
        {"81 fa 01", true, 0xFA01},
        {"82 f9 01 02", true, 0xF90102},
        {"83 f8 01 02 03", true, 0xF8010203},
        {"84 f7 01 02 03 04", true, 0xF701020304},
        {"87 f6 01 02 03 04 05 06 07", true, 0xF601020304050607},
    };
    Layout l;
    const int n = int(std::size(scalars));
    l.offsets.push_back(8);
    // The root array comes first and refers to objects 1 to n. Its count goes straight into the
    // low half of the marker, which works only up to 14, since 15 announces a separate count; the
    // ten scalars give 0xAA.
    l.objects += char(0xA0 | n);
    for (int k = 1; k <= n; ++k)
        l.objects += char(k);
    for (const Scalar& sc : scalars) {
        l.offsets.push_back(8 + quint64(l.objects.size()));
        l.objects += hex(sc.bytes);
    }
    QString error;
    const auto p = BinaryPropertyList::fromData(build(l), &error);
    ASSERT_TRUE(p) << error.toStdString();
    for (int k = 0; k < n; ++k) {
        const quint32 e = p->element(0, quint32(k));
        if (scalars[k].isUid) {
            EXPECT_EQ(p->uid(e), scalars[k].expected) << scalars[k].bytes;
            // Asking for the wrong kind gives 0 rather than the raw bits, so a UID cannot pass for
            // an integer, nor an integer for a UID below.
            EXPECT_EQ(p->integer(e), 0) << scalars[k].bytes;
        } else {
            EXPECT_EQ(quint64(p->integer(e)), scalars[k].expected) << scalars[k].bytes;
            EXPECT_EQ(p->uid(e), 0u) << scalars[k].bytes;
        }
    }
}

TEST(Reader, ReadsReferencesAndOffsetsOfEveryWidth)
{
    // {"a": 7, "bb": ["bb"]} with references and offsets of each width the
    // format allows; a reference past the table and a key that is no string
    // are refused at each of them.
    for (const int width : {1, 2, 3, 4, 8}) {
        auto ref = [&](quint64 i) {
            QByteArray r;
            for (int k = width - 1; k >= 0; --k)
                r += char((i >> (8 * k)) & 0xFF);
            return r;
        };
        // Objects 0 to 4 are the dictionary, "a", "bb", 7 and the array. The dictionary lists both
        // key references before both values, so 1, 2, 3, 4 pairs "a" with 7 and "bb" with the
        // array. layout(2, 1) is valid; an arrayMember of 5 is one past the last object, and a
        // firstKey of 3 makes the integer 7 a key.
        auto layout = [&](quint64 arrayMember, quint64 firstKey) {
            Layout l;
            l.refSize = width;
            l.offsetSize = width;
            auto add = [&](const QByteArray& bytes) {
                l.offsets.push_back(8 + quint64(l.objects.size()));
                l.objects += bytes;
            };
            add(QByteArray(1, char(0xD2)) + ref(firstKey) + ref(2) + ref(3) + ref(4));
            add(hex("51 61"));
            add(hex("52 62 62"));
            add(hex("10 07"));
            add(QByteArray(1, char(0xA1)) + ref(arrayMember));
            return build(l);
        };
        QString error;
        const auto p = BinaryPropertyList::fromData(layout(2, 1), &error);
        ASSERT_TRUE(p) << width << ": " << error.toStdString();
        ASSERT_TRUE(p->valueForKey(0, QLatin1StringView("a"))) << width;
        EXPECT_EQ(p->integer(*p->valueForKey(0, QLatin1StringView("a"))), 7) << width;
        const auto list = p->valueForKey(0, QLatin1StringView("bb"));
        ASSERT_TRUE(list) << width;
        EXPECT_EQ(p->string(p->element(*list, 0)), QStringLiteral("bb")) << width;
        // "b" is only the beginning of "bb", so a lookup that compared prefixes would find it.
        EXPECT_FALSE(p->valueForKey(0, QLatin1StringView("b"))) << width;

        EXPECT_FALSE(BinaryPropertyList::fromData(layout(5, 1), &error)) << width;
        EXPECT_TRUE(error.contains(QStringLiteral("refers to a missing object"))) << width << ": " << error.toStdString();
        EXPECT_FALSE(BinaryPropertyList::fromData(layout(2, 3), &error)) << width;
        EXPECT_TRUE(error.contains(QStringLiteral("is not a string"))) << width << ": " << error.toStdString();
    }
}

TEST(Reader, ReachableDepthIsBoundedThroughSharedContainers)
{
    // A chain of 400 arrays, reached once directly at its middle and once from
    // the top: the second path makes it deeper than the limit.
    Layout l;
    l.refSize = 2;
    l.offsetSize = 2;
    auto add = [&](const QByteArray& bytes) {
        l.offsets.push_back(8 + l.objects.size());
        l.objects += bytes;
    };
    auto ref = [](int i) { return QByteArray(1, char(i >> 8)) + char(i & 0xFF); };
    // Objects 1 to 599 are arrays that each hold the next, and 600 is a boolean. Entering at 400
    // passes 200 arrays, entering at 1 passes 599. A check that skips containers it has already
    // visited must still find the longer path.
    add(QByteArray(1, char(0xA2)) + ref(1) + ref(400));  // 0: [chain head, chain middle]
    for (int i = 1; i <= 600; ++i)
        add(i < 600 ? QByteArray(1, char(0xA1)) + ref(i + 1) : QByteArray(1, char(0x09)));
    QString error;
    EXPECT_FALSE(BinaryPropertyList::fromData(build(l), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Too many nested"))) << error.toStdString();
}

TEST(Reader, SurvivesEveryTruncationAndBitFlipOfASample)
{
    const QByteArray bytes = sample("scf-NSAttributedString.archive");
    // Runs from the empty file to one byte short of the whole. The trailer is found from the end
    // of the file, so every cut moves it, and each one has to be refused with a text.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        QString error;
        EXPECT_FALSE(BinaryPropertyList::fromData(bytes.left(n), &error)) << n;
        EXPECT_FALSE(error.isEmpty());
    }
    for (qsizetype i = 0; i < bytes.size(); ++i)
        for (int bit = 0; bit < 8; ++bit) {
            QByteArray flipped = bytes;
            // One bit is changed at a time, in a fresh copy. Some changes leave a valid list, for
            // instance with another letter in a string, so success is allowed; the test asks for
            // an error text on refusal and for the reader to come back at all.
            flipped[i] = char(flipped[i] ^ (1 << bit));
            QString error;
            if (!BinaryPropertyList::fromData(flipped, &error)) {
                EXPECT_FALSE(error.isEmpty());
            }
        }
}

}  // namespace
