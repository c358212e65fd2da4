#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QXmlStreamEntityDeclarations>

#include <optional>

namespace platform {

// The general entities a document may use: the five predefined ones and those
// its internal DTD subset declares. External entities are only remembered so
// a reference to one can be refused; nothing here ever reads a file.
class XMLEntityTable {
public:
    XMLEntityTable() = default;
    explicit XMLEntityTable(const QXmlStreamEntityDeclarations& declarations);
    // Internal entities by name and replacement text, as written.
    explicit XMLEntityTable(QHash<QString, QString> internal) : internal_(std::move(internal)) {}

    bool isExternal(const QString& name) const { return external_.contains(name); }

    // The full replacement text of a predefined or internal entity, with the
    // entities it refers to expanded; nothing for an unknown, external or
    // self-referring entity.
    std::optional<QString> replacementText(const QString& name) const;

    // What one reference to the entity costs the reader: the characters it
    // grows into plus every reference it makes on the way, itself included,
    // so entities that expand to nothing still count. Counted without
    // building the text; stops counting above cap.
    qint64 expansionCost(const QString& name, qint64 cap) const;

private:
    std::optional<QString> expand(const QString& name, int depth) const;
    qint64 measure(const QString& name, qint64 cap, QSet<QString>& inProgress) const;

    QHash<QString, QString> internal_;
    QSet<QString> external_;
    mutable QHash<QString, qint64> costs_;  // of the entity's text, the reference itself not included
};

}  // namespace platform
