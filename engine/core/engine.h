#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/coroutine.h"
#include "engine/core/frame_order.h"
#include "engine/core/game_object.h"
#include "engine/core/report.h"
#include "engine/core/run_state.h"

namespace engine {

/// A part of the engine that joins the frame at the phases below, declared in the order a frame
/// runs them. The engine's own steps sit between them (see Engine). Systems that share a phase
/// see it in the order they were added.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// The device's events (pointer, touch, keys, window) join the input queue.
  virtual void ReadDeviceEvents() {}
  /// The queued input becomes the input of this frame (or a recording replaces it).
  virtual void ApplyInput() {}
  /// Canvases are placed for the window and presses and releases reach the interface.
  virtual void InterfaceInput() {}
  /// What the last frame's camera effects moved goes back, before any component sees it.
  virtual void RemoveCameraEffects() {}
  // (engine) starts, then the due physics steps, each: every FixedUpdate, then:
  /// One physics step of `dt` seconds, after every FixedUpdate of the step.
  virtual void PhysicsStep(float /*dt*/) {}
  // (engine) every Update, then the sequences whose wait is over, then:
  /// Sounds follow the frame (finished voices end).
  virtual void UpdateSound() {}
  /// Tweens move and the services answer what was asked of them.
  virtual void UpdateServices() {}
  // (engine) repeating calls, delayed and queued destruction, then:
  /// The camera, placed by the components, is shaken and otherwise moved for drawing only.
  virtual void CameraEffects() {}
  /// The interface adds its triangles to the draw lists.
  virtual void FillInterfaceDrawLists() {}
  /// The frame is drawn.
  virtual void Draw() {}
  // (engine) a requested scene load.
  /// The scene's objects were just removed (before the next scene is made).
  virtual void SceneUnloaded() {}
  virtual void WriteReport(Report& /*report*/) const {}
};

/// The component engine: owns every object, runs the frame loop, the sequences, the repeating
/// calls and delayed destruction, and loads scenes. One engine is current at a time.
///
/// One frame runs the steps of kFrameOrder (engine/core/frame_order.h), the one table of the
/// frame's order: device events -> input -> the interface's input -> camera effects removed ->
/// starts -> the due physics steps (each: every FixedUpdate, the step, trigger and collision
/// entries, sequences waiting for a physics step, starts) -> every Update -> sequences whose wait
/// is over -> sound -> tweens and services -> repeating calls -> delayed destruction -> queued
/// destruction -> camera effects -> the interface's draw lists -> drawing -> a requested scene
/// load. Start, FixedUpdate and Update all go by the type's execution order, then by creation;
/// systems go in the order they were added.
class Engine {
 public:
  /// Loads a scene file into the engine; returns false (after logging why) on a bad file.
  using SceneLoader = std::function<bool(Engine&, const std::string& path)>;

  explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<VirtualClock>());
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The current engine; asserts there is one.
  static Engine& Get();
  static Engine* Current();

  /// The run state this engine keeps for its modules (input, sound, the log, ...).
  RunStates& runStates() { return runStates_; }

  Clock& clock() { return *clock_; }
  /// Runs one frame.
  void Frame();
  void RunFrames(int frames);
  /// Runs frames until `seconds` of real time (by the clock) have passed.
  void RunFor(double seconds);

  // --- time -------------------------------------------------------------------------------
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale);
  long frameCount() const { return frameCount_; }
  double gameTime() const { return gameTime_; }
  double realTime() const { return realTime_; }
  float deltaTime() const { return inFixedStep_ ? kFixedStep : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  bool inFixedStep() const { return inFixedStep_; }
  long physicsSteps() const { return physicsSteps_; }

  // --- objects ----------------------------------------------------------------------------
  GameObject* CreateObject(const std::string& name, Node* parent = nullptr);
  void Destroy(GameObject* object, float delay = 0.0f);
  void Destroy(Component* component);
  void DontDestroyOnLoad(GameObject* object);
  /// Every live object, in creation order (entries may be null until the end of the frame).
  const std::vector<GameObject*>& objects() const { return objects_; }
  /// Every live component, in creation order (entries may be null until the end of the frame).
  const std::vector<Component*>& components() const { return components_; }

  /// While deferred, new components are not awoken; EndDeferredAwake then awakens the given
  /// roots in order (depth-first). Used to load scenes and templates whole.
  void BeginDeferredAwake();
  void EndDeferredAwake(const std::vector<GameObject*>& roots);
  /// Removes objects at once, without waiting for the end of the frame (failed loads).
  void DestroyImmediate(GameObject* object);

  // --- sequences and repeating calls -----------------------------------------------------
  CoroutineHandle StartCoroutine(Component* owner, Coroutine coroutine);
  void StopCoroutine(CoroutineHandle handle);
  void StopCoroutines(const Component* owner);
  bool IsRunning(CoroutineHandle handle) const;
  void InvokeRepeating(Component* owner, std::function<void()> fn, float delay, float period);
  void CancelInvokes(const Component* owner);

  // --- scenes -----------------------------------------------------------------------------
  void SetSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
  /// The scenes by build index.
  void SetBuildList(std::vector<std::string> scenes) { buildList_ = std::move(scenes); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  /// Loads scene `buildIndex` at the end of this frame; an index out of range is logged and
  /// ignored.
  void LoadScene(int buildIndex);
  /// Loads a scene file at the end of this frame.
  void LoadScenePath(const std::string& path);
  /// Loads a scene file now (start-up); false on a bad file.
  bool LoadSceneNow(const std::string& path);
  /// Build index of the active scene, -1 when it is not in the build list.
  int activeSceneBuildIndex() const { return activeSceneIndex_; }
  const std::string& activeScenePath() const { return activeScenePath_; }
  /// Frames in which a scene was (re)loaded.
  int sceneLoads() const { return sceneLoads_; }

  // --- systems and the application --------------------------------------------------------
  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);
  void ApplicationPause(bool paused);
  /// The application-quit moment, once until the application comes back from a pause (a
  /// browser's page runs it each time it is hidden, since it may be closed unseen).
  void ApplicationQuit();
  void RequestQuit(int exitCode = 0);
  bool quitRequested() const { return quitRequested_; }
  int exitCode() const { return exitCode_; }
  /// Fills the run report: frames, times, then every system and live component.
  void WriteReport(Report& report) const;

  static constexpr float kFixedStep = 0.02f;
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

 private:
  friend class GameObject;
  friend class Component;
  struct Routine;
  struct Repeating;
  struct DelayedDestroy;

  void OnComponentAttached(Component* c);
  void RefreshActive(GameObject* object);
  void ApplyActive(GameObject* object, bool parentActive);
  void Awaken(GameObject* object);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void RunStep(FrameStep step);
  void RunPhysicsSteps();
  void RunPhysicsStepPart(PhysicsStepPart part);
  /// Calls FixedUpdate (`fixedStep`) or Update of every started, enabled and active component,
  /// in the update order.
  void UpdateComponents(bool fixedStep);
  void RunPendingStarts();
  /// Components that just started join the update order: execution order, then creation.
  void JoinUpdateOrder(const std::vector<Weak<Component>>& started);
  static bool UpdatesBefore(const Component* a, const Component* b);
  void ResumeRoutines(bool physicsStep);
  bool Resume(Routine& r);
  void RunRepeating();
  void RunDelayedDestroys();
  void ProcessDestroyQueue();
  void FreeObject(GameObject* object);
  void FreeComponent(Component* c);
  /// Drops a freed component from the engine's lists.
  void ForgetComponent(Component* c);
  void MarkDestroying(GameObject* object);
  void UnloadScene();
  /// The scene-load step of the first load and of every frame that asked for one: the scene
  /// goes, `path` is loaded; false when it could not be.
  bool ReplaceScene(const std::string& path, int buildIndex);
  int BuildIndexOf(const std::string& path) const;
  void Compact();

  std::unique_ptr<Clock> clock_;
  float timeScale_ = 1.0f;
  long frameCount_ = 0;
  double gameTime_ = 0.0;
  double realTime_ = 0.0;
  double lastRealTime_ = 0.0;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double physicsAccumulator_ = 0.0;
  long physicsSteps_ = 0;
  bool inFixedStep_ = false;

  std::vector<GameObject*> objects_;
  std::vector<Component*> components_;
  std::vector<Component*> pendingStart_;
  // The started components in the order their Update and FixedUpdate run (null where freed,
  // until the end of the frame).
  std::vector<Component*> updateOrder_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<std::unique_ptr<DelayedDestroy>> delayedDestroys_;
  std::vector<std::unique_ptr<Routine>> routines_;
  std::vector<std::unique_ptr<Repeating>> repeating_;
  uint64_t nextRoutineId_ = 1;
  uint64_t nextCreationSeq_ = 1;
  int deferAwake_ = 0;
  bool compactNeeded_ = false;

  SceneLoader sceneLoader_;
  std::vector<std::string> buildList_;
  std::string pendingScenePath_;
  int pendingSceneIndex_ = -1;
  bool sceneLoadPending_ = false;
  int activeSceneIndex_ = -1;
  std::string activeScenePath_;
  int sceneLoads_ = 0;

  std::vector<EngineSystem*> systems_;
  bool quitRequested_ = false;
  bool quitCalled_ = false;
  int exitCode_ = 0;
  Engine* previous_ = nullptr;
  RunStates runStates_;
};

}  // namespace engine
