/*
 * Keeps two sets of values in memory, an application domain backed by a store and a global domain
 * that is not saved, and answers reads from the first before the second. The typed getters and
 * setters convert and then go through objectForKey and setObject, which take the mutex and call
 * ensureLoaded, so the store is loaded on first use. A change to the application domain rewrites
 * the whole domain through save while the lock is still held.
 */
#include "platform/core/runtime/UserDefaults.h"

#include "platform/core/base/Log.h"
#include "platform/core/base/TestReset.h"
#include "platform/core/runtime/UserDefaultsStore.h"

namespace platform {

namespace {
// The variable exists only so that its initialiser registers the hook at start-up; the lambda does
// not touch the singleton until a reset runs.
[[maybe_unused]] const bool resetsForTesting =
    TestReset::add([] { UserDefaults::standardUserDefaults().resetForTesting(); });
}  // namespace

UserDefaults::UserDefaults() = default;
UserDefaults::~UserDefaults() = default;

UserDefaults& UserDefaults::standardUserDefaults()
{
    // Never destroyed: background threads may still read it while the process exits.
    static UserDefaults* defaults = new UserDefaults;
    return *defaults;
}

// The values in memory are dropped without being saved to the old store. A null store makes
// ensureLoaded fall back to the file store.
void UserDefaults::setStore(std::unique_ptr<UserDefaultsStore> store)
{
    std::lock_guard lock(mutex_);
    store_ = std::move(store);
    loaded_ = false;
    ensureLoaded();
}

void UserDefaults::useInMemoryStore(Dictionary initial)
{
    setStore(std::make_unique<InMemoryDefaultsStore>(std::move(initial)));
}

void UserDefaults::resetForTesting()
{
    // The lock is held across both steps, so no other thread sees the new domain beside the old
    // global values. setStore locks again on the same thread, which is why the mutex has to be
    // recursive.
    std::lock_guard lock(mutex_);
    useInMemoryStore();
    global_.clear();
}

// Callers must hold mutex_. It is const because plain reads trigger the load, hence the mutable
// members.
void UserDefaults::ensureLoaded() const
{
    if (loaded_)
        return;
    if (!store_)
        store_ = std::make_unique<FileDefaultsStore>(FileDefaultsStore::defaultPath());
    domain_ = store_->load();
    loaded_ = true;
}

// Callers hold mutex_ and have run ensureLoaded, since store_ is used without a null check. After
// a failure the change stays in memory, and the next save passes the whole domain again.
void UserDefaults::save()
{
    QString error;
    if (!store_->save(domain_, &error))
        log(QStringLiteral("Could not save the user defaults: %1").arg(error));
}

Value UserDefaults::objectForKey(const QString& key) const
{
    std::lock_guard lock(mutex_);
    ensureLoaded();
    if (domain_.contains(key))
        return domain_.value(key);
    return global_.value(key);
}

bool UserDefaults::hasKey(const QString& key) const
{
    std::lock_guard lock(mutex_);
    ensureLoaded();
    return domain_.contains(key) || global_.contains(key);
}

void UserDefaults::setObject(const Value& value, const QString& key)
{
    if (value.isNull()) {
        removeObjectForKey(key);
        return;
    }
    std::lock_guard lock(mutex_);
    ensureLoaded();
    domain_.setObject(key, value.copy());
    save();
}

void UserDefaults::removeObjectForKey(const QString& key)
{
    std::lock_guard lock(mutex_);
    ensureLoaded();
    // An absent key costs no write. A global value under the same key is untouched, so hasKey may
    // still answer true after a removal.
    if (!domain_.contains(key))
        return;
    domain_.removeObjectForKey(key);
    save();
}

void UserDefaults::removeAllObjects()
{
    std::lock_guard lock(mutex_);
    ensureLoaded();
    domain_.clear();
    save();
}

Dictionary UserDefaults::dictionaryRepresentation() const
{
    std::lock_guard lock(mutex_);
    ensureLoaded();
    return domain_;
}

bool UserDefaults::boolForKey(const QString& key) const
{
    return objectForKey(key).boolValue();
}

qint64 UserDefaults::integerForKey(const QString& key) const
{
    return objectForKey(key).integerValue();
}

float UserDefaults::floatForKey(const QString& key) const
{
    return objectForKey(key).floatValue();
}

double UserDefaults::doubleForKey(const QString& key) const
{
    return objectForKey(key).doubleValue();
}

QString UserDefaults::stringForKey(const QString& key) const
{
    const Value v = objectForKey(key);
    // Numbers are the one other kind turned into text; an array or a boolean that is not a number
    // gives the null string.
    if (v.isString())
        return v.string();
    if (v.isNumber())
        return v.number()->description();
    return QString();
}

Array UserDefaults::arrayForKey(const QString& key) const
{
    const Value v = objectForKey(key);
    return v.isArray() ? v.array() : Array();
}

Dictionary UserDefaults::dictionaryForKey(const QString& key) const
{
    const Value v = objectForKey(key);
    return v.isDictionary() ? v.dictionary() : Dictionary();
}

QByteArray UserDefaults::dataForKey(const QString& key) const
{
    const Value v = objectForKey(key);
    return v.isData() ? v.data() : QByteArray();
}

void UserDefaults::setBool(bool value, const QString& key)
{
    setObject(Value::boolean(value), key);
}

void UserDefaults::setInteger(qint64 value, const QString& key)
{
    setObject(Value::int64(value), key);
}

void UserDefaults::setFloat(float value, const QString& key)
{
    setObject(Value::float32(value), key);
}

void UserDefaults::setDouble(double value, const QString& key)
{
    setObject(Value::float64(value), key);
}

void UserDefaults::setGlobalDomainObject(const Value& value, const QString& key)
{
    // No ensureLoaded or save here, because global_ never passes through the store.
    std::lock_guard lock(mutex_);
    if (value.isNull())
        global_.removeObjectForKey(key);
    else
        global_.setObject(key, value.copy());
}

Value UserDefaults::globalDomainObjectForKey(const QString& key) const
{
    std::lock_guard lock(mutex_);
    return global_.value(key);
}

}  // namespace platform
