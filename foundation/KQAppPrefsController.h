#pragma once

#include "platform/core/base/Object.h"
#include "platform/core/base/Value.h"

#include <QString>

#include <memory>
#include <optional>

// The application's configuration over the standard user defaults: the
// preference dictionary ("appPrefs"), the colour schemes ("colorSchemes") and
// the ids of messages already shown ("displayedMessages").
//
// Instances never talk to each other; they agree only through what has been
// written to the user defaults. The typed getters reload the preferences
// before every read, so a value set without writePrefsToDisk() is gone at the
// next read, on this instance as on any other.
class KQAppPrefsController : public platform::Object {
public:
    static std::shared_ptr<KQAppPrefsController> sharedController();
    static std::shared_ptr<KQAppPrefsController> sharedControllerReload();

    // Loads the three collections: preferences, colour schemes, message ids.
    KQAppPrefsController();

    platform::Dictionary& prefsDict() { return prefsDict_; }
    void setPrefsDict(platform::Dictionary prefs) { prefsDict_ = std::move(prefs); }
    platform::Array& colorSchemes() { return colorSchemes_; }
    void setColorSchemes(platform::Array schemes) { colorSchemes_ = std::move(schemes); }
    platform::Array& displayedMessageIds() { return displayedMessageIds_; }
    void setDisplayedMessageIds(platform::Array ids) { displayedMessageIds_ = std::move(ids); }

    void loadPrefsFromDisk();
    void loadColorSchemesFromDisk();
    void loadDisplayedMessageIds();
    void writePrefsToDisk();
    void writeColorSchemesToDisk();
    void writeDisplayedMessageIdsToDisk();
    void deleteAllPrefs();
    void deleteAllColorSchemes();
    void resetToFirstPartyDefaults();

    // Setters change this instance's dictionary only.
    void setPrefBool(bool value, const QString& key);
    void setPrefInt(qint32 value, const QString& key);
    void setPrefString(const QString& value, const QString& key);
    // Getters reload the dictionary first; an absent key reads NO, 0 or a null
    // string (as does a stored value that is not a string).
    bool getPrefBoolForKey(const QString& key);
    qint32 getPrefIntForKey(const QString& key);
    QString getPrefStringForKey(const QString& key);
    // Whether this instance's dictionary holds the key, without reloading.
    bool dataExistsForKey(const QString& key) const;
    // Not supported: log and do nothing.
    void setPrefFloat(float value, const QString& key);
    float getPrefFloatForKey(const QString& key);

    // At launch: stores every first-party default still missing and adds the
    // built-in colour schemes the stored list lacks by name.
    void writeFirstPartyDefaultsNonDestructive();

    // The scheme list itself, not a copy.
    platform::Array& getCustomColorSchemes() { return colorSchemes_; }
    std::optional<platform::Array> colorOfSchemeNamed(const QString& name) const;
    // The first scheme whose colours equal the given texts within a tolerance
    // of 5 per channel; a null string when none does.
    QString nameOfColorScheme(const platform::Array& colors) const;
    bool schemeExists(const platform::Array& colors) const;
    bool schemeExistsByName(const QString& name) const;
    bool colorSchemeIsUserDefined(const QString& name) const;
    // Reloads the list, refuses a name already there, stores the texts in
    // upper case. The caller writes the list afterwards.
    bool addColorScheme(const platform::Array& colors, const QString& name, bool removable = true);
    void removeColorSchemeNamed(const QString& name);

    void addDisplayedMessage(qint32 messageId);
    bool messageWithIdDisplayed(qint32 messageId) const;

private:
    const platform::Value* schemeNamed(const QString& name) const;

    platform::Dictionary prefsDict_;
    platform::Array colorSchemes_;
    platform::Array displayedMessageIds_;
};
