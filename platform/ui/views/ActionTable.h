#pragma once

#include "platform/core/base/Object.h"

#include <QHash>
#include <QString>
#include <functional>
#include <initializer_list>

namespace platform {

class Responder;

// The actions one responder class handles, by selector name ("cut:"), chained
// to the table of the class it derives from. A class declares its table once:
//
//   const ActionTable& actionTable() const override
//   {
//       static const ActionTable table = ActionTable::of<MyView>(&View::actionTable(),
//           {{"cut:", &MyView::cut}, {"pushRemove", &MyView::pushRemove}});
//       return table;
//   }
class ActionTable {
public:
    using Handler = std::function<void(Responder&, const ObjectPtr& sender)>;

    template <class T>
    struct Entry {
        QString selector;
        Handler handler;
        Entry(const char* name, void (T::*method)(const ObjectPtr&))
            : selector(QString::fromLatin1(name)),
              handler([method](Responder& r, const ObjectPtr& sender) { (static_cast<T&>(r).*method)(sender); })
        {
        }
        Entry(const char* name, void (T::*method)())
            : selector(QString::fromLatin1(name)),
              handler([method](Responder& r, const ObjectPtr&) { (static_cast<T&>(r).*method)(); })
        {
        }
    };

    ActionTable() = default;

    template <class T>
    static ActionTable of(const ActionTable* inherited, std::initializer_list<Entry<T>> entries)
    {
        ActionTable table;
        table.inherited_ = inherited;
        for (const auto& e : entries)
            table.handlers_.insert(e.selector, e.handler);
        return table;
    }

    // The handler for the selector in this table or an inherited one.
    const Handler* find(const QString& selector) const
    {
        for (const ActionTable* t = this; t; t = t->inherited_) {
            auto it = t->handlers_.constFind(selector);
            if (it != t->handlers_.constEnd())
                return &it.value();
        }
        return nullptr;
    }
    bool contains(const QString& selector) const { return find(selector) != nullptr; }

private:
    const ActionTable* inherited_ = nullptr;
    QHash<QString, Handler> handlers_;
};

}  // namespace platform
