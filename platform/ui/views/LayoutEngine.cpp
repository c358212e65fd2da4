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

enum Edge { L = 0, T = 1, W = 2, H = 3 };

struct GlobalRect {
    double v[4] = {0, 0, 0, 0};  // left, top, width, height; y grows downwards from the root's top
};

struct Node {
    View* view = nullptr;
    int parent = -1;
    bool constrained = false;
    int component = -1;
    GlobalRect global;
    ConstraintSolver::Variable var[4] = {-1, -1, -1, -1};
};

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

Rect frameFromGlobal(const GlobalRect& g, const GlobalRect& parent, const View& parentView)
{
    const Rect pb = parentView.bounds();
    const double x = g.v[L] - parent.v[L] + pb.origin.x;
    const double y = parentView.isFlipped() ? g.v[T] - parent.v[T] + pb.origin.y
                                            : parent.v[T] + parent.v[H] - (g.v[T] + g.v[H]) + pb.origin.y;
    return Rect(x, y, g.v[W], g.v[H]);
}

double tidy(double v)
{
    const double r = std::round(v * 1e6) / 1e6;
    return r == 0 ? 0.0 : r;  // no negative zero in frames
}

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

void LayoutEngine::solve(View& root)
{
    // Collect the tree in preorder, parents before children.
    std::vector<Node> nodes;
    std::unordered_map<const View*, int> index;
    {
        std::vector<std::pair<View*, int>> stack{{&root, -1}};
        while (!stack.empty()) {
            auto [v, parent] = stack.back();
            stack.pop_back();
            Node n;
            n.view = v;
            n.parent = parent;
            if (parent < 0) {
                n.global.v[W] = v->frame().size.width;
                n.global.v[H] = v->frame().size.height;
            } else {
                n.global = childGlobal(nodes[parent].global, *nodes[parent].view, v->frame());
            }
            index[v] = int(nodes.size());
            nodes.push_back(n);
            const int me = int(nodes.size()) - 1;
            const auto& subs = v->subviews();
            for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
                // A subtree nothing changed in, and that no constraint from
                // outside reaches into, keeps its frames: leave it out.
                if (!(*it)->layoutDirty_ && (*it)->crossingConstraints_ == 0)
                    continue;
                stack.push_back({it->get(), me});
            }
        }
    }

    // Each active constraint once, with its items as node indices (-1: no
    // item, or one outside this tree).
    struct Active {
        const LayoutConstraint* constraint;
        int first;
        int second;
    };
    const size_t treeSize = nodes.size();
    // A view outside the tree (a constraint installed by hand on a view that
    // is not a common ancestor) takes part with its current frame.
    auto nodeOf = [&](const std::shared_ptr<View>& v) {
        if (!v)
            return -1;
        auto it = index.find(v.get());
        if (it != index.end())
            return it->second;
        const Rect r = v->convertRect_toView(v->bounds(), &root);
        const Rect rb = root.bounds();
        Node n;
        n.view = v.get();
        n.global.v[L] = r.minX() - rb.minX();
        n.global.v[T] = root.isFlipped() ? r.minY() - rb.minY() : rb.maxY() - r.maxY();
        n.global.v[W] = r.width();
        n.global.v[H] = r.height();
        index[v.get()] = int(nodes.size());
        nodes.push_back(n);
        return int(nodes.size()) - 1;
    };
    auto constrainable = [&](int i) {
        return i > 0 && size_t(i) < treeSize && !nodes[i].view->translatesAutoresizingMaskIntoConstraints();
    };
    std::vector<Active> active;
    for (size_t i = 0; i < treeSize; ++i) {  // nodeOf may append to nodes
        for (const auto& c : nodes[i].view->constraints()) {
            const int first = nodeOf(c->firstItem());
            if (first < 0)
                continue;
            active.push_back({c.get(), first, nodeOf(c->secondItem())});
        }
    }
    for (const Active& a : active)
        for (int i : {a.first, a.second})
            if (constrainable(i))
                nodes[i].constrained = true;
    for (size_t i = 1; i < nodes.size(); ++i) {
        Node& n = nodes[i];
        if (!n.constrained && constrainable(int(i))) {
            const Size s = n.view->intrinsicContentSize();
            if (s.width >= 0 || s.height >= 0)
                n.constrained = true;
        }
    }

    Uf uf;
    uf.p.resize(nodes.size());
    std::iota(uf.p.begin(), uf.p.end(), 0);
    for (const Active& a : active)
        if (constrainable(a.first) && constrainable(a.second))
            uf.unite(a.first, a.second);

    // Groups of views that constraints tie together, each solved on its own.
    std::vector<int> componentOf(nodes.size(), -1);
    std::vector<std::vector<int>> componentNodes;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (!nodes[i].constrained)
            continue;
        const int rootId = uf.find(int(i));
        if (componentOf[rootId] < 0) {
            componentOf[rootId] = int(componentNodes.size());
            componentNodes.emplace_back();
        }
        nodes[i].component = componentOf[rootId];
        componentNodes[componentOf[rootId]].push_back(int(i));
    }
    if (componentNodes.empty()) {
        root.clearLayoutDirty();
        return;
    }
    std::vector<std::vector<const Active*>> componentConstraints(componentNodes.size());
    for (const Active& a : active) {
        int component = -1;
        for (int i : {a.first, a.second})
            if (constrainable(i))
                component = nodes[i].component;
        if (component >= 0)  // otherwise only fixed views: nothing to solve
            componentConstraints[component].push_back(&a);
    }

    // Only groups touched by a change are solved again: one of their views
    // changed, a view they refer to changed, or their superview's group moves.
    std::vector<char> dirty(componentNodes.size(), 0);
    for (size_t c = 0; c < componentNodes.size(); ++c) {
        for (int i : componentNodes[c])
            dirty[c] = dirty[c] || nodes[i].view->selfLayoutDirty_;
        for (const Active* a : componentConstraints[c])
            for (int i : {a->first, a->second})
                dirty[c] = dirty[c] || (i >= 0 && nodes[i].view->selfLayoutDirty_);
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t c = 0; c < componentNodes.size(); ++c) {
            if (dirty[c])
                continue;
            for (int i : componentNodes[c]) {
                const int p = nodes[i].parent;
                if (p >= 0 && nodes[p].constrained && dirty[nodes[p].component]) {
                    dirty[c] = changed = true;
                    break;
                }
            }
        }
    }
    root.clearLayoutDirty();
    solvedGroups = 0;

    // attribute of item as an expression (variables or constants).
    auto addAttribute = [&](ConstraintSolver::Expression& expr, int item, LayoutAttribute attr, double factor) {
        if (item < 0 || attr == LayoutAttribute::NotAnAttribute)
            return;
        const Node& n = nodes[item];
        auto term = [&](Edge e, double k) {
            if (n.constrained)
                expr.terms.push_back({n.var[e], k * factor});
            else
                expr.constant += n.global.v[e] * k * factor;
        };
        switch (attr) {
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
    };

    std::vector<GlobalRect> solved(nodes.size());
    for (size_t component = 0; component < componentNodes.size(); ++component) {
        if (!dirty[component])
            continue;
        ++solvedGroups;
        ConstraintSolver solver;
        for (int i : componentNodes[component])
            for (int e = 0; e < 4; ++e)
                nodes[i].var[e] = solver.newVariable();
        for (const Active* a : componentConstraints[component]) {
            const LayoutConstraint* c = a->constraint;
            ConstraintSolver::Expression expr;
            addAttribute(expr, a->first, c->firstAttribute(), 1.0);
            addAttribute(expr, a->second, c->secondAttribute(), -c->multiplier());
            expr.constant -= c->constant();
            const auto relation = c->relation() == LayoutRelation::Equal ? ConstraintSolver::Relation::Equal
                                  : c->relation() == LayoutRelation::LessThanOrEqual
                                      ? ConstraintSolver::Relation::LessOrEqual
                                      : ConstraintSolver::Relation::GreaterOrEqual;
            const double strength = std::clamp(double(c->priority()), 1.0, ConstraintSolver::Required);
            if (solver.addConstraint(expr, relation, strength) < 0)
                log(QStringLiteral("Unable to simultaneously satisfy constraints; breaking ") + c->description());
        }
        for (int i : componentNodes[component]) {
            const Node& n = nodes[i];
            const Size s = n.view->intrinsicContentSize();
            const double intrinsic[2] = {s.width, s.height};
            for (int axis = 0; axis < 2; ++axis) {
                if (intrinsic[axis] < 0)
                    continue;
                const auto o = LayoutConstraintOrientation(axis);
                const ConstraintSolver::Variable v = n.var[axis == 0 ? W : H];
                solver.addConstraint(
                    {{{v, 1}}, -intrinsic[axis]}, ConstraintSolver::Relation::LessOrEqual,
                    std::clamp(double(n.view->contentHuggingPriorityForOrientation(o)), 1.0, 1000.0));
                solver.addConstraint(
                    {{{v, 1}}, -intrinsic[axis]}, ConstraintSolver::Relation::GreaterOrEqual,
                    std::clamp(double(n.view->contentCompressionResistancePriorityForOrientation(o)), 1.0, 1000.0));
            }
            for (int e = 0; e < 4; ++e)
                if (!solver.isDetermined(n.var[e]))
                    solver.addConstraint({{{n.var[e], 1}}, -n.global.v[e]}, ConstraintSolver::Relation::Equal,
                                         StayStrength);
        }
        for (int i : componentNodes[component])
            for (int e = 0; e < 4; ++e)
                solved[i].v[e] = tidy(solver.value(nodes[i].var[e]));
    }

    // Apply in preorder so every parent has its final place first.
    struct ApplyingScope {
        ApplyingScope() { g_applying = true; }
        ~ApplyingScope() { g_applying = false; }
    } applying;
    for (Node& n : nodes) {
        if (n.parent < 0)
            continue;
        const Node& parent = nodes[n.parent];
        if (n.constrained && dirty[n.component]) {
            const GlobalRect& g = solved[&n - nodes.data()];
            n.view->setFrame(frameFromGlobal(g, parent.global, *parent.view));
            n.global = g;
        } else {
            n.global = childGlobal(parent.global, *parent.view, n.view->frame());
        }
    }
}

}  // namespace platform
