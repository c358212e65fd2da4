#include "documents/KQDraftsController.h"

#include "documents/KQDraftsDocument.h"
#include "platform/core/base/FileSystem.h"
#include "platform/core/base/Localization.h"
#include "platform/core/base/Log.h"
#include "platform/ui/documents/DocumentController.h"
#include "platform/ui/panels/Alert.h"

namespace {

const QString DraftType = QStringLiteral("com.vantremoor.kq2doc");
const QString DraftExtension = QStringLiteral(".kq2doc");

QString draftsFolderPath()
{
    return platform::path::appendingPathComponent(platform::FileSystem::documentsDirectory(),
                                                  QStringLiteral("Drafts"));
}

// Any entry counts, a dangling link included: the save would replace it.
bool entryExists(const QString& path)
{
    return platform::FileSystem::attributesOfItem(path).has_value();
}

// Linux file systems allow 255 bytes of UTF-8 in a file name; the name
// leaves room for the extension and a number.
constexpr qsizetype MaxNameBytes = 255 - 7 - 11;

qsizetype withoutSplitPair(const QString& name, qsizetype length)
{
    return length > 0 && length < name.size() && name.at(length - 1).isHighSurrogate() ? length - 1 : length;
}

// Below the length limit in UTF-16 units and within the bytes a file name
// may have, always between two characters so the name stays valid text.
QString cutToLimit(const QString& name)
{
    qsizetype length = name.size();
    if (length >= KQDraftsController::kNameLengthLimit)
        length = withoutSplitPair(name, KQDraftsController::kNameLengthLimit - 1);
    while (length > 0 && name.left(length).toUtf8().size() > MaxNameBytes)
        length = withoutSplitPair(name, length - 1);
    return name.left(length);
}

// The quotation marks belong to the sentence around the name.
QString deletionMessageForDraft(const platform::Url& url, bool isSymbolicLink)
{
    const QString name = url.URLByDeletingPathExtension().lastPathComponent();
    if (isSymbolicLink)
        return platform::localized("Are you sure you want to remove \"") + name
               + platform::localized("\" from the drafts menu?");
    return platform::localized("Are you sure you want to move \"") + name + platform::localized("\" to the Trash?");
}

}  // namespace

platform::Url KQDraftsController::createDaftsFolderIfNecessary()
{
    const QString folder = draftsFolderPath();
    if (!platform::FileSystem::isDirectory(folder))
        platform::FileSystem::createDirectory(folder, true);
    return platform::Url::fileURLWithPath(folder, true);
}

QString KQDraftsController::draftFileName(const QString& name)
{
    QString fileName = name + DraftExtension;
    for (const QChar c : {u'/', u'\\', u'?', u'%', u'*', u'|', u'"', u'<', u'>'})
        fileName.replace(c, QLatin1Char(' '));
    return fileName;
}

QString KQDraftsController::getNoteHomeUniqueName(const QString& fittingName)
{
    const QString name = cutToLimit(fittingName);
    const QString folder = draftsFolderPath();
    if (!platform::FileSystem::isDirectory(folder))
        return name;
    QString candidate = name;
    for (int number = 2; entryExists(platform::path::appendingPathComponent(folder, draftFileName(candidate)));
         ++number)
        candidate = name + QLatin1Char(' ') + QString::number(number);
    return candidate;
}

bool KQDraftsController::refuseDraftOfSavedDocument(const platform::DocumentPtr& document, KQDraftsDocument& drafts)
{
    const auto fileURL = document ? document->fileURL() : std::nullopt;
    if (!fileURL)
        return false;
    const QString folder = createDaftsFolderIfNecessary().path();
    const QString fileFolder = platform::path::standardized(fileURL->URLByDeletingLastPathComponent().path());
    drafts.scheduleBlinkInformation(platform::path::standardized(folder) == fileFolder
                                        ? platform::localized("Outline has already been saved as a Draft")
                                        : platform::localized("Outline has already been saved"),
                                    0);
    return true;
}

void KQDraftsController::saveDraft(const platform::DocumentPtr& document, KQDraftsDocument& drafts)
{
    createDaftsFolderIfNecessary();
    if (!refuseDraftOfSavedDocument(document, drafts))
        continueSaveDraft(document, drafts);
}

void KQDraftsController::continueSaveDraft(const platform::DocumentPtr& document, KQDraftsDocument& drafts)
{
    if (!document)
        return;
    const platform::Url folder = createDaftsFolderIfNecessary();
    const QString fileName = draftFileName(getNoteHomeUniqueName(drafts.fittingNameForOutline()));
    if (document->fileURL()) {
        platform::log(QStringLiteral("Attempted to save a document to drafts that has alsready been saved"));
        return;
    }
    // The desktop has no hidden-extension flag for files; the display name
    // drops the extension anyway.
    // A failed save is shown like any other: the button staying would be
    // the only sign that the outline was not kept.
    document->saveToURL(folder.URLByAppendingPathComponent(fileName), DraftType, platform::SaveOperationType::Save,
                        [](const std::optional<platform::DocumentError>& error) {
                            if (error)
                                platform::Document::presentError(*error);
                        });
}

void KQDraftsController::deleteDraftWithFileURL(const platform::Url& url)
{
    const QString path = url.path();
    const auto attributes = platform::FileSystem::attributesOfItem(path);
    const bool isLink = attributes && attributes->type == platform::FileType::SymbolicLink;

    auto alert = std::make_shared<platform::Alert>();
    alert->setAlertStyle(platform::AlertStyle::Warning);
    alert->setMessageText(deletionMessageForDraft(url, isLink));
    alert->addButtonWithTitle(isLink ? platform::localized("Remove") : platform::localized("Delete"));
    alert->addButtonWithTitle(platform::localized("Cancel"));
    if (alert->runModal() != platform::Alert::FirstButtonReturn)
        return;

    // A copy: closing a document takes it out of the controller's list.
    const std::vector<platform::DocumentPtr> open = platform::DocumentController::sharedDocumentController()->documents();
    for (const platform::DocumentPtr& document : open)
        if (document->fileURL() && *document->fileURL() == url)
            document->close();
    platform::FileSystem::trashItem(path);
}
