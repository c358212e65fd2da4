/*
 * Stands in for the application's documents when importers are tested: the controller makes a
 * document that only stores the parser dictionaries it receives. A test opens a file through the
 * controller, takes the result from openedDocuments() and compares the stored dictionaries, using
 * the helpers to turn their arrays into plain lists. SetUp and TearDown reset the process-wide
 * application, broker and controller state, so tests do not see each other's documents or
 * questions.
 */
#pragma once

// A document that records the parser dictionaries it is handed, and a test
// base with a shared document controller that makes such documents, so the
// importers' hand-over is seen from the document's side.
#include "documents/KQParserDataReceiver.h"
#include "platform/ui/documents/Document.h"
#include "platform/ui/documents/DocumentController.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/views/Application.h"
#include "tests/support/Printers.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

#include <vector>

namespace kqtest {

// Inherits both classes because the controller handles it as a document while the importers hand
// their data to the receiver interface.
class ImportingDocument : public platform::Document, public KQParserDataReceiver {
public:
    // One entry for each hand-over, in order, so a test can also see that data came twice or not
    // at all.
    std::vector<platform::Dictionary> loads;

    void loadFromParserData(const platform::Dictionary& parserData) override { loads.push_back(parserData); }
    // No window: the hand-over is what these tests look at.
    void makeWindowControllers() override {}
};

inline QByteArray importFixture(const QString& name)
{
    QFile file(testDataPath(QStringLiteral("opml/") + name));
    // A file that cannot be opened gives empty data and no failure of its own, so a wrong name
    // shows up later, in the test's own checks.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives one string for each entry in the same order, so positions can be compared with those from
// intsOf() and boolsOf().
inline QStringList stringsOf(const platform::Value& array)
{
    QStringList strings;
    for (const platform::Value& v : array.array())
        strings.append(v.string());
    return strings;
}

inline std::vector<int> intsOf(const platform::Value& array)
{
    std::vector<int> ints;
    for (const platform::Value& v : array.array())
        ints.push_back(v.intValue());
    return ints;
}

inline std::vector<bool> boolsOf(const platform::Value& array)
{
    std::vector<bool> bools;
    for (const platform::Value& v : array.array())
        bools.push_back(v.boolValue());
    return bools;
}

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shared state is reset before the controller is made, so nothing left by an earlier
        // test affects it.
        platform::Application::sharedApplication().resetForTesting();
        platform::Application::sharedApplication().setActive(true);
        platform::InteractionBroker::shared().resetForTesting();
        controller = std::make_shared<platform::DocumentController>();
        // The factory in this single entry is what makes every opened file of the type an
        // ImportingDocument.
        controller->setDocumentTypes({{QStringLiteral("com.vantremoor.kqdoc"),
                                       {QStringLiteral("kqdoc")},
                                       platform::DocumentRole::Editor,
                                       [] { return std::make_shared<ImportingDocument>(); }}});
    }
    void TearDown() override
    {
        // The fixture lets go of its controller before the shared controller state is reset.
        controller.reset();
        platform::DocumentController::resetForTesting();
        platform::InteractionBroker::shared().resetForTesting();
        platform::Application::sharedApplication().resetForTesting();
    }

    // The documents the controller opened, as importing documents.
    std::vector<std::shared_ptr<ImportingDocument>> openedDocuments() const
    {
        std::vector<std::shared_ptr<ImportingDocument>> opened;
        for (const auto& d : controller->documents())
            opened.push_back(std::dynamic_pointer_cast<ImportingDocument>(d));
        return opened;
    }

    std::shared_ptr<platform::DocumentController> controller;
};

}  // namespace kqtest
