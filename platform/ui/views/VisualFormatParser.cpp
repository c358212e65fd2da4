/*
 * Turns a visual format string such as "H:|-[a]-8-[b]|" into layout constraints by recursive
 * descent, in one pass from left to right. The parsing methods share the cursor pos_ and move it
 * past what they recognise. parseFormat walks the chain of views and connections, gets predicates
 * from parseView and parseConnection, and turns them into constraints as it goes. Names are looked
 * up in the caller's metrics and views dictionaries. The first failure ends the parse: its message
 * is kept, false travels up the calls, and the result is an empty list.
 */
#include "platform/ui/views/VisualFormatParser.h"

#include "platform/ui/views/View.h"

#include <optional>

namespace platform {

namespace {

constexpr double StandardSpacing = 8;
constexpr double StandardSuperviewSpacing = 20;

// One condition on a size or a spacing. The defaults describe a bare number: equality at required
// priority. When view is set, constant plays no part.
struct Predicate {
    LayoutRelation relation = LayoutRelation::Equal;
    double constant = 0;
    std::shared_ptr<View> view;  // set when the object is a view name
    LayoutPriority priority = LayoutPriorities::Required;
};

class Parser {
public:
    Parser(const QString& format, const MetricsDictionary& metrics, const ViewsDictionary& views)
        : s_(format), metrics_(metrics), views_(views)
    {
    }

    LayoutConstraints run(QString* error)
    {
        LayoutConstraints out;
        if (!parseFormat(out)) {
            *error = error_;
            // Constraints built before the failure are dropped, so a caller never gets half a
            // layout.
            return {};
        }
        return out;
    }

private:
    // Past the end this yields a null QChar, which matches no character tested here, so callers
    // can look ahead without checking the length.
    QChar peek(int ahead = 0) const { return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : QChar(); }
    bool atEnd() const { return pos_ >= s_.size(); }
    void skipSpaces()
    {
        while (!atEnd() && peek().isSpace())
            ++pos_;
    }
    bool accept(QChar c)
    {
        skipSpaces();
        if (peek() == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool fail(const QString& what)
    {
        // Only the first message is kept, with the cursor position at that moment. The result is
        // always false so that callers can return the call directly.
        if (error_.isEmpty())
            error_ = what + QStringLiteral(" at position ") + QString::number(pos_);
        return false;
    }

    bool parseFormat(LayoutConstraints& out)
    {
        skipSpaces();
        // Without a prefix the format is horizontal. The second character is checked too, so that
        // a lone H or V is not swallowed.
        if ((peek() == QLatin1Char('H') || peek() == QLatin1Char('V')) && peek(1) == QLatin1Char(':')) {
            vertical_ = peek() == QLatin1Char('V');
            pos_ += 2;
        }
        const LayoutAttribute leading = vertical_ ? LayoutAttribute::Top : LayoutAttribute::Leading;
        const LayoutAttribute trailing = vertical_ ? LayoutAttribute::Bottom : LayoutAttribute::Trailing;
        const LayoutAttribute size = vertical_ ? LayoutAttribute::Height : LayoutAttribute::Width;

        bool leadingSuperview = accept(QLatin1Char('|'));
        std::vector<Predicate> pending;  // the connection after the leading "|"
        bool pendingStandard = false;
        // The connection is read before its view is known, so its predicates wait in pending until
        // the view has been parsed. For "|-8-[a]" the 8 is held here and used once a is found.
        if (leadingSuperview && !parseConnection(pending, pendingStandard))
            return false;

        std::shared_ptr<View> previous;
        bool first = true;
        for (;;) {
            skipSpaces();
            if (peek() != QLatin1Char('['))
                break;
            std::shared_ptr<View> view;
            std::vector<Predicate> sizePredicates;
            if (!parseView(view, sizePredicates))
                return false;
            // Another view as object gives size = 1 * other size + 0; a number or metric gives
            // size = 0 * nothing + constant. "[a(>=50,<=90)]" yields two constraints on the width
            // of a.
            for (const Predicate& p : sizePredicates) {
                auto c = p.view ? LayoutConstraint::constraintWithItem(view, size, p.relation, p.view, size, 1, 0)
                                : LayoutConstraint::constraintWithItem(view, size, p.relation, nullptr,
                                                                       LayoutAttribute::NotAnAttribute, 0,
                                                                       p.constant);
                c->setPriority(p.priority);
                out.push_back(c);
            }
            if (first) {
                if (leadingSuperview) {
                    // The format cannot name the superview, so '|' means the superview the
                    // adjacent view has right now. Views must therefore be in the hierarchy before
                    // the format is parsed.
                    auto sup = view->superview();
                    if (!sup)
                        return fail(QStringLiteral("'|' needs a superview of the view that follows it"));
                    spacing(out, pending, pendingStandard, StandardSuperviewSpacing, view, leading, sup,
                            leading);
                }
            } else {
                // Ties the leading edge of this view to the trailing edge of the previous one:
                // "[a]-8-[b]" gives b.leading = a.trailing + 8.
                spacing(out, pending, pendingStandard, StandardSpacing, view, leading, previous, trailing);
            }
            first = false;
            previous = view;
            // parseConnection appends to pending and only ever sets the flag to true, so both must
            // be reset or the last spacing would leak into the next one.
            pending.clear();
            pendingStandard = false;
            skipSpaces();
            // Taken after the spaces, so a later difference means that a connection was read, not
            // just blanks. "[a] " ends cleanly, while "[a]-8-" is an error.
            const int before = pos_;
            if (!parseConnection(pending, pendingStandard))
                return false;
            skipSpaces();
            if (peek() == QLatin1Char('|')) {
                ++pos_;
                auto sup = view->superview();
                if (!sup)
                    return fail(QStringLiteral("'|' needs a superview of the view before it"));
                // The superview is the later item here, giving sup.trailing = view.trailing +
                // constant, so a positive spacing keeps the view inside its superview.
                spacing(out, pending, pendingStandard, StandardSuperviewSpacing, sup, trailing, view, trailing);
                skipSpaces();
                if (!atEnd())
                    return fail(QStringLiteral("Nothing may follow the closing '|'"));
                return true;
            }
            if (atEnd()) {
                if (pos_ != before)
                    return fail(QStringLiteral("A connection must lead to a view or '|'"));
                return true;
            }
        }
        // Reached when something other than '[' stands where a view should start; first tells
        // whether any view came before it.
        if (first)
            return fail(QStringLiteral("Expected a view"));
        return fail(QStringLiteral("Expected a view or '|'"));
    }

    // later.leadingEdge - earlier.trailingEdge (relation) constant, one
    // constraint per predicate; an empty connection means 0.
    void spacing(LayoutConstraints& out, const std::vector<Predicate>& predicates, bool standard,
                 double standardValue, const std::shared_ptr<View>& later, LayoutAttribute laterAttr,
                 const std::shared_ptr<View>& earlier, LayoutAttribute earlierAttr)
    {
        std::vector<Predicate> list = predicates;
        // No predicates means either a bare "-", which takes the standard value, or no connection
        // at all, which makes the edges touch: "[a][b]" gives b.leading = a.trailing + 0.
        if (list.empty()) {
            Predicate p;
            p.constant = standard ? standardValue : 0;
            list.push_back(p);
        }
        for (const Predicate& p : list) {
            auto c = LayoutConstraint::constraintWithItem(later, laterAttr, p.relation, earlier, earlierAttr, 1,
                                                          p.constant);
            c->setPriority(p.priority);
            out.push_back(c);
        }
    }

    // "" | "-" | "-predicates-"
    bool parseConnection(std::vector<Predicate>& predicates, bool& standard)
    {
        skipSpaces();
        if (peek() != QLatin1Char('-'))
            return true;
        ++pos_;
        skipSpaces();
        // A '-' followed directly by a view or '|' is the whole connection. The bracket or bar is
        // left unread for parseFormat.
        if (peek() == QLatin1Char('[') || peek() == QLatin1Char('|')) {
            standard = true;
            return true;
        }
        if (peek() == QLatin1Char('(')) {
            if (!parsePredicateList(predicates, false))
                return false;
        } else {
            // An unparenthesised spacing is a single predicate, but it may still carry a relation
            // and a priority, as in "->=8@500-".
            Predicate p;
            if (!parsePredicate(p, false))
                return false;
            predicates.push_back(p);
        }
        if (!accept(QLatin1Char('-')))
            return fail(QStringLiteral("Expected '-' after a spacing"));
        return true;
    }

    bool parseView(std::shared_ptr<View>& view, std::vector<Predicate>& predicates)
    {
        accept(QLatin1Char('['));
        skipSpaces();
        const QString name = parseIdentifier();
        if (name.isEmpty())
            return fail(QStringLiteral("Expected a view name"));
        auto it = views_.find(name);
        // A null pointer stored under the name counts as missing, so parseFormat can use the view
        // without checking it.
        if (it == views_.end() || !it->second)
            return fail(QStringLiteral("'") + name + QStringLiteral("' is not a key in the views dictionary"));
        view = it->second;
        skipSpaces();
        if (peek() == QLatin1Char('(') && !parsePredicateList(predicates, true))
            return false;
        if (!accept(QLatin1Char(']')))
            return fail(QStringLiteral("Expected ']'"));
        return true;
    }

    // Reads one or more predicates separated by commas; "()" fails because the first one is
    // required. viewsAllowed is true only for the sizes in a view's brackets.
    bool parsePredicateList(std::vector<Predicate>& predicates, bool viewsAllowed)
    {
        accept(QLatin1Char('('));
        do {
            Predicate p;
            if (!parsePredicate(p, viewsAllowed))
                return false;
            predicates.push_back(p);
        } while (accept(QLatin1Char(',')));
        if (!accept(QLatin1Char(')')))
            return fail(QStringLiteral("Expected ')'"));
        return true;
    }

    bool parsePredicate(Predicate& p, bool viewsAllowed)
    {
        skipSpaces();
        if (peek() == QLatin1Char('=') || peek() == QLatin1Char('<') || peek() == QLatin1Char('>')) {
            const QChar c = peek();
            ++pos_;
            // Equality may be written "=" or "==", but '<' and '>' need the '=' after them, since
            // strict relations do not exist here.
            if (c != QLatin1Char('=') && peek() != QLatin1Char('='))
                return fail(QStringLiteral("Expected '=' in a relation"));
            if (peek() == QLatin1Char('='))
                ++pos_;
            p.relation = c == QLatin1Char('=')   ? LayoutRelation::Equal
                         : c == QLatin1Char('<') ? LayoutRelation::LessThanOrEqual
                                                 : LayoutRelation::GreaterThanOrEqual;
        }
        skipSpaces();
        // Signs go with viewsAllowed: a size may be written with one, but in a spacing '-' is the
        // delimiter.
        if (auto n = parseNumber(viewsAllowed)) {
            p.constant = *n;
        } else {
            const QString name = parseIdentifier();
            if (name.isEmpty())
                return fail(QStringLiteral("Expected a number, metric or view name"));
            // Metrics are searched first, so a name present in both dictionaries means the metric,
            // even inside a view's parentheses.
            if (auto m = metrics_.find(name); m != metrics_.end()) {
                p.constant = m->second;
            } else if (auto v = views_.find(name); viewsAllowed && v != views_.end() && v->second) {
                p.view = v->second;
            } else {
                return fail(QStringLiteral("'") + name + QStringLiteral("' is not a key in the metrics dictionary"));
            }
        }
        skipSpaces();
        if (peek() == QLatin1Char('@')) {
            ++pos_;
            skipSpaces();
            // The priority is a number or a metric, never a view. "(>=50@750)" ends with relation
            // >=, constant 50 and priority 750.
            if (auto n = parseNumber(false)) {
                p.priority = LayoutPriority(*n);
            } else {
                const QString name = parseIdentifier();
                auto m = metrics_.find(name);
                if (name.isEmpty() || m == metrics_.end())
                    return fail(QStringLiteral("Expected a priority"));
                p.priority = LayoutPriority(m->second);
            }
            if (p.priority <= 0 || p.priority > LayoutPriorities::Required)
                return fail(QStringLiteral("A priority must lie between 1 and 1000"));
        }
        return true;
    }

    std::optional<double> parseNumber(bool signAllowed)
    {
        const int start = pos_;
        if (signAllowed && (peek() == QLatin1Char('-') || peek() == QLatin1Char('+')) && peek(1).isDigit())
            ++pos_;
        // On a mismatch the cursor goes back to the start, including over a sign, so that
        // parsePredicate can try the same text as a name.
        if (!peek().isDigit() && !(peek() == QLatin1Char('.') && peek(1).isDigit())) {
            pos_ = start;
            return std::nullopt;
        }
        while (peek().isDigit())
            ++pos_;
        // A point counts only with a digit behind it: "8.5" is read whole, "8." stops after the 8,
        // and ".5" gets here with no digits read yet.
        if (peek() == QLatin1Char('.') && peek(1).isDigit()) {
            ++pos_;
            while (peek().isDigit())
                ++pos_;
        }
        bool ok = false;
        const double v = s_.mid(start, pos_ - start).toDouble(&ok);
        if (!ok) {
            pos_ = start;
            return std::nullopt;
        }
        return v;
    }

    QString parseIdentifier()
    {
        const int start = pos_;
        // An empty result means no name starts here and the cursor has not moved; callers turn
        // that into their own error.
        if (!(peek().isLetter() || peek() == QLatin1Char('_')))
            return QString();
        while (peek().isLetterOrNumber() || peek() == QLatin1Char('_'))
            ++pos_;
        return s_.mid(start, pos_ - start);
    }

    // These refer to the caller's objects, so a Parser must not outlive the parse call that
    // creates it.
    const QString& s_;
    const MetricsDictionary& metrics_;
    const ViewsDictionary& views_;
    int pos_ = 0;
    bool vertical_ = false;
    QString error_;
};

}  // namespace

LayoutConstraints VisualFormatParser::parse(const QString& format, const MetricsDictionary& metrics,
                                            const ViewsDictionary& views, QString* error)
{
    QString why;
    Parser parser(format, metrics, views);
    LayoutConstraints result = parser.run(&why);
    // The message is written on success too, as an empty string. That is how to tell failure from
    // a valid format without constraints, such as "[a]", since both return an empty list.
    if (error)
        *error = why;
    return result;
}

}  // namespace platform
