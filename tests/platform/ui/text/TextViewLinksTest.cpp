/*
 * Drives links in a text view from three sides: finding addresses in a string, marking them in the
 * view's text, and acting on a click. The table test calls LinkDetector directly, while the
 * fixture tests type or load text and read the link attribute back from the text storage. Clicks
 * travel as real mouse events through the window to the view, which asks its delegate first and
 * hands the URL to TextLinkOpener if the delegate declines. The opener's list of URLs is static,
 * so the click test's counts rely on that list being empty when it starts.
 */
#include "platform/core/text/TextAttributes.h"
#include "platform/ui/text/LayoutManager.h"
#include "platform/ui/text/LinkDetector.h"
#include "platform/ui/text/TextContainer.h"
#include "platform/ui/text/TextLinkOpener.h"
#include "platform/ui/text/TextStorage.h"
#include "platform/ui/text/TextViewDelegate.h"

#include "tests/platform/ui/text/TextViewFixture.h"
#include "tests/support/Printers.h"

using namespace platform;

namespace {

// One row of the detector table. `found` is the exact stretch of text the link must cover and
// `url` the address it must lead to; the two differ when a scheme has to be added.
struct DetectCase {
    const char* text;
    const char* found;  // "" for none
    const char* url;
};

TEST(LinkDetectorTest, FindsWrittenAddresses)
{
    const DetectCase cases[] = {
        {"see https://example.com/a?b=c.", "https://example.com/a?b=c", "https://example.com/a?b=c"},
        {"(http://x.org/wiki/A_(b))", "http://x.org/wiki/A_(b)", "http://x.org/wiki/A_(b)"},
        {"(http://x.org/page)", "http://x.org/page", "http://x.org/page"},
        {"go to www.kelquor.net!", "www.kelquor.net", "http://www.kelquor.net"},
        {"mail ann.lee@mail.example.org today", "ann.lee@mail.example.org", "mailto:ann.lee@mail.example.org"},
        {"mailto:bo@x.de", "mailto:bo@x.de", "mailto:bo@x.de"},
        {"no links here, only www and dots.", "", ""},
        {"ftp://files.example.com/x.zip", "ftp://files.example.com/x.zip", "ftp://files.example.com/x.zip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        const auto links = LinkDetector::linksInString(text);
        if (!*c.found) {
            EXPECT_TRUE(links.empty());
            continue;
        }
        // Stops here on a wrong count, because the next lines index links[0].
        ASSERT_EQ(links.size(), 1u);
        EXPECT_EQ(text.mid(links[0].range.location, links[0].range.length), QString::fromUtf8(c.found));
        EXPECT_EQ(links[0].url.absoluteString(), QString::fromUtf8(c.url));
    }
}

// Notes the character index of each clicked link. Its return value decides what follows: false
// leaves the opening to the view, true means the delegate has dealt with the click and nothing is
// opened.
class LinkDelegate : public TextViewDelegate {
public:
    bool textView_clickedOnLink_atIndex(TextView*, const Value&, qint64 index) override
    {
        clicks.push_back(index);
        return handles;
    }
    std::vector<qint64> clicks;
    bool handles = false;
};

class TextViewLinksTest : public kqtest::TextViewFixture {
protected:
    // Gives a null Value where the character carries no link, which is how the tests check for
    // absence.
    Value linkAt(qint64 index) { return view->textStorage()->attributedString().attributeAtIndex(NSLinkAttributeName, index); }
    // Presses the middle of a character's glyphs.
    void click(qint64 index)
    {
        // The rectangle comes in the text container's coordinates, so the container's origin is
        // added to reach the view's, and converting to a null view then gives the window
        // coordinates that mouse events carry.
        const Rect glyphs = view->layoutManager()->boundingRectForGlyphRange_inTextContainer(
            Range{index, 1}, view->textContainer().get());
        const Point inView{glyphs.midX() + view->textContainerOrigin().x, glyphs.midY() + view->textContainerOrigin().y};
        const Point inWindow = view->convertPoint_toView(inView, nullptr);
        window->sendEvent(Event::mouse(EventType::LeftMouseDown, inWindow));
        window->sendEvent(Event::mouse(EventType::LeftMouseUp, inWindow));
    }
};

TEST_F(TextViewLinksTest, TypedURLsBecomeLinksOnlyWhenDetectionIsOn)
{
    type(QStringLiteral("see www.example.com now"));
    // Index 5 is the second "w" of the address. Detection has not been turned on yet, so even a
    // finished word stays plain.
    EXPECT_TRUE(linkAt(5).isNull());

    view->setString(QString());
    view->setAutomaticLinkDetectionEnabled(true);
    type(QStringLiteral("see www.example.com"));
    EXPECT_TRUE(linkAt(5).isNull());  // not before the word is finished
    type(QStringLiteral(" now"));
    Range range;
    const Value link = view->textStorage()->attributedString().attributeAtIndex(NSLinkAttributeName, 5, &range);
    ASSERT_TRUE(link.url());
    EXPECT_EQ(link.url()->absoluteString(), QStringLiteral("http://www.example.com"));
    EXPECT_EQ(range, (Range{4, 15}));
    EXPECT_TRUE(linkAt(20).isNull());  // typing after a link does not continue it
    // Finding links is no edit of its own: undo takes the typing back.
    undoManager().undo();
    // One undo empties the view although the text came from two type() calls with a link made in
    // between.
    EXPECT_EQ(view->string(), QString());
}

TEST_F(TextViewLinksTest, CheckTextInDocumentLinksLoadedText)
{
    view->setString(QStringLiteral("a https://a.example/x, and\nb@c.org."));
    view->checkTextInDocument();
    EXPECT_TRUE(linkAt(1).isNull());  // off: nothing
    view->setAutomaticLinkDetectionEnabled(true);
    // A link already there is kept as it is.
    view->textStorage()->addAttribute(NSLinkAttributeName, QStringLiteral("kqcontentlink://7"), Range{27, 7});
    view->checkTextInDocument();
    ASSERT_TRUE(linkAt(2).url());
    EXPECT_EQ(linkAt(2).url()->absoluteString(), QStringLiteral("https://a.example/x"));
    EXPECT_TRUE(linkAt(21).isNull());
    // The detector would give this address a mailto: URL, so finding the string value unchanged
    // shows that the existing link was not overwritten.
    EXPECT_EQ(linkAt(27), Value(QStringLiteral("kqcontentlink://7")));
}

TEST_F(TextViewLinksTest, AClickOnALinkAsksTheDelegateThenOpensIt)
{
    auto delegate = std::make_shared<LinkDelegate>();
    view->setDelegate(delegate);
    // The inset moves the text away from the view's corner, so the click lands properly only if
    // container and view coordinates are told apart.
    view->setTextContainerInset(Size{4, 3});
    view->setString(QStringLiteral("go https://kelquor.net here"));
    // The link is set by hand because detection is off in this test. It covers 3 to 21, so clicks
    // at 8 and 10 fall inside it and 24, in "here", falls outside.
    view->textStorage()->addAttribute(NSLinkAttributeName, *Url::URLWithString(QStringLiteral("https://kelquor.net")),
                                      Range{3, 19});

    click(8);
    ASSERT_EQ(TextLinkOpener::openedURLs().size(), 1u);
    EXPECT_EQ(TextLinkOpener::openedURLs()[0].absoluteString(), QStringLiteral("https://kelquor.net"));
    // The delegate is told the index of the clicked character, not the start of the link, and it
    // hears of the click even though the view goes on to open the URL.
    EXPECT_EQ(delegate->clicks, (std::vector<qint64>{8}));

    delegate->handles = true;  // the delegate's answer wins
    click(10);
    EXPECT_EQ(TextLinkOpener::openedURLs().size(), 1u);

    // Outside the link the click places the insertion point before the character.
    click(24);
    EXPECT_EQ(view->selectedRange(), (Range{24, 0}));
    EXPECT_EQ(TextLinkOpener::openedURLs().size(), 1u);

    // A link given as a string opens too.
    view->setDelegate(nullptr);
    // Here the value is a string rather than a Url, and the view has no delegate to ask, so it
    // must make the URL and open it itself.
    view->clickedOnLink_atIndex(QStringLiteral("mailto:a@b.org"), 0);
    EXPECT_EQ(TextLinkOpener::openedURLs().back().absoluteString(), QStringLiteral("mailto:a@b.org"));
}

TEST_F(TextViewLinksTest, LinkTextAttributesDefaultToTheLinkStyle)
{
    EXPECT_EQ(view->linkTextAttributes().value(NSForegroundColorAttributeName), Value(Color::linkColor()));
    EXPECT_EQ(view->linkTextAttributes().value(NSUnderlineStyleAttributeName).intValue(), 1);
    // Setting replaces the whole dictionary, so the change starts from the current attributes to
    // keep the link colour and alter the underline alone.
    Dictionary plainLooking = view->linkTextAttributes();
    plainLooking.set(NSUnderlineStyleAttributeName, 0);
    view->setLinkTextAttributes(plainLooking);
    EXPECT_EQ(view->linkTextAttributes().value(NSUnderlineStyleAttributeName).intValue(), 0);
}

}  // namespace
