/*
 * Compares two ways of decoding the same keyed archive: whole, and with one entry of the root
 * dictionary handed over member by member. streamed() runs the second way and records what the
 * callbacks receive, and the tests set that record beside the result of the whole decode.
 * Well-formed archives come from the archiver, while the failing ones are built object by object
 * in outlineOf() or taken from sharedShapes.
 */
#include "bench/BenchDocuments.h"
#include "platform/core/keyed/KeyedArchiver.h"
#include "platform/core/keyed/KeyedUnarchiver.h"
#include "tests/platform/core/keyed/KeyedArchiveBuilder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

const QString Key = QStringLiteral("outlineContent");

// A decode that hands the members of "outlineContent" over one at a time.
struct Streamed {
    // Empty when the decode fails, with the reason in error; otherwise the root, lacking the
    // streamed entry if that entry was an array.
    std::optional<Value> answer;
    // A vector, not a single Dictionary, so a test can tell one call of the callback from none or
    // several.
    std::vector<Dictionary> rests;
    std::vector<Value> members;
    QString error;
};

Streamed streamed(const QByteArray& bytes)
{
    Streamed s;
    const KeyedUnarchiver::Stream stream{Key, [&](const Dictionary& rest) { s.rests.push_back(rest); },
                                         [&](const Value& member) { s.members.push_back(member); }};
    s.answer = KeyedUnarchiver::unarchivedObject(bytes, QStringLiteral("documentDict"), stream, &s.error);
    return s;
}

QByteArray archived(const Value& document)
{
    return KeyedArchiver::archivedData(document, QStringLiteral("documentDict")).value();
}

Dictionary without(Dictionary d, const QString& key)
{
    d.removeObjectForKey(key);
    return d;
}

// Items sharing objects with each other and with the rest of the document,
// one of them listed twice, the outline mutable or not.
Value sharingDocument(bool mutableOutline)
{
    const Value title(kqBenchStyled(QStringLiteral("Shared"), 12));
    const Value item(Dictionary{{"itemText", "twice"}, {"itemTextAttributed", title}});
    // item stands at positions 0 and 2 and the last member is empty, so a decode that dropped
    // repeats or empty dictionaries would give fewer than four members.
    Value outline(Array{item, Dictionary{{"itemText", "Shared"}, {"layer", 1}}, item, Dictionary{}});
    outline.setMutable(mutableOutline);
    return Value(Dictionary{{"titleAttributed", title}, {"title", "Shared"}, {Key, outline}, {"theme", 3}});
}

TEST(KeyedStream, HandsOverInPiecesWhatTheWholeDecodeHolds)
{
    for (const Value& document : {kqGeneratedDocument(25), sharingDocument(false), sharingDocument(true)}) {
        const QByteArray bytes = archived(document);
        const std::optional<Value> whole = KeyedUnarchiver::unarchivedObject(bytes, QStringLiteral("documentDict"));
        ASSERT_TRUE(whole);
        const Streamed s = streamed(bytes);
        ASSERT_TRUE(s.answer) << s.error.toStdString();
        // Vector equality covers count and order too, so the item listed twice has to arrive
        // twice.
        EXPECT_EQ(s.members, (*whole)[Key].array().values());
        EXPECT_FALSE(s.answer->dictionary().contains(Key));
        EXPECT_EQ(*s.answer, Value(without(whole->dictionary(), Key)));
        // ASSERT stops the test here because front() below is undefined on an empty vector.
        ASSERT_EQ(s.rests.size(), 1u);
        EXPECT_EQ(Value(s.rests.front()), *s.answer) << "the rest comes before the members";
    }
}

TEST(KeyedStream, AnEntryThatIsNoArrayIsKept)
{
    const Value document(Dictionary{{Key, "not a list"}, {"title", "t"}});
    const Streamed s = streamed(archived(document));
    ASSERT_TRUE(s.answer) << s.error.toStdString();
    EXPECT_TRUE(s.members.empty());
    EXPECT_EQ(*s.answer, document);
}

// A root dictionary whose "outlineContent" array (UID 3) holds the given members.
QByteArray outlineOf(std::initializer_list<quint64> members, const std::function<void(ArchiveBuilder&)>& more = {})
{
    // UIDs follow the order of the add() calls: 1 the root, 2 its class, 3 the array, 4 the
    // array's class, 5 the key string. Objects added by more start at 6, so another add() ahead of
    // it would shift the numbers the cases rely on.
    ArchiveBuilder b;
    b.add(b.dict({{"NS.keys", b.uids({5})}, {"NS.objects", b.uids({3})}, {"$class", b.uid(2)}}));
    b.add(b.cls("NSDictionary", {"NSDictionary", "NSObject"}));
    b.add(b.dict({{"NS.objects", b.uids(members)}, {"$class", b.uid(4)}}));
    b.add(b.cls("NSArray", {"NSArray", "NSObject"}));
    b.add(b.str("outlineContent"));
    if (more)
        more(b);
    return b.finish(1, "NSKeyedArchiver", "documentDict");
}

// Whatever makes the whole decode fail makes the streamed one fail the same way.
TEST(KeyedStream, FailsWhereTheWholeDecodeFails)
{
    // Where a hand-built case lists two members, UID 6 is a plain string and the second is the bad
    // one: 3 is the array itself, 0 the nil object, 99 a UID that no add() produced.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"itemListedTooOften", sharedShapes::repeatedItem(100000, 1000)},
        {"textSharedTooOften", sharedShapes::sharedText(200, 1 << 20)},
        {"outlineInsideItself", outlineOf({6, 3}, [](ArchiveBuilder& b) { b.add(b.str("first")); })},
        {"nilMember", outlineOf({6, 0}, [](ArchiveBuilder& b) { b.add(b.str("first")); })},
        {"memberOfAClassNotAccepted",
         outlineOf({6}, [](ArchiveBuilder& b) {
             b.add(b.dict({{"$class", b.uid(7)}}));
             b.add(b.cls("NSWindow", {"NSWindow", "NSObject"}));
         })},
        {"missingMember", outlineOf({6, 99}, [](ArchiveBuilder& b) { b.add(b.str("first")); })},
    };
    for (const auto& c : cases) {
        QString wholeError;
        EXPECT_FALSE(KeyedUnarchiver::unarchivedObject(c.bytes, QStringLiteral("documentDict"), &wholeError)) << c.name;
        const Streamed s = streamed(c.bytes);
        EXPECT_FALSE(s.answer) << c.name;
        EXPECT_EQ(s.error, wholeError) << c.name;
        // Two empty errors would also compare equal above, so the text itself is checked.
        EXPECT_FALSE(s.error.isEmpty()) << c.name;
    }
}

}  // namespace
