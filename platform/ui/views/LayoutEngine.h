#pragma once

namespace platform {

class View;

// Turns the active constraints of a view tree into frames. Views that
// translate their autoresizing mask keep the frames they have (autoresizing
// moves them) and enter the equations as constants; every other view that a
// constraint or an intrinsic size mentions gets four variables. Independent
// groups of views are solved separately, so rows that only refer to their
// own subviews and a fixed container stay cheap however many there are,
// and a solve only works on the groups that a change touched.
class LayoutEngine {
public:
    // Solves the subtree of root; root's frame is a given.
    static void solve(View& root);
    // True while solved frames are being applied: size changes made then do
    // not ask for another solve.
    static bool isApplyingLayout();
    // How many groups the last solve worked on (groups no change touched
    // keep their frames).
    static int lastSolvedGroupCount();

private:
    class Pass;
};

}  // namespace platform
