#pragma once

#include "platform/core/base/Value.h"

#include <QString>

#include <memory>
#include <mutex>

namespace platform {

class UserDefaultsStore;

// The standard user defaults: one process-wide domain of values, thread-safe;
// a write is visible at once to every later read and is saved through the
// store straight away. Values are stored as immutable copies and read back as
// stored, whatever their kind; typed reads convert as the original does.
// Reads fall back to the global domain (appearance) for keys the application
// domain lacks; dictionaryRepresentation() reports the application domain only.
class UserDefaults {
public:
    static UserDefaults& standardUserDefaults();

    // Replaces the store and reloads the domain from it. Until one is set the
    // standard defaults use the file store at its default path.
    void setStore(std::unique_ptr<UserDefaultsStore> store);
    // Tests: an in-memory domain, optionally seeded.
    void useInMemoryStore(Dictionary initial = {});
    // Tests: an empty in-memory domain and an empty global domain.
    void resetForTesting();

    Value objectForKey(const QString& key) const;
    bool hasKey(const QString& key) const;
    // A null value removes the key.
    void setObject(const Value& value, const QString& key);
    void removeObjectForKey(const QString& key);
    void removeAllObjects();
    Dictionary dictionaryRepresentation() const;

    bool boolForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    float floatForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    // Null string, empty array/dictionary/data when absent or of another kind.
    QString stringForKey(const QString& key) const;
    Array arrayForKey(const QString& key) const;
    Dictionary dictionaryForKey(const QString& key) const;
    QByteArray dataForKey(const QString& key) const;

    void setBool(bool value, const QString& key);
    void setInteger(qint64 value, const QString& key);
    void setFloat(float value, const QString& key);
    void setDouble(double value, const QString& key);

    // The global domain (not saved): "AppleInterfaceStyle" and the like, set
    // by the host from the desktop or by a test. A null value removes the key.
    void setGlobalDomainObject(const Value& value, const QString& key);
    Value globalDomainObjectForKey(const QString& key) const;

    UserDefaults();
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

private:
    void ensureLoaded() const;
    void save();

    mutable std::recursive_mutex mutex_;
    mutable std::unique_ptr<UserDefaultsStore> store_;
    mutable Dictionary domain_;
    mutable bool loaded_ = false;
    Dictionary global_;
};

}  // namespace platform
