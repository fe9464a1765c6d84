#pragma once
// A bare Bullet world beside the game's: copies of its bodies and their shapes, collision
// groups and joints, stepped with the forces the game put on each body in the same step. It
// follows the game's world as it changes: bodies and joints that come and go (pieces breaking
// off, objects switched off), bodies rebuilt, and bodies moved by code. Each step starts from
// the poses, velocities and sleep that the game's step started from, so that it simulates the
// same race: left to itself it drifts into another one (a pile of fifty bots comes apart in a
// few seconds), which holds other contacts.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace bench {

class BareWorld {
 public:
  /// Copies what `source` holds now.
  explicit BareWorld(btDiscreteDynamicsWorld& source);
  ~BareWorld();
  BareWorld(const BareWorld&) = delete;
  BareWorld& operator=(const BareWorld&) = delete;

  /// Takes the changes of the source since the last step and the forces and torques gathered
  /// on its bodies for the step about to run. Call it before each step of the source.
  void RecordStep();
  /// Takes the poses, velocities and sleep of the source's simulated bodies as the source's
  /// simulation step begins (from its pre-tick callback), after RecordStep.
  void RecordStates();
  /// Runs every recorded step not run yet, and forgets them; returns the thread's CPU
  /// milliseconds that Bullet's steps took (what each step was given is not timed).
  double RunRecorded();
  /// Collision objects and joints in the bare world now.
  size_t bodies() const;
  size_t joints() const;
  /// Where the copy of `source` (one of the source's objects as of the last recorded step) is.
  btVector3 PositionOf(const btCollisionObject* source) const;
  btDiscreteDynamicsWorld& world() { return *world_; }

 private:
  struct Push {
    btRigidBody* body;
    btVector3 force;
    btVector3 torque;
  };
  struct Move {
    btCollisionObject* object;
    btTransform pose;
  };
  struct State {
    btRigidBody* body;
    btTransform pose;
    btVector3 velocity, spin, gravity;
    int activation;
    btScalar deactivationTime;
  };
  // What one step does to the bare world before it runs, in this order.
  struct Step {
    std::vector<btTypedConstraint*> removeJoints;
    std::vector<btCollisionObject*> remove;
    std::vector<btCollisionObject*> add;
    std::vector<btTypedConstraint*> addJoints;
    std::vector<Move> moves;
    std::vector<Push> pushes;
    std::vector<State> states;
    bool stated = false;
  };
  // A source object's copy and what it was copied from.
  struct Copy {
    btCollisionObject* object;
    const btCollisionShape* sourceShape;
    int sourceFlags;
    int group;
    int mask;
    btTransform pose;  // the source's, as last recorded
  };

  void Follow(Step& step);
  btCollisionObject* MakeCopy(const btCollisionObject& source, Copy& out);
  void DropJointsOf(const btCollisionObject* copy, Step& step);
  void Apply(const Step& step);

  btDiscreteDynamicsWorld& source_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  // Everything ever made, kept to the end: recorded steps may still name it.
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints_;
  std::unordered_map<const btCollisionObject*, std::pair<int, int>> filters_;  // group, mask
  // The source's objects and joints as of the last recorded step, and their copies.
  std::unordered_map<const btCollisionObject*, Copy> live_;
  std::unordered_map<const btTypedConstraint*, btTypedConstraint*> liveJoints_;
  std::vector<Step> steps_;  // recorded and not run yet
  // Scratch of Follow, sorted: the source's objects and joints.
  std::vector<const btCollisionObject*> present_;
  std::vector<const btTypedConstraint*> presentJoints_;
};

/// The calling thread's CPU time in milliseconds. A read is a system call (about 0.4 µs here):
/// time the whole of a frame or of a step with it, not its parts.
double ThreadCpuMs();
/// The monotonic clock in milliseconds, read without a system call (about 0.02 µs): for the
/// parts of a frame, which a read of the thread's clock each would make longer than the bare
/// world's steps it is compared with.
double MonotonicMs();

}  // namespace bench
