#include "platform/core/xml/XMLSourceScanner.h"

namespace platform {

namespace {

// Position of the ';' closing a reference that starts at '&' in from, or -1.
qsizetype referenceEnd(const QString& s, qsizetype from, qsizetype limit)
{
    // Every stop character below ends the scan, so the whole document is
    // scanned in linear time however long a name is.
    for (qsizetype i = from + 1; i < limit; ++i) {
        const QChar c = s.at(i);
        if (c == u';')
            return i > from + 1 ? i : -1;
        if (c == u'<' || c == u'&' || c == u'"' || c == u'\'' || c.isSpace())
            return -1;
    }
    return -1;
}

}  // namespace

XMLSourceScanner::XMLSourceScanner(const QString& source) : source_(source)
{
    scan();
}

const XMLSourceScanner::TextGroup* XMLSourceScanner::groupEndingAt(qsizetype end) const
{
    const auto it = groupByEnd_.constFind(end);
    return it == groupByEnd_.constEnd() ? nullptr : &groups_[it.value()];
}

void XMLSourceScanner::scan()
{
    const QString& s = source_;
    qsizetype pos = 0;
    const qsizetype n = s.size();
    while (pos < n) {
        if (s.at(pos) != u'<') {
            pos = scanText(pos);
            continue;
        }
        const QStringView rest = QStringView(s).mid(pos);
        if (rest.startsWith(u"<!--"))
            pos = skipPast(pos + 4, u"-->");
        else if (rest.startsWith(u"<![CDATA["))
            pos = skipPast(pos + 9, u"]]>");
        else if (rest.startsWith(u"<?"))
            pos = skipPast(pos + 2, u"?>");
        else if (rest.startsWith(u"<!"))
            pos = skipDeclaration(pos + 2);
        else {
            if (!rest.startsWith(u"</"))
                ++startTags_;
            pos = scanTag(pos + 1);
        }
    }
    // Each default may be applied once per element, at most.
    for (auto it = defaultReferences_.constBegin(); it != defaultReferences_.constEnd(); ++it)
        entityReferences_[it.key()] += it.value() * startTags_;
}

qsizetype XMLSourceScanner::skipPast(qsizetype from, QStringView terminator) const
{
    const qsizetype at = source_.indexOf(terminator, from);
    return at < 0 ? source_.size() : at + terminator.size();
}

// A document type declaration, with its internal subset: quoted literals,
// comments and processing instructions may hold '>' and ']'. References in
// the default values of attribute-list declarations are noted apart: the
// reader may apply a default to every element.
qsizetype XMLSourceScanner::skipDeclaration(qsizetype from)
{
    const QString& s = source_;
    int subsetDepth = 0;
    bool inAttributeList = false;
    qsizetype pos = from;
    while (pos < s.size()) {
        const QChar c = s.at(pos);
        if (c == u'"' || c == u'\'') {
            qsizetype close = s.indexOf(c, pos + 1);
            if (close < 0)
                close = s.size();
            if (inAttributeList)
                noteReferencesIn(pos + 1, close, defaultReferences_);
            pos = close + 1;
        } else if (subsetDepth > 0 && QStringView(s).mid(pos).startsWith(u"<!ATTLIST")) {
            inAttributeList = true;
            pos += 9;
        } else if (subsetDepth > 0 && QStringView(s).mid(pos).startsWith(u"<!ENTITY")) {
            pos = scanEntityDeclaration(pos + 8);
        } else if (subsetDepth > 0 && c == u'%') {
            const qsizetype end = referenceEnd(s, pos, s.size());
            if (end > 0) {
                ++entityReferences_[u'%' + s.mid(pos + 1, end - pos - 1)];
                pos = end + 1;
            } else {
                ++pos;
            }
        } else if (c == u'>' && subsetDepth > 0) {
            inAttributeList = false;
            ++pos;
        } else if (QStringView(s).mid(pos).startsWith(u"<!--")) {
            pos = skipPast(pos + 4, u"-->");
        } else if (QStringView(s).mid(pos).startsWith(u"<?")) {
            pos = skipPast(pos + 2, u"?>");
        } else if (c == u'[') {
            ++subsetDepth;
            ++pos;
        } else if (c == u']') {
            subsetDepth = std::max(0, subsetDepth - 1);
            ++pos;
        } else if (c == u'>') {
            return pos + 1;
        } else {
            ++pos;
        }
    }
    return pos;
}

// A start or end tag; references inside attribute values are counted.
qsizetype XMLSourceScanner::scanTag(qsizetype from)
{
    const QString& s = source_;
    qsizetype pos = from;
    while (pos < s.size()) {
        const QChar c = s.at(pos);
        if (c == u'>')
            return pos + 1;
        if (c == u'<')
            return pos;  // broken tag; let the next round look at it
        if (c == u'"' || c == u'\'') {
            qsizetype close = s.indexOf(c, pos + 1);
            if (close < 0)
                close = s.size();
            noteReferencesIn(pos + 1, close, entityReferences_);
            pos = close + 1;
            continue;
        }
        ++pos;
    }
    return pos;
}

qsizetype XMLSourceScanner::scanText(qsizetype from)
{
    const QString& s = source_;
    TextGroup group;
    group.begin = from;
    qsizetype pos = from;
    qsizetype runStart = from;
    auto closeRun = [&](qsizetype at) {
        if (at > runStart)
            group.pieces.push_back({PieceKind::Text, s.mid(runStart, at - runStart)});
    };
    while (pos < s.size() && s.at(pos) != u'<') {
        if (s.at(pos) == u'&') {
            const qsizetype end = referenceEnd(s, pos, s.size());
            if (end > 0) {
                closeRun(pos);
                const QString name = s.mid(pos + 1, end - pos - 1);
                if (name.startsWith(u'#')) {
                    group.pieces.push_back({PieceKind::CharacterReference, name});
                } else {
                    noteReference(name);
                    group.pieces.push_back({PieceKind::EntityReference, name});
                }
                pos = end + 1;
                runStart = pos;
                continue;
            }
        }
        ++pos;
    }
    closeRun(pos);
    group.end = pos;
    groupByEnd_.insert(pos, groups_.size());
    groups_.push_back(std::move(group));
    return pos;
}

// "<!ENTITY" has been read: notes the name and, for an internal entity, its
// value, and answers the position after what was read. The rest of the
// declaration (an external identifier) is left to the caller.
qsizetype XMLSourceScanner::scanEntityDeclaration(qsizetype from)
{
    const QString& s = source_;
    auto skipSpace = [&](qsizetype at) {
        while (at < s.size() && s.at(at).isSpace())
            ++at;
        return at;
    };
    qsizetype pos = skipSpace(from);
    bool parameter = false;
    if (pos < s.size() && s.at(pos) == u'%') {
        parameter = true;
        pos = skipSpace(pos + 1);
    }
    const qsizetype nameBegin = pos;
    while (pos < s.size() && !s.at(pos).isSpace() && s.at(pos) != u'"' && s.at(pos) != u'\'' && s.at(pos) != u'>')
        ++pos;
    const QString name = (parameter ? QStringLiteral("%") : QString()) + s.mid(nameBegin, pos - nameBegin);
    pos = skipSpace(pos);
    if (pos >= s.size() || (s.at(pos) != u'"' && s.at(pos) != u'\''))
        return pos;  // external, or broken: nothing to expand here
    qsizetype close = s.indexOf(s.at(pos), pos + 1);
    if (close < 0)
        close = s.size();
    QString value = s.mid(pos + 1, close - pos - 1);
    if (parameter) {
        // Character references to '%' turn into parameter-entity references
        // when the value is read back into the subset.
        for (const QString& percent : {QStringLiteral("&#37;"), QStringLiteral("&#x25;"), QStringLiteral("&#X25;")})
            value.replace(percent, QStringLiteral("%"));
        value.replace(u'%', QStringLiteral("&%"));
    }
    if (!name.isEmpty() && !declaredEntities_.contains(name))
        declaredEntities_.insert(name, value);
    return close + 1;
}

void XMLSourceScanner::noteReference(QStringView name)
{
    if (!name.startsWith(u'#'))
        ++entityReferences_[name.toString()];
}

void XMLSourceScanner::noteReferencesIn(qsizetype begin, qsizetype end, QHash<QString, qint64>& counts) const
{
    const QString& s = source_;
    for (qsizetype i = begin; i < end; ++i) {
        if (s.at(i) != u'&')
            continue;
        const qsizetype close = referenceEnd(s, i, end);
        if (close > 0) {
            const QStringView name = QStringView(s).mid(i + 1, close - i - 1);
            if (!name.startsWith(u'#'))
                ++counts[name.toString()];
            i = close;
        }
    }
}

}  // namespace platform
