#pragma once
// The order of one frame, in one table: Engine::Frame runs exactly these steps, in this order.

namespace engine {

/// A step of a frame. Systems' steps call every EngineSystem in the order the systems were
/// added (the modules' order in app/modules.cpp); components' steps call every started, enabled
/// and active component in its type's execution order, then in the order of creation.
enum class FrameStep {
  ReadDeviceEvents,     // systems: ReadDeviceEvents
  ApplyInput,           // systems: ApplyInput
  InterfaceInput,       // systems: InterfaceInput
  RemoveCameraEffects,  // systems: RemoveCameraEffects
  Starts,               // components: Start, once, for those enabled since the last starts
  PhysicsSteps,         // each due physics step, made of the PhysicsStepPart steps below
  Updates,              // components: Update
  Sequences,            // sequences whose wait (frame, game or real seconds) is over
  Sound,                // systems: UpdateSound
  Services,             // systems: UpdateServices
  RepeatingCalls,       // repeating and delayed calls that are due
  DelayedDestruction,   // objects whose delayed destruction is due join the queue
  QueuedDestruction,    // queued objects and components: OnDisable, OnDestroy, freed
  CameraEffects,        // systems: CameraEffects
  InterfaceDrawLists,   // systems: FillInterfaceDrawLists
  Draw,                 // systems: Draw
  SceneLoad,            // a requested scene load: the scene goes (systems: SceneUnloaded), the next
                        // one is made and awoken
};

/// A step of one physics step (0.02 s of game time; none at time scale 0, at most 16 a frame).
enum class PhysicsStepPart {
  FixedUpdates,  // components: FixedUpdate
  Simulation,    // systems: PhysicsStep (then the world's trigger and collision entries)
  Sequences,     // sequences waiting for a physics step
  Starts,        // components: Start, for those made during the step
};

struct FrameStepName {
  FrameStep step;
  const char* name;
};

/// The frame, in order. There is no late update: what must follow every Update is a system's
/// step (the camera's effects) or a sequence waiting for the next frame.
inline constexpr FrameStepName kFrameOrder[] = {
    {FrameStep::ReadDeviceEvents, "device events"},
    {FrameStep::ApplyInput, "input"},
    {FrameStep::InterfaceInput, "interface input"},
    {FrameStep::RemoveCameraEffects, "camera effects removed"},
    {FrameStep::Starts, "starts"},
    {FrameStep::PhysicsSteps, "physics steps"},
    {FrameStep::Updates, "updates"},
    {FrameStep::Sequences, "sequences"},
    {FrameStep::Sound, "sound"},
    {FrameStep::Services, "services"},
    {FrameStep::RepeatingCalls, "repeating calls"},
    {FrameStep::DelayedDestruction, "delayed destruction"},
    {FrameStep::QueuedDestruction, "queued destruction"},
    {FrameStep::CameraEffects, "camera effects"},
    {FrameStep::InterfaceDrawLists, "interface draw lists"},
    {FrameStep::Draw, "draw"},
    {FrameStep::SceneLoad, "scene load"},
};

struct PhysicsStepPartName {
  PhysicsStepPart part;
  const char* name;
};

/// One physics step, in order.
inline constexpr PhysicsStepPartName kPhysicsStepOrder[] = {
    {PhysicsStepPart::FixedUpdates, "fixed updates"},
    {PhysicsStepPart::Simulation, "simulation"},
    {PhysicsStepPart::Sequences, "physics sequences"},
    {PhysicsStepPart::Starts, "starts"},
};

}  // namespace engine
