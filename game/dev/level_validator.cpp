/*
 * Checks that every level can be won, in two halves. ValidateLevels first loads each level in this
 * process and casts rays along the aimed cannon to see which wall sections the shots enter. It
 * then builds a list of plays and hands it to RunPlays, which starts this same program headless
 * once per play. Each child has its own data folder and JSON report under one scratch folder. The
 * reports are parsed back into the PlayCheck entries, JudgePlay turns the skilled ones into
 * problems, and the balance table reads the same entries. The scratch folder has to exist before
 * the plays start and goes only after their reports are read.
 */
#include "game/dev/level_validator.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/physics/physics.h"
#include "engine/render/animator.h"
#include "engine/storage/storage.h"
#include "game/dev/balance_table.h"
#include "game/dev/run_setup.h"
#include "game/finish/aim_arrow.h"
#include "game/finish/multiplier_wall_section.h"
#include "game/finish/randomize_final_mini_game.h"
#include "game/flow/level_manager.h"

// Handed to posix_spawn unchanged, so a play runs with the same environment as the check itself.
extern char** environ;

namespace game {
namespace {

// Frames a play may take before it counts as stuck: well past the longest flight and ending.
constexpr long kMaxPlayFrames = 60 * 180;

// Walks the engine's components in order and gives the first whose dynamic type fits, or null when
// there is none, which callers have to test.
template <class T>
T* FindComponent(engine::Engine& engine) {
  for (engine::Component* c : engine.components())
    if (auto* t = dynamic_cast<T*>(c)) return t;
  return nullptr;
}

// The first section on the segment, or none. What else the segment crosses does not stop the
// shot: the hip flies kinematic through everything until a section takes it.
MultiplierWallSection* FirstSection(engine::Vec3 origin, const engine::Vec3& direction,
                                    float length) {
  // Each hit that belongs to no section moves the origin just past it and shortens what is left.
  // With a length of 10 and a hit at 3, the next ray starts 3.01 along and reaches 6.99 further.
  // The step limit bounds the work when many colliders lie close together.
  for (int step = 0; step < 256 && length > 0.0f; ++step) {
    engine::RaycastHit hit;
    // Triggers are asked for explicitly, so a section whose collider is a trigger is found too.
    if (!engine::Physics::Raycast(origin, direction, hit, length, engine::LayerMask::All(),
                                  engine::TriggerQuery::Collide))
      return nullptr;
    // The collider hit may sit on a child of the section's object, so the search goes up through
    // the parents.
    if (hit.gameObject)
      if (auto* section = hit.gameObject->GetComponentInParent<MultiplierWallSection>())
        return section;
    // The extra 0.01 puts the next origin beyond the surface just hit; starting exactly on it
    // could report the same surface again.
    const float advance = hit.distance + 0.01f;
    origin += direction * advance;
    length -= advance;
  }
  return nullptr;
}

// The sections under a set-up's root, in scene order.
std::vector<MultiplierWallSection*> SectionsOf(engine::GameObject* root) {
  std::vector<MultiplierWallSection*> sections;
  if (!root) return sections;
  // Depth first with an explicit stack. Children are pushed in reverse so that the first child is
  // popped first: for children A and B, B is pushed, then A, and A's whole subtree is visited
  // before B. The order matters because a position in this list becomes ShotCheck::section and the
  // section number printed.
  std::vector<engine::Node*> todo{&root->node()};
  while (!todo.empty()) {
    engine::Node* node = todo.back();
    todo.pop_back();
    if (auto* section = node->gameObject()->GetComponent<MultiplierWallSection>())
      sections.push_back(section);
    const auto& children = node->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) todo.push_back(*it);
  }
  return sections;
}

// Set-ups 0 to 25 print as A to Z; from 26 on the plain index is printed, as "26".
std::string SetUpName(int index) {
  return index < 26 ? std::string(1, static_cast<char>('A' + index)) : std::to_string(index);
}

// A running process and the index of its entry in the plays vector, which lets RunPlays match a
// finished pid to the play it belongs to.
struct Child {
  pid_t pid = -1;
  size_t play = 0;
};

// The upgraded player's jetpack upgrade level, and the main scene's stored key of it.
constexpr int kUpgradedJetpack = 10;
const char* const kJetpackUpgradeKey = "Upgrade2";

// Stores the play's jetpack upgrade in its data folder before the game starts on it.
bool StoreJetpackUpgrade(const std::string& folder, int level) {
  // The store is local, so it is gone by the time RunPlays starts the child on the same folder.
  // Only a failed Open is reported as false.
  engine::SettingsStore store;
  if (!store.Open(folder)) return false;
  store.SetInt(kJetpackUpgradeKey, level);
  return true;
}

// Starts one play without waiting for it and returns its pid, or -1 when it could not be started.
// "upgraded" is a style of the balance table only: the child plays as "skilled", and the
// difference lies in the upgrade stored beforehand in its data folder.
pid_t SpawnPlay(const std::string& program, const engine::RunOptions& options,
                const std::string& scene, const PlayCheck& play, const std::string& folder,
                const std::string& report) {
  std::vector<std::string> args = {program,
                                   "--headless",
                                   "--quiet",
                                   "--autoplay-style",
                                   play.style == "upgraded" ? "skilled" : play.style,
                                   "--seed",
                                   std::to_string(play.seed),
                                   "--level",
                                   std::to_string(play.level),
                                   "--until-result",
                                   "--report",
                                   report,
                                   "--data-dir",
                                   folder,
                                   "--assets",
                                   options.assetsDir,
                                   "--scene",
                                   scene,
                                   "--max-frames",
                                   std::to_string(kMaxPlayFrames)};
  std::vector<char*> argv;
  // These pointers reach into the strings of args, so args must not change or go away before
  // posix_spawn returns. The list has to end with a null pointer.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn returns an error number instead of setting errno, and takes program as a path
  // without searching PATH, which is why ProgramPath resolves it first.
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// A file that is missing or can't be opened gives an empty string, which ReadPlayReport then
// rejects as no readable report.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first bot's finish time and the longest stall of any bot. A bot still racing when the
// run ended is timed by its pace so far.
void ReadBots(const nlohmann::json& game, PlayCheck& play) {
  const double raceSeconds = game.value("raceSeconds", 0.0);
  play.firstBotSeconds = -1.0;
  play.firstBotEstimated = false;
  play.longestBotStall = 0.0;
  play.widestBotX = 0.0;
  // Keeps the smallest time seen, whether measured or estimated, and remembers which kind it was.
  // A negative time means none has been seen yet.
  auto better = [&](double seconds, bool estimated) {
    if (play.firstBotSeconds < 0.0 || seconds < play.firstBotSeconds) {
      play.firstBotSeconds = seconds;
      play.firstBotEstimated = estimated;
    }
  };
  for (auto it = game.begin(); it != game.end(); ++it) {
    const std::string key = it.key();
    // Per-bot figures are flat keys of the form "what.name", split at the first dot. Keys without
    // a dot and values that are not numbers are passed over.
    const size_t dot = key.find('.');
    if (dot == std::string::npos || !it->is_number()) continue;
    const std::string what = key.substr(0, dot), name = key.substr(dot + 1);
    const double value = it->get<double>();
    if (what == "botLongestStall") play.longestBotStall = std::max(play.longestBotStall, value);
    if (what == "botWidestX") play.widestBotX = std::max(play.widestBotX, value);
    if (what == "botFinishSeconds") better(value, false);
    // Only a bot without a finish time is estimated. One that covered 150 of 300 m in 20 s is put
    // at 20 * 300 / 150 = 40 s. Progress of 1 or less is left out, as a pace from so short a way
    // would say little and zero would divide by zero.
    if (what == "botProgress" && !game.contains("botFinishSeconds." + name) && value > 1.0 &&
        play.length > 0.0 && raceSeconds > 0.0)
      better(raceSeconds * play.length / value, true);
  }
}

}  // namespace

std::string MakeScratchFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/overheat-levels-XXXXXX";
  // mkdtemp replaces the six X's in place, so it needs a writable, null-terminated copy of the
  // pattern. An empty TMPDIR counts as unset.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) return "";
  return buffer.data();
}

void RemoveFolder(const std::string& path) {
  // An empty path is what MakeScratchFolder returns on failure, and there is nothing to remove
  // then. The error_code form reports a failed removal without throwing, so leftovers cause a
  // message but don't alter the check's result.
  if (path.empty()) return;
  std::error_code error;
  std::filesystem::remove_all(path, error);
  if (error)
    std::fprintf(stderr, "overheat: could not remove %s: %s\n", path.c_str(),
                 error.message().c_str());
}

std::string ProgramPath(const char* argv0) {
  std::error_code error;
  // On Linux this link names the running executable even when argv0 is a bare name that the shell
  // found through PATH. Where the link can't be read, argv0 has to do.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(argv0) : self.string();
}

bool ReadPlayReport(const std::string& reportText, PlayCheck& play) {
  // With exceptions turned off, malformed text gives a discarded value instead of throwing, so a
  // play that died while writing its report becomes a problem and does not end the check.
  const nlohmann::json report = nlohmann::json::parse(reportText, nullptr, false);
  if (report.is_discarded() || !report.is_object()) {
    play.problem = "no readable report";
    return false;
  }
  const nlohmann::json game = report.value("game", nlohmann::json::object());
  const nlohmann::json autoplay = report.value("autoplay", nlohmann::json::object());
  play.state = game.value("state", std::string("?"));
  play.finished = game.value("finished", false);
  play.place = play.finished ? static_cast<int>(game.value("place", 0LL)) : 0;
  play.gameOverReason = game.value("gameOverReason", std::string());
  play.length = game.value("finishZ", 0.0);
  const double capacity = game.value("jetpackCapacity", 0.0);
  // The share of the capacity, so a highest heat of 45 with a capacity of 60 gives 0.75. Without a
  // capacity it is 0, which avoids the division.
  play.peakHeat = capacity > 0.0 ? game.value("jetpackHighestHeat", 0.0) / capacity : 0.0;
  play.overheated = game.value("jetpackOverheated", false);
  play.spineTilt = game.value("spineMeanTilt", 0.0);
  play.reward = game.value("lastReward", 0LL);
  // Has to come after play.length is set, since the estimate for unfinished bots uses it.
  ReadBots(game, play);
  // The -1 defaults stand for a finish that was not reached; JudgePlay relies on a negative
  // armorAtFinish to tell that from arriving with no armor.
  play.flightSeconds = autoplay.value("flightSeconds", -1.0);
  play.armorAtFinish = autoplay.value("armorAtFinish", -1LL);
  play.bots = static_cast<int>(autoplay.value("bots", 0LL));
  play.botsFinished = static_cast<int>(autoplay.value("botsFinished", 0LL));
  play.botsNotFinished.clear();
  for (auto it = autoplay.begin(); it != autoplay.end(); ++it) {
    const std::string key = it.key();
    const std::string prefix = "botNotFinished.";
    // Turns a key such as "botNotFinished.Name" and its text into "Name: text", used both for the
    // count in JudgePlay and for the notes column.
    if (key.compare(0, prefix.size(), prefix) == 0 && it->is_string())
      play.botsNotFinished.push_back(key.substr(prefix.size()) + ": " + it->get<std::string>());
  }
  return true;
}

void JudgePlay(PlayCheck& play, const LevelCheckRules& rules) {
  char text[160];
  // A problem already set while starting the play or reading its report is kept. Below, the first
  // failing test names the problem, so a crashed run is not also reported for its flight time. A
  // run that crashed without a report therefore shows the missing report, not its exit status.
  if (!play.problem.empty()) return;
  if (play.exitStatus != 0) {
    std::snprintf(text, sizeof text, "the run ended with exit status %d", play.exitStatus);
  } else if (play.armorAtFinish < 0) {
    std::snprintf(text, sizeof text, "did not reach the finish line (state %s)",
                  play.state.c_str());
  } else if (play.armorAtFinish == 0) {
    std::snprintf(text, sizeof text, "reached the finish line with no armor left");
  } else if (play.flightSeconds < rules.minFlightSeconds ||
             play.flightSeconds > rules.maxFlightSeconds) {
    // Both limits are inclusive: with the default rules, exactly 30 s or 60 s passes.
    std::snprintf(text, sizeof text, "the flight took %.1f s, not %.0f to %.0f s",
                  play.flightSeconds, rules.minFlightSeconds, rules.maxFlightSeconds);
  } else if (static_cast<int>(play.botsNotFinished.size()) + play.botsFinished < play.bots) {
    // A bot may fail to finish as long as the report gives a reason. With 3 bots, 1 finished and 1
    // explained, 1 is left over and the play fails; with 2 explained it passes.
    std::snprintf(text, sizeof text, "%d bots did not finish and the run does not say why",
                  play.bots - play.botsFinished - static_cast<int>(play.botsNotFinished.size()));
  } else {
    return;
  }
  play.problem = text;
}

LevelShots CheckShots(engine::Engine& engine, int level, int heights) {
  LevelShots result;
  std::vector<ShotCheck>& shots = result.shots;
  auto* picker = FindComponent<RandomizeFinalMiniGame>(engine);
  engine::GameObject* arrowObject = engine::GameObject::FindWithTag("AimArrow");
  AimArrow* arrow = arrowObject ? arrowObject->GetComponent<AimArrow>() : nullptr;
  // Without these parts the result stays empty, and ValidateLevels counts a level without shots as
  // failed.
  if (!picker || !arrow || !arrow->Cannon()) return result;
  if (engine::GameObject* platform = engine::GameObject::FindWithTag("Ending"))
    if (auto* animator = platform->GetComponent<engine::Animator>()) animator->SetTrigger("Show");
  // Gives the platform's animation time to play before any position is read from the cannon or the
  // arrow.
  engine.RunFor(3.0);

  engine::Node* cannon = arrow->Cannon();
  // The reach of the ray: the shoot force taken as a speed held for the whole flight.
  const float length = arrow->ShootForce() * AimArrow::kFlightSeconds;
  const std::vector<FinalMiniGames>& setUps = picker->SetUps();
  for (size_t k = 0; k < setUps.size(); ++k) {
    // Only the set-up under test stays active, so that the walls of the others can't catch its
    // shots. The frame run below lets the switch and the arrow's move take effect before the rays
    // are cast.
    for (size_t j = 0; j < setUps.size(); ++j)
      if (setUps[j].target) setUps[j].target->SetActive(j == k);
    arrow->node().SetLocalPosition(setUps[k].aimArrowPosition);
    engine.RunFrames(1);
    const std::vector<MultiplierWallSection*> sections = SectionsOf(setUps[k].target);
    // An entry is added even when the set-up has no target or no sections, which keeps this list
    // aligned with the set-up index that ValidateLevels looks it up by.
    result.sections.emplace_back();
    for (const MultiplierWallSection* section : sections)
      result.sections.back().push_back(section->Multiplier());
    for (int i = 0; i < heights; ++i) {
      // Spreads the aims evenly with both ends included: 5 heights from y 2 to y 4 give 2, 2.5, 3,
      // 3.5 and 4. A single height takes the middle, which also avoids dividing by zero.
      const float t = heights > 1 ? static_cast<float>(i) / static_cast<float>(heights - 1) : 0.5f;
      ShotCheck shot;
      shot.level = level;
      shot.setUp = static_cast<int>(k);
      shot.aimHeight = setUps[k].minY + (setUps[k].maxY - setUps[k].minY) * t;
      engine::Vec3 aim = arrow->node().position();
      aim.y = shot.aimHeight;
      arrow->node().SetPosition(aim);
      // The barrel must be turned before its forward direction is read, because the ray starts at
      // the muzzle and runs along that direction.
      cannon->LookAt(aim, engine::kUp);
      const engine::Vec3 forward = cannon->forward();
      if (MultiplierWallSection* entered = FirstSection(
              cannon->position() + forward * AimArrow::kMuzzleDistance, forward, length)) {
        shot.multiplier = entered->Multiplier();
        // A section outside this set-up's own list keeps index -1: its multiplier still counts for
        // the shot, but it marks no section as entered.
        const auto it = std::find(sections.begin(), sections.end(), entered);
        if (it != sections.end()) shot.section = static_cast<int>(it - sections.begin());
      }
      shots.push_back(shot);
    }
  }
  return result;
}

std::string ShotsProblem(const std::vector<ShotCheck>& shots, const std::vector<int>& sections) {
  // A shot that enters nothing is reported at once and hides any unentered sections; those are
  // looked for only when every aim has hit.
  for (const ShotCheck& s : shots) {
    if (s.multiplier > 0) continue;
    char text[96];
    std::snprintf(text, sizeof text, "the shot aimed at y %.2f enters no section",
                  static_cast<double>(s.aimHeight));
    return text;
  }
  std::vector<bool> entered(sections.size(), false);
  for (const ShotCheck& s : shots)
    if (s.section >= 0 && s.section < static_cast<int>(entered.size())) entered[s.section] = true;
  std::string missed;
  int count = 0;
  for (size_t i = 0; i < sections.size(); ++i) {
    if (entered[i]) continue;
    // The separator is left out before the first entry, and sections are numbered from 1, so index
    // 6 with multiplier 15 reads "$15 (section 7)".
    missed += std::string(count++ ? ", " : "") + "$" + std::to_string(sections[i]) + " (section " +
              std::to_string(i + 1) + ")";
  }
  if (count == 0) return "";
  return missed + " entered by no aim";
}

void RunPlays(const std::string& program, const engine::RunOptions& options,
              const std::string& scene, const std::string& scratch, std::vector<PlayCheck>& plays) {
  // hardware_concurrency may return 0 when the count is unknown, hence the minimum of 1. At most 8
  // plays run at once: 16 cores and 70 plays give 8, while 3 plays give 3.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t parallel = std::min<size_t>(std::min(cores, 8u), plays.size());
  std::vector<Child> running;
  size_t next = 0;
  auto folderOf = [&](size_t i) { return scratch + "/play" + std::to_string(i); };
  while (next < plays.size() || !running.empty()) {
    while (running.size() < parallel && next < plays.size()) {
      // An upgrade level of 1 or less needs nothing stored. A higher one must be in the data
      // folder before the child starts. The report lies beside that folder, as play3.json next to
      // play3.
      const bool stored = plays[next].jetpackUpgrade <= 1 ||
                          StoreJetpackUpgrade(folderOf(next), plays[next].jetpackUpgrade);
      const pid_t pid = stored ? SpawnPlay(program, options, scene, plays[next], folderOf(next),
                                           folderOf(next) + ".json")
                               : -1;
      if (!stored) {
        plays[next].problem = "could not store the jetpack upgrade in " + folderOf(next);
      } else if (pid < 0) {
        plays[next].problem = "could not start " + program;
      } else {
        running.push_back({pid, next});
      }
      // Moves on after a failed start as well: that play keeps its problem, takes up no slot and
      // is not tried again.
      ++next;
    }
    // Reached with nothing running only when the last starts failed; waiting would then have no
    // child to wait for, and the outer condition ends the loop.
    if (running.empty()) continue;
    int status = 0;
    // Waits for whichever child ends first, so a long play doesn't keep a free slot from being
    // filled.
    const pid_t done = waitpid(-1, &status, 0);
    if (done < 0) break;
    auto it =
        std::find_if(running.begin(), running.end(), [&](const Child& c) { return c.pid == done; });
    if (it == running.end()) continue;
    PlayCheck& play = plays[it->play];
    // A child killed by a signal gets 128 plus the signal number, as in a shell: signal 11 gives
    // 139. That is never 0, so JudgePlay sees it as a failure.
    play.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    ReadPlayReport(ReadFile(folderOf(it->play) + ".json"), play);
    running.erase(it);
  }
}

// Long because it is the check's whole course in order (the shots of every final set-up, the
// autoplayed runs, the table); its parts are the helpers above.
int ValidateLevels(const std::string& program, const engine::RunOptions& options,
                   engine::Engine& engine, const LevelCheckRules& rules, unsigned balanceSeeds) {
  std::string scene = options.scene;
  // Without a scene in the options, the first of the build list is checked.
  if (scene.empty() && !engine.buildList().empty()) scene = engine.buildList().front();
  if (scene.empty()) {
    std::fprintf(stderr, "overheat: no scene to check the levels of\n");
    return 2;
  }
  const std::string scratch = MakeScratchFolder();
  if (scratch.empty()) {
    std::fprintf(stderr, "overheat: cannot make a scratch folder for the level check\n");
    return 2;
  }

  // The shots, level by level, in this process.
  if (!engine.LoadSceneNow(scene)) {
    // From here on, each early return has to remove the scratch folder itself.
    RemoveFolder(scratch);
    return 2;
  }
  engine.RunFrames(2);
  const int levels = LevelManager::instance.Ask(
      0, [](LevelManager& manager) { return manager.GetNumberOfLevels(); });
  if (levels <= 0) {
    std::fprintf(stderr, "overheat: %s holds no level layouts\n", scene.c_str());
    RemoveFolder(scratch);
    return 2;
  }
  bool failed = false;
  std::printf("Shots: %d aim heights across each set-up's range, followed for %.0f s\n",
              rules.aimHeights, static_cast<double>(AimArrow::kFlightSeconds));
  // The mean is what a tap at a random moment of the sweep pays before the place factor.
  std::printf("%-6s %-7s %-8s %-9s %-12s %-8s %s\n", "level", "set-up", "entered", "sections",
              "values", "mean", "problem");
  for (int level = 0; level < levels; ++level) {
    // The level must be chosen before the scene is loaded, as the choice is left in
    // ToLoadLevelChecker for the load to find.
    ChooseLevel(level);
    if (!engine.LoadSceneNow(scene)) {
      RemoveFolder(scratch);
      return 2;
    }
    engine.RunFrames(2);
    const LevelShots checked = CheckShots(engine, level, rules.aimHeights);
    if (checked.shots.empty()) {
      std::printf("%-6d %-7s %-8s %-9s %-12s %-8s %s\n", level + 1, "-", "-", "-", "-", "-",
                  "no cannon, aim arrow or final set-ups to shoot at");
      // The level counts as failed, but the remaining ones are still checked, so one run shows all
      // the trouble.
      failed = true;
      continue;
    }
    std::map<int, std::vector<ShotCheck>> bySetUp;
    for (const ShotCheck& s : checked.shots) bySetUp[s.setUp].push_back(s);
    for (const auto& [setUp, list] : bySetUp) {
      const std::vector<int>& sections = checked.sections[setUp];
      const std::string problem = ShotsProblem(list, sections);
      int entered = 0, low = 0, high = 0;
      long long sum = 0;
      std::vector<bool> sectionEntered(sections.size(), false);
      for (const ShotCheck& s : list) {
        if (s.multiplier <= 0) continue;
        // The first entered section sets the low value, since the initial 0 would otherwise stay
        // the minimum. Shots of 5, 10 and none give $5..$10, a mean of $7.5 and 2/3 entered.
        low = entered == 0 ? s.multiplier : std::min(low, s.multiplier);
        high = std::max(high, s.multiplier);
        sum += s.multiplier;
        ++entered;
        if (s.section >= 0) sectionEntered[s.section] = true;
      }
      char range[32];
      // With nothing entered the format is just "-", and printf-style functions ignore the surplus
      // arguments.
      std::snprintf(range, sizeof range, entered ? "$%d..$%d" : "-", low, high);
      char mean[16];
      std::snprintf(mean, sizeof mean, entered ? "$%.1f" : "-",
                    entered ? static_cast<double>(sum) / entered : 0.0);
      char count[24];
      std::snprintf(count, sizeof count, "%d/%zu", entered, list.size());
      char reached[24];
      std::snprintf(
          reached, sizeof reached, "%d/%zu",
          static_cast<int>(std::count(sectionEntered.begin(), sectionEntered.end(), true)),
          sections.size());
      std::printf("%-6d %-7s %-8s %-9s %-12s %-8s %s\n", level + 1, SetUpName(setUp).c_str(), count,
                  reached, range, mean, problem.empty() ? "ok" : problem.c_str());
      if (!problem.empty()) failed = true;
    }
  }

  // The plays, each in its own process with its own saves, several at once.
  std::vector<PlayCheck> plays;
  for (const char* style : {"skilled", "careless", "random"})
    for (int level = 0; level < levels; ++level) {
      const bool skilled = std::string(style) == "skilled";
      if (!skilled && balanceSeeds == 0) continue;
      // The skilled player uses the seeds of the rules; the others get balanceSeeds seeds from the
      // same start, so 20 seeds from 1 end at 20. The line above has already ruled out a count of
      // 0 here.
      const unsigned last = skilled ? rules.lastSeed : rules.firstSeed + balanceSeeds - 1;
      for (unsigned seed = rules.firstSeed; seed <= last; ++seed) {
        PlayCheck play;
        play.level = level;
        play.seed = seed;
        play.style = style;
        plays.push_back(play);
      }
    }
  // The skilled player again on the last judged level, with ten jetpack upgrades bought.
  for (unsigned i = 0; i < balanceSeeds; ++i) {
    PlayCheck play;
    // Levels count from 0: with 12 levels this is 7, the eighth, and with 5 it is 4, the last.
    play.level = std::min(levels, 8) - 1;
    play.seed = rules.firstSeed + i;
    play.style = "upgraded";
    play.jetpackUpgrade = kUpgradedJetpack;
    plays.push_back(play);
  }
  RunPlays(program, options, scene, scratch, plays);
  // Only skilled plays have to pass. The careless, random and upgraded ones serve the balance
  // table, where losing is a figure and not a failure.
  for (PlayCheck& play : plays)
    if (play.style == "skilled") JudgePlay(play, rules);

  std::printf("\nPlays: the autoplayer on every level, seeds %u to %u\n", rules.firstSeed,
              rules.lastSeed);
  std::printf("%-6s %-5s %-9s %-8s %-6s %-6s %s\n", "level", "seed", "state", "flight", "armor",
              "bots", "notes");
  for (const PlayCheck& p : plays) {
    if (p.style != "skilled") continue;
    char flight[16], armor[8], bots[16];
    std::snprintf(flight, sizeof flight, p.flightSeconds >= 0 ? "%.1f s" : "-", p.flightSeconds);
    std::snprintf(armor, sizeof armor, p.armorAtFinish >= 0 ? "%lld" : "-", p.armorAtFinish);
    std::snprintf(bots, sizeof bots, "%d/%d", p.botsFinished, p.bots);
    std::string notes = p.problem.empty() ? "ok" : "FAIL: " + p.problem;
    // Reasons for bots that did not finish are shown on passing plays too.
    for (const std::string& why : p.botsNotFinished) notes += "; " + why;
    std::printf("%-6d %-5u %-9s %-8s %-6s %-6s %s\n", p.level + 1, p.seed, p.state.c_str(), flight,
                armor, bots, notes.c_str());
    if (!p.problem.empty()) failed = true;
  }
  std::printf("\n%s\n", failed ? "Some levels failed the check." : "Every level passed.");
  // Comes after the verdict on the levels, so a broken balance band changes only the return value
  // and not the line above.
  if (balanceSeeds > 0 && !PrintBalance(plays, levels)) failed = true;
  RemoveFolder(scratch);
  return failed ? 1 : 0;
}

}  // namespace game
