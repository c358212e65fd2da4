#pragma once

#include "platform/core/base/Value.h"

#include <QString>

namespace platform {

// Where the user defaults' domain lives between launches.
class UserDefaultsStore {
public:
    virtual ~UserDefaultsStore() = default;
    virtual Dictionary load() = 0;
    virtual bool save(const Dictionary& domain, QString* error) = 0;
};

// Tests: kept in memory, optionally seeded.
class InMemoryDefaultsStore : public UserDefaultsStore {
public:
    explicit InMemoryDefaultsStore(Dictionary initial = {}) : domain_(std::move(initial)) {}
    Dictionary load() override { return domain_; }
    bool save(const Dictionary& domain, QString*) override
    {
        domain_ = domain;
        return true;
    }

private:
    Dictionary domain_;
};

// An XML property list file, written atomically. A file that cannot be read
// as a dictionary is moved aside (with a log line) and the domain starts empty;
// when it cannot even be moved aside it is left alone and nothing is saved
// over it for the rest of the session.
class FileDefaultsStore : public UserDefaultsStore {
public:
    explicit FileDefaultsStore(QString path);
    // $XDG_CONFIG_HOME/kelquor/defaults.plist
    static QString defaultPath();

    const QString& path() const { return path_; }
    Dictionary load() override;
    bool save(const Dictionary& domain, QString* error) override;

private:
    QString path_;
    bool keepExistingFile_ = false;
};

}  // namespace platform
