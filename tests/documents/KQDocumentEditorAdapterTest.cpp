#include "documents/KQDocument.h"
#include "tests/documents/KQDocumentTestFixture.h"
#include "documents/KQDocumentEditorAdapter.h"
#include "documents/KQFileWriter.h"
#include "editor/KQEditorViewController.h"
#include "items/KQItemViewController.h"
#include "platform/ui/documents/DocumentController.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/InterfaceFile.h"
#include "platform/ui/views/Window.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace {

Value item(const char* text, int layer)
{
    return Value(Dictionary{{QStringLiteral("itemText"), Value(QString::fromUtf8(text))},
                            {QStringLiteral("layer"), Value::int32(layer)}});
}

class KQDocumentEditorAdapterTest : public KQDocumentTestFixture<platform::DocumentController> {
protected:
    void SetUp() override
    {
        KQDocumentTestFixture::SetUp();
        useOutlineEditor({});
    }

    std::shared_ptr<KQDocument> open(const QString& path)
    {
        std::shared_ptr<KQDocument> opened;
        controller->openDocumentWithContentsOfURL(
            platform::Url::fileURLWithPath(path), true,
            [&](const platform::DocumentPtr& d, bool, const std::optional<platform::DocumentError>&) {
                opened = std::dynamic_pointer_cast<KQDocument>(d);
            });
        return opened;
    }
    static QStringList texts(const std::shared_ptr<KQDocument>& document)
    {
        auto adapter = std::dynamic_pointer_cast<KQDocumentEditorAdapter>(document->editor());
        QStringList result;
        for (const auto& i : adapter->editorViewController()->outlineList())
            result << i->getItemString();
        return result;
    }

};

TEST_F(KQDocumentEditorAdapterTest, AnOpenedFileShowsItsItemsAndSavesThemBackWithWhatTheEditorDoesNotHold)
{
    const Dictionary stored{{QStringLiteral("title"), Value(QStringLiteral("Trip"))},
                            {QStringLiteral("outlineContent"), Value(Array{item("pack", 0), item("socks", 1)})},
                            {QStringLiteral("quickStats"), Value(Array{Value("words")})},
                            {QStringLiteral("quickStatsData"), Value(Dictionary{{"time", Value::int32(42)}})},
                            {QStringLiteral("opmlExportAttributes"),
                             Value(Dictionary{{"path", Value("/tmp/trip.opml")}, {"noteOption", Value::int8(1)}})}};
    const QString folder = kqtest::makeTemporaryFolder();
    const QString path = kqtest::writeFile(folder, QStringLiteral("trip.kq2doc"),
                                           KQFileWriter::kq2docDataForDict(stored, std::nullopt).value());
    auto document = open(path);
    ASSERT_TRUE(document);
    EXPECT_EQ(texts(document), QStringList({"pack", "socks"}));
    EXPECT_EQ(document->opmlExportPath(), QStringLiteral("/tmp/trip.opml"));
    EXPECT_EQ(document->lastNoteOption(), 1);

    bool saved = false;
    document->saveToURL(*document->fileURL(), KQDocument::Kq2docType, platform::SaveOperationType::Save,
                        [&](const std::optional<platform::DocumentError>& error) { saved = !error; });
    ASSERT_TRUE(saved);
    document->close();

    KQDocument reader;
    platform::DocumentError error;
    ASSERT_TRUE(reader.readFromURL(platform::Url::fileURLWithPath(path), KQDocument::Kq2docType, &error));
    const Dictionary& dict = *reader.dataToLoad();
    EXPECT_EQ(dict.count(), KQDocument::DocumentDictionaryKeyCount);
    EXPECT_EQ(dict.value(QStringLiteral("title")).string(), QStringLiteral("Trip"));
    EXPECT_EQ(dict.value(QStringLiteral("quickStatsData"))["time"].intValue(), 42);
    const Array& content = dict.value(QStringLiteral("outlineContent")).array();
    ASSERT_EQ(content.size(), 2);
    EXPECT_EQ(content.at(1)["itemText"].string(), QStringLiteral("socks"));
    EXPECT_EQ(content.at(1)["layer"].intValue(), 1);
    EXPECT_EQ(dict.value(QStringLiteral("opmlExportAttributes"))["path"].string(), QStringLiteral("/tmp/trip.opml"));
}

TEST_F(KQDocumentEditorAdapterTest, AnImportedOPMLFileOpensInTheEditorUntitledAndChanged)
{
    const QString path =
        kqtest::writeFile(kqtest::makeTemporaryFolder(), QStringLiteral("list.opml"),
                          QByteArray("<opml version=\"1.0\"><body><outline text=\"a\"><outline text=\"b\"/>"
                                     "</outline></body></opml>"));
    auto document = open(path);
    ASSERT_TRUE(document);
    EXPECT_EQ(texts(document), QStringList({"a", "b"}));
    EXPECT_FALSE(document->fileURL().has_value());
    EXPECT_TRUE(document->isDocumentEdited());
}

}  // namespace
