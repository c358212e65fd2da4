/*
 * Runs a save panel as a request to the interaction broker and a reading of its answer. request()
 * gathers the fields through kind() and describe(), runModal or the sheet sends them, and finish()
 * applies the answer, calling accept() when it was confirmed. A subclass overrides those three
 * virtual methods and shares the rest of the path.
 */
#include "platform/ui/panels/SavePanel.h"

#include "platform/core/base/Log.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/views/Window.h"

namespace platform {

namespace {

// Searches depth first, the view itself before its subviews, and gives null when there is no
// button.
ButtonPtr firstButton(const ViewPtr& view)
{
    if (!view)
        return nullptr;
    if (auto b = std::dynamic_pointer_cast<Button>(view))
        return b;
    for (const auto& sub : view->subviews())
        if (auto b = firstButton(sub))
            return b;
    return nullptr;
}

Array stringArray(const QStringList& list)
{
    Array a;
    for (const auto& s : list)
        a.append(s);
    return a;
}

}  // namespace

QStringList SavePanel::extensionsForType(const QString& type)
{
    static const QHash<QString, QStringList> known{
        {QStringLiteral("public.plain-text"), {QStringLiteral("txt")}},
        {QStringLiteral("public.utf8-plain-text"), {QStringLiteral("txt")}},
        {QStringLiteral("public.rtf"), {QStringLiteral("rtf")}},
        {QStringLiteral("com.adobe.pdf"), {QStringLiteral("pdf")}},
        {QStringLiteral("public.png"), {QStringLiteral("png")}},
        {QStringLiteral("public.jpeg"), {QStringLiteral("jpg"), QStringLiteral("jpeg")}},
        {QStringLiteral("public.tiff"), {QStringLiteral("tiff"), QStringLiteral("tif")}},
        {QStringLiteral("org.opml.opml"), {QStringLiteral("opml")}},
    };
    // The table is keyed in lower case. A type missing from it yields the part after its last dot;
    // a bare "PNG" has no dot, so it yields "png".
    const QString lower = type.toLower();
    if (auto it = known.constFind(lower); it != known.constEnd())
        return it.value();
    // A reverse-domain type names its extension last.
    return {lower.section(QLatin1Char('.'), -1)};
}

bool SavePanel::isAllowedFile(const Url& url) const
{
    if (allowedTypes_.isEmpty())
        return true;
    const QString ext = url.pathExtension().toLower();
    for (const QString& type : allowedTypes_)
        if (extensionsForType(type).contains(ext))
            return true;
    return false;
}

void SavePanel::describe(Dictionary& d) const
{
    d.set(QStringLiteral("title"), title_);
    d.set(QStringLiteral("message"), message_);
    d.set(QStringLiteral("prompt"), prompt_);
    d.set(QStringLiteral("nameFieldStringValue"), nameField_);
    d.set(QStringLiteral("directoryURL"), directory_ ? directory_->absoluteString() : QString());
    d.set(QStringLiteral("allowedFileTypes"), stringArray(allowedTypes_));
    d.set(QStringLiteral("canCreateDirectories"), canCreateDirectories_);
    d.set(QStringLiteral("hasAccessoryView"), accessoryView_ != nullptr);
}

InteractionRequest SavePanel::request() const
{
    InteractionRequest r;
    r.kind = kind();
    describe(r.details);
    return r;
}

long SavePanel::accept(const InteractionAnswer& answer)
{
    Url chosen;
    // A URL in the answer wins over the name field and directory.
    if (!answer.urls.empty()) {
        chosen = answer.urls.front();
    } else if (directory_ && !nameField_.isEmpty()) {
        chosen = directory_->URLByAppendingPathComponent(nameField_);
    } else {
        log(QStringLiteral("The save panel was confirmed without a location; treating it as cancelled"));
        return ModalResponseCancel;
    }
    // With "public.jpeg" allowed, photo.gif becomes photo.gif.jpg: the first extension of the
    // first type is added and the old one stays. allowsOther_ turns this off.
    if (!allowedTypes_.isEmpty() && !isAllowedFile(chosen) && !allowsOther_)
        chosen = chosen.URLByAppendingPathExtension(extensionsForType(allowedTypes_.front()).value(0));
    urls_ = {chosen};
    // The name and directory follow the choice, so showing the panel again starts from where it
    // ended.
    nameField_ = chosen.lastPathComponent();
    directory_ = chosen.URLByDeletingLastPathComponent();
    return ModalResponseOK;
}

long SavePanel::finish(const InteractionAnswer& answer)
{
    // Cleared first, so after a cancel URL() is empty instead of giving the previous choice.
    urls_.clear();
    // The button state is applied even on cancel, and before accept() and the completion run, so
    // both can rely on it.
    if (answer.accessoryState)
        if (auto box = firstButton(accessoryView_))
            box->setState(*answer.accessoryState);
    return answer.response == ModalResponseOK ? accept(answer) : ModalResponseCancel;
}

long SavePanel::runModal()
{
    return finish(InteractionBroker::shared().askModal(request()));
}

void SavePanel::beginSheetModalForWindow_completionHandler(const std::shared_ptr<Window>& window,
                                                           std::function<void(long)> completion)
{
    InteractionRequest r = request();
    r.windowNumber = window ? window->windowNumber() : 0;
    // The callback shares ownership of the panel, which keeps it alive for the answer even if the
    // caller drops it. The request is already filled, but accept() reads the fields as they are
    // when the answer arrives.
    auto self = sharedAs<SavePanel>();
    InteractionBroker::shared().askSheet(r, [self, completion](const InteractionAnswer& answer) {
        const long response = self->finish(answer);
        if (completion)
            completion(response);
    });
}

void SavePanel::beginWithCompletionHandler(std::function<void(long)> completion)
{
    beginSheetModalForWindow_completionHandler(nullptr, std::move(completion));
}

}  // namespace platform
