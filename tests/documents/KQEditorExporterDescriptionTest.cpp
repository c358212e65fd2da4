/*
 * Compares the text from exportSimpleKQXML with the exact text expected for outlines built in
 * memory. The text runs from settings, title and items to categories, colours, statistics and
 * image data. Items name their images only by id, and the data follows at the end under the same
 * ids, so the two places must agree. The tests cover an outline without optional parts, one with
 * all of them, an image type full of markup, and the same image attached twice.
 */
#include "tests/documents/EditorExporterFixture.h"

#include "documents/KQFileReader.h"
#include "documents/KQFileWriter.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/TextAttributes.h"
#include "foundation/KQColorHelper.h"
#include "platform/core/base/Bundle.h"
#include "platform/ui/views/Window.h"

using platform::AttributedString;

namespace {

// Adds nothing to the fixture; GoogleTest uses the class name as the suite name, so these tests
// are listed under their own.
class EditorExporterDescriptionTest : public EditorExporterFixture {};

// The head of the text when the document has no window: the frame is written as zeros, not left
// out. The %1 takes the build number.
const char* const SettingsWithoutWindow =
    "<outline>\n"
    "<meta>\n"
    "<createdwith>com.kelquor.Kelquor %1</createdwith>\n"
    "</meta>\n"
    "<editorsettings editor='com.kelquor.Kelquor'>\n"
    "<showcheckboxes>0</showcheckboxes>\n"
    "<enableguidelines>0</enableguidelines>\n"
    "<docwindowattributes>\n"
    "<posx>0.000000</posx>\n"
    "<posy>0.000000</posy>\n"
    "<width>0.000000</width>\n"
    "<height>0.000000</height>\n"
    "<floats>0</floats>\n"
    "</docwindowattributes>\n"
    "<pdfexportattributes>\n"
    "<path></path>\n"
    "<includefolded>0</includefolded>\n"
    "</pdfexportattributes>\n"
    "<opmlexportattributes>\n"
    "<path></path>\n"
    "<noteoption>0</noteoption>\n"
    "<includecategories>0</includecategories>\n"
    "<includecheckboxes>0</includecheckboxes>\n"
    "</opmlexportattributes>\n"
    "</editorsettings>\n";

// Read from the bundle, so the expected texts need no edit when the build number changes.
QString buildNumber() { return QString::number(platform::Bundle::main().buildNumber()); }

TEST_F(EditorExporterDescriptionTest, BareOutlineHasNoEmptyOptionalParts)
{
    // Without this, colours held by the category model would add a categorycolors part.
    categories().setCustomCategoryColors(platform::Array());
    replaceOutline({makeItem(QStringLiteral("One")), makeItem(QStringLiteral("Two"), 1)});
    // The title and the export paths are written even when empty, while categories, colours,
    // statistics and image data disappear with their enclosing tags. The closing outline tag
    // therefore comes straight after the items.
    EXPECT_EQ(exporter->exportSimpleKQXML(), QString::fromUtf8(SettingsWithoutWindow).arg(buildNumber()) +
                                                 QStringLiteral("<title></title>\n"
                                                                "<items>\n"
                                                                "<item level='0'>One</item>\n"
                                                                "<item level='1'>Two</item>\n"
                                                                "</items>\n"
                                                                "</outline>"));
}

// Sets nearly every value to something other than its default, so a field that is dropped or mixed
// up shows in the text. Names, paths and item text contain characters that XML must escape, both
// in attributes and between tags.
TEST_F(EditorExporterDescriptionTest, FullDocumentGivesTheExactText)
{
    // The order counts: the first category added is the one the first item picks with id 0, and
    // the categories are written in this order.
    categories().addCategoryNamed(QStringLiteral("Q&A <draft>"));
    categories().addCategoryNamed(QStringLiteral("Home"));
    editor->setCheckBoxesShown(true);
    editor->setWindowFloatsOnTop(true);
    auto window = std::make_shared<platform::Window>(platform::Rect(0, 0, 10, 10), 0);
    // The frame is written with six decimals from single precision values. 100.5 and -20.25 are
    // exact in that form, but 640.1 is not and comes out as 640.099976.
    window->setFrame(platform::Rect(100.5, -20.25, 640.1, 480), false);
    editor->setDocWindow(window);
    document->pdfPath = QStringLiteral("/home/u/Tom & Jerry.pdf");
    document->includeFolded = true;
    document->opmlPath = QStringLiteral("/home/u/a'b.opml");
    // Shows that the option is written as a signed number.
    document->noteOption = -1;
    document->includeCheckboxes = true;
    // Two names but data for only one. Both names are listed under statistics, while
    // statisticsdata has a single entry, time with 95.
    statistics->names = {QStringLiteral("items"), QStringLiteral("time")};
    statistics->data = platform::Dictionary{{QStringLiteral("time"), platform::Value::int32(95)}};

    platform::Dictionary bold{{platform::NSFontAttributeName,
                               platform::Font::fontWithName(QStringLiteral("Helvetica Neue Bold"), 13)}};
    // Only the first piece has the bold font, so the b tag has to close before the appended text:
    // "<b>Plan</b> &amp; more".
    outline->title = AttributedString(QStringLiteral("Plan"), bold);
    outline->title.appendAttributedString(AttributedString(QStringLiteral(" & more")));

    auto first = makeItem(QStringLiteral("x"));
    // Replaces the plain "x" given to makeItem, so formatting and escaping are tested together in
    // one item.
    first->setItemStringAttributed(AttributedString(QStringLiteral("Buy <milk>"), bold));
    first->setCategoryByID(0);
    first->setIsChecked(true);
    first->setSubitemsAreHidden(true);
    first->setNote(QStringLiteral("2% fat"));
    auto second = makeItem(QStringLiteral("pictures"), 1);
    const QByteArray a = pngData(10), b = pngData(20), c = pngData(30);
    // Ids run on through the whole outline and don't restart with each item: this item gets 0 and
    // 1 and the next one 2. An image attached without a scale is written with 1.000000.
    attach(second, a, QStringLiteral("png"), 0.5f);
    attach(second, b, QStringLiteral("jpeg"));
    auto third = makeItem(QStringLiteral("noted"), 2);
    // The third item has both a note and an image; the note must come first inside attachments.
    third->setNote(QStringLiteral("see"));
    attach(third, c, QStringLiteral("png"), 2.25f);
    auto stale = makeItem(QStringLiteral("stale"), 1);
    // No category has id 7, so the item is written without a category attribute.
    stale->setCategoryByID(7);
    replaceOutline({first, second, third, stale});

    // The build number and the colour ids come from the running program, because fixed numbers
    // would tie the test to one build and one choice of colours. Each arg call binds to the
    // literal directly before it, so the category markers are filled without touching the rest.
    const QString expected =
        QStringLiteral("<outline>\n<meta>\n<createdwith>com.kelquor.Kelquor ") + buildNumber() +
        QStringLiteral("</createdwith>\n</meta>\n"
                       "<editorsettings editor='com.kelquor.Kelquor'>\n"
                       "<showcheckboxes>1</showcheckboxes>\n"
                       "<enableguidelines>0</enableguidelines>\n"
                       "<docwindowattributes>\n"
                       "<posx>100.500000</posx>\n"
                       "<posy>-20.250000</posy>\n"
                       "<width>640.099976</width>\n"
                       "<height>480.000000</height>\n"
                       "<floats>1</floats>\n"
                       "</docwindowattributes>\n"
                       "<pdfexportattributes>\n"
                       "<path>/home/u/Tom &amp; Jerry.pdf</path>\n"
                       "<includefolded>1</includefolded>\n"
                       "</pdfexportattributes>\n"
                       "<opmlexportattributes>\n"
                       "<path>/home/u/a&apos;b.opml</path>\n"
                       "<noteoption>-1</noteoption>\n"
                       "<includecategories>0</includecategories>\n"
                       "<includecheckboxes>1</includecheckboxes>\n"
                       "</opmlexportattributes>\n"
                       "</editorsettings>\n"
                       "<title><b>Plan</b> &amp; more</title>\n"
                       "<items>\n"
                       "<item level='0' category='Q&amp;A &lt;draft&gt;' checked='1' subitemsfolded='1'>"
                       "<b>Buy &lt;milk&gt;</b><attachments><note>2% fat</note></attachments></item>\n"
                       "<item level='1'>pictures<attachments>"
                       "<image id='0' type='png' scaling='0.500000'></image>"
                       "<image id='1' type='jpeg' scaling='1.000000'></image></attachments></item>\n"
                       "<item level='2'>noted<attachments><note>see</note>"
                       "<image id='2' type='png' scaling='2.250000'></image></attachments></item>\n"
                       "<item level='1'>stale</item>\n"
                       "</items>\n"
                       "<categories>\n") +
        QStringLiteral("<category colorid='%1'>Q&amp;A &lt;draft&gt;</category>\n"
                       "<category colorid='%2'>Home</category>\n")
            .arg(categories().categoriesArray()[0]["colorId"].intValue())
            .arg(categories().categoriesArray()[1]["colorId"].intValue()) +
        QStringLiteral("</categories>\n");
    const QString description = exporter->exportSimpleKQXML();
    // Must hold before the tail is compared, since the tail is cut off by the length of this text.
    ASSERT_TRUE(description.startsWith(expected)) << description.toStdString();

    // The optional tail: colours as the category model holds them, then the
    // statistics, the data and the images by id.
    QString colors;
    // Builds the colour lines from the model's current list, so the test holds for whatever
    // colours it starts with.
    for (const platform::Value& color : categories().customCategoryColors())
        colors += QStringLiteral("<color>") +
                  KQColorHelper::hexadecimalValueOfNSColor(*color.as<platform::Color>()) + QStringLiteral("</color>\n");
    // The brackets around the choice are needed because + binds tighter than ?:, and without them
    // the rest of the tail would belong to one branch only. With no colours the enclosing tags are
    // left out as well.
    const QString tail = (colors.isEmpty() ? QString() : QStringLiteral("<categorycolors>\n") + colors +
                                                             QStringLiteral("</categorycolors>\n")) +
                         QStringLiteral("<statistics>\n<statistic>items</statistic>\n<statistic>time</statistic>\n"
                                        "</statistics>\n"
                                        "<statisticsdata>\n<data key='time'>95</data>\n</statisticsdata>\n"
                                        "<attachmentsdata><images>") +
                         QStringLiteral("<data id='0'>%1</data>\n<data id='1'>%2</data>\n<data id='2'>%3</data>\n")
                             .arg(QString::fromLatin1(a.toBase64()), QString::fromLatin1(b.toBase64()),
                                  QString::fromLatin1(c.toBase64())) +
                         QStringLiteral("</images></attachmentsdata></outline>");
    EXPECT_EQ(description.mid(expected.size()), tail);
}

// An image's type can hold arbitrary text when it was read from a file. Here it has a quote that
// would end the attribute, a bracket that would end the tag, and a copy of a description marker.
TEST_F(EditorExporterDescriptionTest, TypeFromAFileCannotBreakTheTextOrItsMarkers)
{
    auto item = makeItem(QStringLiteral("x"));
    attach(item, pngData(10), QStringLiteral("png'><PLAINTEXTDESCRIPTION_START>"));
    replaceOutline({item});

    const QString description = exporter->exportSimpleKQXML();
    EXPECT_TRUE(description.contains(
        QStringLiteral("<image id='0' type='png&apos;&gt;&lt;PLAINTEXTDESCRIPTION_START&gt;' scaling='1.000000'>")));
    // The raw marker must not occur anywhere in the text, as the reader could take it for the real
    // start of the description.
    EXPECT_FALSE(description.contains(QStringLiteral("<PLAINTEXTDESCRIPTION")));

    // Stored in a file, the document still reads and the description comes back whole.
    const platform::Dictionary dict{{QStringLiteral("title"), QStringLiteral("t")}};
    // Goes once through the writer and the reader. Both the document itself and the description
    // must come back, the latter unchanged to the last character.
    const QByteArray bytes = KQFileWriter::kq2docDataForDict(dict, description).value();
    EXPECT_TRUE(KQFileReader::dictFromKq2docData(bytes).has_value());
    EXPECT_EQ(KQFileReader::plaintextRepresentationFromKq2docData(bytes), description);
}

// Images are not merged by content: each attachment gets an id and its own copy of the data, even
// if the bytes are equal.
TEST_F(EditorExporterDescriptionTest, SameImageTwiceGetsTwoIdsAndItsDataTwice)
{
    auto item = makeItem(QStringLiteral("x"));
    const QByteArray data = pngData(40);
    attach(item, data, QStringLiteral("png"));
    attach(item, data, QStringLiteral("png"));
    replaceOutline({item});
    const QString encoded = QString::fromLatin1(data.toBase64());
    // Only the end is compared, as the parts before it are covered above. The %1 occurs twice and
    // arg fills both places with the same data.
    EXPECT_TRUE(exporter->exportSimpleKQXML().endsWith(
        QStringLiteral("<attachmentsdata><images><data id='0'>%1</data>\n<data id='1'>%1</data>\n"
                       "</images></attachmentsdata></outline>")
            .arg(encoded)));
}

}  // namespace
