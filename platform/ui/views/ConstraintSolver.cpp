/*
 * Solves systems of linear equalities and inequalities incrementally by the simplex method,
 * weighing non-required constraints by strength. Each entry in rows_ gives one basic symbol as a
 * constant plus multiples of non-basic symbols, which count as zero, so a variable's value is its
 * row's constant. Adding a constraint turns it into a row, picks a symbol to solve it for,
 * substitutes that everywhere and then minimises objective_, the weighted sum of the errors.
 * Suggesting a value for an edit variable only shifts constants, and dualOptimize then repairs
 * rows that went negative. Symbol 0 means "none" throughout.
 */
#include "platform/ui/views/ConstraintSolver.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// Coefficients and constants smaller than this count as zero, so rounding left over from pivots
// neither keeps dead cells in a row nor makes a redundant constraint look contradictory.
constexpr double Epsilon = 1.0e-8;

bool nearZero(double v)
{
    return std::fabs(v) < Epsilon;
}

}  // namespace

ConstraintSolver::Variable ConstraintSolver::newVariable()
{
    // The variable handle is an index into variableSymbols_, while rows are keyed by the symbol
    // stored there, so the two numbers must not be mixed.
    variableSymbols_.push_back(newSymbol(SymbolType::External));
    return Variable(variableSymbols_.size() - 1);
}

// A variable with no row is non-basic or unused and reads as 0, as does a handle out of range.
double ConstraintSolver::value(Variable v) const
{
    if (v < 0 || v >= Variable(variableSymbols_.size()))
        return 0;
    auto it = rows_.find(variableSymbols_[v]);
    return it == rows_.end() ? 0.0 : it->second.constant;
}

// True when the variable's row holds nothing but dummy symbols, or no symbols at all. Dummies
// never enter the basis during optimisation, so required equalities alone fix such a value. A
// variable without a row is not determined, even though value() gives 0 for it.
bool ConstraintSolver::isDetermined(Variable v) const
{
    if (v < 0 || v >= Variable(variableSymbols_.size()))
        return false;
    auto it = rows_.find(variableSymbols_[v]);
    if (it == rows_.end())
        return false;
    return allDummies(it->second);
}

ConstraintSolver::Symbol ConstraintSolver::newSymbol(SymbolType type)
{
    symbolTypes_.push_back(type);
    return Symbol(symbolTypes_.size() - 1);
}

// Returns the new id, or -1 with the error text set when the constraint cannot be met. Example:
// with x >= 50 in place, x is 50 + s1; a required x <= 30 becomes 20 + s1 + s2 = 0, which no
// non-negative slacks can satisfy, so it is refused.
ConstraintSolver::ConstraintId ConstraintSolver::addConstraint(const Expression& expression,
                                                               Relation relation, double strength,
                                                               QString* error)
{
    const auto savedSymbols = symbolTypes_.size();
    Tag tag;
    TableauRow row = createRow(expression, relation, strength, tag);
    Symbol subject = chooseSubject(row, tag);
    bool ok = true;
    // Only dummies are left when required equalities already fix every variable involved. A
    // repeated x = 100 leaves constant 0 and is kept as a redundant row under its own marker, so
    // that it can be removed later; x = 120 leaves 20 and contradicts the first.
    if (subject == 0 && allDummies(row)) {
        if (!nearZero(row.constant))
            ok = false;
        else
            subject = tag.marker;
    }
    if (ok) {
        if (subject == 0) {
            // Only this path can fail after touching the tableau; keep a copy
            // so a rejected required constraint leaves the system as it was.
            const auto savedRows = rows_;
            const auto savedObjective = objective_;
            ok = addWithArtificialVariable(row);
            if (!ok) {
                rows_ = savedRows;
                objective_ = savedObjective;
            }
        } else {
            // The row is solved first, then substituted into the others, and moved into the table
            // last because substitute() still reads it.
            solveFor(row, subject);
            substitute(subject, row);
            rows_[subject] = std::move(row);
        }
    }
    if (ok)
        ok = optimize(objective_);
    if (!ok) {
        // The symbols made by createRow are dropped, so their numbers will be reused; queued
        // infeasible rows are cleared so that none of them refers to a dropped symbol.
        symbolTypes_.resize(savedSymbols);
        infeasibleRows_.clear();
        if (error)
            *error = QStringLiteral("Unable to satisfy a required constraint");
        return -1;
    }
    const ConstraintId id = nextConstraint_++;
    constraints_[id] = ConstraintRecord{tag, strength};
    return id;
}

bool ConstraintSolver::hasConstraint(ConstraintId id) const
{
    return constraints_.count(id) != 0;
}

// Takes the constraint's error terms out of the objective, gets its marker into the basis, drops
// the marker's row and optimises again. Returns false for an unknown id.
bool ConstraintSolver::removeConstraint(ConstraintId id)
{
    auto it = constraints_.find(id);
    if (it == constraints_.end())
        return false;
    const ConstraintRecord record = it->second;
    constraints_.erase(it);

    // The weights must go while the marker's row is still in rows_: if the marker is basic, the
    // objective holds its row's contents instead of the symbol itself.
    if (typeOf(record.tag.marker) == SymbolType::Error)
        removeMarkerEffects(record.tag.marker, record.strength);
    if (record.tag.other && typeOf(record.tag.other) == SymbolType::Error)
        removeMarkerEffects(record.tag.other, record.strength);

    auto rowIt = rows_.find(record.tag.marker);
    if (rowIt != rows_.end()) {
        // A basic marker appears in no other row, so erasing its row removes the constraint
        // outright.
        rows_.erase(rowIt);
    } else {
        const Symbol leaving = markerLeavingRow(record.tag.marker);
        if (leaving == 0)
            return false;  // cannot happen for a consistent tableau
        // The marker is non-basic, so one pivot makes it basic. Its solved row is substituted into
        // the others and then not stored, which leaves no trace of the marker.
        TableauRow row = takeRow(leaving);
        solveFor(row, leaving, record.tag.marker);
        substitute(record.tag.marker, row);
    }
    optimize(objective_);
    return true;
}

// Adds a non-required "v = 0" that suggestValue() later shifts. Returns false for an unknown
// variable or one that is already being edited.
bool ConstraintSolver::addEditVariable(Variable v, double strength)
{
    if (edits_.count(v) || v < 0 || v >= Variable(variableSymbols_.size()))
        return false;
    // Capped below Required because a required equality gets a dummy marker and no second symbol,
    // whereas suggestValue() relies on the pair of error symbols.
    strength = std::min(strength, Required - 1);
    const ConstraintId id = addConstraint(Expression{{{v, 1.0}}, 0}, Relation::Equal, strength);
    if (id < 0)
        return false;
    // The stored constant of 0 matches the constraint just added; each later suggestion is applied
    // as a difference from it.
    edits_[v] = EditRecord{id, constraints_[id].tag, 0};
    return true;
}

bool ConstraintSolver::removeEditVariable(Variable v)
{
    auto it = edits_.find(v);
    if (it == edits_.end())
        return false;
    removeConstraint(it->second.constraint);
    edits_.erase(it);
    return true;
}

bool ConstraintSolver::hasEditVariable(Variable v) const
{
    return edits_.count(v) != 0;
}

// Moves the edit constraint's constant without rebuilding it. Right after addEditVariable() on a
// free v, its row is v = plus - minus; suggesting 120 adds 120 times the coefficient of plus,
// giving 120, and a following 150 adds only 30. Returns false when v is not being edited or the
// repair fails.
bool ConstraintSolver::suggestValue(Variable v, double value)
{
    auto it = edits_.find(v);
    if (it == edits_.end())
        return false;
    EditRecord& info = it->second;
    const double delta = value - info.constant;
    info.constant = value;

    // The marker is the positive error, the amount by which v exceeds the suggestion, so raising
    // the suggestion lowers its constant.
    auto rowIt = rows_.find(info.tag.marker);
    if (rowIt != rows_.end()) {
        rowIt->second.constant -= delta;
        if (rowIt->second.constant < 0)
            infeasibleRows_.push_back(rowIt->first);
        return dualOptimize();
    }
    // The other symbol is the shortfall of v, which grows as the suggestion rises, hence the
    // opposite sign.
    rowIt = rows_.find(info.tag.other);
    if (rowIt != rows_.end()) {
        rowIt->second.constant += delta;
        if (rowIt->second.constant < 0)
            infeasibleRows_.push_back(rowIt->first);
        return dualOptimize();
    }
    // Neither error is basic here, so the shift reaches every row that mentions the marker, in
    // proportion to its coefficient. Rows of external variables may go negative and are not
    // queued.
    for (auto& [symbol, row] : rows_) {
        const double c = coefficientFor(row, info.tag.marker);
        if (c != 0) {
            row.constant += delta * c;
            if (row.constant < 0 && typeOf(symbol) != SymbolType::External)
                infeasibleRows_.push_back(symbol);
        }
    }
    return dualOptimize();
}

// Builds "expression = 0" in terms of the current non-basic symbols, and adds the symbols that
// turn the relation into an equation. The tag records those symbols, and error symbols are also
// entered in objective_ with their strength. Terms with a near-zero coefficient or an unknown
// variable are skipped.
ConstraintSolver::TableauRow ConstraintSolver::createRow(const Expression& e, Relation relation,
                                                         double strength, Tag& tag)
{
    TableauRow row;
    row.constant = e.constant;
    for (const Term& term : e.terms) {
        if (nearZero(term.coefficient) || term.variable < 0
            || term.variable >= Variable(variableSymbols_.size()))
            continue;
        const Symbol s = variableSymbols_[term.variable];
        // A basic variable has to be replaced by its row, since basic symbols may not appear on
        // the right-hand side of other rows.
        auto it = rows_.find(s);
        if (it != rows_.end())
            insertRow(row, it->second, term.coefficient);
        else
            insert(row, s, term.coefficient);
    }
    const bool required = strength >= Required;
    if (relation == Relation::Equal) {
        if (!required) {
            // Two non-negative errors measure the deviation above and below, because a single one
            // could not represent both directions.
            const Symbol plus = newSymbol(SymbolType::Error);
            const Symbol minus = newSymbol(SymbolType::Error);
            tag.marker = plus;
            tag.other = minus;
            insert(row, plus, -1.0);
            insert(row, minus, 1.0);
            insert(objective_, plus, strength);
            insert(objective_, minus, strength);
        } else {
            // The dummy adds no freedom, as it is never chosen to enter; it only marks the
            // constraint so that it can be found again for removal.
            const Symbol dummy = newSymbol(SymbolType::Dummy);
            tag.marker = dummy;
            insert(row, dummy, 1.0);
        }
    } else {
        // For <= the slack is added to fill the gap, for >= it is subtracted; the error of a
        // non-required inequality has the opposite sign so that it can absorb a violation.
        const double sign = relation == Relation::LessOrEqual ? 1.0 : -1.0;
        const Symbol slack = newSymbol(SymbolType::Slack);
        tag.marker = slack;
        insert(row, slack, sign);
        if (!required) {
            const Symbol err = newSymbol(SymbolType::Error);
            tag.other = err;
            insert(row, err, -sign);
            insert(objective_, err, strength);
        }
    }
    // Both sides are negated so the constant is never negative, which chooseSubject() and the
    // artificial variable rely on. Required x = 100 starts as -100 + x + d and becomes 100 - x -
    // d, later solved to x = 100 - d.
    if (row.constant < 0) {
        row.constant = -row.constant;
        for (auto& cell : row.cells)
            cell.second = -cell.second;
    }
    return row;
}

// Prefers an external variable, which may take any sign. Otherwise a new slack or error will do
// only if its coefficient is negative, since solving for it then keeps the constant non-negative:
// 30 - s1 - s2 gives s2 = 30 - s1. Returns 0 when neither fits.
ConstraintSolver::Symbol ConstraintSolver::chooseSubject(const TableauRow& row, const Tag& tag) const
{
    for (const auto& [s, c] : row.cells)
        if (typeOf(s) == SymbolType::External)
            return s;
    for (Symbol s : {tag.marker, tag.other}) {
        if (s && (typeOf(s) == SymbolType::Slack || typeOf(s) == SymbolType::Error)
            && coefficientFor(row, s) < 0)
            return s;
    }
    return 0;
}

bool ConstraintSolver::allDummies(const TableauRow& row) const
{
    for (const auto& [s, c] : row.cells)
        if (typeOf(s) != SymbolType::Dummy)
            return false;
    return true;
}

// Used when no subject is at hand. The row is assigned to a temporary symbol, whose value is then
// minimised; if it reaches zero the constraint can be met, otherwise it conflicts with the
// required ones. The caller restores the tableau on failure.
bool ConstraintSolver::addWithArtificialVariable(const TableauRow& row)
{
    const Symbol art = newSymbol(SymbolType::Slack);
    rows_[art] = row;
    TableauRow artificial = row;
    // While this is set, substitute() also updates the temporary objective, which must follow each
    // pivot just as objective_ does.
    artificial_ = &artificial;
    const bool optimized = optimize(artificial);
    artificial_ = nullptr;
    const bool success = optimized && nearZero(artificial.constant);

    // The temporary symbol may end up basic at zero. It is then pivoted out against a slack or
    // error, so that its column can be erased from every row.
    auto it = rows_.find(art);
    if (it != rows_.end()) {
        TableauRow basic = takeRow(art);
        if (basic.cells.empty())
            return success;
        const Symbol entering = anyPivotableSymbol(basic);
        if (entering == 0)
            return false;
        solveFor(basic, art, entering);
        substitute(entering, basic);
        rows_[entering] = basic;
    }
    for (auto& [s, r] : rows_)
        eraseCell(r, art);
    eraseCell(objective_, art);
    return success;
}

// Replaces s in every row, in the objective and in the temporary objective if there is one.
// Restricted rows whose constant turns negative are queued for dualOptimize().
void ConstraintSolver::substitute(Symbol s, const TableauRow& row)
{
    for (auto& [symbol, r] : rows_) {
        substituteIn(r, s, row);
        if (typeOf(symbol) != SymbolType::External && r.constant < 0)
            infeasibleRows_.push_back(symbol);
    }
    substituteIn(objective_, s, row);
    if (artificial_)
        substituteIn(*artificial_, s, row);
}

// Primal simplex: each round brings in a symbol that lowers the objective and takes out the row
// that limits it first, until no coefficient is negative. The objective passed must be one that
// substitute() updates, or the loop would not see its own progress.
bool ConstraintSolver::optimize(TableauRow& objective)
{
    for (;;) {
        const Symbol entering = enteringSymbol(objective);
        if (entering == 0)
            return true;
        const Symbol leaving = leavingRow(entering);
        if (leaving == 0)
            return false;  // unbounded objective
        TableauRow row = takeRow(leaving);
        solveFor(row, leaving, entering);
        substitute(entering, row);
        rows_[entering] = std::move(row);
    }
}

// Dual simplex: starts from an optimal objective and pivots until no queued row is negative.
// Returns false when a negative row has no symbol that could raise it.
bool ConstraintSolver::dualOptimize()
{
    while (!infeasibleRows_.empty()) {
        const Symbol leaving = infeasibleRows_.back();
        infeasibleRows_.pop_back();
        auto it = rows_.find(leaving);
        // Queue entries can be stale or repeated, as a later pivot may have removed the row or
        // made it non-negative again.
        if (it == rows_.end() || it->second.constant >= 0)
            continue;
        const Symbol entering = dualEnteringSymbol(it->second);
        if (entering == 0) {
            infeasibleRows_.clear();
            return false;
        }
        TableauRow row = takeRow(leaving);
        solveFor(row, leaving, entering);
        substitute(entering, row);
        rows_[entering] = std::move(row);
    }
    return true;
}

// Non-basic symbols stand at zero and can only grow, so a negative coefficient means that growth
// lowers the objective.
ConstraintSolver::Symbol ConstraintSolver::enteringSymbol(const TableauRow& objective) const
{
    for (const auto& [s, c] : objective.cells)
        if (typeOf(s) != SymbolType::Dummy && c < 0)
            return s;
    return 0;
}

// Picks the symbol with the smallest ratio of objective coefficient to row coefficient, which
// keeps the objective's coefficients from going negative. With objective 10 and 4 and row 2 and 4,
// the ratios are 5 and 1, so the second enters.
ConstraintSolver::Symbol ConstraintSolver::dualEnteringSymbol(const TableauRow& row) const
{
    Symbol entering = 0;
    double ratio = std::numeric_limits<double>::max();
    for (const auto& [s, c] : row.cells) {
        if (c > 0 && typeOf(s) != SymbolType::Dummy) {
            const double r = coefficientFor(objective_, s) / c;
            if (r < ratio) {
                ratio = r;
                entering = s;
            }
        }
    }
    return entering;
}

// Finds the restricted row that reaches zero first as the entering symbol grows. Rows 30 - 2e and
// 20 - e allow 15 and 20, so the first one leaves. External rows set no limit.
ConstraintSolver::Symbol ConstraintSolver::leavingRow(Symbol entering) const
{
    double ratio = std::numeric_limits<double>::max();
    Symbol found = 0;
    for (const auto& [s, row] : rows_) {
        if (typeOf(s) == SymbolType::External)
            continue;
        const double c = coefficientFor(row, entering);
        if (c < 0) {
            const double r = -row.constant / c;
            if (r < ratio) {
                ratio = r;
                found = s;
            }
        }
    }
    return found;
}

// Chooses the row to pivot when removing a non-basic marker: first a restricted row with a
// negative coefficient, then one with a positive coefficient, each by smallest ratio, and an
// external row only as a last resort. Returns 0 if no row mentions the marker.
ConstraintSolver::Symbol ConstraintSolver::markerLeavingRow(Symbol marker) const
{
    const double max = std::numeric_limits<double>::max();
    double r1 = max, r2 = max;
    Symbol first = 0, second = 0, third = 0;
    for (const auto& [s, row] : rows_) {
        const double c = coefficientFor(row, marker);
        if (c == 0)
            continue;
        if (typeOf(s) == SymbolType::External) {
            third = s;
        } else if (c < 0) {
            const double r = -row.constant / c;
            if (r < r1) {
                r1 = r;
                first = s;
            }
        } else {
            const double r = row.constant / c;
            if (r < r2) {
                r2 = r;
                second = s;
            }
        }
    }
    return first ? first : second ? second : third;
}

ConstraintSolver::Symbol ConstraintSolver::anyPivotableSymbol(const TableauRow& row) const
{
    for (const auto& [s, c] : row.cells)
        if (typeOf(s) == SymbolType::Slack || typeOf(s) == SymbolType::Error)
            return s;
    return 0;
}

// Subtracts what the error symbol contributes to the objective, through its row if it is basic and
// directly if not.
void ConstraintSolver::removeMarkerEffects(Symbol marker, double strength)
{
    auto it = rows_.find(marker);
    if (it != rows_.end())
        insertRow(objective_, it->second, -strength);
    else
        insert(objective_, marker, -strength);
}

namespace {

using Cells = std::vector<std::pair<int, double>>;

// Binary search, valid only because insert() keeps cells sorted by symbol. Returns end() when the
// symbol is absent.
Cells::iterator findCell(Cells& cells, int s)
{
    auto it = std::lower_bound(cells.begin(), cells.end(), s,
                               [](const std::pair<int, double>& cell, int key) { return cell.first < key; });
    return it != cells.end() && it->first == s ? it : cells.end();
}

Cells::const_iterator findCell(const Cells& cells, int s)
{
    auto it = std::lower_bound(cells.begin(), cells.end(), s,
                               [](const std::pair<int, double>& cell, int key) { return cell.first < key; });
    return it != cells.end() && it->first == s ? it : cells.end();
}

}  // namespace

// Adds to an existing coefficient or creates the cell in sorted position. Sums that cancel out are
// erased, so a cell's presence means a real dependency and allDummies() can go by the cells alone.
void ConstraintSolver::insert(TableauRow& row, Symbol s, double coefficient)
{
    auto it = std::lower_bound(row.cells.begin(), row.cells.end(), s,
                               [](const std::pair<int, double>& cell, int key) { return cell.first < key; });
    if (it != row.cells.end() && it->first == s) {
        it->second += coefficient;
        if (nearZero(it->second))
            row.cells.erase(it);
    } else if (!nearZero(coefficient)) {
        row.cells.insert(it, {s, coefficient});
    }
}

void ConstraintSolver::eraseCell(TableauRow& row, Symbol s)
{
    auto it = findCell(row.cells, s);
    if (it != row.cells.end())
        row.cells.erase(it);
}

// Moves the row out and removes it from the table, so that a following substitute() does not
// process the leaving row as well. An absent symbol gives an empty row.
ConstraintSolver::TableauRow ConstraintSolver::takeRow(Symbol s)
{
    auto node = rows_.extract(s);
    return node ? std::move(node.mapped()) : TableauRow();
}

void ConstraintSolver::insertRow(TableauRow& row, const TableauRow& other, double coefficient)
{
    row.constant += other.constant * coefficient;
    for (const auto& [s, c] : other.cells)
        insert(row, s, c * coefficient);
}

// Rearranges "0 = row" into "s = row". The cell for s must exist, since it is dereferenced
// unchecked. 100 - 2s + 4t is scaled by 0.5 to s = 50 + 2t.
void ConstraintSolver::solveFor(TableauRow& row, Symbol s)
{
    auto it = findCell(row.cells, s);
    const double c = -1.0 / it->second;
    row.cells.erase(it);
    row.constant *= c;
    for (auto& cell : row.cells)
        cell.second *= c;
}

// Turns "lhs = row" into "rhs = row" by first moving lhs to the right with coefficient -1; rhs
// must already be in the row.
void ConstraintSolver::solveFor(TableauRow& row, Symbol lhs, Symbol rhs)
{
    insert(row, lhs, -1.0);
    solveFor(row, rhs);
}

void ConstraintSolver::substituteIn(TableauRow& row, Symbol s, const TableauRow& with)
{
    auto it = findCell(row.cells, s);
    if (it == row.cells.end())
        return;
    // The coefficient is copied before the erase invalidates the iterator, and the cell goes first
    // so that the inserted row replaces s instead of adding to it.
    const double c = it->second;
    row.cells.erase(it);
    insertRow(row, with, c);
}

double ConstraintSolver::coefficientFor(const TableauRow& row, Symbol s)
{
    auto it = findCell(row.cells, s);
    return it == row.cells.end() ? 0.0 : it->second;
}

}  // namespace platform
