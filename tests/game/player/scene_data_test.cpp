// Scene data for the player's and the bots' components: references they cannot do without are
// refused at load with one message naming the file, the object and the field; the ids inside a
// template copy are reached as ID.INNER_ID.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/data/scene_loader.h"
#include "game/player/jetpack.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

// Each row leaves out one needed reference and keeps the rest of its components valid, so the
// message can only be about the field under test. The bot without a hip, for instance, comes with
// a body and a complete jetpack.
TEST(PlayerSceneData, AComponentWithoutAReferenceItNeedsIsRefusedAtLoad) {
  const struct {
    const char* what;
    // Pasted as it stands into the object's component array, so a row with several components
    // writes the commas between them itself.
    const char* components;
    const char* message;
  } cases[] = {
      {"a jetpack with no mid-spine", R"({"type": "Jetpack", "bones": []})",
       "bot.json: Pilot: Jetpack.midSpine: needs"},
      {"a jetpack whose mid-spine is null", R"({"type": "Jetpack", "midSpine": null})",
       "bot.json: Pilot: Jetpack.midSpine: needs"},
      {"a bot with no hip",
       R"({"type": "Rigidbody"}, {"type": "Jetpack", "midSpine": "#pilot/Rigidbody"},
          {"type": "BotAI", "jetpack": "#pilot/Jetpack"})",
       "bot.json: Pilot: BotAI.hip: needs"},
      {"a bot with no jetpack", R"({"type": "BotAI", "hip": "#pilot"})",
       "bot.json: Pilot: BotAI.jetpack: needs"},
      {"a tap with no jetpack", R"({"type": "PlayerTap"})",
       "bot.json: Pilot: PlayerTap.jetpack: needs"},
      {"a gauge with no fill", R"({"type": "JetpackUI"})",
       "bot.json: Pilot: JetpackUI.jetpackFill: needs"},
      {"a follower with no body",
       R"({"type": "PhysicsFollowAnimation", "objectToFollow": "#pilot"})",
       "bot.json: Pilot: PhysicsFollowAnimation.rb: needs"},
      {"an offset with no target", R"({"type": "KeepOffset"})",
       "bot.json: Pilot: KeepOffset.target: needs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The world is needed for the loader to work in, but the text goes to SceneLoader directly, so
    // that the refusal and its message can be inspected here.
    GameWorld game;
    std::string error;
    const std::string scene = std::string(R"({"objects": [{"id": "pilot", "name": "Pilot",
      "components": [)") + c.components +
                              "]}]}";
    // The scene comes from memory; "bot.json" serves as the name that the message has to begin
    // with.
    EXPECT_FALSE(engine::SceneLoader::LoadText(scene, "bot.json", error));
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // the error begins with the expected text. Whatever follows "needs" is left open.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    // Even where earlier components in the row were valid, the object that carried them must not
    // remain.
    EXPECT_EQ(engine::GameObject::Find("Pilot"), nullptr) << "nothing of the file is kept";
  }
}

TEST(PlayerSceneData, TheObjectsInsideATemplateCopyAreReachedByTheCopysId) {
  GameWorld game;
  game.Load(R"({"objects": [
    {"id": "bot", "name": "Bot", "template": "tpl:templates/ragdoll.json", "components": [
      {"type": "Jetpack", "midSpine": "#bot.spine/Rigidbody", "head": "#bot.head/Rigidbody",
       "bones": ["#bot.hip/Rigidbody"]}]}
  ]})");
  game.Frames(1);
  // The load has to resolve three inner ids, spine, head and hip, through the copy's id "bot".
  EXPECT_NE(game.FindComponent<Jetpack>("Bot"), nullptr);
  std::string error;
  // The same template under the same copy id, but with an inner id that does not resolve. The
  // object is named Bot2 so that the message can be told from one about the first scene's Bot.
  EXPECT_FALSE(engine::SceneLoader::LoadText(R"({"objects": [
    {"id": "bot", "name": "Bot2", "template": "tpl:templates/ragdoll.json", "components": [
      {"type": "Jetpack", "midSpine": "#bot.tail/Rigidbody"}]}]})",
                                             "tail.json", error));
  EXPECT_NE(error.find("tail.json: Bot2: Jetpack.midSpine"), std::string::npos) << error;
  // The message must quote the reference as written, besides naming the field that holds it.
  EXPECT_NE(error.find("#bot.tail"), std::string::npos) << error;
}

}  // namespace
}  // namespace game::test
