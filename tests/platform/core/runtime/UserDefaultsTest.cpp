/*
 * Checks that UserDefaults keeps values and their kinds, on a file store and in memory, and that
 * PropertyList refuses what it cannot convert. File tests write through one UserDefaults and read
 * through another opened on the same path, so the comparison goes through the disk and not through
 * the first object's memory. SetUp() makes a temporary folder and empties the log capture, on
 * which the tests for damaged files and failed writes rely. Lookups, conversions and threads are
 * tested on a store in memory.
 */
#include "platform/core/base/FileSystem.h"
#include "platform/core/base/Log.h"
#include "platform/core/runtime/PropertyList.h"
#include "platform/core/runtime/UserDefaults.h"
#include "platform/core/runtime/UserDefaultsStore.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace platform;

namespace {

// Number widths are deliberately not told apart: kindOf() counts Float and Double together as
// Real, and every number kind it does not list as Integer.
enum class Kind { Boolean, Integer, Real, Other };

Kind kindOf(const Value& v)
{
    // Strings, data, dates and containers all end here, so for them the kind check says little and
    // equality carries the test.
    if (!v.isNumber())
        return Kind::Other;
    switch (v.number()->kind()) {
    case NumberKind::Bool: return Kind::Boolean;
    case NumberKind::Float:
    case NumberKind::Double: return Kind::Real;
    default: return Kind::Integer;
    }
}

class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = kqtest::makeTemporaryFolder("defaults");
        // Lies in a subfolder, so a test that writes the file directly creates that folder first.
        path = folder + "/kelquor/defaults.plist";
        LogCapture::clear();
    }
    // Each call builds a new UserDefaults with a new store on path, so it sees what has been saved
    // and not what another instance still holds.
    std::unique_ptr<UserDefaults> openFile()
    {
        auto defaults = std::make_unique<UserDefaults>();
        defaults->setStore(std::make_unique<FileDefaultsStore>(path));
        return defaults;
    }
    QString folder;
    QString path;
};

}  // namespace

TEST_F(UserDefaultsTest, FileRoundTripKeepsKinds)
{
    struct Case {
        const char* key;
        Value value;
        Kind kind;
    };
    // Many values sit on the edge between kinds: 0 and 1 beside true and false, 9000000000 beyond
    // the 32-bit maximum of 2147483647, and 3.0, which must not come back as an integer. The data
    // value passes its length of 3 because its first byte is NUL and would end a C string.
    const std::vector<Case> cases = {
        {"yes", Value::boolean(true), Kind::Boolean},
        {"no", Value::boolean(false), Kind::Boolean},
        {"zero", Value::int32(0), Kind::Integer},
        {"one", Value::int32(1), Kind::Integer},
        {"negative", Value::int32(-42), Kind::Integer},
        {"large", Value::int64(Q_INT64_C(9000000000)), Kind::Integer},
        {"real", Value::float64(0.1), Kind::Real},
        {"whole real", Value::float64(3.0), Kind::Real},
        {"float", Value::float32(1.5f), Kind::Real},
        {"string", Value(QStringLiteral("Grüße <&> \"x\"")), Kind::Other},
        {"empty string", Value(QString("")), Kind::Other},
        {"data", Value(QByteArray("\x00\x01\xff", 3)), Kind::Other},
        {"date", Value(Date::fromTimeIntervalSinceReferenceDate(788961600.0)), Kind::Other},
        {"colorSchemes",
         Value(Array{Value(Dictionary{{"colors", Value(Array{"#1B9FFC", "#FFFFFF"})},
                                      {"name", "Default"},
                                      {"user defined", Value::boolean(false)}})}),
         Kind::Other},
        {"appPrefs", Value(Dictionary{{"editorDefaultZoom", Value::int32(100)}, {"foldOutlineOnOpen", true}}),
         Kind::Other},
    };
    {
        auto defaults = openFile();
        for (const Case& c : cases)
            defaults->setObject(c.value, c.key);
    }
    auto reopened = openFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const Value read = reopened->objectForKey(c.key);
        EXPECT_EQ(read, c.value);
        // Checked apart from equality, so that a true read back as the integer 1 fails whatever
        // the comparison of the two values says.
        EXPECT_EQ(kindOf(read), c.kind);
    }
    const Value prefs = reopened->objectForKey("appPrefs");
    // Kinds must survive inside containers too, including a boolean given as a plain true.
    EXPECT_EQ(kindOf(prefs["foldOutlineOnOpen"]), Kind::Boolean);
    EXPECT_EQ(kindOf(prefs["editorDefaultZoom"]), Kind::Integer);
    // No key occurs twice in cases, so the count also shows that reopening added nothing of its
    // own.
    EXPECT_EQ(reopened->dictionaryRepresentation().allKeys().size(), qsizetype(cases.size()));
}

TEST_F(UserDefaultsTest, DamagedFileIsMovedAsideAndTheDomainStartsEmpty)
{
    struct Case {
        const char* name;
        QByteArray content;
    };
    // The third case is well-formed XML with an array at the top. The domain needs a dictionary,
    // so this counts as damage too, as does a file of zero length.
    const Case cases[] = {
        {"garbage", QByteArray("not a property list at all")},
        {"truncated", QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><integer>1</in")},
        {"not a dictionary", QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>")},
        {"empty", QByteArray()},
    };
    // Selects the expected name of the moved file. Copies from earlier cases stay in the folder,
    // so each case takes the next free name: .damaged for n = 0, .damaged-2 for n = 1, up to
    // .damaged-4 for n = 3.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture::clear();
        ASSERT_TRUE(FileSystem::createDirectory(folder + "/kelquor"));
        ASSERT_TRUE(FileSystem::writeFileAtomically(path, c.content));

        auto defaults = openFile();
        EXPECT_TRUE(defaults->dictionaryRepresentation().isEmpty());
        EXPECT_FALSE(FileSystem::fileExists(path));
        const QString aside = path + (n == 0 ? QString(".damaged") : QString(".damaged-%1").arg(n + 1));
        EXPECT_TRUE(FileSystem::fileExists(aside)) << aside.toStdString();
        // The fallback "?" equals none of the contents, so a file that cannot be read fails the
        // check even in the empty case.
        EXPECT_EQ(FileSystem::readFile(aside).value_or("?"), c.content);  // nothing of the old file lost
        ASSERT_EQ(LogCapture::lines().size(), 1);
        EXPECT_TRUE(LogCapture::lines().first().contains("damaged"));

        defaults->setBool(true, "fresh");  // and the next write makes a good file again
        // Opened while defaults is still alive, so the value has to be on disk once setBool()
        // returns, not only when the object is destroyed.
        EXPECT_TRUE(openFile()->boolForKey("fresh"));
        ASSERT_TRUE(FileSystem::removeItem(path));
        ++n;
    }
}

TEST_F(UserDefaultsTest, FailedWriteKeepsTheOldFileAndLogs)
{
    auto defaults = openFile();
    defaults->setObject("kept", "key");
    // Fails writes to path only. The injector is set on FileSystem itself, not on one store, and
    // its lambda uses this fixture, so it has to be cleared again before the test ends.
    FileSystem::setWriteFailureInjector([&](const QString& p) { return p == path; });
    defaults->setObject("lost", "key");
    FileSystem::setWriteFailureInjector(nullptr);
    EXPECT_EQ(defaults->stringForKey("key"), "lost");  // the process still sees its write
    EXPECT_EQ(openFile()->stringForKey("key"), "kept");
    EXPECT_TRUE(LogCapture::lines().join("\n").contains("Could not save the user defaults"));
}

TEST_F(UserDefaultsTest, ValueWithoutPropertyListFormStaysInMemoryOnly)
{
    auto defaults = openFile();
    defaults->setObject(Value(Rect(1, 2, 3, 4)), "frame");
    // Written while frame is already in the domain: a value that cannot be saved must not keep the
    // others from reaching the file.
    defaults->setBool(true, "flag");
    EXPECT_EQ(defaults->objectForKey("frame").rect(), Rect(1, 2, 3, 4));
    auto reopened = openFile();
    EXPECT_FALSE(reopened->hasKey("frame"));
    EXPECT_TRUE(reopened->boolForKey("flag"));
}

TEST_F(UserDefaultsTest, DomainOperationsAndTypedReads)
{
    UserDefaults defaults;
    defaults.useInMemoryStore(Dictionary{{"seeded", 5}});
    EXPECT_EQ(defaults.integerForKey("seeded"), 5);

    // A value of an unexpected kind is kept as it is; typed reads convert.
    defaults.setObject("YES", "enableGlobalShortcut");
    EXPECT_TRUE(defaults.objectForKey("enableGlobalShortcut").isString());
    EXPECT_TRUE(defaults.boolForKey("enableGlobalShortcut"));

    struct Case {
        const char* key;
        Value value;
        bool asBool;
        qint64 asInteger;
        double asDouble;
        QString asString;
    };
    // A string is read as a number from its front, so "17 apples" gives 17. 2.75 as an integer is
    // cut to 2, true reads as 1 and "1", and an array has no scalar form, so it yields false, 0,
    // 0.0 and an empty string.
    const Case cases[] = {
        {"b", Value::boolean(true), true, 1, 1.0, "1"},
        {"i", Value::int32(42), true, 42, 42.0, "42"},
        {"d", Value::float64(2.75), true, 2, 2.75, "2.75"},
        {"s", Value("17 apples"), true, 17, 17.0, "17 apples"},
        {"a", Value(Array{1, 2}), false, 0, 0.0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        defaults.setObject(c.value, c.key);
        EXPECT_EQ(defaults.boolForKey(c.key), c.asBool);
        EXPECT_EQ(defaults.integerForKey(c.key), c.asInteger);
        EXPECT_DOUBLE_EQ(defaults.doubleForKey(c.key), c.asDouble);
        EXPECT_EQ(defaults.stringForKey(c.key), c.asString);
    }
    EXPECT_EQ(defaults.arrayForKey("a"), (Array{1, 2}));
    // A value of another kind gives an empty array, not an array wrapped around the string.
    EXPECT_TRUE(defaults.arrayForKey("s").isEmpty());

    // Presence is a real distinction: a stored NO is still there.
    defaults.setBool(false, "KQSetupFinished-KQ3-Beta2");
    EXPECT_TRUE(defaults.hasKey("KQSetupFinished-KQ3-Beta2"));
    EXPECT_FALSE(defaults.hasKey("missing"));
    EXPECT_TRUE(defaults.objectForKey("missing").isNull());

    defaults.setObject(Value(), "b");  // null removes
    EXPECT_FALSE(defaults.hasKey("b"));
    defaults.removeObjectForKey("i");
    EXPECT_FALSE(defaults.hasKey("i"));
    defaults.removeAllObjects();
    EXPECT_TRUE(defaults.dictionaryRepresentation().isEmpty());
}

TEST_F(UserDefaultsTest, GlobalDomainAnswersAppearanceButIsNotPartOfTheDomain)
{
    UserDefaults defaults;
    defaults.useInMemoryStore();
    EXPECT_FALSE(defaults.hasKey("AppleInterfaceStyle"));
    defaults.setGlobalDomainObject("Dark", "AppleInterfaceStyle");
    EXPECT_EQ(defaults.stringForKey("AppleInterfaceStyle"), "Dark");
    // Lookups by key reach the global domain, but dictionaryRepresentation() leaves it out and
    // removeAllObjects() does not touch it. Setting a null value there removes the entry.
    EXPECT_TRUE(defaults.dictionaryRepresentation().isEmpty());
    defaults.removeAllObjects();
    EXPECT_EQ(defaults.globalDomainObjectForKey("AppleInterfaceStyle").string(), "Dark");
    defaults.setGlobalDomainObject(Value(), "AppleInterfaceStyle");
    EXPECT_FALSE(defaults.hasKey("AppleInterfaceStyle"));
}

TEST_F(UserDefaultsTest, WritesFromSeveralThreadsAreAllVisible)
{
    UserDefaults defaults;
    defaults.useInMemoryStore();
    std::vector<std::thread> threads;
    // Four threads write 200 keys each, and the thread number in the key keeps them distinct: 4 *
    // 200 = 800 entries, none overwriting another. Taking the whole dictionary after each write
    // lets reads overlap with writes from other threads.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&defaults, t] {
            for (int i = 0; i < 200; ++i) {
                defaults.setInteger(i, QString("k%1-%2").arg(t).arg(i));
                (void)defaults.dictionaryRepresentation();
            }
        });
    // Destroying a std::thread that is still joinable ends the program, and the counts below are
    // final only once all threads have finished.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(defaults.dictionaryRepresentation().size(), 800);
    EXPECT_EQ(defaults.integerForKey("k3-199"), 199);
}

TEST_F(UserDefaultsTest, StandardDefaultsFileLivesInTheConfigFolder)
{
    EXPECT_EQ(FileDefaultsStore::defaultPath(), FileSystem::configDirectory() + "/defaults.plist");
    EXPECT_TRUE(FileDefaultsStore::defaultPath().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
}

TEST(PropertyListTest, RejectsKindsWithoutAFormAndBadBytes)
{
    QString error;
    // The Range is nested in an array: one element without a property list form makes the whole
    // conversion fail.
    EXPECT_FALSE(PropertyList::toXml(Value(Array{Value(Range{1, 2})}), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(PropertyList::toXml(Value(), &error));
    for (const QByteArray& bad : {QByteArray(), QByteArray("<plist><dict><key>k</key>"), QByteArray("\xff\xfe")}) {
        // Without this, a message left from the previous input would satisfy the check below.
        error.clear();
        EXPECT_FALSE(PropertyList::fromXml(bad, &error)) << bad.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}
