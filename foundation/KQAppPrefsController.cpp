#include "foundation/KQAppPrefsController.h"

#include "foundation/KQBuiltInColorSchemes.h"
#include "foundation/KQColorHelper.h"
#include "platform/core/base/Log.h"
#include "platform/core/base/Strings.h"
#include "platform/core/base/TestReset.h"
#include "platform/core/runtime/UserDefaults.h"

#include <mutex>

using platform::Array;
using platform::Dictionary;
using platform::UserDefaults;
using platform::Value;

namespace {

const QString kPrefsKey = QStringLiteral("appPrefs");
const QString kColorSchemesKey = QStringLiteral("colorSchemes");
const QString kDisplayedMessagesKey = QStringLiteral("displayedMessages");
const QString kDefaultColorSchemeKey = QStringLiteral("default color scheme");

const QString kColorsKey = QStringLiteral("colors");
const QString kNameKey = QStringLiteral("name");
const QString kUserDefinedKey = QStringLiteral("user defined");

// Tolerance used to recognise a stored scheme from a document's colours:
// colours that went through colour-space conversions drift by a unit or two.
constexpr int kSchemeColorTolerance = 5;

UserDefaults& defaults()
{
    return UserDefaults::standardUserDefaults();
}

// Made on first use, from whatever thread asks first; a test starts without
// one, so the next use loads from that test's defaults.
std::mutex sharedMutex;
std::shared_ptr<KQAppPrefsController> sharedInstance;

[[maybe_unused]] const bool resetsForTesting = platform::TestReset::add([] {
    std::lock_guard lock(sharedMutex);
    sharedInstance.reset();
});

}  // namespace

std::shared_ptr<KQAppPrefsController> KQAppPrefsController::sharedController()
{
    std::lock_guard lock(sharedMutex);
    if (!sharedInstance)
        sharedInstance = std::make_shared<KQAppPrefsController>();
    return sharedInstance;
}

std::shared_ptr<KQAppPrefsController> KQAppPrefsController::sharedControllerReload()
{
    std::shared_ptr<KQAppPrefsController> shared = sharedController();
    shared->loadPrefsFromDisk();
    shared->loadColorSchemesFromDisk();
    shared->loadDisplayedMessageIds();
    return shared;
}

KQAppPrefsController::KQAppPrefsController()
{
    loadPrefsFromDisk();
    loadColorSchemesFromDisk();
    loadDisplayedMessageIds();
}

// A stored value of the wrong kind (a damaged defaults file) reads as an
// empty collection.
void KQAppPrefsController::loadPrefsFromDisk()
{
    const Value stored = defaults().objectForKey(kPrefsKey);
    prefsDict_ = stored.isNull() ? Dictionary() : stored.dictionary();
}

void KQAppPrefsController::loadColorSchemesFromDisk()
{
    const Value stored = defaults().objectForKey(kColorSchemesKey);
    colorSchemes_ = stored.isNull() ? Array() : stored.array();
}

void KQAppPrefsController::loadDisplayedMessageIds()
{
    const Value stored = defaults().objectForKey(kDisplayedMessagesKey);
    displayedMessageIds_ = stored.isNull() ? Array() : stored.array();
}

void KQAppPrefsController::writePrefsToDisk()
{
    defaults().setObject(Value(prefsDict_).copy(), kPrefsKey);
}

void KQAppPrefsController::writeColorSchemesToDisk()
{
    defaults().setObject(Value(colorSchemes_).copy(), kColorSchemesKey);
}

void KQAppPrefsController::writeDisplayedMessageIdsToDisk()
{
    defaults().setObject(Value(displayedMessageIds_).copy(), kDisplayedMessagesKey);
}

void KQAppPrefsController::deleteAllPrefs()
{
    prefsDict_.clear();
    writePrefsToDisk();
}

void KQAppPrefsController::deleteAllColorSchemes()
{
    colorSchemes_.clear();
    writeColorSchemesToDisk();
}

void KQAppPrefsController::resetToFirstPartyDefaults()
{
    deleteAllPrefs();
    deleteAllColorSchemes();
}

void KQAppPrefsController::setPrefBool(bool value, const QString& key)
{
    prefsDict_.setObject(key, Value::boolean(value));
}

void KQAppPrefsController::setPrefInt(qint32 value, const QString& key)
{
    prefsDict_.setObject(key, Value::int32(value));
}

void KQAppPrefsController::setPrefString(const QString& value, const QString& key)
{
    prefsDict_.setObject(key, Value(value));
}

bool KQAppPrefsController::getPrefBoolForKey(const QString& key)
{
    loadPrefsFromDisk();
    return prefsDict_.value(key).boolValue();
}

qint32 KQAppPrefsController::getPrefIntForKey(const QString& key)
{
    loadPrefsFromDisk();
    return prefsDict_.value(key).intValue();
}

QString KQAppPrefsController::getPrefStringForKey(const QString& key)
{
    loadPrefsFromDisk();
    return prefsDict_.value(key).string();
}

bool KQAppPrefsController::dataExistsForKey(const QString& key) const
{
    return prefsDict_.contains(key);
}

void KQAppPrefsController::setPrefFloat(float, const QString&)
{
    platform::log(QStringLiteral("Not implemented!"));
}

float KQAppPrefsController::getPrefFloatForKey(const QString&)
{
    platform::log(QStringLiteral("Not implemented!"));
    return 0.0f;
}

void KQAppPrefsController::writeFirstPartyDefaultsNonDestructive()
{
    const auto setBool = [this](const char* key, bool value) {
        if (!dataExistsForKey(QString::fromLatin1(key)))
            setPrefBool(value, QString::fromLatin1(key));
    };
    const auto setInt = [this](const char* key, qint32 value) {
        if (!dataExistsForKey(QString::fromLatin1(key)))
            setPrefInt(value, QString::fromLatin1(key));
    };
    const auto setString = [this](const char* key, const char* value) {
        if (!dataExistsForKey(QString::fromLatin1(key)))
            setPrefString(QString::fromLatin1(value), QString::fromLatin1(key));
    };

    setBool("defaultStatsItems", true);
    setBool("defaultStatsLayers", true);
    setInt("defaultWindowMode", 0);
    setInt("editorDefaultZoom", 100);
    setBool("editorEnableLinks", true);
    setBool("foldOutlineOnOpen", false);
    setBool("enableGlobalShortcut", true);
    setBool("showMenuitem", true);
    setBool("fullscreenClock", true);
    setBool("editorNormalizeStrings", true);
    setBool("editorSplitPastedText", true);
    setBool("editorCorrectSpelling", true);
    setInt("editorHideItemIndicatorsCondition", 10000);
    setBool("defaultFloatingTranslucency", false);
    setString("default color scheme", "Modern");
    setBool("doNotAutoupdatePDF", true);
    setBool("doNotAutoupdateOPML", true);
    setString("default theme light", "Minimal light");
    setString("default theme dark", "Minimal dark");
    writePrefsToDisk();

    // Built-in schemes come back when missing; one that exists by name keeps
    // whatever colours are stored for it.
    for (const Value& entry : KQBuiltInColorSchemes::entries()) {
        const QString name = entry[0].string();
        if (schemeExistsByName(name))
            continue;
        addColorScheme(entry[1].array(), name, false);
        writeColorSchemesToDisk();
    }
}

const Value* KQAppPrefsController::schemeNamed(const QString& name) const
{
    for (const Value& scheme : colorSchemes_) {
        if (scheme[kNameKey].isString() && scheme[kNameKey].string() == name)
            return &scheme;
    }
    return nullptr;
}

std::optional<Array> KQAppPrefsController::colorOfSchemeNamed(const QString& name) const
{
    if (const Value* scheme = schemeNamed(name))
        return (*scheme)[kColorsKey].array();
    return std::nullopt;
}

QString KQAppPrefsController::nameOfColorScheme(const Array& colors) const
{
    for (const Value& scheme : colorSchemes_) {
        Array stored = scheme[kColorsKey].array();
        if (stored.size() == 5) {
            for (const Value& extension : KQColorHelper::fallbackExtendedColorStringsForFiveColorStrings(stored))
                stored.append(extension);
        }
        if (colors.size() == 5) {
            while (stored.size() > 5)
                stored.removeLast();
        }
        if (KQColorHelper::colorHexStrings(colors, stored, kSchemeColorTolerance))
            return scheme[kNameKey].string();
    }
    return QString();
}

bool KQAppPrefsController::schemeExists(const Array& colors) const
{
    return !nameOfColorScheme(colors).isNull();
}

bool KQAppPrefsController::schemeExistsByName(const QString& name) const
{
    return schemeNamed(name) != nullptr;
}

bool KQAppPrefsController::colorSchemeIsUserDefined(const QString& name) const
{
    const Value* scheme = schemeNamed(name);
    return scheme && (*scheme)[kUserDefinedKey].boolValue();
}

bool KQAppPrefsController::addColorScheme(const Array& colors, const QString& name, bool removable)
{
    loadColorSchemesFromDisk();
    if (schemeExistsByName(name))
        return false;

    Array upperCased;
    upperCased.reserve(colors.size());
    for (const Value& color : colors)
        upperCased.append(platform::strings::uppercase(color.string()));

    Dictionary scheme;
    scheme.setObject(kColorsKey, Value(upperCased).copy());
    scheme.setObject(kNameKey, name);
    scheme.setObject(kUserDefinedKey, Value::boolean(removable));
    colorSchemes_.append(Value(scheme).mutableCopy());
    return true;
}

void KQAppPrefsController::removeColorSchemeNamed(const QString& name)
{
    qsizetype index = -1;
    for (qsizetype i = 0; i < colorSchemes_.size(); ++i) {
        const Value& schemeName = colorSchemes_.at(i)[kNameKey];
        if (schemeName.isString() && schemeName.string() == name) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        writeColorSchemesToDisk();
        return;
    }
    colorSchemes_.removeAt(index);

    // The default follows to the scheme now first. With no scheme left there
    // is nothing to name, so the preference stays as it is; the built-in
    // schemes return at the next launch.
    const QString defaultScheme = getPrefStringForKey(kDefaultColorSchemeKey);
    if (!defaultScheme.isNull() && defaultScheme == name && !colorSchemes_.isEmpty()) {
        setPrefString(colorSchemes_.first()[kNameKey].string(), kDefaultColorSchemeKey);
        writePrefsToDisk();
    }
    writeColorSchemesToDisk();
}

void KQAppPrefsController::addDisplayedMessage(qint32 messageId)
{
    displayedMessageIds_.append(Value::int32(messageId));
}

bool KQAppPrefsController::messageWithIdDisplayed(qint32 messageId) const
{
    return displayedMessageIds_.contains(Value::int32(messageId));
}
