/*
 * Computes frames for a view subtree from its active constraints and intrinsic sizes. A Pass
 * flattens the tree into nodes whose rects share one top-down coordinate space, collects the
 * constraints, ties views into groups and gives each touched group its own ConstraintSolver. The
 * phases share the Pass members and name views by their index in nodes_, so they depend on the
 * order in run(). Solved rects are turned back into frames parent first, with a thread-local flag
 * raised meanwhile.
 */
#include "platform/ui/views/LayoutEngine.h"

#include "platform/core/base/Log.h"
#include "platform/ui/views/ConstraintSolver.h"
#include "platform/ui/views/View.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

namespace platform {

namespace {

thread_local bool g_applying = false;
thread_local int solvedGroups = 0;

// Stays keep what nothing else decides where it was; they lose to every
// real priority.
constexpr double StayStrength = 0.001;

// The values index both GlobalRect::v and Node::var, and loops run over 0 to 3, so the numbering
// must stay dense.
enum Edge { L = 0, T = 1, W = 2, H = 3 };

struct GlobalRect {
    double v[4] = {0, 0, 0, 0};  // left, top, width, height; y grows downwards from the root's top
};

// parent is -1 for the root and for views outside the tree. component is set only on constrained
// nodes, and var only means something to the solver of the node's own group.
struct Node {
    View* view = nullptr;
    int parent = -1;
    bool constrained = false;
    int component = -1;
    GlobalRect global;
    ConstraintSolver::Variable var[4] = {-1, -1, -1, -1};
};

// Subtracting the bounds origin accounts for a scrolled parent. In an unflipped parent with top 0
// and height 100, a child at y 10 with height 20 gets top 0 + 100 - 10 - 20 = 70.
GlobalRect childGlobal(const GlobalRect& parent, const View& parentView, Rect frame)
{
    GlobalRect g;
    const Rect pb = parentView.bounds();
    g.v[L] = parent.v[L] + frame.origin.x - pb.origin.x;
    if (parentView.isFlipped())
        g.v[T] = parent.v[T] + frame.origin.y - pb.origin.y;
    else
        g.v[T] = parent.v[T] + parent.v[H] - (frame.origin.y - pb.origin.y) - frame.size.height;
    g.v[W] = frame.size.width;
    g.v[H] = frame.size.height;
    return g;
}

// The inverse of childGlobal: top 70 and height 20 in that same parent give back y = 0 + 100 - (70
// + 20) = 10.
Rect frameFromGlobal(const GlobalRect& g, const GlobalRect& parent, const View& parentView)
{
    const Rect pb = parentView.bounds();
    const double x = g.v[L] - parent.v[L] + pb.origin.x;
    const double y = parentView.isFlipped() ? g.v[T] - parent.v[T] + pb.origin.y
                                            : parent.v[T] + parent.v[H] - (g.v[T] + g.v[H]) + pb.origin.y;
    return Rect(x, y, g.v[W], g.v[H]);
}

// Rounds to six decimals so that solver noise stays out of frames: 99.99999999 becomes 100.
double tidy(double v)
{
    const double r = std::round(v * 1e6) / 1e6;
    return r == 0 ? 0.0 : r;  // no negative zero in frames
}

// Disjoint sets over node indices. find shortens the path as it goes, so later lookups in the same
// set are quick.
struct Uf {
    std::vector<int> p;
    int find(int x) { return p[x] == x ? x : p[x] = find(p[x]); }
    void unite(int a, int b) { p[find(a)] = find(b); }
};

}  // namespace

bool LayoutEngine::isApplyingLayout()
{
    return g_applying;
}

int LayoutEngine::lastSolvedGroupCount()
{
    return solvedGroups;
}

// One solve, phase by phase. Each phase fills in what the next one reads.
class LayoutEngine::Pass {
public:
    explicit Pass(View& root) : root_(root) {}
    void run();

private:
    // Each active constraint once, with its items as node indices (-1: no
    // item, or one outside this tree).
    struct Active {
        // Not owned: the view whose constraint list it was read from holds it.
        const LayoutConstraint* constraint;
        int first;
        int second;
    };

    void collectTree();
    void collectConstraints();
    void markConstrainedViews();
    void groupViews();
    void markTouchedGroups();
    void solveGroup(size_t component);
    void applyFrames();

    int nodeOf(const std::shared_ptr<View>& v);
    bool constrainable(int i) const;
    void addAttribute(ConstraintSolver::Expression& expr, int item, LayoutAttribute attr, double factor) const;

    View& root_;
    std::vector<Node> nodes_;
    std::unordered_map<const View*, int> index_;
    // Nodes below this index come from the tree walk; nodeOf appends outside views from here on.
    size_t treeSize_ = 0;
    std::vector<Active> active_;
    std::vector<std::vector<int>> componentNodes_;
    // These point into active_, so active_ must not grow once groupViews has filled them.
    std::vector<std::vector<const Active*>> componentConstraints_;
    std::vector<char> dirty_;
    // Indexed like nodes_, but filled only for the views of solved groups.
    std::vector<GlobalRect> solved_;
};

void LayoutEngine::solve(View& root)
{
    Pass(root).run();
}

void LayoutEngine::Pass::run()
{
    collectTree();
    collectConstraints();
    markConstrainedViews();
    groupViews();
    if (componentNodes_.empty()) {
        root_.clearLayoutDirty();
        return;
    }
    // Reads the views' dirty flags, so it has to come before clearLayoutDirty.
    markTouchedGroups();
    root_.clearLayoutDirty();
    solvedGroups = 0;
    solved_.resize(nodes_.size());
    for (size_t component = 0; component < componentNodes_.size(); ++component) {
        if (!dirty_[component])
            continue;
        ++solvedGroups;
        solveGroup(component);
    }
    applyFrames();
}

// The tree in preorder, parents before children.
void LayoutEngine::Pass::collectTree()
{
    std::vector<std::pair<View*, int>> stack{{&root_, -1}};
    while (!stack.empty()) {
        auto [v, parent] = stack.back();
        stack.pop_back();
        Node n;
        n.view = v;
        n.parent = parent;
        if (parent < 0) {
            // Only the root's size is taken: its top left corner is the origin of the shared
            // space, wherever it lies in its own superview.
            n.global.v[W] = v->frame().size.width;
            n.global.v[H] = v->frame().size.height;
        } else {
            n.global = childGlobal(nodes_[parent].global, *nodes_[parent].view, v->frame());
        }
        index_[v] = int(nodes_.size());
        nodes_.push_back(n);
        const int me = int(nodes_.size()) - 1;
        // Children go on the stack last first, so they come off in order;
        // walking forwards and turning the pushed run round is the cheap way
        // through the subview list.
        const size_t firstPushed = stack.size();
        for (const auto& run : v->subviews().blocks()) {
            // The marks speak for a whole block, so one test can pass over many subviews. A marked
            // block may still hold views with nothing to do, hence the check on each one.
            if (!(run->layoutMarks & SubviewBlock::MaySolve))
                continue;
            for (const ViewPtr& sub : run->views) {
                // A subtree nothing changed in, and that no constraint from
                // outside reaches into, keeps its frames: leave it out.
                if (!sub->layoutDirty_ && sub->crossingConstraints_ == 0)
                    continue;
                stack.push_back({sub.get(), me});
            }
        }
        std::reverse(stack.begin() + long(firstPushed), stack.end());
    }
    treeSize_ = nodes_.size();
}

// A view outside the tree (a constraint installed by hand on a view that
// is not a common ancestor) takes part with its current frame.
int LayoutEngine::Pass::nodeOf(const std::shared_ptr<View>& v)
{
    // Covers a constraint without a second item as well as an item that has since been destroyed,
    // as items are held weakly.
    if (!v)
        return -1;
    auto it = index_.find(v.get());
    if (it != index_.end())
        return it->second;
    const Rect r = v->convertRect_toView(v->bounds(), &root_);
    const Rect rb = root_.bounds();
    // parent stays -1 and constrained stays false, so the view enters the equations as constants
    // and applyFrames does not move it.
    Node n;
    n.view = v.get();
    n.global.v[L] = r.minX() - rb.minX();
    n.global.v[T] = root_.isFlipped() ? r.minY() - rb.minY() : rb.maxY() - r.maxY();
    n.global.v[W] = r.width();
    n.global.v[H] = r.height();
    index_[v.get()] = int(nodes_.size());
    nodes_.push_back(n);
    return int(nodes_.size()) - 1;
}

// The root (index 0) has a given frame, outside views start at treeSize_, and -1 stands for no
// item; i > 0 is tested first so that -1 never reaches the cast.
bool LayoutEngine::Pass::constrainable(int i) const
{
    return i > 0 && size_t(i) < treeSize_ && !nodes_[i].view->translatesAutoresizingMaskIntoConstraints();
}

void LayoutEngine::Pass::collectConstraints()
{
    for (size_t i = 0; i < treeSize_; ++i) {  // nodeOf may append to nodes_
        for (const auto& c : nodes_[i].view->constraints()) {
            // Without a first item the constraint is dropped. Without a second one it stays, and
            // only its constant is left on the right-hand side.
            const int first = nodeOf(c->firstItem());
            if (first < 0)
                continue;
            active_.push_back({c.get(), first, nodeOf(c->secondItem())});
        }
    }
}

// A view gets variables when a constraint mentions it or it has an
// intrinsic size.
void LayoutEngine::Pass::markConstrainedViews()
{
    for (const Active& a : active_)
        for (int i : {a.first, a.second})
            if (constrainable(i))
                nodes_[i].constrained = true;
    for (size_t i = 1; i < nodes_.size(); ++i) {
        Node& n = nodes_[i];
        if (!n.constrained && constrainable(int(i))) {
            const Size s = n.view->intrinsicContentSize();
            // A negative size means no intrinsic size on that axis; one axis that has it is
            // enough.
            if (s.width >= 0 || s.height >= 0)
                n.constrained = true;
        }
    }
}

// Groups of views that constraints tie together, each solved on its own.
void LayoutEngine::Pass::groupViews()
{
    Uf uf;
    uf.p.resize(nodes_.size());
    std::iota(uf.p.begin(), uf.p.end(), 0);
    // A fixed view does not join groups: two rows pinned to the same fixed container stay apart,
    // while a label and a button constrained to each other become one group.
    for (const Active& a : active_)
        if (constrainable(a.first) && constrainable(a.second))
            uf.unite(a.first, a.second);

    std::vector<int> componentOf(nodes_.size(), -1);
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (!nodes_[i].constrained)
            continue;
        const int rootId = uf.find(int(i));
        if (componentOf[rootId] < 0) {
            componentOf[rootId] = int(componentNodes_.size());
            componentNodes_.emplace_back();
        }
        nodes_[i].component = componentOf[rootId];
        componentNodes_[componentOf[rootId]].push_back(int(i));
    }
    componentConstraints_.resize(componentNodes_.size());
    for (const Active& a : active_) {
        int component = -1;
        // Either item will do: when both are constrainable, they were united above and have the
        // same component.
        for (int i : {a.first, a.second})
            if (constrainable(i))
                component = nodes_[i].component;
        if (component >= 0)  // otherwise only fixed views: nothing to solve
            componentConstraints_[component].push_back(&a);
    }
}

// Only groups touched by a change are solved again: one of their views
// changed, a view they refer to changed, or their superview's group moves.
void LayoutEngine::Pass::markTouchedGroups()
{
    dirty_.assign(componentNodes_.size(), 0);
    for (size_t c = 0; c < componentNodes_.size(); ++c) {
        for (int i : componentNodes_[c])
            dirty_[c] = dirty_[c] || nodes_[i].view->selfLayoutDirty_;
        for (const Active* a : componentConstraints_[c])
            for (int i : {a->first, a->second})
                dirty_[c] = dirty_[c] || (i >= 0 && nodes_[i].view->selfLayoutDirty_);
    }
    // Group numbers do not follow nesting, so this sweeps until nothing changes. With group 0
    // inside group 1 inside a dirty group 2, the first sweep marks 1, the second marks 0 and the
    // third ends the loop. Marks are only ever added, so it terminates.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t c = 0; c < componentNodes_.size(); ++c) {
            if (dirty_[c])
                continue;
            for (int i : componentNodes_[c]) {
                const int p = nodes_[i].parent;
                if (p >= 0 && nodes_[p].constrained && dirty_[nodes_[p].component]) {
                    dirty_[c] = changed = true;
                    break;
                }
            }
        }
    }
}

// attribute of item as an expression (variables or constants).
void LayoutEngine::Pass::addAttribute(ConstraintSolver::Expression& expr, int item, LayoutAttribute attr,
                                      double factor) const
{
    if (item < 0 || attr == LayoutAttribute::NotAnAttribute)
        return;
    const Node& n = nodes_[item];
    // A constrained item adds its variable, which belongs to the group being solved because
    // groupViews united both items. Another item adds numbers: the right edge of a fixed view with
    // left 10 and width 100, at factor -1, adds -110 to the constant.
    auto term = [&](Edge e, double k) {
        if (n.constrained)
            expr.terms.push_back({n.var[e], k * factor});
        else
            expr.constant += n.global.v[e] * k * factor;
    };
    switch (attr) {
    // Leading and trailing equal left and right here; nothing is mirrored for right-to-left
    // layouts.
    case LayoutAttribute::Left:
    case LayoutAttribute::Leading:
        term(L, 1);
        break;
    case LayoutAttribute::Right:
    case LayoutAttribute::Trailing:
        term(L, 1), term(W, 1);
        break;
    case LayoutAttribute::Top:
        term(T, 1);
        break;
    case LayoutAttribute::Bottom:
        term(T, 1), term(H, 1);
        break;
    case LayoutAttribute::Width:
        term(W, 1);
        break;
    case LayoutAttribute::Height:
        term(H, 1);
        break;
    case LayoutAttribute::CenterX:
        term(L, 1), term(W, 0.5);
        break;
    case LayoutAttribute::CenterY:
        term(T, 1), term(H, 0.5);
        break;
    case LayoutAttribute::NotAnAttribute:
        break;
    }
}

void LayoutEngine::Pass::solveGroup(size_t component)
{
    ConstraintSolver solver;
    // Variables for the whole group come first, since a constraint may mention any two of its
    // views.
    for (int i : componentNodes_[component])
        for (int e = 0; e < 4; ++e)
            nodes_[i].var[e] = solver.newVariable();
    for (const Active* a : componentConstraints_[component]) {
        const LayoutConstraint* c = a->constraint;
        // The constraint is brought to the form first - second * multiplier - constant, compared
        // with 0. For left = right of a fixed view at 110, plus 8, that is left - 118 = 0.
        ConstraintSolver::Expression expr;
        addAttribute(expr, a->first, c->firstAttribute(), 1.0);
        addAttribute(expr, a->second, c->secondAttribute(), -c->multiplier());
        expr.constant -= c->constant();
        const auto relation = c->relation() == LayoutRelation::Equal ? ConstraintSolver::Relation::Equal
                              : c->relation() == LayoutRelation::LessThanOrEqual
                                  ? ConstraintSolver::Relation::LessOrEqual
                                  : ConstraintSolver::Relation::GreaterOrEqual;
        // The lower bound of 1 keeps even a priority of 0 well above StayStrength.
        const double strength = std::clamp(double(c->priority()), 1.0, ConstraintSolver::Required);
        // A negative answer is logged, and the solve goes on with the remaining constraints.
        if (solver.addConstraint(expr, relation, strength) < 0)
            log(QStringLiteral("Unable to simultaneously satisfy constraints; breaking ") + c->description());
    }
    for (int i : componentNodes_[component]) {
        const Node& n = nodes_[i];
        const Size s = n.view->intrinsicContentSize();
        const double intrinsic[2] = {s.width, s.height};
        for (int axis = 0; axis < 2; ++axis) {
            if (intrinsic[axis] < 0)
                continue;
            const auto o = LayoutConstraintOrientation(axis);
            const ConstraintSolver::Variable v = n.var[axis == 0 ? W : H];
            // Two inequalities frame the intrinsic size. With 80 wide, hugging 250 and resistance
            // 750, a width of 80 meets both, a required 120 violates only the hugging, and a
            // required 60 only the resistance.
            solver.addConstraint(
                {{{v, 1}}, -intrinsic[axis]}, ConstraintSolver::Relation::LessOrEqual,
                std::clamp(double(n.view->contentHuggingPriorityForOrientation(o)), 1.0, 1000.0));
            solver.addConstraint(
                {{{v, 1}}, -intrinsic[axis]}, ConstraintSolver::Relation::GreaterOrEqual,
                std::clamp(double(n.view->contentCompressionResistancePriorityForOrientation(o)), 1.0, 1000.0));
        }
        // The solver is asked again before each stay, because an earlier one may settle the rest:
        // once left + width is pinned to 200, a stay holding left at 150 leaves width 50.
        for (int e = 0; e < 4; ++e)
            if (!solver.isDetermined(n.var[e]))
                solver.addConstraint({{{n.var[e], 1}}, -n.global.v[e]}, ConstraintSolver::Relation::Equal,
                                     StayStrength);
    }
    // Values are read only now, as each constraint added above could still have moved them.
    for (int i : componentNodes_[component])
        for (int e = 0; e < 4; ++e)
            solved_[i].v[e] = tidy(solver.value(nodes_[i].var[e]));
}

// Apply in preorder so every parent has its final place first.
void LayoutEngine::Pass::applyFrames()
{
    // The destructor lowers the flag even when setFrame throws.
    struct ApplyingScope {
        ApplyingScope() { g_applying = true; }
        ~ApplyingScope() { g_applying = false; }
    } applying;
    for (Node& n : nodes_) {
        // The root and views outside the tree keep their frames.
        if (n.parent < 0)
            continue;
        const Node& parent = nodes_[n.parent];
        if (n.constrained && dirty_[n.component]) {
            const GlobalRect& g = solved_[&n - nodes_.data()];
            // parent.global already holds the parent's new place, because parents precede children
            // in nodes_.
            n.view->setFrame(frameFromGlobal(g, parent.global, *parent.view));
            n.global = g;
        } else {
            // The frame is read afresh, since resizing the parent may have moved this view through
            // autoresizing; its own children need the updated rect.
            n.global = childGlobal(parent.global, *parent.view, n.view->frame());
        }
    }
}

}  // namespace platform
