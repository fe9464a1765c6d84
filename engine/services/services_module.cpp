#include "engine/services/services_module.h"

#include "engine/core/engine.h"
#include "engine/core/report.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "engine/services/analytics_client.h"
#include "engine/services/camera_shaker.h"
#include "engine/services/haptics.h"
#include "engine/services/social_sdk.h"
#include "engine/services/tweens.h"
#include "engine/storage/settings_store.h"

namespace engine {
namespace {
// Frames between looks at the settings file while no change waits for a lock: a look asks the
// disk, a system call of a microsecond or so (a tenth of the frame's glue around the physics),
// and a file that another program removed or damaged is still made again within half a second.
constexpr long kSettingsFileLookFrames = 30;

class ServicesSystem final : public EngineSystem {
 public:
  void RemoveCameraEffects() override { CameraShaker::RemoveAll(); }
  void UpdateServices() override {
    Tweens::Update();
    SocialSdk::Update();
    SettingsStore& settings = SettingsStore::Current();
    if (settings.waitingChanges() > 0 || Time::frameCount() % kSettingsFileLookFrames == 0)
      settings.WriteWaiting();
  }
  void CameraEffects() override { CameraShaker::ApplyAll(); }
  void SceneUnloaded() override { Tweens::SceneUnloaded(); }
  void WriteReport(Report& report) const override {
    report.Set("services", "tweens_active", static_cast<long long>(Tweens::ActiveCount()));
    report.Set("services", "haptic_requests", static_cast<long long>(Haptics::Requests().size()));
    report.Set("services", "analytics_pending",
               static_cast<long long>(AnalyticsClient::Current().Pending()));
    report.Set("services", "social_activations", static_cast<long long>(SocialSdk::Activations()));
  }
};

class ServicesModule final : public EngineModule {
 public:
  const char* name() const override { return "services"; }
  void RegisterTypes() override { Registry::Get().Register<CameraShaker>("CameraShaker"); }
  bool Start(Engine& engine, const RunOptions& options) override {
    AnalyticsClient::Current().Open(options.dataDir.empty() ? SettingsStore::DefaultFolder()
                                                            : options.dataDir);
    // The result is ignored: a machine without a rumble device still starts, and its patterns are
    // only recorded.
    if (!options.headless) Haptics::OpenDevice();
    engine.AddSystem(&system_);
    return true;
  }
  void Stop(Engine& engine) override {
    // The hooks are detached before the services they drive are shut down.
    engine.RemoveSystem(&system_);
    // Ends the tweens without setting their targets or running their completions.
    Tweens::KillAll();
    AnalyticsClient::Current().Flush();
    Haptics::CloseDevice();
  }

 private:
  // The engine is given a pointer to this member, so the module must live until Stop has removed
  // it.
  ServicesSystem system_;
};
}  // namespace

std::unique_ptr<EngineModule> CreateServicesModule() { return std::make_unique<ServicesModule>(); }

}  // namespace engine
