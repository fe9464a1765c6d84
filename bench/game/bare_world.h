#pragma once
// A bare Bullet world beside the game's: copies of its bodies and their shapes, collision
// groups and joints, stepped with the forces the game put on each body in the same step.
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <vector>

namespace bench {

class BareWorld {
 public:
  /// Copies what `source` holds now.
  explicit BareWorld(btDiscreteDynamicsWorld& source);
  ~BareWorld();
  BareWorld(const BareWorld&) = delete;
  BareWorld& operator=(const BareWorld&) = delete;

  /// Takes the forces and torques gathered on the source's bodies for the step about to run.
  void RecordStep();
  /// Runs every recorded step not run yet; returns the thread's CPU milliseconds they took.
  double RunRecorded();
  /// Steps recorded so far.
  size_t stepsRecorded() const { return steps_.size(); }
  size_t bodies() const { return objects_.size(); }
  size_t joints() const { return constraints_.size(); }

 private:
  struct Push {
    btRigidBody* body;
    btVector3 force;
    btVector3 torque;
  };

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints_;
  // The source's dynamic bodies and their copies, read on every recorded step.
  std::vector<std::pair<const btRigidBody*, btRigidBody*>> dynamic_;
  std::vector<std::vector<Push>> steps_;
  size_t run_ = 0;
};

/// The calling thread's CPU time in milliseconds.
double ThreadCpuMs();

}  // namespace bench
