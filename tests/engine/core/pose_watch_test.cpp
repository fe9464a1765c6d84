// The watch the physics world keeps over nodes: which watched nodes a move names, through
// parents, re-parenting and objects going away.
#include "engine/core/pose_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

// Moves nodes of a small tree and checks which keys the watch hands out afterwards. The fixture
// registers leg and hand, a test then moves, re-parents, unwatches or destroys nodes, and Taken
// drains the keys gathered so far, so each take covers only what happened since the one before.
// The node pointers are borrowed from objects in the world. Members are destroyed in reverse
// order, so the watch goes before the world.
class PoseWatchTest : public ::testing::Test {
 protected:
  // root -> arm -> hand (watched as 2), root -> leg (watched as 1), other (unwatched root)
  PoseWatchTest() {
    root = &GameObject::Create("Root")->node();
    arm = &GameObject::Create("Arm", root)->node();
    hand = &GameObject::Create("Hand", arm)->node();
    leg = &GameObject::Create("Leg", root)->node();
    other = &GameObject::Create("Other")->node();
    watch = std::make_unique<PoseWatch>();
    EXPECT_TRUE(watch->Watch(*leg, 1));
    EXPECT_TRUE(watch->Watch(*hand, 2));
  }

  // The keys named since the last take, each once, in increasing order.
  std::vector<uint32_t> Taken() {
    std::vector<uint32_t> keys;
    watch->TakeChanged([&](uint32_t key) { keys.push_back(key); });
    // std::unique drops only neighbouring equals, so the sort must come first: 2, 1, 2 becomes 1,
    // 2, 2 and then 1, 2.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
  }

  TestWorld world;
  Node* root;
  Node* arm;
  Node* hand;
  Node* leg;
  Node* other;
  std::unique_ptr<PoseWatch> watch;
};

using Keys = std::vector<uint32_t>;

TEST_F(PoseWatchTest, AMoveNamesTheWatchedNodesAtAndBelowItOnce) {
  Taken();
  EXPECT_EQ(Taken(), Keys{}) << "nothing moved since the last take";
  hand->SetLocalPosition(Vec3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(Taken(), Keys{2});
  arm->SetLocalRotation(Quat(0.0f, 1.0f, 0.0f, 0.0f));
  EXPECT_EQ(Taken(), Keys{2}) << "the hand hangs from the arm";
  root->SetLocalPosition(Vec3(0.0f, 2.0f, 0.0f));
  hand->SetLocalPosition(Vec3(2.0f, 0.0f, 0.0f));
  EXPECT_EQ(Taken(), (Keys{1, 2}));
  other->SetLocalPosition(Vec3(3.0f, 0.0f, 0.0f));
  root->position();
  EXPECT_EQ(Taken(), Keys{}) << "an unwatched tree moved and a pose was read";
}

TEST_F(PoseWatchTest, AReparentedNodeIsNamedByMovesOfItsNewParentsOnly) {
  hand->SetParent(other);
  // No take comes before this one, so it also shows that watching leg in the fixture did not by
  // itself list key 1.
  EXPECT_EQ(Taken(), Keys{2}) << "a new parent moves the world pose";
  arm->SetLocalPosition(Vec3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(Taken(), Keys{});
  other->SetLocalPosition(Vec3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(Taken(), Keys{2});
  hand->SetParent(nullptr);
  other->SetLocalPosition(Vec3(2.0f, 0.0f, 0.0f));
  // Drops what the detaching itself may have listed, so the next take judges the move of the
  // former parent alone.
  Taken();
  other->SetLocalPosition(Vec3(3.0f, 0.0f, 0.0f));
  EXPECT_EQ(Taken(), Keys{});
}

TEST_F(PoseWatchTest, AnUnwatchedNodeIsNoLongerNamed) {
  watch->Unwatch(*hand);
  watch->Unwatch(*other);  // never watched: left alone
  root->SetLocalPosition(Vec3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(Taken(), Keys{1});
  EXPECT_EQ(watch->watched(), 1u);
  // Once let go, a node can be watched again, and moves then name it by the new key, 5 in place of
  // 2.
  EXPECT_TRUE(watch->Watch(*hand, 5));
  hand->SetLocalPosition(Vec3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(Taken(), Keys{5});
}

TEST_F(PoseWatchTest, ANodeHasOneWatch) {
  PoseWatch second;
  EXPECT_FALSE(watch->Watch(*hand, 9)) << "already watched";
  EXPECT_FALSE(second.Watch(*hand, 9));
  EXPECT_FALSE(second.Watch(*arm, 9)) << "a node below it is another watch's";
  EXPECT_TRUE(second.Watch(*other, 9));
  other->SetLocalPosition(Vec3(1.0f, 0.0f, 0.0f));
  // The move of other belongs to the second watch and must not leak into this one.
  EXPECT_EQ(Taken(), Keys{});
}

TEST_F(PoseWatchTest, ObjectsThatGoAwayAreNotNamedAndTheRestStillAre) {
  hand->SetLocalPosition(Vec3(1.0f, 0.0f, 0.0f));  // listed, then freed
  // Destroying arm takes hand with it: the count drops to 1 and the pending key 2 is gone. Both
  // pointers dangle from here on, so only root is used below.
  world.engine().DestroyImmediate(arm->gameObject());
  EXPECT_EQ(watch->watched(), 1u);
  EXPECT_EQ(Taken(), Keys{});
  root->SetLocalPosition(Vec3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(Taken(), Keys{1});
}

TEST_F(PoseWatchTest, NodesOutliveTheirWatch) {
  leg->SetLocalPosition(Vec3(1.0f, 0.0f, 0.0f));
  // Goes while leg's move is still pending; the root move after it must no longer reach the freed
  // watch.
  watch.reset();
  root->SetLocalPosition(Vec3(1.0f, 0.0f, 0.0f));
  PoseWatch next;
  EXPECT_TRUE(next.Watch(*hand, 3)) << "the old watch let go of the tree";
  root->SetLocalPosition(Vec3(2.0f, 0.0f, 0.0f));
  std::vector<uint32_t> keys;
  // Taken would use the fixture's watch, which is now null, so the keys are gathered here unsorted
  // and with duplicates kept: 3 must come exactly once.
  next.TakeChanged([&](uint32_t key) { keys.push_back(key); });
  EXPECT_EQ(keys, Keys{3});
}

}  // namespace
}  // namespace engine::test
