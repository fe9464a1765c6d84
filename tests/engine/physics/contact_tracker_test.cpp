// Which pairs begin touching in a step: a pair found several times in a step keeps its first firm
// contact (else its first), a near contact keeps a touching pair going but starts none, and the
// pairs that began come in the order of their colliders' ids.
#include "engine/physics/internal/contact_tracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/internal/collider_rec.h"

namespace engine::test {
namespace {

using internal::ColliderRec;
using internal::ContactTracker;

// One call of ContactTracker::Add. The ids may stand in either order, and both must be below 8,
// since the fixture uses them as indices.
struct Add {
  uint64_t a, b;
  float x;  // the contact point's x, which tells the contacts apart
  bool firm;
};
struct Began {
  uint64_t a, b;  // the touch's colliders, the smaller id first
  float x;
};
// The two lists run side by side: began[s] holds what Finish must return after the contacts of
// steps[s]. They need the same length, and an empty inner list stands for a step in which nothing
// is added or nothing begins.
struct Case {
  const char* name;
  std::vector<std::vector<Add>> steps;
  std::vector<std::vector<Began>> began;  // per step
};

class ContactTrackerTest : public ::testing::TestWithParam<Case> {
 protected:
  // An id is also the index of its record, so a collider keeps one address through all the steps
  // of a case.
  ColliderRec* Rec(uint64_t id) {
    recs_[id].colliderId = id;
    return &recs_[id];
  }
  ColliderRec recs_[8];
};

TEST_P(ContactTrackerTest, BeginsThePairsThatStartTouching) {
  const Case& c = GetParam();
  // One tracker serves the whole case, because what begins in a step depends on what touched in
  // the step before.
  ContactTracker tracker;
  for (size_t s = 0; s < c.steps.size(); ++s) {
    tracker.Begin();
    for (const Add& add : c.steps[s])
      tracker.Add(add.a, add.b,
                  {Rec(add.a), Rec(add.b), btVector3(add.x, 0, 0), btVector3(0, 1, 0)}, add.firm);
    const std::vector<ContactTracker::Touch>& began = tracker.Finish();
    // A wrong count ends the test here, before the loop could index past the expected touches.
    ASSERT_EQ(began.size(), c.began[s].size()) << "step " << s;
    for (size_t i = 0; i < began.size(); ++i) {
      EXPECT_EQ(began[i].a->colliderId, c.began[s][i].a) << "step " << s << " touch " << i;
      EXPECT_EQ(began[i].b->colliderId, c.began[s][i].b) << "step " << s << " touch " << i;
      // The x shows which of a pair's contacts was kept. Exact comparison works because the table
      // uses only whole and half numbers, which a float holds exactly.
      EXPECT_EQ(began[i].point.x(), c.began[s][i].x) << "step " << s << " touch " << i;
    }
  }
}

// In the case with the gap, step 0 begins the pair, the near contact of step 1 carries it over,
// and so the firm one of step 2 begins nothing. The empty step 3 ends it, and step 4 begins it
// anew with x 5.
INSTANTIATE_TEST_SUITE_P(
    Steps, ContactTrackerTest,
    ::testing::Values(
        Case{"NearThenFirmInOneStepBeginsWithTheFirmContact",
             {{{1, 2, 0.5f, false}, {1, 2, 1.5f, true}, {1, 2, 2.5f, true}}},
             {{{1, 2, 1.5f}}}},
        Case{"FirstFirmContactOfAPairFoundBothWays",
             {{{2, 1, 3.0f, true}, {1, 2, 4.0f, true}}},
             {{{1, 2, 3.0f}}}},
        Case{"NearAloneStartsNothing", {{{1, 2, 0.0f, false}}, {{1, 2, 0.0f, false}}}, {{}, {}}},
        Case{"NearKeepsATouchGoingAndAGapEndsIt",
             {{{1, 2, 1.0f, true}},
              {{1, 2, 2.0f, false}},
              {{1, 2, 3.0f, true}},
              {},
              {{1, 2, 5.0f, true}}},
             {{{1, 2, 1.0f}}, {}, {}, {}, {{1, 2, 5.0f}}}},
        Case{"PairsBeginInTheOrderOfTheirIds",
             {{{4, 5, 1.0f, true},
               {3, 1, 2.0f, true},
               {1, 2, 3.0f, false},
               {2, 1, 4.0f, true},
               {1, 6, 5.0f, true}}},
             {{{1, 2, 4.0f}, {1, 3, 2.0f}, {1, 6, 5.0f}, {4, 5, 1.0f}}}},
        Case{"OnlyTheNewPairOfAStepBegins",
             {{{1, 2, 1.0f, true}}, {{1, 3, 2.0f, true}, {1, 2, 3.0f, true}}},
             {{{1, 2, 1.0f}}, {{1, 3, 2.0f}}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Id 3 is smaller than 7, so the tracker swaps the two records. The normal has to be negated with
// them, or it would point the wrong way for the swapped pair.
TEST(ContactTracker, AddedTheOtherWayRoundTheNormalTurns) {
  ColliderRec a, b;
  a.colliderId = 7;
  b.colliderId = 3;
  ContactTracker tracker;
  tracker.Begin();
  tracker.Add(7, 3, {&a, &b, btVector3(0, 0, 0), btVector3(0, 1, 0)}, true);
  const std::vector<ContactTracker::Touch>& began = tracker.Finish();
  ASSERT_EQ(began.size(), 1u);
  EXPECT_EQ(began[0].a, &b);
  EXPECT_EQ(began[0].normal, btVector3(0, -1, 0));
}

// Step 0 begins the pair and step 1 only continues it. Forgetting collider 2 before step 2 drops
// the pair, so the same contact begins again. The touching count is 1 after each step, whether the
// pair is new or old.
TEST(ContactTracker, AForgottenColliderBeginsAgain) {
  ColliderRec a, b;
  a.colliderId = 1;
  b.colliderId = 2;
  ContactTracker tracker;
  for (int step = 0; step < 3; ++step) {
    if (step == 2) tracker.Forget(2);
    tracker.Begin();
    tracker.Add(1, 2, {&a, &b, btVector3(0, 0, 0), btVector3(0, 1, 0)}, true);
    EXPECT_EQ(tracker.Finish().size(), step == 1 ? 0u : 1u) << "step " << step;
    EXPECT_EQ(tracker.touching(), 1);
  }
}

}  // namespace
}  // namespace engine::test
