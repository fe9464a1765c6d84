// The figure dressed on the ragdoll's bones: in every character template each bone wears a shape
// that sits on it and moves with it; the player's figure shows exactly the selected skin's look
// and trail, the bots keep their own; and every template keeps the same bones.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/data/assets.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/storage/settings_store.h"
#include "game/economy/skin_manager.h"
#include "game/economy/skin_setup.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

using engine::GameObject;
using engine::MeshRenderer;
using engine::Node;
using engine::Vec3;
using Json = nlohmann::json;

// Asset paths that the bone test appends to "tpl:" to load each template into a scene. A new
// character template has to be added here, or its bones go unchecked.
const char* const kTemplates[] = {"templates/ragdoll.json", "templates/ragdoll_skins.json",
                                  "templates/bot_ragdoll.json"};
// The child index under a SkinSetup is the skin's number, so both tests call GetChild(0) to
// GetChild(8) on each one. The figure and the shop scene must therefore agree on this count.
constexpr int kSkins = 9;

// The shapes drawn for a bone: active renderers under it that no other bone carries.
void OwnShapes(const Node& node, bool top, std::vector<MeshRenderer*>& out) {
  // A body below the starting bone is a bone of its own, so the walk stops there. Otherwise a
  // parent would be credited with its children's shapes, and an undressed bone could pass. The
  // starting bone has a body too, hence the exception for `top`.
  if (!top && node.gameObject()->GetComponent<engine::Rigidbody>()) return;
  // A hidden look is skipped with everything under it, so the caller must switch the looks before
  // it collects shapes.
  if (!node.gameObject()->activeInHierarchy()) return;
  if (auto* shape = node.gameObject()->GetComponent<MeshRenderer>(); shape && shape->enabled())
    out.push_back(shape);
  for (int i = 0; i < node.childCount(); ++i) OwnShapes(*node.GetChild(i), false, out);
}

// A bone is an object that carries a Rigidbody, the same mark at which OwnShapes stops, so the two
// agree on where one bone ends and the next begins.
std::vector<GameObject*> Bones(GameObject* root) {
  std::vector<GameObject*> bones;
  for (auto* body : root->GetComponentsInChildren<engine::Rigidbody>(true))
    bones.push_back(body->gameObject());
  return bones;
}

// Reads the JSON file itself rather than a loaded figure, so the comparison sees exactly what is
// written in the template. If the file can't be opened, the parse throws and the test fails.
Json ReadTemplate(const std::string& name) {
  std::ifstream in(engine::test::SourcePath("assets/" + name));
  return Json::parse(in)["object"];
}

// A template's bones as data, in tree order: placement and the components of the physics.
void BoneData(const Json& object, Json& out) {
  // Only the physics parts are gathered. Renderers, SkinSetup and other components may differ
  // between templates without breaking the comparison.
  Json physics = Json::array();
  for (const Json& c : object.value("components", Json::array())) {
    const std::string type = c["type"];
    // Colliders and joints are matched by a part of the type name, so "SphereCollider" counts as
    // well as any other kind with "Collider" in it.
    if (type == "Rigidbody" || type.find("Collider") != std::string::npos ||
        type.find("Joint") != std::string::npos)
      physics.push_back(c);
  }
  // An object with physics but no id is not listed, and neither is an object with an id and no
  // physics.
  if (object.contains("id") && object.contains("components") && !physics.empty()) {
    Json bone = {{"physics", physics}};
    // Only keys that are present are copied. A key written out in one template and left out in
    // another is a difference, even if both load to the same value.
    for (const char* key : {"id", "name", "tag", "layer", "position", "rotation", "scale"})
      if (object.contains(key)) bone[key] = object[key];
    out.push_back(bone);
  }
  // The parent is listed before its children and they follow in file order. JSON arrays compare
  // element by element, so reordering bones in one template also fails the test.
  for (const Json& child : object.value("children", Json::array())) BoneData(child, out);
}

TEST(CharacterLook, EveryBoneWearsAShapeOnItThatMovesWithIt) {
  for (const char* name : kTemplates) {
    SCOPED_TRACE(name);
    GameWorld game;
    GameObject* root =
        game.Load(std::string(R"({"objects": [{"name": "Figure", "template": "tpl:)") + name +
                  R"(", "position": [0, 0, 0]}]})")
            .front();
    const std::vector<GameObject*> bones = Bones(root);
    ASSERT_EQ(bones.size(), 11u);
    // The skinned figure is checked in each of its looks, the others in their one.
    const std::vector<SkinSetup*> setups = root->GetComponentsInChildren<SkinSetup>(true);
    // Without a SkinSetup the list is empty: the loop over looks runs once and the switching
    // inside it does nothing.
    const int looks = setups.empty() ? 1 : kSkins;
    for (int look = 0; look < looks; ++look) {
      SCOPED_TRACE("look " + std::to_string(look));
      // The looks are switched by hand because this scene holds only the figure. Exactly one child
      // of each setup stays active, as when a skin is worn.
      for (SkinSetup* setup : setups)
        for (int v = 0; v < kSkins; ++v)
          setup->node().GetChild(v)->gameObject()->SetActive(v == look);
      for (GameObject* bone : bones) {
        SCOPED_TRACE(bone->name());
        std::vector<MeshRenderer*> shapes;
        OwnShapes(bone->node(), true, shapes);
        ASSERT_FALSE(shapes.empty()) << "nothing drawn on the bone";
        // The collider's centre is given in the bone's own space and must be brought into the
        // world before it is compared with a shape's world position.
        const Vec3 colliderCentre =
            bone->node().TransformPoint(bone->GetComponent<engine::Collider>()->center());
        std::vector<Vec3> localToBone;
        for (MeshRenderer* shape : shapes) {
          const Vec3 at = shape->node().position();
          EXPECT_LT(glm::distance(at, colliderCentre), 0.25f)
              << shape->gameObject()->name() << " is not on the bone";
          // A shape scaled to zero would sit in the right place and still not be seen.
          EXPECT_GT(shape->node().lossyScale().x, 0.0f) << shape->gameObject()->name();
          // Taken before the bone moves. Measured afterwards, it would match the new pose whatever
          // the shape had done.
          localToBone.push_back(bone->node().InverseTransformPoint(at));
        }
        // Turn and move the bone: every shape goes with it.
        const Vec3 oldPosition = bone->node().position();
        // The axis is slanted and normalised, as angleAxis expects a unit axis. A shape off the
        // bone's centre that followed the move but not the turn would end up in the wrong place.
        const engine::Quat turn =
            glm::angleAxis(glm::radians(70.0f), glm::normalize(Vec3(1, 2, 0)));
        // The bone is not put back. Each bone's pose and shapes are read afresh before its own
        // move, so earlier moves don't disturb later checks.
        bone->node().SetPose(oldPosition + Vec3(1.5f, -2.0f, 3.0f), turn * bone->node().rotation());
        for (size_t i = 0; i < shapes.size(); ++i) {
          const Vec3 expected = bone->node().TransformPoint(localToBone[i]);
          EXPECT_LT(glm::distance(shapes[i]->node().position(), expected), 1e-4f)
              << shapes[i]->gameObject()->name();
          // The bone moves about 3.9 units, the length of (1.5, -2, 3), so a shape that started
          // within 0.25 of the collider and followed it is well over 1 away from the old position.
          EXPECT_GT(glm::distance(shapes[i]->node().position(), oldPosition), 1.0f)
              << shapes[i]->gameObject()->name() << " stayed behind";
        }
      }
    }
  }
}

TEST(CharacterLook, EveryTemplateKeepsTheRagdollsBones) {
  Json expected = Json::array();
  BoneData(ReadTemplate("templates/ragdoll.json"), expected);
  // Guards the comparison below: if no bones were found in any file, three empty arrays would be
  // equal and prove nothing.
  ASSERT_EQ(expected.size(), 11u);
  for (const char* name : {"templates/ragdoll_skins.json", "templates/bot_ragdoll.json"}) {
    Json bones = Json::array();
    BoneData(ReadTemplate(name), bones);
    EXPECT_EQ(bones, expected) << name;
  }
}

// The shop's nine skins, all owned, with the player's figure and a bot.
std::string ShopScene() {
  std::string skins, buttons, outlines, objects;
  for (int i = 0; i < kSkins; ++i) {
    // The separator goes before every entry but the first, since JSON allows no stray comma. The
    // button objects below always start with one because they follow the "Shop" object in the same
    // list.
    const std::string n = std::to_string(i), comma = i ? ", " : "";
    skins += comma + R"({"name": "Skin)" + n + R"("})";
    buttons += comma + R"("#b)" + n + R"(/Button")";
    outlines += comma + R"("#b)" + n + R"(/Outline")";
    objects += R"(, {"id": "b)" + n + R"(", "name": "B)" + n +
               R"(", "components": [{"type": "Image"}, {"type": "Button"}, {"type": "Outline"}]})";
  }
  return R"({"objects": [
  {"name": "Managers", "components": [{"type": "SaveLoadManager"}, {"type": "MoneyManager"},
    {"type": "SkinManager", "skinPrice": 10, "skins": [)" +
         skins + R"(], "skinShopButtons": [)" + buttons + R"(], "skinShopOutlines": [)" + outlines +
         R"(], "buySkinBtn": "#b0/Button"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [{"name": "Shop"})" +
         objects + R"(]},
  {"name": "Player", "template": "tpl:templates/ragdoll_skins.json"},
  {"name": "Bot", "template": "tpl:templates/bot_ragdoll.json", "position": [3, 0, 0]}
]})";
}

// Gives null when nothing is found under the name or when the asset found is not a material.
engine::Material* SkinMaterial(const std::string& name) {
  return dynamic_cast<engine::Material*>(
      engine::Assets::Find("mat:materials/skin_" + name + ".json"));
}

// The materials drawn under an object.
std::set<engine::Material*> DrawnMaterials(GameObject* root) {
  // A set of pointers tells which materials are in use, not how many shapes use them, so a look
  // may draw its suit on several shapes.
  std::set<engine::Material*> drawn;
  for (MeshRenderer* shape : root->GetComponentsInChildren<MeshRenderer>())
    if (shape->enabled()) drawn.insert(shape->material());
  return drawn;
}

TEST(CharacterLook, EachSkinShowsExactlyItsOwnLookAndTrail) {
  GameWorld game;
  // Stored before the scene loads, so the skins are already owned when the managers start. The
  // keys match the skin names in ShopScene. Skin 0 gets no entry and must be selectable all the
  // same.
  for (int i = 1; i < kSkins; ++i)
    engine::SettingsStore::Current().SetInt("Skin" + std::to_string(i), 1);
  game.Load(ShopScene());
  game.Frames(1);
  ASSERT_NE(SkinManager::instance, nullptr);
  GameObject* player = game.Find("Player");
  GameObject* bot = game.Find("Bot");
  const std::vector<SkinSetup*> setups = player->GetComponentsInChildren<SkinSetup>();
  ASSERT_EQ(setups.size(), 11u) << "one on each bone";
  EXPECT_TRUE(bot->GetComponentsInChildren<SkinSetup>(true).empty()) << "bots wear no skin";
  // Recorded before any skin is selected, so a selection that leaked to the bot would show up as a
  // change.
  const std::set<engine::Material*> botLook = DrawnMaterials(bot);
  const std::set<engine::Material*> shared = {SkinMaterial("face"), SkinMaterial("eye"),
                                              SkinMaterial("boot"), SkinMaterial("jetpack"),
                                              SkinMaterial("nozzle")};

  // Colours are kept as r, g, b in sets, where equal ones merge. The ten rounds below visit skin 0
  // twice, so nine entries at the end mean that no two skins share a colour.
  std::set<std::vector<float>> trails, suits;
  // Down the list and back to the first, so that each look is hidden again when another is worn.
  for (int skin : {0, 1, 2, 3, 4, 5, 6, 7, 8, 0}) {
    SCOPED_TRACE("skin " + std::to_string(skin));
    SkinManager::instance->SelectSkin(skin);
    ASSERT_EQ(SkinManager::instance->GetCurrentSkinIndex(), skin);
    for (SkinSetup* setup : setups)
      for (int v = 0; v < kSkins; ++v)
        EXPECT_EQ(setup->node().GetChild(v)->gameObject()->activeSelf(), v == skin)
            << setup->gameObject()->name() << " look " << v;

    // Seven materials are expected in each round: the five shared ones, the suit and the trim. A
    // leftover from the previous look would be one too many.
    std::set<engine::Material*> expected = shared;
    expected.insert(SkinMaterial(std::to_string(skin) + "_suit"));
    expected.insert(SkinMaterial(std::to_string(skin) + "_trim"));
    EXPECT_EQ(DrawnMaterials(player), expected) << "the skin's colours and the shared parts";
    EXPECT_EQ(DrawnMaterials(bot), botLook) << "the bot keeps its look";

    const auto liveTrails = player->GetComponentsInChildren<engine::TrailRenderer>();
    ASSERT_EQ(liveTrails.size(), 1u) << "one trail, the skin's";
    engine::Color trail(0.0f);
    // Only a setup with a trail somewhere below it is asked for the colour. If none had one,
    // `trail` would keep its zero alpha and fail against the opaque colour below.
    for (SkinSetup* setup : setups)
      if (setup->gameObject()->GetComponentInChildren<engine::TrailRenderer>(true))
        trail = setup->GetTrailColor();
    engine::Color shown = liveTrails.front()->startColor();
    // The trail may start partly transparent, so its alpha is set to 1 and only its red, green and
    // blue decide the match.
    shown.a = 1.0f;
    EXPECT_EQ(trail, shown) << "the spine's look tells the trail it leaves";
    trails.insert({trail.r, trail.g, trail.b});
    engine::Material* suitMaterial = SkinMaterial(std::to_string(skin) + "_suit");
    ASSERT_NE(suitMaterial, nullptr) << "the skin's suit is drawn";
    const engine::Color suit = suitMaterial->color();
    suits.insert({suit.r, suit.g, suit.b});
  }
  EXPECT_EQ(trails.size(), static_cast<size_t>(kSkins)) << "a trail colour of each skin's own";
  EXPECT_EQ(suits.size(), static_cast<size_t>(kSkins)) << "a suit colour of each skin's own";
}

}  // namespace
}  // namespace game::test
