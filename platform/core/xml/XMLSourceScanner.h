#pragma once

#include <QHash>
#include <QString>

#include <vector>

namespace platform {

// Finds, in the raw text of a document, where its character data lies and how
// each stretch is made up: runs of literal text, character references and
// entity references. QXmlStreamReader hands over a stretch as one merged
// string; the parser uses this map to cut it into the pieces its delegate gets.
// Markup is skipped, not checked: the stream reader judges well-formedness.
class XMLSourceScanner {
public:
    enum class PieceKind { Text, CharacterReference, EntityReference };
    struct Piece {
        PieceKind kind;
        QString raw;  // the literal text, or what stands between '&' and ';'
    };
    // One stretch of character data between two pieces of markup, [begin, end).
    struct TextGroup {
        qsizetype begin = 0;
        qsizetype end = 0;
        std::vector<Piece> pieces;
    };

    explicit XMLSourceScanner(const QString& source);

    // The stretch that ends at the given offset of the source, or null.
    const TextGroup* groupEndingAt(qsizetype end) const;
    // How often each named entity (not character references) is referenced
    // in character data and attribute values, a reference in an attribute's
    // declared default counting once for every element.
    // References to parameter entities in the internal subset are counted
    // too, under their name with a leading '%' (which no entity name has).
    const QHash<QString, qint64>& entityReferences() const { return entityReferences_; }
    // The internal entities the internal subset declares, as written (the
    // first declaration of a name binds), for judging the expansion before
    // the stream reader expands anything. Parameter entities are named with
    // a leading '%', and the references in their values written "&%name;".
    const QHash<QString, QString>& declaredEntities() const { return declaredEntities_; }

private:
    void scan();
    qsizetype skipPast(qsizetype from, QStringView terminator) const;
    qsizetype skipDeclaration(qsizetype from);
    qsizetype scanTag(qsizetype from);
    qsizetype scanText(qsizetype from);
    void noteReference(QStringView name);
    void noteReferencesIn(qsizetype begin, qsizetype end, QHash<QString, qint64>& counts) const;
    qsizetype scanEntityDeclaration(qsizetype from);

    const QString& source_;
    std::vector<TextGroup> groups_;
    QHash<qsizetype, size_t> groupByEnd_;
    QHash<QString, qint64> entityReferences_;
    QHash<QString, qint64> defaultReferences_;
    QHash<QString, QString> declaredEntities_;
    qint64 startTags_ = 0;
};

}  // namespace platform
