#include "platform/core/xml/XMLEntityTable.h"

namespace platform {

namespace {

// Deeper nesting than this only happens in hostile documents; the stream
// reader refuses them on its own, this keeps our recursion bounded too.
constexpr int kMaxNesting = 64;

std::optional<QString> predefined(const QString& name)
{
    if (name == u"amp")
        return QStringLiteral("&");
    if (name == u"lt")
        return QStringLiteral("<");
    if (name == u"gt")
        return QStringLiteral(">");
    if (name == u"quot")
        return QStringLiteral("\"");
    if (name == u"apos")
        return QStringLiteral("'");
    return std::nullopt;
}

// Calls visit(literal) and visit(name) for the parts of an entity value.
template <typename Literal, typename Reference>
bool forEachPart(const QString& value, Literal literal, Reference reference)
{
    qsizetype pos = 0;
    while (pos < value.size()) {
        const qsizetype amp = value.indexOf(u'&', pos);
        if (amp < 0) {
            literal(QStringView(value).mid(pos));
            return true;
        }
        literal(QStringView(value).mid(pos, amp - pos));
        const qsizetype semi = value.indexOf(u';', amp);
        if (semi < 0)
            return false;
        if (!reference(value.mid(amp + 1, semi - amp - 1)))
            return false;
        pos = semi + 1;
    }
    return true;
}

}  // namespace

XMLEntityTable::XMLEntityTable(const QXmlStreamEntityDeclarations& declarations)
{
    for (const QXmlStreamEntityDeclaration& d : declarations) {
        const QString name = d.name().toString();
        if (!d.systemId().isEmpty() || !d.publicId().isEmpty() || !d.notationName().isEmpty())
            external_.insert(name);
        else if (!internal_.contains(name))  // the first declaration binds
            internal_.insert(name, d.value().toString());
    }
}

std::optional<QString> XMLEntityTable::replacementText(const QString& name) const
{
    return expand(name, 0);
}

std::optional<QString> XMLEntityTable::expand(const QString& name, int depth) const
{
    if (auto p = predefined(name))
        return p;
    const auto it = internal_.constFind(name);
    if (it == internal_.constEnd() || depth > kMaxNesting)
        return std::nullopt;
    QString out;
    const bool ok = forEachPart(
        it.value(), [&](QStringView literal) { out += literal; },
        [&](const QString& inner) {
            if (inner.startsWith(u'#'))
                return false;  // already replaced when declared; anything left is unusual
            auto text = expand(inner, depth + 1);
            if (!text)
                return false;
            out += *text;
            return true;
        });
    if (!ok)
        return std::nullopt;
    return out;
}

qint64 XMLEntityTable::expansionCost(const QString& name, qint64 cap) const
{
    QSet<QString> inProgress;
    return std::min(measure(name, cap, inProgress) + 1, cap + 1);
}

// The cost of the entity's replacement text: its literal characters, and for
// each reference inside it one for the reference plus what that one costs.
qint64 XMLEntityTable::measure(const QString& name, qint64 cap, QSet<QString>& inProgress) const
{
    if (predefined(name))
        return 1;
    const auto known = costs_.constFind(name);
    if (known != costs_.constEnd())
        return std::min(known.value(), cap + 1);
    const auto it = internal_.constFind(name);
    // Unknown, external and self-referring entities add nothing here; the
    // reader refuses them.
    if (it == internal_.constEnd() || inProgress.contains(name))
        return 0;
    inProgress.insert(name);
    qint64 total = 0;
    forEachPart(
        it.value(), [&](QStringView literal) { total = std::min(total + literal.size(), cap + 1); },
        [&](const QString& inner) {
            total = std::min(total + 1, cap + 1);
            if (!inner.startsWith(u'#'))
                total = std::min(total + measure(inner, cap, inProgress), cap + 1);
            return true;
        });
    inProgress.remove(name);
    costs_.insert(name, total);
    return total;
}

}  // namespace platform
