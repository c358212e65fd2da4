/*
 * Checks a solver for linear constraints, each written as a sum of terms plus a constant that is
 * compared with zero. Adding a constraint returns an id of zero or more, or -1 when it is refused,
 * and the values can be read right after each change. Strength 1000 is required and must hold;
 * anything weaker gives way in a conflict. The later tests remove constraints and steer a variable
 * by suggested values, and check that variables tied to it follow.
 */
#include "platform/ui/views/ConstraintSolver.h"

#include <gtest/gtest.h>

using platform::ConstraintSolver;
using Rel = ConstraintSolver::Relation;

namespace {

// x + c (relation) 0 helpers
ConstraintSolver::Expression expr(std::vector<ConstraintSolver::Term> terms, double constant)
{
    // The constant carries the opposite sign of the target: x == 40 is written as x with -40.
    return ConstraintSolver::Expression{std::move(terms), constant};
}

}  // namespace

TEST(ConstraintSolver, RequiredEqualitiesAndInequalitiesHold)
{
    ConstraintSolver s;
    const auto left = s.newVariable(), width = s.newVariable(), right = s.newVariable();
    // right == left + width; left >= 10; width == 50; right <= 100
    ASSERT_GE(s.addConstraint(expr({{right, 1}, {left, -1}, {width, -1}}, 0), Rel::Equal, 1000), 0);
    ASSERT_GE(s.addConstraint(expr({{left, 1}}, -10), Rel::GreaterOrEqual, 1000), 0);
    ASSERT_GE(s.addConstraint(expr({{width, 1}}, -50), Rel::Equal, 1000), 0);
    ASSERT_GE(s.addConstraint(expr({{right, 1}}, -100), Rel::LessOrEqual, 1000), 0);
    // A weak wish to sit as far right as possible.
    ASSERT_GE(s.addConstraint(expr({{left, 1}}, -1000), Rel::Equal, 1), 0);
    // The wish for 1000 cannot be met: right may reach 100 at most and width takes 50 of it, so
    // left stops at 100 - 50 = 50.
    EXPECT_DOUBLE_EQ(s.value(left), 50);
    EXPECT_DOUBLE_EQ(s.value(width), 50);
    EXPECT_DOUBLE_EQ(s.value(right), 100);
}

TEST(ConstraintSolver, StrongerPriorityWinsAConflict)
{
    struct Case {
        double strengthA, strengthB, expected;
    };
    // Both constraints are accepted in each row, since at most one is required. 999 against 1000
    // shows that a strength just below required still yields.
    const Case cases[] = {{750, 250, 40}, {250, 750, 60}, {1000, 999, 40}, {490, 1000, 60}};
    for (const Case& c : cases) {
        ConstraintSolver s;
        const auto x = s.newVariable();
        ASSERT_GE(s.addConstraint(expr({{x, 1}}, -40), Rel::Equal, c.strengthA), 0);
        ASSERT_GE(s.addConstraint(expr({{x, 1}}, -60), Rel::Equal, c.strengthB), 0);
        EXPECT_DOUBLE_EQ(s.value(x), c.expected) << c.strengthA << " vs " << c.strengthB;
    }
}

TEST(ConstraintSolver, UnsatisfiableRequiredConstraintIsRejectedAndChangesNothing)
{
    ConstraintSolver s;
    const auto x = s.newVariable(), y = s.newVariable();
    ASSERT_GE(s.addConstraint(expr({{x, 1}}, -10), Rel::Equal, 1000), 0);
    ASSERT_GE(s.addConstraint(expr({{y, 1}, {x, -1}}, -5), Rel::Equal, 1000), 0);  // y == x + 5
    QString error;
    // x is already required to be 10, so 20 is refused, and the reason is written to the optional
    // error string.
    EXPECT_EQ(s.addConstraint(expr({{x, 1}}, -20), Rel::Equal, 1000, &error), -1);
    EXPECT_FALSE(error.isEmpty());
    // This conflict is indirect: y is bound to x + 5 = 15, so no single constraint contradicts y
    // <= 3.
    EXPECT_EQ(s.addConstraint(expr({{y, 1}}, -3), Rel::LessOrEqual, 1000), -1);  // y <= 3
    EXPECT_DOUBLE_EQ(s.value(x), 10);
    EXPECT_DOUBLE_EQ(s.value(y), 15);
    // The system still takes satisfiable constraints afterwards.
    const auto z = s.newVariable();
    // z == 2 * y, so 30 also proves that y kept its 15 through both refusals.
    ASSERT_GE(s.addConstraint(expr({{z, 1}, {y, -2}}, 0), Rel::Equal, 1000), 0);
    EXPECT_DOUBLE_EQ(s.value(z), 30);
}

TEST(ConstraintSolver, RemovingAConstraintReleasesItsVariables)
{
    ConstraintSolver s;
    const auto x = s.newVariable();
    ASSERT_GE(s.addConstraint(expr({{x, 1}}, -5), Rel::Equal, 1), 0);
    // The id is kept for the removal. Until then the weak wish for 5 stays in the solver but is
    // overruled by 80.
    const auto strong = s.addConstraint(expr({{x, 1}}, -80), Rel::Equal, 1000);
    EXPECT_DOUBLE_EQ(s.value(x), 80);
    EXPECT_TRUE(s.removeConstraint(strong));
    EXPECT_FALSE(s.hasConstraint(strong));
    // An id is good for one removal; a second attempt reports false and changes nothing.
    EXPECT_FALSE(s.removeConstraint(strong));
    EXPECT_DOUBLE_EQ(s.value(x), 5);
}

TEST(ConstraintSolver, EditVariablesFollowSuggestedValuesWithinRequiredBounds)
{
    ConstraintSolver s;
    const auto leading = s.newVariable(), trailing = s.newVariable();
    // trailing == leading + 20, leading in [0, 100]
    ASSERT_GE(s.addConstraint(expr({{trailing, 1}, {leading, -1}}, -20), Rel::Equal, 1000), 0);
    ASSERT_GE(s.addConstraint(expr({{leading, 1}}, 0), Rel::GreaterOrEqual, 1000), 0);
    ASSERT_GE(s.addConstraint(expr({{leading, 1}}, -100), Rel::LessOrEqual, 1000), 0);
    // If the edit were truly required, a suggestion of 150 would contradict leading <= 100. Kept
    // just below that, it bends to the bounds.
    ASSERT_TRUE(s.addEditVariable(leading, 1000));  // clipped below required
    EXPECT_FALSE(s.addEditVariable(leading, 500));   // once only
    EXPECT_TRUE(s.hasEditVariable(leading));

    struct Step {
        double suggested, leading, trailing;
    };
    // Suggesting 150 stops at 100 and -7 stops at 0, with trailing 20 further on each time. The
    // repeated 30 must change nothing, and 64.5 after two clipped steps shows that the variable
    // does not stay stuck at a bound.
    const Step steps[] = {{30, 30, 50}, {30, 30, 50}, {150, 100, 120}, {-7, 0, 20}, {64.5, 64.5, 84.5}};
    for (const Step& step : steps) {
        ASSERT_TRUE(s.suggestValue(leading, step.suggested));
        EXPECT_DOUBLE_EQ(s.value(leading), step.leading) << step.suggested;
        EXPECT_DOUBLE_EQ(s.value(trailing), step.trailing) << step.suggested;
    }
    EXPECT_TRUE(s.removeEditVariable(leading));
    // Once the edit is removed, a suggestion has nothing to act on and is refused.
    EXPECT_FALSE(s.suggestValue(leading, 10));
}
