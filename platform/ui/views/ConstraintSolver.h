#pragma once

#include <QString>

#include <map>
#include <vector>

namespace platform {

// An incremental Cassowary solver: linear equalities and inequalities with
// required and weighted (non-required) strengths, plus edit variables whose
// values are suggested at run time without rebuilding the tableau.
// Strengths are layout priorities: 1000 is required, anything lower is a
// weight in the objective.
class ConstraintSolver {
public:
    using Variable = int;
    using ConstraintId = int;
    static constexpr double Required = 1000;

    enum class Relation { LessOrEqual, Equal, GreaterOrEqual };

    struct Term {
        Variable variable;
        double coefficient;
    };
    // sum(coefficient * variable) + constant
    struct Expression {
        std::vector<Term> terms;
        double constant = 0;
    };

    Variable newVariable();
    double value(Variable v) const;
    // Whether required equalities alone fix the variable's value, so no
    // weaker constraint can move it.
    bool isDetermined(Variable v) const;

    // Adds "expression relation 0". Answers -1 (and leaves the system as it
    // was) when a required constraint cannot be satisfied; error says why.
    ConstraintId addConstraint(const Expression& expression, Relation relation, double strength,
                               QString* error = nullptr);
    bool removeConstraint(ConstraintId id);
    bool hasConstraint(ConstraintId id) const;

    // Edit variables take a strength below required.
    bool addEditVariable(Variable v, double strength);
    bool removeEditVariable(Variable v);
    bool hasEditVariable(Variable v) const;
    bool suggestValue(Variable v, double value);

private:
    enum class SymbolType { Invalid, External, Slack, Error, Dummy };
    using Symbol = int;  // 0 is invalid
    // Cells sorted by symbol: rows are short, so a flat vector beats a tree.
    using Row = std::vector<std::pair<Symbol, double>>;
    struct TableauRow {
        Row cells;
        double constant = 0;
    };
    struct Tag {
        Symbol marker = 0;
        Symbol other = 0;
    };
    struct ConstraintRecord {
        Tag tag;
        double strength = Required;
    };
    struct EditRecord {
        ConstraintId constraint = -1;
        Tag tag;
        double constant = 0;
    };

    Symbol newSymbol(SymbolType type);
    SymbolType typeOf(Symbol s) const { return symbolTypes_[s]; }
    TableauRow createRow(const Expression& e, Relation r, double strength, Tag& tag);
    Symbol chooseSubject(const TableauRow& row, const Tag& tag) const;
    bool allDummies(const TableauRow& row) const;
    bool addWithArtificialVariable(const TableauRow& row);
    void substitute(Symbol s, const TableauRow& row);
    bool optimize(TableauRow& objective);
    bool dualOptimize();
    Symbol enteringSymbol(const TableauRow& objective) const;
    Symbol dualEnteringSymbol(const TableauRow& row) const;
    Symbol leavingRow(Symbol entering) const;
    Symbol markerLeavingRow(Symbol marker) const;
    Symbol anyPivotableSymbol(const TableauRow& row) const;
    void removeMarkerEffects(Symbol marker, double strength);

    static void insert(TableauRow& row, Symbol s, double coefficient);
    static void insertRow(TableauRow& row, const TableauRow& other, double coefficient);
    static void solveFor(TableauRow& row, Symbol s);
    static void solveFor(TableauRow& row, Symbol lhs, Symbol rhs);
    static void substituteIn(TableauRow& row, Symbol s, const TableauRow& with);
    static double coefficientFor(const TableauRow& row, Symbol s);
    static void eraseCell(TableauRow& row, Symbol s);
    TableauRow takeRow(Symbol s);

    std::vector<SymbolType> symbolTypes_{SymbolType::Invalid};
    std::vector<Symbol> variableSymbols_;
    std::map<Symbol, TableauRow> rows_;
    std::map<ConstraintId, ConstraintRecord> constraints_;
    std::map<Variable, EditRecord> edits_;
    std::vector<Symbol> infeasibleRows_;
    TableauRow objective_;
    TableauRow* artificial_ = nullptr;
    ConstraintId nextConstraint_ = 0;
};

}  // namespace platform
