/*
 * Fills the engine's type registry with the game's types and prepares each run. CreateGameModule
 * hands out a GameModule behind the EngineModule interface; its RegisterTypes enters the records,
 * which take no start order, and then the components, each with one of the constants below, while
 * its Start passes the run options to PrepareRun. The module keeps no data, so its whole effect
 * lies in the registry and in what PrepareRun does. The start values are shared across folders, so
 * moving one type can change what another finds ready at its own start.
 */
#include "game/game_module.h"

#include "engine/data/data.h"
#include "game/camera/background.h"
#include "game/camera/bg_setup.h"
#include "game/camera/camera_controller.h"
#include "game/camera/color_pallet.h"
#include "game/camera/offset_setup.h"
#include "game/camera/randomize_background_elements.h"
#include "game/camera/randomize_colors.h"
#include "game/camera/randomize_enable_object.h"
#include "game/camera/randomize_sprite.h"
#include "game/camera/randomize_x_position.h"
#include "game/camera/setup_canvas.h"
#include "game/dev/auto_player.h"
#include "game/dev/run_setup.h"
#include "game/economy/click_to_score.h"
#include "game/economy/money_manager.h"
#include "game/economy/score_manager.h"
#include "game/economy/score_pop_up.h"
#include "game/economy/score_pop_up_position_randomizer.h"
#include "game/economy/score_pop_up_value_setter.h"
#include "game/economy/skin_item.h"
#include "game/economy/skin_manager.h"
#include "game/economy/skin_setup.h"
#include "game/economy/skin_shop_listener.h"
#include "game/economy/upgrades_manager.h"
#include "game/finish/aim_arrow.h"
#include "game/finish/final_mini_games.h"
#include "game/finish/finish_line.h"
#include "game/finish/multiplier_wall.h"
#include "game/finish/multiplier_wall_section.h"
#include "game/finish/randomize_final_mini_game.h"
#include "game/finish/snap_to_finish_line.h"
#include "game/finish/snap_to_opponents.h"
#include "game/flow/back_key_quit.h"
#include "game/flow/game_manager.h"
#include "game/flow/gameplay_loop.h"
#include "game/flow/level_layout.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_records.h"
#include "game/flow/level_select_screen.h"
#include "game/flow/slow_motion_manager.h"
#include "game/flow/to_load_level_checker.h"
#include "game/flow/ui_manager.h"
#include "game/obstacles/armor_destructor.h"
#include "game/obstacles/armor_part.h"
#include "game/obstacles/armor_part_reference.h"
#include "game/obstacles/bomb.h"
#include "game/obstacles/ceiling.h"
#include "game/obstacles/damage_system.h"
#include "game/obstacles/destructible_element.h"
#include "game/obstacles/destructible_element_part.h"
#include "game/obstacles/gem.h"
#include "game/obstacles/glass_panel.h"
#include "game/obstacles/hazard.h"
#include "game/obstacles/move_treadmill.h"
#include "game/obstacles/player_armor_showcase.h"
#include "game/obstacles/robot_hand_joint.h"
#include "game/obstacles/rotate.h"
#include "game/obstacles/trigger_animator_on_collision.h"
#include "game/obstacles/up_down_motion.h"
#include "game/obstacles/waypoint_movement.h"
#include "game/player/best_run_ghost.h"
#include "game/player/bot_ai.h"
#include "game/player/bot_skill.h"
#include "game/player/detector.h"
#include "game/player/jetpack.h"
#include "game/player/jetpack_ui.h"
#include "game/player/keep_offset.h"
#include "game/player/physics_follow_animation.h"
#include "game/player/physics_health_watch.h"
#include "game/player/player_tap.h"
#include "game/player/ragdoll_setup.h"
#include "game/services/analytics_manager.h"
#include "game/services/music_player.h"
#include "game/services/save_load_manager.h"
#include "game/services/sdk_manager.h"
#include "game/services/sfx_controller.h"
#include "game/services/vibration_controller.h"
#include "game/ui/confetti_burst.h"
#include "game/ui/game_over_screen.h"
#include "game/ui/hide_on_tap.h"
#include "game/ui/level_button_record.h"
#include "game/ui/locked_tap_shake.h"
#include "game/ui/position_target.h"
#include "game/ui/progress_bar.h"
#include "game/ui/reward_count_up.h"
#include "game/ui/rhythm_hint.h"
#include "game/ui/scaling_target.h"
#include "game/ui/settings_menu.h"
#include "game/ui/show_stars.h"
#include "game/ui/ui_confetti.h"
#include "game/ui/ui_fade_in_motion.h"
#include "game/ui/ui_pop_and_move_to_pos.h"
#include "game/ui/ui_position_animation.h"
#include "game/ui/ui_rotate.h"
#include "game/ui/ui_scaling_animation.h"
#include "game/ui/win_heading.h"

namespace game {
namespace {

// Start order (lower starts first). The balance is loaded before the upgrades and the skin shop
// test and change it at their own start; a pop-up is placed at random before it records its path.
constexpr int kLoadBalance = -100;
// Only just below the default, which is enough: ScorePopUpPositionRandomizer starts at -10 and
// ScorePopUp at 0. Raised to 0, the two would tie and these constants would no longer say which
// goes first.
constexpr int kPlacePopUp = -10;
// The level's layout is made and its finish placed before anything measures the track.
constexpr int kPlaceLevel = -50;
// The middle of the scale, used by every type with no ordering need stated here. Two types that
// both use it get no order from these constants, so a component that needs another's start to be
// over must have a higher value than that other one.
constexpr int kDefault = 0;
// The level's palette, background, seeded scenery and wall values are chosen once the level
// manager has read the level at its own start.
constexpr int kAfterLevelRead = 10;
// A character stands animated from its start: after its jetpack's start has freed the bones.
constexpr int kAfterJetpack = 20;

// Sits in the unnamed namespace, so other source files cannot name it and get it only through
// CreateGameModule. It has no fields, which means a second instance would register the same list
// again rather than hold a separate one.
class GameModule final : public engine::EngineModule {
 public:
  // Points to a string literal, so the pointer stays valid for the whole program and the caller
  // must not free it.
  const char* name() const override { return "game"; }
  // Long because it is the one list of the game's types, by folder.
  void RegisterTypes() override {
    // Held by reference, because the entries must land in the registry the engine reads; a copy
    // would take them and vanish when this function returns.
    engine::Registry& r = engine::Registry::Get();
    // Records are plain data held inside components and describe themselves through a
    // RecordBuilder instead of a TypeBuilder. They have no start of their own, hence no order
    // value. The quoted name is separate from the class name, so renaming the class in code leaves
    // the registered name as it was.
    r.RegisterRecord<OffsetSetup>("OffsetSetup");
    r.RegisterRecord<BGSetup>("BGSetup");
    r.RegisterRecord<ColorPallet>("ColorPallet");
    r.RegisterRecord<SkinItem>("SkinItem");
    // The element type of DamageSystem's armorParts list, which is how a record reaches a scene:
    // as part of a component's field.
    r.RegisterRecord<ArmorPartReference>("ArmorPartReference");
    r.RegisterRecord<FinalMiniGames>("FinalMiniGames");
    r.RegisterRecord<BotSkill>("BotSkill");
    r.RegisterRecord<PositionTarget>("PositionTarget");
    r.RegisterRecord<ScalingTarget>("ScalingTarget");

    // From here on each entry is a component with its start value. A new component needs its
    // header included above, a line here and a deliberate choice of value: kDefault fits when its
    // start reads nothing that another default type sets up in its own start.
    r.Register<GameManager>("GameManager", kDefault);
    r.Register<GameplayLoop>("GameplayLoop", kDefault);
    r.Register<SlowMotionManager>("SlowMotionManager", kDefault);
    // At -50 this comes after MoneyManager at -100 and before everything at 0. LevelLayout on the
    // next line keeps the default, so the early slot belongs to the manager alone.
    r.Register<LevelManager>("LevelManager", kPlaceLevel);
    r.Register<LevelLayout>("LevelLayout", kDefault);
    r.Register<SaveLoadManager>("SaveLoadManager", kDefault);
    r.Register<ToLoadLevelChecker>("ToLoadLevelChecker", kDefault);
    r.Register<LevelSelectScreen>("LevelSelectScreen", kDefault);
    r.Register<LevelRecords>("LevelRecords", kDefault);
    r.Register<UIManager>("UIManager", kDefault);
    r.Register<BackKeyQuit>("BackKeyQuit", kDefault);

    // The lowest value in the list, so the balance is there for UpgradesManager and the skin
    // types, which start at 0.
    r.Register<MoneyManager>("MoneyManager", kLoadBalance);
    r.Register<ScoreManager>("ScoreManager", kDefault);
    r.Register<UpgradesManager>("UpgradesManager", kDefault);
    r.Register<SkinManager>("SkinManager", kDefault);
    r.Register<SkinSetup>("SkinSetup", kDefault);
    r.Register<SkinShopListener>("SkinShopListener", kDefault);
    // Paired with ScorePopUp below: the random place has to be set first, or the pop-up would
    // record a path from the spot it had before the move.
    r.Register<ScorePopUpPositionRandomizer>("ScorePopUpPositionRandomizer", kPlacePopUp);
    r.Register<ScorePopUp>("ScorePopUp", kDefault);
    r.Register<ScorePopUpValueSetter>("ScorePopUpValueSetter", kDefault);
    r.Register<ClickToScore>("ClickToScore", kDefault);

    r.Register<SettingsMenu>("SettingsMenu", kDefault);
    r.Register<UIConfetti>("UIConfetti", kDefault);
    r.Register<UIFadeInMotion>("UIFadeInMotion", kDefault);
    r.Register<UIPositionAnimation>("UIPositionAnimation", kDefault);
    r.Register<UIScalingAnimation>("UIScalingAnimation", kDefault);
    r.Register<UIRotate>("UIRotate", kDefault);
    r.Register<UIPopAndMoveToPos>("UIPopAndMoveToPos", kDefault);
    r.Register<ProgressBar>("ProgressBar", kDefault);
    r.Register<ShowStars>("ShowStars", kDefault);
    r.Register<HideOnTap>("HideOnTap", kDefault);
    r.Register<LockedTapShake>("LockedTapShake", kDefault);
    r.Register<LevelButtonRecord>("LevelButtonRecord", kDefault);
    r.Register<WinHeading>("WinHeading", kDefault);
    r.Register<RhythmHint>("RhythmHint", kDefault);
    r.Register<GameOverScreen>("GameOverScreen", kDefault);
    r.Register<RewardCountUp>("RewardCountUp", kDefault);
    r.Register<ConfettiBurst>("ConfettiBurst", kDefault);

    // ArmorDestructor and Bomb test SFXController::instance before using it, so a scene without
    // this component plays no hit or explosion sound but still runs their other steps.
    r.Register<SFXController>("SFXController", kDefault);
    r.Register<MusicPlayer>("MusicPlayer", kDefault);
    r.Register<VibrationController>("VibrationController", kDefault);
    r.Register<AnalyticsManager>("AnalyticsManager", kDefault);
    r.Register<SDKManager>("SDKManager", kDefault);

    r.Register<CameraController>("CameraController", kDefault);
    // The value 10 puts this type and the others sharing it behind LevelManager at -50 and also
    // behind all the defaults at 0, LevelLayout included.
    r.Register<Background>("Background", kAfterLevelRead);
    r.Register<RandomizeBackgroundElements>("RandomizeBackgroundElements", kAfterLevelRead);
    r.Register<RandomizeColors>("RandomizeColors", kAfterLevelRead);
    r.Register<RandomizeEnableObject>("RandomizeEnableObject", kAfterLevelRead);
    // Starts at 0, so it runs ahead of RandomizeColors, RandomizeEnableObject and
    // RandomizeXPosition around it, which wait for 10.
    r.Register<RandomizeSprite>("RandomizeSprite", kDefault);
    r.Register<RandomizeXPosition>("RandomizeXPosition", kAfterLevelRead);
    r.Register<SetupCanvas>("SetupCanvas", kDefault);
    r.Register<MultiplierWall>("MultiplierWall", kDefault);
    // Later than MultiplierWall, which starts at 0, so a section can rely on the wall's start
    // being over, while the wall cannot rely on its sections'.
    r.Register<MultiplierWallSection>("MultiplierWallSection", kAfterLevelRead);
    r.Register<FinishLine>("FinishLine", kDefault);
    r.Register<SnapToFinishLine>("SnapToFinishLine", kDefault);
    r.Register<SnapToOpponents>("SnapToOpponents", kDefault);
    r.Register<AimArrow>("AimArrow", kDefault);
    r.Register<RandomizeFinalMiniGame>("RandomizeFinalMiniGame", kDefault);
    r.Register<Jetpack>("Jetpack", kDefault);
    r.Register<JetpackUI>("JetpackUI", kDefault);
    r.Register<PlayerTap>("PlayerTap", kDefault);
    // Must stay above Jetpack's value: 0 for the jetpack and 20 here means the bones are freed
    // first and the character is set to its animated stance afterwards. The other way round, the
    // jetpack's start would undo that stance.
    r.Register<RagdollSetup>("RagdollSetup", kAfterJetpack);
    r.Register<PhysicsFollowAnimation>("PhysicsFollowAnimation", kDefault);
    r.Register<BotAI>("BotAI", kDefault);
    r.Register<BestRunGhost>("BestRunGhost", kDefault);
    r.Register<PhysicsHealthWatch>("PhysicsHealthWatch", kDefault);
    r.Register<Detector>("Detector", kDefault);
    r.Register<KeepOffset>("KeepOffset", kDefault);

    // DamageSystem publishes its instance in Awake, not in Start, so this value does not decide
    // when ArmorPart can find it; it only places the hook-up to the win event.
    r.Register<DamageSystem>("DamageSystem", kDefault);
    r.Register<ArmorPart>("ArmorPart", kDefault);
    r.Register<ArmorDestructor>("ArmorDestructor", kDefault);
    r.Register<PlayerArmorShowcase>("PlayerArmorShowcase", kDefault);
    r.Register<Hazard>("Hazard", kDefault);
    r.Register<Bomb>("Bomb", kDefault);
    r.Register<GlassPanel>("GlassPanel", kDefault);
    // Reads the finish line's position in its Start, so it needs a value above LevelManager's -50;
    // below that it would measure a finish that has not been placed yet.
    r.Register<Ceiling>("Ceiling", kDefault);
    r.Register<RobotHandJoint>("RobotHandJoint", kDefault);
    r.Register<Gem>("Gem", kDefault);
    r.Register<TriggerAnimatorOnCollision>("TriggerAnimatorOnCollision", kDefault);
    r.Register<DestructibleElement>("DestructibleElement", kDefault);
    r.Register<DestructibleElementPart>("DestructibleElementPart", kDefault);
    r.Register<MoveTreadmill>("MoveTreadmill", kDefault);
    r.Register<Rotate>("Rotate", kDefault);
    r.Register<UpDownMotion>("UpDownMotion", kDefault);
    r.Register<WaypointMovement>("WaypointMovement", kDefault);

    // Registered on every run, without looking at the run options.
    r.Register<AutoPlayer>("AutoPlayer", kDefault);
  }

  // Reports success on every path. The engine argument is left unnamed because only the options
  // are needed.
  bool Start(engine::Engine& /*engine*/, const engine::RunOptions& options) override {
    PrepareRun(options);
    return true;
  }
};

}  // namespace

// The caller owns the module. Nothing is registered yet at this point; that waits for
// RegisterTypes.
std::unique_ptr<engine::EngineModule> CreateGameModule() { return std::make_unique<GameModule>(); }

}  // namespace game
