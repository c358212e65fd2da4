/*
 * Checks how a URL sent to the application turns into an action. The first tests call the
 * handler's static steps alone: cutting the query out of the URL text, splitting and decoding it
 * into a Dictionary, and reducing that to the accepted keys. The later ones pass whole URLs to the
 * delegate and look at the documents, alerts, log lines and preferences that result. Those use the
 * delegate and helpers of ShellFixture, and several count documents from zero, so no document may
 * be open when they start.
 */
#include "foundation/KQAppPrefsController.h"
#include "platform/core/base/Log.h"
#include "shell/KQURLHandler.h"
#include "tests/shell/ShellFixture.h"

using platform::Dictionary;
using platform::Value;

namespace {

// One query and the Dictionary it must yield. The name is printed on failure because the generated
// test names carry just an index.
struct QueryCase {
    const char* name;
    QString query;
    Dictionary expected;
};

class KQURLQueryTest : public ::testing::TestWithParam<QueryCase> {};

// Splitting must come before decoding. In title=a%3Db%26c the escapes become = and & inside one
// value; decoded first, they would act as delimiters and cut the value short.
TEST_P(KQURLQueryTest, SplitsAtTheDelimitersThenDecodesAndSkipsInvalidPairs)
{
    EXPECT_EQ(KQURLHandler::parseQueryString(GetParam().query), GetParam().expected) << GetParam().name;
}

// Pairs succeed or fail one at a time. With title=%zz&itemText0=x%4 both escapes are malformed, so
// nothing is left; with title=%C3%28&itemText0=ok the byte after %C3 cannot continue a UTF-8
// sequence, so the title is lost and the item survives. A key with an empty value is a real entry,
// unlike an empty pair.
INSTANTIATE_TEST_SUITE_P(
    Queries, KQURLQueryTest,
    ::testing::Values(
        QueryCase{"plain pairs", "action=createEmptyDoc&title=Shop",
                  {{"action", Value("createEmptyDoc")}, {"title", Value("Shop")}}},
        QueryCase{"encoded delimiters arrive in their places", "title=a%3Db%26c",
                  {{"title", Value("a=b&c")}}},
        QueryCase{"an encoded key counts as the decoded key", "%74itle=Shop", {{"title", Value("Shop")}}},
        QueryCase{"a second = ends the value", "title=one=two=three", {{"title", Value("one")}}},
        QueryCase{"a plus is not a space", "title=a+b", {{"title", Value("a+b")}}},
        QueryCase{"UTF-8 is decoded", "itemText0=M%C3%BCsli%20%E2%9C%93", {{"itemText0", Value(QString::fromUtf8("Müsli ✓"))}}},
        QueryCase{"a later key replaces an earlier one", "title=a&title=b", {{"title", Value("b")}}},
        QueryCase{"empty pairs of doubled and trailing & are skipped", "title=a&&itemText0=x&",
                  {{"title", Value("a")}, {"itemText0", Value("x")}}},
        QueryCase{"a pair without = is skipped, the rest kept", "title=a&broken&itemText0=x",
                  {{"title", Value("a")}, {"itemText0", Value("x")}}},
        QueryCase{"a malformed escape skips its pair only", "title=%zz&itemText0=x%4", {}},
        QueryCase{"bytes that are no UTF-8 skip their pair", "title=%C3%28&itemText0=ok", {{"itemText0", Value("ok")}}},
        QueryCase{"an empty value is kept", "title=", {{"title", Value("")}}},
        QueryCase{"nothing", "", {}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(KQURLHandlerParts, TheQueryIsTheRawTextAfterTheFirstQuestionMarkUpToTheFragment)
{
    // The query comes back still encoded, because decoding here would turn %26 into a delimiter
    // before parseQueryString has split the text.
    EXPECT_EQ(KQURLHandler::queryOfURLString("kqoutline://?action=x%26y"), QString("action=x%26y"));
    // A later question mark is ordinary query text, while # ends the query.
    EXPECT_EQ(KQURLHandler::queryOfURLString("kqoutline://host/path?a=b?c#frag"), QString("a=b?c"));
    EXPECT_EQ(KQURLHandler::queryOfURLString("other:whatever?a=b"), QString("a=b"));
    // An empty query is distinct from no query: a trailing ? gives an empty string, and without
    // any ? the result tests false.
    EXPECT_EQ(KQURLHandler::queryOfURLString("kqoutline:?"), QString(""));
    EXPECT_FALSE(KQURLHandler::queryOfURLString("kqoutline:"));
    EXPECT_FALSE(KQURLHandler::queryOfURLString("kqoutline://"));
    // A question mark is not enough: text without a scheme has no query.
    EXPECT_FALSE(KQURLHandler::queryOfURLString("no url at all?a=b"));
}

TEST(KQURLHandlerParts, OnlyTheDocumentedKeysBelowTheItemLimitAreAccepted)
{
    // Item numbers are accepted at 9999 and refused at 10000. A leading zero is refused as well,
    // so itemText01 cannot become a second spelling of itemText1.
    const Dictionary parsed{{"action", Value("createDocFromURLData")}, {"title", Value("T")},
                            {"itemText0", Value("a")},                 {"itemNote9999", Value("n")},
                            {"itemLayer3", Value("2")},                {"itemText10000", Value("too far")},
                            {"itemText01", Value("leading zero")},     {"itemTextX", Value("no number")},
                            {"path", Value("/etc/passwd")},            {"file", Value("x")}};
    const Dictionary accepted = KQURLHandler::acceptedURLData(parsed);
    // Comparing lists also fixes the order: the accepted keys stay in the order in which they were
    // parsed.
    EXPECT_EQ(accepted.allKeys(), QStringList({"action", "title", "itemText0", "itemNote9999", "itemLayer3"}));
}

class KQURLHandlerTest : public ShellFixture {
protected:
    void handle(const QString& url) { delegate->handleURLEvent(url); }
};

TEST_F(KQURLHandlerTest, CreateEmptyDocOpensOneEmptyUntitledOutlineAndClosesTheHomeWindow)
{
    int closes = 0;
    KQApplicationDelegate::Parts parts;
    // Counts the requests to close the home window. The parts must be set before the URL is
    // handled, or the close would go uncounted.
    parts.overview.close = [&] { ++closes; };
    delegate->setParts(parts);
    handle("kqoutline://?action=createEmptyDoc");
    ASSERT_EQ(documents().size(), 1u);
    EXPECT_FALSE(document()->fileURL());
    // An empty outline still holds one item, whose text is empty.
    EXPECT_EQ(texts(document()), QStringList({""}));
    EXPECT_EQ(closes, 1);
}

// The texts and notes describe the same items in order, so both lists have the same length, with
// "" for an item without a note.
struct LoadCase {
    const char* name;
    QString query;
    QStringList texts;
    QStringList notes;
};

// ShellFixture already brings the gtest base class, so the parameter comes from
// WithParamInterface; TestWithParam would bring in that base a second time.
class KQURLLoadTest : public KQURLHandlerTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(KQURLLoadTest, TheNewOutlineHoldsTheLinesAndNotesOfTheURL)
{
    handle("kqoutline://?action=createDocFromURLData&" + GetParam().query);
    ASSERT_EQ(documents().size(), 1u) << GetParam().name;
    EXPECT_EQ(texts(document()), GetParam().texts) << GetParam().name;
    EXPECT_EQ(notes(document()), GetParam().notes) << GetParam().name;
    EXPECT_EQ(delegate->lastMarkerDocument(), document());
    // Text loaded from a URL counts as an unsaved change.
    EXPECT_TRUE(document()->isDocumentEdited());
}

// Lines are read from number 0 up to the first missing one, so itemText2 is dropped when itemText1
// is absent. In the invalid-pair case the first itemText1 ends in %zz and is skipped whole, which
// lets the later itemText1=Bread take its place.
INSTANTIATE_TEST_SUITE_P(
    Lines, KQURLLoadTest,
    ::testing::Values(LoadCase{"two lines", "title=Shop&itemText0=Milk&itemText1=Eggs", {"Milk", "Eggs"}, {"", ""}},
                      LoadCase{"a gap ends the lines", "itemText0=Milk&itemText2=Eggs", {"Milk"}, {""}},
                      LoadCase{"an empty line makes no item; the note goes to the first kept one",
                               "itemText0=&itemText1=Eggs&itemNote0=fresh", {"Eggs"}, {"fresh"}},
                      LoadCase{"an invalid pair is skipped, the rest kept",
                               "itemText0=Milk&oops&itemText1=%E2%9C%93%zz&itemText1=Bread", {"Milk", "Bread"}, {"", ""}},
                      LoadCase{"encoded delimiters stay in the text", "itemText0=Salt%20%26%20Pepper%3D2", {"Salt & Pepper=2"}, {""}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(KQURLHandlerTest, TheTitleOfTheURLBecomesTheOutlinesTitle)
{
    handle("kqoutline://?action=createDocFromURLData&title=Weekend&itemText0=Milk");
    ASSERT_TRUE(document());
    EXPECT_EQ(document()->editor()->getTitle().string(), QString("Weekend"));
}

TEST_F(KQURLHandlerTest, AURLArrivingWhileTheApplicationIsInactiveLandsInItsNewDocument)
{
    // An outline the user has open must not receive someone else's text.
    handle("kqoutline://?action=createEmptyDoc");
    ASSERT_EQ(documents().size(), 1u);
    platform::Application::sharedApplication().setActive(false);
    // With no current document while inactive, the text has to reach the new document without
    // asking the controller for the current one.
    ASSERT_FALSE(delegate->documentController()->currentDocument());
    handle("kqoutline://?action=createDocFromURLData&itemText0=Milk");
    ASSERT_EQ(documents().size(), 2u);
    EXPECT_EQ(texts(document(0)), QStringList({""}));
    EXPECT_EQ(texts(document(1)), QStringList({"Milk"}));
    EXPECT_EQ(delegate->lastMarkerDocument(), document(1));
}

TEST_F(KQURLHandlerTest, NothingHappensWithoutAQueryOrAKnownAction)
{
    // These cover no query, an empty query, an unknown action, a missing action, and an action
    // whose decoded name ends in a NUL character and so must not match createEmptyDoc.
    for (const char* url : {"kqoutline:", "kqoutline://", "kqoutline://?", "kqoutline://?action=openFile&path=/etc",
                            "kqoutline://?title=x", "kqoutline://?action=createEmptyDoc%00"})
        handle(QString::fromLatin1(url));
    EXPECT_TRUE(documents().empty());
    EXPECT_TRUE(platform::InteractionBroker::shared().records().empty());
}

TEST_F(KQURLHandlerTest, TheSchemeIsNotExamined)
{
    handle("something-else://host/path?action=createDocFromURLData&itemText0=Milk");
    ASSERT_EQ(documents().size(), 1u);
    EXPECT_EQ(texts(document()), QStringList({"Milk"}));
}

TEST_F(KQURLHandlerTest, AnOverLongQueryIsIgnoredAndTheItemLimitHolds)
{
    QString longQuery = "kqoutline://?action=createDocFromURLData&itemText0=";
    // The value alone fills the limit; the 38 characters of action and key before it push the
    // query over.
    longQuery += QString(KQURLHandler::MaximumQueryLength, u'a');
    handle(longQuery);
    EXPECT_TRUE(documents().empty());
    EXPECT_EQ(platform::LogCapture::lines().filter("was ignored").size(), 1);

    // Numbers beyond the limit are dropped, so the lines end at the limit.
    QString many = "kqoutline://?action=createDocFromURLData";
    // The loop includes the limit itself, so it writes one line too many, and the last is dropped.
    // This query must still fit within MaximumQueryLength, or no document would open.
    for (int i = 0; i <= KQURLHandler::MaximumItemCount; ++i)
        many += QStringLiteral("&itemText%1=x").arg(i);
    handle(many);
    ASSERT_EQ(documents().size(), 1u);
    EXPECT_EQ(texts(document()).size(), KQURLHandler::MaximumItemCount);
}

TEST_F(KQURLHandlerTest, TheMarkerAlertShowsOncePerLaunchAndThePreferenceIsWrittenEveryTime)
{
    auto& broker = platform::InteractionBroker::shared();
    handle("kqoutline://?action=markerInstalledSafari");
    ASSERT_EQ(broker.countOf(platform::InteractionKind::Alert), 1);
    EXPECT_EQ(broker.lastRecord()->operator[]("messageText").string(), QString("RO Rodeva Added to Safari"));
    EXPECT_TRUE(KQAppPrefsController::sharedController()->getPrefBoolForKey("markerInstalled_Safari"));

    // Clearing the preference shows that the second URL writes it again, although the alert count
    // stays at 1.
    KQAppPrefsController::sharedController()->setPrefBool(false, "markerInstalled_Safari");
    handle("kqoutline://?action=markerInstalledSafari");
    EXPECT_EQ(broker.countOf(platform::InteractionKind::Alert), 1);
    EXPECT_TRUE(KQAppPrefsController::sharedController()->getPrefBoolForKey("markerInstalled_Safari"));
    EXPECT_TRUE(documents().empty());
}

}  // namespace
