/*
 * Checks what the text view takes from and puts on the pasteboard, what a click on a link does,
 * and which dragged files it refuses. A paste can end in four ways, told apart by the item's log,
 * the attached data and the text: whole items go to the editor, files and images become
 * attachments, several lines become items, and other text is inserted. The general pasteboard, the
 * preferences and the list of opened links outlive a single test, so tests set or clear the part
 * they depend on before acting.
 */
#include "tests/items/TextViewFixture.h"

#include "platform/core/graphics/Image.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/ui/pasteboard/DraggingItem.h"
#include "platform/ui/pasteboard/DraggingSession.h"
#include "platform/ui/pasteboard/DraggingSource.h"
#include "platform/ui/pasteboard/Pasteboard.h"
#include "platform/ui/pasteboard/PasteboardItem.h"
#include "platform/ui/text/TextLinkOpener.h"
#include "platform/ui/text/TextStorage.h"
#include "tests/support/TestEnvironment.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QUrl>

namespace {

using namespace platform;

// Makes a real PNG in memory. Tests pick different sizes so that an attachment can be recognised
// by its byte count or its width.
QByteArray pngBytes(int width = 3, int height = 2)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::red);
    QByteArray bytes;
    // The buffer writes into the array through a pointer, so the array has to be declared first
    // and outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Turns a path into the file: form that the file URL type holds. A bare path would carry no
// scheme.
QString fileURL(const QString& path)
{
    return QUrl::fromLocalFile(path).toString();
}

class EditorTextViewPasteboardTest : public TextViewFixture {
protected:
    PasteboardPtr general() { return Pasteboard::generalPasteboard(); }
    // One pasteboard item per entry, each a map of type to string or data.
    void putItems(const std::vector<std::vector<std::pair<QString, QVariant>>>& items)
    {
        std::vector<PasteboardItemPtr> made;
        for (const auto& entries : items) {
            auto pi = std::make_shared<PasteboardItem>();
            for (const auto& [type, content] : entries) {
                // Only a value that is exactly a QByteArray is stored as data. Any other goes in
                // as a string, so tests choose the kind by the type they pass.
                if (content.typeId() == QMetaType::QByteArray)
                    pi->setData(content.toByteArray(), type);
                else
                    pi->setString(content.toString(), type);
            }
            made.push_back(pi);
        }
        // Drops what an earlier test left, so the view sees only the new items.
        general()->clearContents();
        general()->writeItems(made);
    }
    // Writes under the test's temporary root, replacing a file of the same name. The file closes
    // when the function returns, so the bytes are on disk before the caller uses the path.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(kqtest::temporaryRoot()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    // Runs the paste as one event, so a single undo can take it back.
    void paste(KQEditorTextView& view) { event([&] { view.paste(); }); }
};

TEST_F(EditorTextViewPasteboardTest, AnEmptyPasteboardPastesNothing)
{
    general()->clearContents();
    item->text->setString("abc");
    paste(*item->text);
    EXPECT_EQ(item->text->string(), "abc");
    EXPECT_TRUE(item->log->commands().isEmpty());
}

TEST_F(EditorTextViewPasteboardTest, ItemsWinOverTextOnTheSamePasteboardItem)
{
    // The string is listed first, so the item type has to win by its rank and not by its position.
    // The bytes are no real archive: the view only asks the editor to paste.
    putItems({{{PasteboardType::String, "plain"}, {"com.Kelquor.KQOutlineItem", QByteArray("archived")}}});
    item->text->setString("abc");
    paste(*item->text);
    EXPECT_EQ(item->log->commands(), QStringList{"pasteAfterActive"});
    EXPECT_EQ(item->text->string(), "abc");
}

TEST_F(EditorTextViewPasteboardTest, FileURLsAttachEachFileThatLoadsWithItsExtensionAsType)
{
    const QByteArray png = pngBytes();
    const QString first = writeFile("photo.png", png);
    const QString bare = writeFile("noextension", QByteArray("raw"));
    // This path is never written to, so loading it fails. It sits between two good files to show
    // that a failure does not stop the rest.
    const QString missing = QDir(kqtest::temporaryRoot()).filePath("gone.jpg");
    putItems({{{PasteboardType::FileURL, fileURL(first)}, {PasteboardType::String, "photo.png"}},
              {{PasteboardType::FileURL, fileURL(missing)}},
              {{PasteboardType::FileURL, fileURL(bare)}}});
    paste(*item->text);
    // The log gives the byte count and the type: "raw" is 3 bytes, and a name without an extension
    // gives an empty type. The missing file leaves no entry.
    EXPECT_EQ(item->log->commands(),
              (QStringList{QStringLiteral("addImageDataAttachment:%1 withType:png").arg(png.size()),
                           "addImageDataAttachment:3 withType:"}));
    // Guards the indexing below, which must not run on a shorter list.
    ASSERT_EQ(item->attachedData.size(), 2);
    EXPECT_EQ(item->attachedData[0], png);
    EXPECT_EQ(item->text->string(), "");  // the file name is not pasted as text
}

TEST_F(EditorTextViewPasteboardTest, TIFFWinsOverPNGAndIsAttachedAsTIFF)
{
    const auto image = Image::fromData(pngBytes());
    ASSERT_TRUE(image);
    const QByteArray tiff = image->TIFFRepresentation();
    putItems({{{PasteboardType::PNG, pngBytes()}, {PasteboardType::TIFF, tiff}, {PasteboardType::String, "t"}}});
    paste(*item->text);
    ASSERT_EQ(item->log->commands().size(), 1);
    // Only the type is compared, not the byte count, so the test does not depend on how the TIFF
    // is encoded.
    EXPECT_TRUE(item->log->commands().front().endsWith(" withType:tiff")) << item->log->commands().front().toStdString();
    ASSERT_EQ(item->attachedData.size(), 1);
    const auto back = Image::fromData(item->attachedData[0]);
    ASSERT_TRUE(back);
    // Decoding the attachment and finding the width of 3 shows that the data is still the picture
    // put in.
    EXPECT_EQ(back->size().width, 3);
}

TEST_F(EditorTextViewPasteboardTest, PNGIsAttachedAsItStands)
{
    const QByteArray png = pngBytes(5, 5);
    putItems({{{PasteboardType::PNG, png}, {PasteboardType::String, "p"}}});
    paste(*item->text);
    EXPECT_EQ(item->log->commands(), QStringList{QStringLiteral("addImageDataAttachment:%1 withType:png").arg(png.size())});
    // The bytes must be equal, so the PNG may not be decoded and encoded again. value(0) gives an
    // empty array when nothing was attached, which fails the comparison instead of reading out of
    // range.
    EXPECT_EQ(item->attachedData.value(0), png);
    EXPECT_EQ(item->text->string(), "");
}

struct TextPasteCase {
    const char* name;
    // Stands for the preference that sends several lines to the editor as separate items. It
    // matters only for the item text.
    bool splitPreference;
    bool intoNote;
    QString pasted;
    // Empty when the text is inserted or dropped without asking the editor.
    QStringList commands;
    QString textAfter;  // the view held "ab" with the cursor after "a"
};

void PrintTo(const TextPasteCase& c, std::ostream* os) { *os << c.name; }


class TextPasteTest : public EditorTextViewPasteboardTest, public ::testing::WithParamInterface<TextPasteCase> {};

TEST_P(TextPasteTest, TextIsSplitIntoLinesOrInsertedAtTheCursor)
{
    const TextPasteCase& c = GetParam();
    setPref("editorSplitPastedText", c.splitPreference);
    // The cast gives both branches one type. The note is added only for the cases that need it.
    KQEditorTextView& view = c.intoNote ? static_cast<KQEditorTextView&>(*addNote()) : *item->text;
    view.setString("ab");
    view.setSelectedRange(Range{1, 0});
    putItems({{{PasteboardType::String, c.pasted}}});
    // Leaves out what adding the note or setting the text may have logged.
    item->log->calls.clear();
    paste(view);
    EXPECT_EQ(item->log->commands(), c.commands);
    EXPECT_EQ(view.string(), c.textAfter);
}

// With splitting on, lines of white space only are dropped and the rest counted: two or more go to
// the editor, shown joined by "|", and leave "ab" alone; one is inserted without its breaks, so
// "word\n\n \n" gives "awordb"; none changes nothing. Kept lines are not trimmed, and "\r\n" is a
// single break. With splitting off, or in the note, the text goes in whole, breaks included.
const TextPasteCase textPasteCases[] = {
    {"TwoLinesAroundABlankOneGoToTheEditor", true, false, "one\n\ntwo", {"pastePlainTextStrings:one|two"}, "ab"},
    {"LinesKeepTheirOwnSpaces", true, false, " one\r\ntwo\t", {"pastePlainTextStrings: one|two\t"}, "ab"},
    {"OneLineWithBlankLinesIsInsertedWithoutLineBreaks", true, false, "word\n\n \n", {}, "awordb"},
    {"OnlyBlankLinesPasteNothing", true, false, " \n\t\n", {}, "ab"},
    {"WithoutSplittingTheWholeTextIsInserted", false, false, "one\ntwo", {}, "aone\ntwob"},
    {"TheNoteNeverSplits", true, true, "one\ntwo", {}, "aone\ntwob"},
};

INSTANTIATE_TEST_SUITE_P(Paste, TextPasteTest, ::testing::ValuesIn(textPasteCases),
                         [](const ::testing::TestParamInfo<TextPasteCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(EditorTextViewPasteboardTest, PastedTextReplacesTheSelectionInTheViewsStyleAndIsUndoneInOneStep)
{
    auto& view = *item->text;
    view.setFont(Font::fontWithName("Helvetica Neue", 14));
    view.setString("hello world");
    // Selects "hello". The 3 characters of "bye" take the place of these 5, which puts the cursor
    // at 3 afterwards.
    view.setSelectedRange(Range{0, 5});
    general()->clearContents();
    general()->setString_forType("bye", PasteboardType::String);
    paste(view);
    EXPECT_EQ(view.string(), "bye world");
    EXPECT_EQ(view.selectedRange(), (Range{3, 0}));
    const Font* font = view.textStorage()->attributesAtIndex(0).value(NSFontAttributeName).as<Font>();
    // The lookup gives null when there is no font attribute, so this must hold before the size is
    // read.
    ASSERT_TRUE(font);
    EXPECT_EQ(font->pointSize(), 14);
    // Removing the selection and inserting the new text form one step, so a single undo brings
    // "hello" back.
    event([&] { delegate->undo->undo(); });
    EXPECT_EQ(view.string(), "hello world");
}

TEST_F(EditorTextViewPasteboardTest, CopyAndCutWithoutSelectionTakeWholeItems)
{
    auto& view = *item->text;
    view.setString("abc");
    view.setSelectedRange(Range{1, 0});
    general()->clearContents();
    // A marker: if either call wrote to the pasteboard itself instead of asking for whole items,
    // this text would be gone at the end.
    general()->setString_forType("before", PasteboardType::String);
    event([&] { view.copy(); });
    event([&] { view.cut(); });
    EXPECT_EQ(item->log->commands(), (QStringList{"copySelected", "cutSelected"}));
    EXPECT_EQ(view.string(), "abc");
    EXPECT_EQ(general()->stringForType(PasteboardType::String), QString("before"));
}

TEST_F(EditorTextViewPasteboardTest, CopyAndCutWithASelectionTakeTheText)
{
    auto& view = *item->text;
    view.setString("abcd");
    // Covers indexes 1 and 2, the "bc" in "abcd". With a selection the view handles copy and cut
    // itself, so the log stays empty.
    view.setSelectedRange(Range{1, 2});
    event([&] { view.copy(); });
    EXPECT_EQ(general()->stringForType(PasteboardType::String), QString("bc"));
    view.setSelectedRange(Range{0, 1});
    event([&] { view.cut(); });
    EXPECT_EQ(general()->stringForType(PasteboardType::String), QString("a"));
    EXPECT_EQ(view.string(), "bcd");
    EXPECT_TRUE(item->log->commands().isEmpty());
}

TEST_F(EditorTextViewPasteboardTest, EveryMenuEntryIsEnabledOnTheView)
{
    // With nothing to paste and no menu entry given, the answer must still be yes.
    general()->clearContents();
    EXPECT_TRUE(item->text->validateUserInterfaceItem(nullptr));
}

// ---- links ----

class EditorTextViewLinkTest : public TextViewFixture {
protected:
    void SetUp() override
    {
        TextViewFixture::SetUp();
        // The opened links are kept in static state and would otherwise carry over from the test
        // before.
        TextLinkOpener::resetForTesting();
    }
};

TEST_F(EditorTextViewLinkTest, ALinkOpensWhileLinksAreEnabled)
{
    setPref("editorEnableLinks", true);
    item->text->setString("see example");
    // The 4 is the index of the clicked character, the first "e" of "example". With links on it
    // plays no part in the result.
    item->text->clickedOnLink_atIndex(Value(*Url::URLWithString("https://example.org/")), 4);
    ASSERT_EQ(TextLinkOpener::openedURLs().size(), 1u);
    EXPECT_EQ(TextLinkOpener::openedURLs().front().absoluteString(), "https://example.org/");
}

TEST_F(EditorTextViewLinkTest, WithLinksOffAClickOnlyPlacesTheCursorAtTheCharacter)
{
    item->text->setString("see example");
    setPref("editorEnableLinks", false);  // read at each click
    item->text->clickedOnLink_atIndex(Value(*Url::URLWithString("https://example.org/")), 4);
    EXPECT_TRUE(TextLinkOpener::openedURLs().empty());
    // The click becomes an empty selection at index 4, as if it had landed on plain text.
    EXPECT_EQ(item->text->selectedRange(), (Range{4, 0}));
}

TEST_F(EditorTextViewLinkTest, ContentLinksAreOpenedLikeOtherLinksWhileTheFeatureIsOff)
{
    setPref("editorEnableLinks", false);
    item->text->setString("jump");
    // This link arrives as a string, not as a URL value, so both forms have to be accepted.
    item->text->clickedOnLink_atIndex(Value(QStringLiteral("kqcontentlink://items.index.3")), 2);
    EXPECT_TRUE(item->log->commands().isEmpty());
    EXPECT_EQ(item->text->selectedRange(), (Range{2, 0}));
}

TEST_F(EditorTextViewLinkTest, TheLinkPreferenceAtSetUpDecidesDetectionAndHowLinksLook)
{
    for (bool on : {true, false}) {
        setPref("editorEnableLinks", on);
        // Detection and link looks are fixed when a view is set up, so each setting needs a new
        // view. The fixture's own view was set up before the loop.
        auto view = std::make_shared<KQItemTextView>(Rect(0, 0, 200, 40));
        view->awakeFromNib();
        EXPECT_EQ(view->isAutomaticLinkDetectionEnabled(), on);
        const Dictionary& link = view->linkTextAttributes();
        // With links off they lose the underline and keep the text cursor, but the link colour
        // below is the same either way.
        EXPECT_EQ(link.value(NSUnderlineStyleAttributeName).intValue(), on ? 1 : 0);
        EXPECT_EQ(link.value(NSCursorAttributeName).string(), on ? "pointingHandCursor" : "IBeamCursor");
        EXPECT_EQ(*link.value(NSForegroundColorAttributeName).as<Color>(), Color::linkColor());
    }
}

TEST_F(EditorTextViewLinkTest, WithoutLinkColoursLinksFollowTheTextColour)
{
    auto& view = *item->text;
    view.setLinksChangeForegroundColor(false);
    // The flag is set before the colour in both halves, and the link attributes are read only
    // after both.
    view.setTextColor(Color::redColor());
    EXPECT_EQ(*view.linkTextAttributes().value(NSForegroundColorAttributeName).as<Color>(), Color::redColor());
    view.setLinksChangeForegroundColor(true);
    view.setTextColor(Color::blueColor());
    // With the flag back on, links return to the standard link colour and do not take the blue
    // just given to the text.
    EXPECT_EQ(*view.linkTextAttributes().value(NSForegroundColorAttributeName).as<Color>(), Color::linkColor());
}

// ---- dragging onto the text ----

class CopySource : public DraggingSource {
public:
    // Offers copy and generic in every context, so an answer of None comes from the view and not
    // from a source that allows nothing.
    unsigned draggingSession_sourceOperationMaskForDraggingContext(DraggingSession*, DraggingContext) override
    {
        return DragOperation::Copy | DragOperation::Generic;
    }
};

struct DragCase {
    QString fileName;
    bool refused;
};

TEST_F(TextViewFixture, ImageFilesDraggedOntoTheTextAreRefusedByLowerCaseExtension)
{
    auto source = std::make_shared<CopySource>();
    // The match is on the exact lower-case extension: "a.PNG" is let through, and so is "tiff",
    // which has no dot and thus no extension.
    const DragCase cases[] = {{"a.png", true},  {"a.jpg", true},  {"a.jpeg", true}, {"a.gif", true},
                              {"a.bmp", true},  {"a.tiff", true}, {"a.heic", true}, {"a.PNG", false},
                              {"a.txt", false}, {"a.pdf", false}, {"tiff", false}};
    for (const auto& c : cases) {
        // A harmless file comes first, so the image is found only if the items after the first are
        // looked at too.
        auto text = std::make_shared<PasteboardItem>();
        text->setString("notes.txt", PasteboardType::String);
        text->setString(QUrl::fromLocalFile("/tmp/notes.txt").toString(), PasteboardType::FileURL);
        auto file = std::make_shared<PasteboardItem>();
        // The file name is given as the string and again inside the URL, and the view is asked
        // about the string type below.
        file->setString(c.fileName, PasteboardType::String);
        file->setString(QUrl::fromLocalFile("/tmp/" + c.fileName).toString(), PasteboardType::FileURL);
        auto session = DraggingSession::beginDraggingSessionWithItems(
            {std::make_shared<DraggingItem>(text), std::make_shared<DraggingItem>(file)},
            Event::mouse(EventType::LeftMouseDragged, Point{0, 0}), item->text, source);
        const unsigned operation = item->text->dragOperationForDraggingInfo_type(*session, PasteboardType::String);
        // Any operation other than None counts as accepted. The file name is added to the message
        // because all cases share one test.
        EXPECT_EQ(operation == DragOperation::None, c.refused) << c.fileName.toStdString();
        // Clears the session within the loop, so that the next case starts without the one before
        // it.
        DraggingSession::resetForTesting();
    }
}

}  // namespace
