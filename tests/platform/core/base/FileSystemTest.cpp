/*
 * Runs the file functions against a real temporary folder and checks both what they return and
 * what they leave on disk. The fixture supplies the folder and clears the write-failure injector,
 * which is static and would otherwise reach into later tests. Written files are mostly read back
 * through Qt, so a write test does not lean on the read function. Memory demands are judged by
 * buffer capacity and by a forked child with a lowered address-space limit.
 */
#include "platform/core/base/FileSystem.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

// A file that cannot be opened gives the same empty result as an empty file, so the tests expect
// non-empty text from it.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FileSystemTest : public ::testing::Test {
protected:
    // The injector set in a test may capture that test's locals by reference; left installed, it
    // would be called after they are gone.
    void TearDown() override { FileSystem::setWriteFailureInjector(nullptr); }
    // gtest builds a new fixture object per test, so a folder is asked for each time. The tests
    // that compare whole listings need it to start empty.
    QString dir = kqtest::makeTemporaryFolder(QStringLiteral("fs"));
};

TEST_F(FileSystemTest, AtomicWriteReplacesTheFileAndLeavesNoTemporaryBehind)
{
    const QString path = dir + "/doc.kq2doc";
    ASSERT_TRUE(FileSystem::writeFileAtomically(path, "first"));
    ASSERT_TRUE(FileSystem::writeFileAtomically(path, "second version"));
    EXPECT_EQ(contents(path), "second version");
    // The whole listing is compared, hidden names included, so a leftover temporary file of any
    // name fails the test.
    EXPECT_EQ(FileSystem::contentsOfDirectory(dir), QStringList{"doc.kq2doc"});
}

TEST_F(FileSystemTest, FailedWriteLeavesTheOldFileUntouched)
{
    const QString path = dir + "/doc.kq2doc";
    ASSERT_TRUE(FileSystem::writeFileAtomically(path, "good old contents"));
    // Returning true makes the write fail. The path compared is the destination the caller named,
    // not that of a temporary file.
    FileSystem::setWriteFailureInjector([&](const QString& p) { return p == path; });
    QString error;
    EXPECT_FALSE(FileSystem::writeFileAtomically(path, QByteArray(10000, 'x'), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(contents(path), "good old contents");
    EXPECT_EQ(FileSystem::contentsOfDirectory(dir), QStringList{"doc.kq2doc"});
}

TEST_F(FileSystemTest, WriteIntoMissingFolderFailsWithAText)
{
    QString error;
    // Writing does not create missing parent folders; that is left to createDirectory().
    EXPECT_FALSE(FileSystem::writeFileAtomically(dir + "/missing/doc.txt", "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(FileSystemTest, ReadFileBoundsAndFailures)
{
    const QString path = dir + "/data.bin";
    ASSERT_TRUE(FileSystem::writeFileAtomically(path, "0123456789"));
    EXPECT_EQ(FileSystem::readFile(path).value(), "0123456789");
    QString error;
    // Ten bytes against a limit of 9 is a failure, not a shortened result; a limit of exactly 10,
    // below, still succeeds.
    EXPECT_FALSE(FileSystem::readFile(path, &error, 9).has_value());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(FileSystem::readFile(dir + "/absent").has_value());
    EXPECT_EQ(FileSystem::readFile(path, nullptr, 10).value().size(), 10);
    // Files without a size are read up to the limit and no further.
    EXPECT_FALSE(FileSystem::readFile(QStringLiteral("/dev/zero"), &error, 100000).has_value());
    // Files under /proc report a size of 0 yet have text, so the reader must go on to the real end
    // instead of trusting the size.
    EXPECT_TRUE(FileSystem::readFile(QStringLiteral("/proc/self/status")).value().contains("VmSize"));
}

// A file read whole stays in the allocation its size asked for: confirming
// the end must not grow the buffer by a further piece (which doubles it).
TEST_F(FileSystemTest, AFileIsReadIntoAnAllocationOfItsOwnSize)
{
    const QString path = dir + "/large.bin";
    // The 17 extra bytes keep the size off round buffer sizes.
    const qsizetype size = 3 * 1024 * 1024 + 17;
    ASSERT_TRUE(FileSystem::writeFileAtomically(path, QByteArray(size, 'x')));
    const auto data = FileSystem::readFile(path);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->size(), size);
    // A little slack is allowed, while one doubling would leave about 3 MiB unused and fail.
    EXPECT_LE(data->capacity(), size + 1024) << "capacity " << data->capacity();
}

qint64 addressSpaceInUse()
{
    // Read without the function under test, whose own reads would be counted.
    QFile file(QStringLiteral("/proc/self/status"));
    const QByteArray status = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const qsizetype at = status.indexOf("VmSize:");
    // The line reads like "VmSize:   20480 kB": 7 skips the label, trimming and splitting leave
    // "20480", and 1024 turns it into 20971520 bytes. A missing line gives 0, which the caller
    // rejects.
    return at < 0 ? 0 : status.mid(at + 7, status.indexOf('\n', at) - at - 7).trimmed().split(' ').first().toLongLong() * 1024;
}

// A small file costs a small read: in a child allowed far less address space
// than the read limit, reading a 720-byte file still works.
TEST_F(FileSystemTest, ReadingASmallFileAsksForLittleMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more than the limit allows";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    // This check has an #if of its own because a compiler without __has_feature could not parse
    // the call, even behind a defined() test on the same line.
    GTEST_SKIP() << "the address sanitizer reserves more than the limit allows";
#endif
#endif
    const QString path = dir + "/small.kq2doc";
    ASSERT_TRUE(FileSystem::writeFileAtomically(path, QByteArray(720, 'k')));
    const qint64 inUse = addressSpaceInUse();
    ASSERT_GT(inUse, 0);
    // The limit is lowered in a child so that the test process itself keeps its full address
    // space.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Room for a quarter of the read limit on top of what is already mapped: a buffer of the
        // full limit cannot be had, one for 720 bytes can.
        const rlim_t limit = rlim_t(inUse + FileSystem::MaxReadSize / 4);
        const rlimit bound{limit, limit};
        // Exit codes tell the parent what went wrong: 1 wrong data, 2 no limit set, 3 an
        // exception. _exit skips the exit handlers and stdio flushing the child inherited from the
        // test process.
        if (::setrlimit(RLIMIT_AS, &bound) != 0)
            ::_exit(2);
        // An exception leaving this block would reach gtest inside the child, which would then
        // carry on as a second test run.
        try {
            const auto data = FileSystem::readFile(path);
            ::_exit(data && data->size() == 720 ? 0 : 1);
        } catch (...) {
            ::_exit(3);  // the allocation failed
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status means something only if the child ended by itself, so this comes before
    // WEXITSTATUS.
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(FileSystemTest, ListingIsSortedByUtf8BytesAndIncludesHiddenEntries)
{
    for (const char* name : {"b", "B", ".hidden", "a", "\xc3\xa9t\xc3\xa9", "Z"})
        ASSERT_TRUE(FileSystem::writeFileAtomically(dir + "/" + QString::fromUtf8(name), "x"));
    ASSERT_TRUE(FileSystem::createDirectory(dir + "/sub"));
    // Byte order puts the dot first, then capitals before small letters; the accented name comes
    // last because its first byte, 0xC3, is above all ASCII.
    EXPECT_EQ(FileSystem::contentsOfDirectory(dir),
              (QStringList{".hidden", "B", "Z", "a", "b", "sub", QString::fromUtf8("\xc3\xa9t\xc3\xa9")}));
    // A missing folder lists as empty, so the result alone does not tell the two apart.
    EXPECT_TRUE(FileSystem::contentsOfDirectory(dir + "/nope").isEmpty());
}

TEST_F(FileSystemTest, LinksAreNotFollowedByAttributesButAreByExists)
{
    const QString target = dir + "/target.kqdoc";
    const QString link = dir + "/link.kqdoc";
    const QString dangling = dir + "/dangling.kqdoc";
    ASSERT_TRUE(FileSystem::writeFileAtomically(target, "12345"));
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
    // The link text names nothing in the folder, which makes the link dangle.
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(dangling).constData()), 0);

    EXPECT_EQ(FileSystem::attributesOfItem(target)->type, FileType::Regular);
    EXPECT_EQ(FileSystem::attributesOfItem(target)->size, 5);
    EXPECT_EQ(FileSystem::attributesOfItem(link)->type, FileType::SymbolicLink);
    EXPECT_EQ(FileSystem::attributesOfItem(dir)->type, FileType::Directory);
    EXPECT_TRUE(FileSystem::fileExists(link));
    EXPECT_FALSE(FileSystem::fileExists(dangling));
    // A dangling link has attributes although fileExists() denies it; the two answers together
    // identify a broken link.
    EXPECT_TRUE(FileSystem::attributesOfItem(dangling).has_value());
    EXPECT_FALSE(FileSystem::attributesOfItem(dir + "/absent").has_value());
}

TEST_F(FileSystemTest, CopyRefusesAnExistingDestination)
{
    ASSERT_TRUE(FileSystem::writeFileAtomically(dir + "/a", "A"));
    ASSERT_TRUE(FileSystem::writeFileAtomically(dir + "/b", "B"));
    QString error;
    EXPECT_FALSE(FileSystem::copyItem(dir + "/a", dir + "/b", &error));
    EXPECT_EQ(contents(dir + "/b"), "B");
    EXPECT_TRUE(FileSystem::copyItem(dir + "/a", dir + "/c"));
    EXPECT_EQ(contents(dir + "/c"), "A");
}

TEST_F(FileSystemTest, CreateDirectoryWithIntermediates)
{
    EXPECT_TRUE(FileSystem::createDirectory(dir + "/x/y/z"));
    EXPECT_TRUE(FileSystem::isDirectory(dir + "/x/y/z"));
    EXPECT_TRUE(FileSystem::createDirectory(dir + "/x/y/z"));  // already there
    // With false as second argument only the last component may be created, and "p" is not there.
    EXPECT_FALSE(FileSystem::createDirectory(dir + "/p/q", false));
}

TEST_F(FileSystemTest, TrashMovesALinkAndKeepsItsTarget)
{
    const QString target = dir + "/target";
    const QString link = dir + "/draft.kq2doc";
    ASSERT_TRUE(FileSystem::writeFileAtomically(target, "keep me"));
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
    QString trashed;
    // The link itself has to be moved; following it would take the target away.
    ASSERT_TRUE(FileSystem::trashItem(link, &trashed));
    EXPECT_FALSE(FileSystem::attributesOfItem(link).has_value());
    EXPECT_EQ(contents(target), "keep me");
    EXPECT_FALSE(trashed.isEmpty());
    EXPECT_FALSE(FileSystem::trashItem(dir + "/absent"));
}

TEST(FileSystemFolders, FollowTheXdgVariables)
{
    // The expected paths are built from the environment, so the test is meaningful only with both
    // variables set.
    EXPECT_EQ(FileSystem::documentsDirectory(), QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/kelquor/Documents");
    EXPECT_EQ(FileSystem::configDirectory(), QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + "/kelquor");
}

}  // namespace
