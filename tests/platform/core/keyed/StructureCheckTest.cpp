/*
 * Writes each round-trip value to its own property list file through KeyedArchiver, hands the
 * whole list to one python3 process, and passes when that process exits with 0 and prints nothing.
 */
#include "KeyedTestValues.h"

#include "platform/core/keyed/KeyedArchiver.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

using namespace platform;

namespace {

// Our archives, read by Python's plistlib and checked by a small script that
// knows nothing of our code: container, top dictionary, class chains, UIDs
// and numbering order.
TEST(StructureCheck, IndependentReaderAcceptsWhatWeWrite)
{
    const QString folder = kqtest::makeTemporaryFolder(QStringLiteral("keyed-structure"));
    QStringList files;
    int n = 0;
    for (const Value& v : kqtest::keyedRoundTripValues()) {
        QString error;
        const auto bytes = KeyedArchiver::archivedData(v, QStringLiteral("documentDict"), &error);
        ASSERT_TRUE(bytes) << error.toStdString();
        // The counter keeps the file names apart and in order, so value-3.plist holds the fourth
        // value.
        const QString path = QStringLiteral("%1/value-%2.plist").arg(folder).arg(n++);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(*bytes);
        // f closes when it goes out of scope here, so each file is complete on disk before Python
        // starts.
        files << path;
    }
    QProcess python;
    python.start(QStringLiteral("python3"),
                 QStringList{QStringLiteral(KQ_KEYED_STRUCTURE_SCRIPT), QStringLiteral("documentDict")} + files);
    ASSERT_TRUE(python.waitForStarted()) << "python3 is needed for this check";
    ASSERT_TRUE(python.waitForFinished(120000));
    const QString output = QString::fromUtf8(python.readAllStandardOutput() + python.readAllStandardError());
    EXPECT_EQ(python.exitCode(), 0) << output.toStdString();
    // Output fails the test even when the exit code is 0, so a warning on stderr counts too.
    EXPECT_TRUE(output.isEmpty()) << output.toStdString();
}

}  // namespace
