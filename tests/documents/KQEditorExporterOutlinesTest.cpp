/*
 * Checks the new documents that the exporter creates from an outline's categories or from its
 * filter. SetUp registers a window builder and a document type whose factory makes a
 * ReceivingDocument, and both must be in place before an export. The exporter then hands over its
 * outline as ".kq2doc" data, the document decodes it into a dictionary, and the tests fetch that
 * document from the controller and compare the dictionary's entries. A static switch makes the
 * reading fail for the error case.
 */
#include "tests/documents/EditorExporterFixture.h"

#include "documents/KQFileReader.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/ui/documents/Document.h"
#include "platform/ui/documents/DocumentController.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/InterfaceFile.h"
#include "platform/ui/views/Window.h"

using platform::AttributedString;

namespace {

const QString Kq2docType = QStringLiteral("com.vantremoor.kq2doc");
const QString ReceivingWindowNib = QStringLiteral("TestReceivingWindow");

// A document that keeps the dictionary of the ".kq2doc" data it reads, or
// refuses to read when told to.
class ReceivingDocument : public platform::Document {
public:
    // Static because the factory creates the document during the export, when a test has no
    // instance to configure yet. The value outlasts a test, so SetUp sets it back to false.
    static inline bool refuse = false;
    // Stays empty until data has been decoded, so the tests assert it before they dereference it.
    std::optional<platform::Dictionary> received;

    QString windowNibName() const override { return ReceivingWindowNib; }
    bool readFromData(const QByteArray& data, const QString& type, platform::DocumentError* error) override
    {
        // The type is checked as well, so data offered under another type fails instead of being
        // decoded.
        if (refuse || type != Kq2docType) {
            error->localizedFailureReason = QStringLiteral("Refused.");
            return false;
        }
        received = KQFileReader::dictFromKq2docData(data);
        return received.has_value();
    }
};

class EditorExporterOutlinesTest : public EditorExporterFixture {
protected:
    void SetUp() override
    {
        EditorExporterFixture::SetUp();
        platform::Application::sharedApplication().setActive(true);
        // The name must equal what windowNibName returns, because that is how the document's
        // window is found. The builder gives the window to the document that owns the file.
        platform::InterfaceFile::registerBuilder(ReceivingWindowNib, [](platform::InterfaceFile& file) {
            auto window = std::make_shared<platform::Window>(platform::Rect(0, 0, 400, 300),
                                                             platform::WindowStyleMask::Titled);
            file.add(window);
            file.ownerAs<platform::Document>()->setWindow(window);
        });
        controller = std::make_shared<platform::DocumentController>();
        controller->setDocumentTypes({{Kq2docType, {QStringLiteral("kq2doc")}, platform::DocumentRole::Editor,
                                       [] { return std::make_shared<ReceivingDocument>(); }}});
        ReceivingDocument::refuse = false;
    }
    void TearDown() override
    {
        // The builder is registered globally under its name, so it is removed again, and the
        // controller is released before the shared state is reset.
        platform::InterfaceFile::unregisterBuilder(ReceivingWindowNib);
        controller.reset();
        platform::DocumentController::resetForTesting();
    }

    // Takes the last document in the controller's list and returns null when there is none or when
    // it has another class, so callers assert the pointer first.
    std::shared_ptr<ReceivingDocument> newest() const
    {
        return controller->documents().empty()
                   ? nullptr
                   : std::dynamic_pointer_cast<ReceivingDocument>(controller->documents().back());
    }
    // Collects one entry from all items as text, so that strings and numbers can be compared with
    // the same kind of list: a layer of 1 becomes "1".
    static QStringList column(const platform::Array& items, const char* key)
    {
        QStringList values;
        for (const platform::Value& item : items) {
            const platform::Value& value = item[key];
            values << (value.isString() ? value.string() : QString::number(value.intValue()));
        }
        return values;
    }

    std::shared_ptr<platform::DocumentController> controller;
};

TEST_F(EditorExporterOutlinesTest, CategoriesBecomeHeadingsWithTheirItemsBelow)
{
    categories().addCategoryNamed(QStringLiteral("A"));
    categories().addCategoryNamed(QStringLiteral("B"));
    editor->setCheckBoxesShown(true);
    outline->title = AttributedString(QStringLiteral("Plan"));
    statistics->names = {QStringLiteral("items")};
    auto x = makeItem(QStringLiteral("x"), 2);
    x->setCategoryByID(0);
    x->setIsChecked(true);
    auto y = makeItem(QStringLiteral("y"), 0);
    y->setCategoryByID(1);
    auto z = makeItem(QStringLiteral("z"), 1);
    z->setCategoryByID(0);
    // The last item has no category and is expected to be missing from the result.
    replaceOutline({x, y, z, makeItem(QStringLiteral("none"), 1)});

    exporter->createOutlineFromCategories();
    auto document = newest();
    ASSERT_TRUE(document && document->received);
    const platform::Dictionary& dict = *document->received;
    const platform::Array items = dict.value(QStringLiteral("outlineContent")).array();
    // Each category becomes a heading at level 0, followed by its items in outline order, so "x"
    // and "z" come together although "y" stands between them. The items' own levels 2, 1 and 0 are
    // all replaced by 1.
    EXPECT_EQ(column(items, "itemText"), (QStringList{"A", "x", "z", "B", "y"}));
    EXPECT_EQ(column(items, "layer"), (QStringList{"0", "1", "1", "0", "1"}));
    // The headings take the place of the categories, so the items no longer refer to any, and the
    // dictionary has no category list either.
    EXPECT_EQ(column(items, "category"), (QStringList{"-1", "-1", "-1", "-1", "-1"}));
    // The index values rise with gaps and are not the positions 0 to 4 in the new list.
    EXPECT_EQ(column(items, "index"), (QStringList{"0", "1", "3", "5", "7"}));
    EXPECT_TRUE(items[1]["isChecked"].boolValue());
    const auto* text = items[1]["itemTextAttributed"].as<AttributedString>();
    ASSERT_TRUE(text);
    // The text carries an explicit background colour, white with an alpha of 0.
    EXPECT_EQ(*text->attributeAtIndex(platform::NSBackgroundColorAttributeName, 0).as<platform::Color>(),
              platform::Color::colorWithCalibratedWhite(1.0, 0.0));

    // The colon and the space stay although nothing follows them.
    EXPECT_EQ(dict.value(QStringLiteral("title")).string(), QStringLiteral("Plan: "));
    EXPECT_TRUE(dict.value(QStringLiteral("showCheckboxes")).boolValue());
    EXPECT_EQ(dict.value(QStringLiteral("quickStats")).array(), platform::Array{QStringLiteral("items")});
    EXPECT_FALSE(dict.contains(QStringLiteral("categories")));
    // The document counts as changed and has no file yet, as its content exists nowhere on disk.
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_FALSE(document->fileURL());
}

TEST_F(EditorExporterOutlinesTest, FilterOutlineHoldsWhatIsShownUnfoldedWithTheCategories)
{
    categories().addCategoryNamed(QStringLiteral("Home"));
    outline->title = AttributedString(QStringLiteral("Plan"));
    outline->filterActive = true;
    outline->filterHeader = QStringLiteral("Home");
    auto shown = makeItem(QStringLiteral("shown"));
    shown->setSubitemsAreHidden(true);
    shown->setCategoryByID(0);
    auto hidden = makeItem(QStringLiteral("hidden"), 1);
    replaceOutline({shown, hidden, makeItem(QStringLiteral("after"))});
    editor->beginEditingOutlineOrder();
    // Hiding the item by hand stands for what a filter leaves out, since the export takes the
    // items that are shown.
    editor->hideItem(hidden);
    editor->endEditingOutlineOrder();

    exporter->createOutlineFromFilter();
    auto document = newest();
    ASSERT_TRUE(document && document->received);
    const platform::Dictionary& dict = *document->received;
    const platform::Array items = dict.value(QStringLiteral("outlineContent")).array();
    EXPECT_EQ(column(items, "itemText"), (QStringList{"shown", "after"}));
    // The index values match the places in the source outline: "hidden" held 1, so "after" keeps
    // 2.
    EXPECT_EQ(column(items, "index"), (QStringList{"0", "2"}));
    EXPECT_EQ(column(items, "category"), (QStringList{"0", "-1"}));
    // The source item was folded, but its copy is not.
    EXPECT_FALSE(items[0]["subitemsHidden"].boolValue());
    EXPECT_EQ(dict.value(QStringLiteral("title")).string(), QStringLiteral("Plan: Home"));
    // Unlike the outline made from categories, this one keeps the category ids, so it needs the
    // list they refer to.
    EXPECT_EQ(dict.value(QStringLiteral("categories")).array(), categories().categoriesArray());
    EXPECT_FALSE(dict.contains(QStringLiteral("categoryColors")));
    EXPECT_TRUE(document->isDocumentEdited());
}

TEST_F(EditorExporterOutlinesTest, TitleOfTheFilterOutlineWithoutTitleOrFilter)
{
    replaceOutline({makeItem(QStringLiteral("x"))});
    struct Case {
        const char* title;
        bool filter;
        const char* result;
    };
    // A colon joins title and filter only when both exist: the filter alone gives "Home", and the
    // title alone gives "Plan".
    for (const Case& c : {Case{"", false, ""}, Case{"", true, "Home"}, Case{"Plan", false, "Plan"}}) {
        outline->title = AttributedString(QString::fromUtf8(c.title));
        outline->filterActive = c.filter;
        outline->filterHeader = QStringLiteral("Home");
        exporter->createOutlineFromFilter();
        // Each round adds another document to the controller, so the newest one has to be fetched
        // again.
        ASSERT_TRUE(newest() && newest()->received);
        EXPECT_EQ(newest()->received->value(QStringLiteral("title")).string(), QString::fromUtf8(c.result));
    }
}

TEST_F(EditorExporterOutlinesTest, ANewDocumentThatCannotReadTheOutlineIsClosedAndTheErrorShown)
{
    replaceOutline({makeItem(QStringLiteral("x"))});
    ReceivingDocument::refuse = true;
    auto& broker = platform::InteractionBroker::shared();

    // Both ways of creating an outline have to handle the failure alike, so the same checks run
    // through pointers to the two methods.
    for (auto create : {&KQEditorExporter::createOutlineFromCategories, &KQEditorExporter::createOutlineFromFilter}) {
        // The broker's count goes on through both rounds, so each round compares with the number
        // it started from.
        const long alertsBefore = broker.countOf(platform::InteractionKind::Alert);
        ((*exporter).*create)();
        EXPECT_TRUE(controller->documents().empty()) << "no empty changed document is left open";
        EXPECT_EQ(broker.countOf(platform::InteractionKind::Alert), alertsBefore + 1);
    }
}

}  // namespace
