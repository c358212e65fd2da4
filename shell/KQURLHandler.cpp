#include "shell/KQURLHandler.h"

#include "documents/KQDocument.h"
#include "foundation/KQAppPrefsController.h"
#include "platform/core/base/Log.h"
#include "platform/core/base/Strings.h"
#include "platform/ui/documents/DocumentController.h"

#include <QRegularExpression>

using platform::Dictionary;
using platform::Value;

namespace {

const QString ActionKey = QStringLiteral("action");

// A scheme as URLs spell it: a letter, then letters, digits, "+", "-" or ".".
bool startsWithScheme(const QString& url)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    return scheme.match(url).hasMatch();
}

// "itemText12" and the like: the number in plain decimal, as the senders
// write it, and below the item limit.
bool isNumberedKey(const QString& key)
{
    static const QRegularExpression numbered(QStringLiteral("^item(Text|Note|Layer)(0|[1-9][0-9]{0,4})$"));
    const auto match = numbered.match(key);
    return match.hasMatch() && match.captured(2).toInt() < KQURLHandler::MaximumItemCount;
}

}  // namespace

KQURLHandler::KQURLHandler(Services services) : services_(std::move(services)) {}

std::optional<QString> KQURLHandler::queryOfURLString(const QString& url)
{
    // Taken as raw text: a decoding URL class would turn "%26" into "&"
    // before the query is split.
    if (!startsWithScheme(url))
        return std::nullopt;
    const qsizetype question = url.indexOf(u'?');
    if (question < 0)
        return std::nullopt;
    const qsizetype hash = url.indexOf(u'#', question + 1);
    return url.mid(question + 1, hash < 0 ? -1 : hash - question - 1);
}

Dictionary KQURLHandler::parseQueryString(const QString& query)
{
    Dictionary result;
    for (const QString& pair : query.split(u'&')) {
        const qsizetype equals = pair.indexOf(u'=');
        if (equals < 0)
            continue;
        const qsizetype second = pair.indexOf(u'=', equals + 1);
        const std::optional<QString> key = platform::strings::percentDecoded(pair.left(equals));
        const std::optional<QString> value = platform::strings::percentDecoded(
            pair.mid(equals + 1, second < 0 ? -1 : second - equals - 1));
        if (!key || !value)
            continue;
        result.set(*key, Value(*value));
    }
    return result;
}

Dictionary KQURLHandler::acceptedURLData(const Dictionary& parsed)
{
    Dictionary accepted;
    for (const auto& [key, value] : parsed)
        if (key == ActionKey || key == QLatin1String("title") || isNumberedKey(key))
            accepted.set(key, value);
    return accepted;
}

void KQURLHandler::handleURLEvent(const QString& url)
{
    const std::optional<QString> query = queryOfURLString(url);
    if (!query || query->isEmpty())
        return;
    if (query->size() > MaximumQueryLength) {
        platform::log(QStringLiteral("A kqoutline URL with a query of %1 characters was ignored").arg(query->size()));
        return;
    }
    const Dictionary urlData = acceptedURLData(parseQueryString(*query));
    const QString action = urlData.value(ActionKey).string();
    if (action == QLatin1String("createEmptyDoc")) {
        newDocument();
    } else if (action == QLatin1String("createDocFromURLData")) {
        // The document just made, not the current one: while the application
        // is inactive there is no current document, and the text would be lost.
        if (auto document = newDocument()) {
            lastMarkerDocument_ = document;
            document->loadFromURLData(urlData);
        }
    } else if (action == QLatin1String("markerInstalledSafari")) {
        markerInstalledSafari();
    }
}

std::shared_ptr<KQDocument> KQURLHandler::newDocument() const
{
    auto controller = platform::DocumentController::sharedDocumentController();
    const size_t before = controller->documents().size();
    controller->newDocument(nullptr);
    const auto& documents = controller->documents();
    if (documents.size() <= before)
        return nullptr;
    return std::dynamic_pointer_cast<KQDocument>(documents.back());
}

void KQURLHandler::markerInstalledSafari()
{
    if (services_.productWindowWaitsForMarker && services_.productWindowWaitsForMarker()) {
        // The product window shows its own notice.
    } else if (!markerAlertShown_) {
        // Any program can send this URL; the alert shows once per launch so
        // a flood of them cannot keep the application behind modal alerts.
        markerAlertShown_ = true;
        if (services_.showMarkerAlert)
            services_.showMarkerAlert();
    }
    auto prefs = KQAppPrefsController::sharedController();
    prefs->setPrefBool(true, QStringLiteral("markerInstalled_Safari"));
    prefs->writePrefsToDisk();
}
