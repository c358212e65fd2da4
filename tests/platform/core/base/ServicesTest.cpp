// Log capture, assertions, localisation, UUIDs and the bundle stand-in.
#include "platform/core/base/Assert.h"
#include "platform/core/base/Bundle.h"
#include "platform/core/base/Localization.h"
#include "platform/core/base/Log.h"
#include "platform/core/base/Uuid.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace platform;

TEST(Log, LinesAreCapturedInOrder)
{
    // The captured lines are shared by the whole process, so lines from earlier tests have to go
    // first.
    LogCapture::clear();
    log(QStringLiteral("Error! Data passed is no valid image"));
    logf(QStringLiteral("Start: %@"), QStringLiteral("load"));
    EXPECT_EQ(LogCapture::lines(), (QStringList{"Error! Data passed is no valid image", "Start: load"}));
    EXPECT_EQ(LogCapture::count(QStringLiteral("Start: load")), 1);
    LogCapture::clear();
    EXPECT_TRUE(LogCapture::lines().isEmpty());
}

// Outside the test main nothing is kept, so a long-running process does not
// grow with its log; switching capture back on starts from what was kept.
TEST(Log, NothingIsKeptWhileCaptureIsOff)
{
    // Switching capture off and on does not discard earlier lines; without this clear they would
    // turn up in the final comparison.
    LogCapture::clear();
    LogCapture::setCapturing(false);
    log(QStringLiteral("not kept"));
    LogCapture::setCapturing(true);
    log(QStringLiteral("kept"));
    EXPECT_EQ(LogCapture::lines(), QStringList{QStringLiteral("kept")});
}

TEST(Assert, FailingAssertionThrowsItsDescriptionInTests)
{
    try {
        KQ_ASSERT(1 + 1 == 3, "Correct number of items");
        // Reached only if the assertion did not throw; FAIL then ends the test.
        FAIL() << "no assertion";
    } catch (const AssertionFailure& failure) {
        EXPECT_EQ(failure.description(), "Correct number of items");
    }
    EXPECT_NO_THROW(KQ_ASSERT(true, "never"));
}

TEST(Localization, EnglishIsTheKeyAndTheFallback)
{
    EXPECT_EQ(localized("Update and open document"), "Update and open document");
    setLocalizationTable({{QStringLiteral("Delete"), QStringLiteral("Löschen")}});
    EXPECT_EQ(localized("Delete"), QStringLiteral("Löschen"));
    // A key the table lacks comes back unchanged, so a partial translation still shows text.
    EXPECT_EQ(localized("Keep"), "Keep");
    // The table is process-wide; emptying it gives later tests the English keys again.
    setLocalizationTable({});
    EXPECT_EQ(localized("Delete"), "Delete");
}

TEST(Uuid, UpperCaseCanonicalFormAndInjectableSource)
{
    const QString a = Uuid::generate();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(a)
                    .hasMatch())
        << a.toStdString();
    EXPECT_NE(a, Uuid::generate());

    // Replaces the generator for the whole process with one that counts up from 1, which makes the
    // identifiers predictable.
    Uuid::setSource(Uuid::sequentialSource());
    EXPECT_EQ(Uuid::generate(), "00000000-0000-0000-0000-000000000001");
    EXPECT_EQ(Uuid::generate(), "00000000-0000-0000-0000-000000000002");
    // Null brings the default generator back; otherwise later tests would go on drawing from the
    // sequence.
    Uuid::setSource(nullptr);
    // 32 hex digits and 4 hyphens.
    EXPECT_EQ(Uuid::generate().size(), 36);
}

TEST(Bundle, InfoValuesAndResourceLookupStayInsideTheResourceFolders)
{
    Bundle& bundle = Bundle::main();
    EXPECT_EQ(bundle.name(), "Kelquor");
    EXPECT_GT(bundle.buildNumber(), 0);
    // The version is the build number as text; the short version string is a separate value.
    EXPECT_EQ(bundle.version(), QString::number(bundle.buildNumber()));
    EXPECT_FALSE(bundle.shortVersionString().isEmpty());
    EXPECT_FALSE(bundle.pathForResource(QStringLiteral("no-such-resource")).has_value());
    // A name with ".." must not climb out of the resource folders, and an empty name, below, must
    // not resolve to a folder itself.
    EXPECT_FALSE(bundle.pathForResource(QStringLiteral("../CMakeLists"), QStringLiteral("txt")).has_value());
    EXPECT_FALSE(bundle.pathForResource(QStringLiteral("")).has_value());
}
