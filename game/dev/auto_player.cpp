/*
 * Plays the game by queueing pointer events. Each Update turns the game manager's state and the
 * gameplay loop's into one phase (menu, race, aim or result), records what a change of phase
 * shows, then runs that phase's method. Those methods act through Hold, for a press that lasts
 * over frames, and Tap, for a press and release in one go. They share holding_ and holdPoint_,
 * which remember the open press so that it is released before a tap. Menu, aim and result pauses
 * run on real time, while the flight's length and the random style run on game time.
 */
#include "game/dev/auto_player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/report.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/finish/aim_arrow.h"
#include "game/flow/game_manager.h"
#include "game/flow/gameplay_loop.h"
#include "game/flow/ui_manager.h"
#include "game/obstacles/damage_system.h"
#include "game/player/bot_ai.h"
#include "game/player/jetpack.h"

namespace game {
namespace {

using State = GameManager::GameState;

// The mean of the four corners. A button without a rect or screen corners gets (-1, -1), a point
// outside the screen.
engine::Vec2 ScreenCentre(const engine::Button& button) {
  auto* rect = button.gameObject()->GetComponent<engine::RectTransform>();
  engine::Vec2 corners[4];
  if (!rect || !rect->GetScreenCorners(corners)) return {-1.0f, -1.0f};
  return (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
}

// The buttons a finger could press now: active, interactable and the top-most element at their
// own centre.
std::vector<engine::Button*> PressableButtons() {
  std::vector<engine::Button*> out;
  for (engine::Component* c : engine::Engine::Get().components()) {
    auto* button = dynamic_cast<engine::Button*>(c);
    if (!button || !button->enabled() || !button->gameObject()->activeInHierarchy() ||
        !button->interactable())
      continue;
    if (engine::EventSystem::ButtonAt(ScreenCentre(*button)) == button) out.push_back(button);
  }
  return out;
}

bool NameHas(const engine::Button& button, const char* word) {
  return button.gameObject()->name().find(word) != std::string::npos;
}

}  // namespace

void AutoPlayer::Describe(engine::TypeBuilder<AutoPlayer>& t) {
  t.Field("randomMenus", &AutoPlayer::randomMenus)
      .Field("cruiseHeight", &AutoPlayer::cruiseHeight)
      .Field("minHeight", &AutoPlayer::minHeight)
      .Field("lookAheadSeconds", &AutoPlayer::lookAheadSeconds)
      .AtLeast(0)
      .Field("minLookAhead", &AutoPlayer::minLookAhead)
      .AtLeast(0)
      .Field("maxLookAhead", &AutoPlayer::maxLookAhead)
      .AtLeast(0)
      .Field("heightProbeStep", &AutoPlayer::heightProbeStep)
      .Positive()
      .Field("bodyHalfHeight", &AutoPlayer::bodyHalfHeight)
      .AtLeast(0)
      .Field("bodyHalfWidth", &AutoPlayer::bodyHalfWidth)
      .AtLeast(0)
      .Field("heatLimit", &AutoPlayer::heatLimit)
      .Between(0, 1)
      .Field("predictSeconds", &AutoPlayer::predictSeconds)
      .AtLeast(0)
      .Field("holdBand", &AutoPlayer::holdBand)
      .AtLeast(0)
      .Field("menuPause", &AutoPlayer::menuPause)
      .AtLeast(0)
      .Field("resultPause", &AutoPlayer::resultPause)
      .AtLeast(0)
      .Field("playerLayer", &AutoPlayer::playerLayer)
      .Between(0, 31)
      .Field("botLayer", &AutoPlayer::botLayer)
      .Between(0, 31);
}

void AutoPlayer::Update() {
  GameManager* manager = GameManager::instance;
  // This comes before the null check so that a press still held is released even when the manager
  // has gone.
  if (manager != manager_) NewScene(manager);
  if (!manager) return;
  const State state = manager->CurrentGameState();
  const GameplayLoop* loop = GameplayLoop::instance;
  const bool ending = loop && loop->GetGameplayState() == GameplayState::Ending;

  // States other than Win, GameOver and Play count as the menu. Play splits in two: it is the race
  // until the gameplay loop reports Ending, then the aim.
  Phase next = Phase::Menu;
  if (state == State::Win || state == State::GameOver)
    next = Phase::Result;
  else if (state == State::Play)
    next = ending ? Phase::Aim : Phase::Race;
  if (next != phase_) {
    // Taken once, on the frame the race is left, while raceStartGameTime_ still belongs to that
    // race.
    if (phase_ == Phase::Race && next != Phase::Race) {
      flightSeconds_ = engine::Time::time() - raceStartGameTime_;
      armorAtFinish_ =
          DamageSystem::instance.Ask(armorAtFinish_, [](DamageSystem& d) { return d.PartsLeft(); });
      if (next != Phase::Aim) armorAtFinish_ = -1;  // the race ended without reaching the finish
    }
    if (next == Phase::Race) raceStartGameTime_ = engine::Time::time();
    if (next == Phase::Aim) {
      // Drawn once for each aim, not each frame, so the wait stays fixed while PlayAim compares
      // the clock with it.
      aimDelay_ = random_.Range(0.2f, 1.2f);
      shot_ = false;
    }
    if (next == Phase::Result) ++runs_;
    phase_ = next;
    phaseStartReal_ = engine::Time::realtimeSinceStartup();
  }

  switch (phase_) {
    case Phase::Menu:
      PlayMenu();
      break;
    case Phase::Race:
      PlayRace();
      break;
    case Phase::Aim:
      PlayAim();
      break;
    case Phase::Result:
      PlayResult();
      break;
  }
}

// Sets the phase directly, not through the change in Update, so a race cut off by a scene change
// records neither flight time nor armor.
void AutoPlayer::NewScene(GameManager* manager) {
  if (holding_) Hold(false);
  manager_ = manager;
  phase_ = Phase::Menu;
  phaseStartReal_ = engine::Time::realtimeSinceStartup();
  // The upper end is excluded, so this gives 0 to 4 random menu picks before the run is started.
  menuChoicesLeft_ = randomMenus ? random_.Range(0, 5) : 0;
  shot_ = false;
}

void AutoPlayer::PlayMenu() {
  const double now = engine::Time::realtimeSinceStartup();
  // Both clocks must have run out. With menuPause at 0.4, a press at 10.0 s blocks the next one
  // until 10.4 s, however long the menu has been open.
  if (now - phaseStartReal_ < menuPause || now - lastPressReal_ < menuPause) return;
  if (menuChoicesLeft_ > 0) {
    // The choice is used up even when no button can be pressed. The code then falls through to the
    // tap that starts the run, so a menu without buttons cannot hold it up.
    --menuChoicesLeft_;
    if (PressRandomButton()) return;
  }
  engine::Vec2 free;
  if (FindFreePoint(free)) {
    Tap(free);
    return;
  }
  // A menu covers the whole screen (the shop, the level select): leave it through a button.
  PressRandomButton();
}

void AutoPlayer::PlayRace() {
  if (style_ == Style::Careless) {
    // Hold leaves holding_ false when it finds no free point, so the press is tried again on the
    // next frame.
    if (!holding_) Hold(true);
    return;
  }
  if (style_ == Style::Random) {
    FlyRandomly();
    return;
  }
  engine::GameObject* hipObject = engine::GameObject::FindWithTag("Hip");
  engine::GameObject* player = engine::GameObject::FindWithTag("Player");
  Jetpack* jetpack = player ? player->GetComponentInChildren<Jetpack>() : nullptr;
  // Without a hip or a jetpack there is nothing to steer by, so the press is let go rather than
  // left open.
  if (!hipObject || !jetpack) {
    if (holding_) Hold(false);
    return;
  }
  const engine::Vec3 hip = hipObject->node().position();
  auto* body = hipObject->GetComponent<engine::Rigidbody>();
  const engine::Vec3 velocity = body ? body->velocity() : engine::Vec3(0.0f);

  const FlightLine line = Line();
  const float target = line.TargetHeight(hip, velocity, jetpack->MaxY());
  const bool hold = line.Thrust(holding_, hip, velocity, target, *jetpack);
  // Only a changed decision queues an event. A long burn is therefore one press, and presses_
  // counts burns, not frames.
  if (hold != holding_) Hold(hold);
}

// Tosses a coin every 0.2 to 1.0 s of game time. Two equal tosses in a row queue nothing, so one
// hold can last longer than a second.
void AutoPlayer::FlyRandomly() {
  const double now = engine::Time::time();
  if (now < nextRandomChange_) return;
  nextRandomChange_ = now + random_.Range(0.2f, 1.0f);
  const bool hold = random_.Range(0, 2) == 1;
  if (hold != holding_) Hold(hold);
}

// Built afresh from the fields on each call, so changed tuning counts from the next call. The race
// and the two public probes all go through it and therefore judge the track alike.
FlightLine AutoPlayer::Line() const {
  FlightLineTuning t;
  t.cruiseHeight = cruiseHeight;
  t.minHeight = minHeight;
  t.lookAheadSeconds = lookAheadSeconds;
  t.minLookAhead = minLookAhead;
  t.maxLookAhead = maxLookAhead;
  t.heightProbeStep = heightProbeStep;
  t.bodyHalfHeight = bodyHalfHeight;
  t.bodyHalfWidth = bodyHalfWidth;
  t.playerLayer = playerLayer;
  t.botLayer = botLayer;
  t.predictSeconds = predictSeconds;
  t.holdBand = holdBand;
  t.heatLimit = heatLimit;
  return FlightLine(t);
}

float AutoPlayer::TargetHeight(const engine::Vec3& hip, const engine::Vec3& velocity,
                               float maxHeight) const {
  return Line().TargetHeight(hip, velocity, maxHeight);
}

bool AutoPlayer::BlockedAhead(const engine::Vec3& hip, float height, float distance) const {
  return Line().BlockedAhead(hip, height, distance);
}

void AutoPlayer::PlayAim() {
  if (holding_) Hold(false);
  auto* arrowObject = engine::GameObject::FindWithTag("AimArrow");
  AimArrow* arrow = arrowObject ? arrowObject->GetComponent<AimArrow>() : nullptr;
  if (!arrow || !arrow->IsAiming() || shot_) {
    // While the arrow is not aiming, the clock is kept at the present, so aimDelay_ counts from
    // when aiming begins. With a delay of 0.7, an arrow that starts to aim at 50.0 s is shot at
    // about 50.7 s.
    if (!arrow || !arrow->IsAiming()) phaseStartReal_ = engine::Time::realtimeSinceStartup();
    return;
  }
  if (engine::Time::realtimeSinceStartup() - phaseStartReal_ < aimDelay_) return;
  engine::Vec2 point;
  // Hold gives up when no point is free, but the aim taps the centre regardless, so a covered
  // screen does not keep it from trying its shot.
  if (!FindFreePoint(point))
    point = {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
  Tap(point);
  // Stays set until the next aim phase or scene, which limits each aim to one tap.
  shot_ = true;
}

void AutoPlayer::PlayResult() {
  if (holding_) Hold(false);
  const double now = engine::Time::realtimeSinceStartup();
  // A player watches the win screen tell the reward before choosing where to go.
  if (UIManager::instance.Ask(false, [](UIManager& ui) { return ui.IsTellingReward(); }))
    phaseStartReal_ = now;
  // The phase clock was moved up to now while the reward was being told, so resultPause runs from
  // the end of the telling, not from the start of the result.
  if (now - phaseStartReal_ < resultPause || now - lastPressReal_ < resultPause) return;
  if (randomMenus) {
    PressRandomButton();
    return;
  }
  // The words form the outer loop, so a "Next" button anywhere in the list goes before a "Retry".
  // A button that cannot be pressed is passed over, and when neither word leads to a press the
  // last button in the list is tried.
  std::vector<engine::Button*> buttons = PressableButtons();
  for (const char* word : {"Next", "Retry"})
    for (engine::Button* b : buttons)
      if (NameHas(*b, word) && PressButton(*b)) return;
  if (!buttons.empty()) PressButton(*buttons.back());
}

// Opens or closes the lasting press. The move is queued first so that the pointer is already at
// the point when it goes down, and the release uses the same stored point. When no point is free,
// nothing is queued and holding_ keeps its value, so callers must not assume that the press began.
void AutoPlayer::Hold(bool down) {
  if (down) {
    if (!FindFreePoint(holdPoint_)) return;
    engine::Input::Queue(engine::InputEvent::PointerMove(holdPoint_));
    engine::Input::Queue(engine::InputEvent::PointerDown(holdPoint_));
    ++presses_;
  } else {
    engine::Input::Queue(engine::InputEvent::PointerUp(holdPoint_));
  }
  holding_ = down;
}

// An open hold is closed first, because both use the same pointer and a second press would
// otherwise begin before the first had ended. The time stored here is what the menu and result
// pauses wait on.
void AutoPlayer::Tap(engine::Vec2 point) {
  if (holding_) Hold(false);
  engine::Input::Queue(engine::InputEvent::PointerMove(point));
  engine::Input::Queue(engine::InputEvent::PointerDown(point));
  engine::Input::Queue(engine::InputEvent::PointerUp(point));
  lastPressReal_ = engine::Time::realtimeSinceStartup();
  ++presses_;
}

bool AutoPlayer::PressButton(engine::Button& button) {
  const engine::Vec2 centre = ScreenCentre(button);
  // Checked again just before the tap, so a covered button is neither pressed nor counted and the
  // caller can try another.
  if (engine::EventSystem::ButtonAt(centre) != &button) return false;
  Tap(centre);
  ++menuChoices_;
  lastMenuChoice_ = button.gameObject()->name();
  return true;
}

bool AutoPlayer::PressRandomButton() {
  std::vector<engine::Button*> buttons = PressableButtons();
  if (buttons.empty()) return false;
  return PressButton(*buttons[random_.Range(0, static_cast<int>(buttons.size()))]);
}

// Tries 35 points, seven heights by five widths, and takes the first with no interface element
// under it. On a 1000 by 2000 screen it starts at (500, 1000), then (300, 1000), and goes through
// the whole row before changing height. When all are covered it returns false and leaves `out`
// untouched.
bool AutoPlayer::FindFreePoint(engine::Vec2& out) const {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  // From the middle of the screen outwards: where a thumb would tap.
  for (float fy : {0.5f, 0.6f, 0.4f, 0.7f, 0.3f, 0.8f, 0.2f})
    for (float fx : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f}) {
      const engine::Vec2 p{w * fx, h * fy};
      if (!engine::EventSystem::Raycast(p)) {
        out = p;
        return true;
      }
    }
  return false;
}

void AutoPlayer::WriteReport(engine::Report& report) const {
  // A flight of -1 means that no race has been left yet, and an armor of -1 that the last race
  // left did not lead to the aim, or that none was left.
  report.Set("autoplay", "flightSeconds", flightSeconds_);
  report.Set("autoplay", "armorAtFinish", armorAtFinish_);
  report.Set("autoplay", "presses", presses_);
  report.Set("autoplay", "menuChoices", menuChoices_);
  report.Set("autoplay", "results", runs_);
  report.Set("autoplay", "style",
             std::string(style_ == Style::Skilled    ? "skilled"
                         : style_ == Style::Careless ? "careless"
                                                     : "random"));
  if (!lastMenuChoice_.empty()) report.Set("autoplay", "lastMenuChoice", lastMenuChoice_);

  // Each bot that has not finished, and why: where it stopped.
  const engine::GameObject* finish = engine::GameObject::FindWithTag("FinishLine");
  long long bots = 0, finished = 0;
  for (engine::GameObject* bot : engine::GameObject::FindGameObjectsWithTag("Bot")) {
    const BotAI* ai = bot->GetComponentInChildren<BotAI>(true);
    // Objects tagged as bots but without a BotAI count neither as bots nor as unfinished.
    if (!ai) continue;
    ++bots;
    if (ai->HasFinished()) {
      ++finished;
      continue;
    }
    const engine::Rigidbody* body = bot->GetComponentInChildren<engine::Rigidbody>(true);
    const engine::Vec3 at = body ? body->node().position() : bot->node().position();
    char why[128];
    // The fall is tested first, so a bot below y -2 is reported as fallen even when there is a
    // finish line. Otherwise, with the finish at z 300 and the bot at z 262, the text says 38 m
    // short.
    if (at.y < -2.0f)
      std::snprintf(why, sizeof why, "fell off the track at z %.0f", static_cast<double>(at.z));
    else if (finish)
      std::snprintf(why, sizeof why, "%.0f m short of the finish line when the run ended",
                    static_cast<double>(finish->node().position().z - at.z));
    else
      std::snprintf(why, sizeof why, "at z %.0f when the run ended", static_cast<double>(at.z));
    report.Set("autoplay", "botNotFinished." + bot->name(), std::string(why));
  }
  report.Set("autoplay", "bots", bots);
  report.Set("autoplay", "botsFinished", finished);
}

}  // namespace game
