// Panels that open over the interface: what they block, and the back key that closes them.
#include "engine/ui/modal_panel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

// At 540x960 a canvas unit is half a pixel. The gear sits at the top right and is drawn after
// the shop (later in the tree), as a settings button drawn over every menu is; the shop panel
// covers only the middle of the window, as a panel that leaves bands bare on a tall phone does.
const char* kPanels = R"(
  {"name": "Play", "position": [0, -700, 0], "components": [
    {"type": "RectTransform", "sizeDelta": [300, 150]}, {"type": "Image"}, {"type": "Button"}]},
  {"id": "shop", "name": "Shop", "active": false, "components": [
    {"type": "RectTransform", "sizeDelta": [800, 1000]}, {"type": "Image"}, {"type": "ModalPanel"}],
   "children": [
    {"name": "Buy", "components": [
      {"type": "RectTransform", "sizeDelta": [300, 150]}, {"type": "Image"}, {"type": "Button"}]},
    {"id": "confirm", "name": "Confirm", "active": false, "components": [
      {"type": "RectTransform", "sizeDelta": [400, 300]}, {"type": "Image"},
      {"type": "ModalPanel"}]}]},
  {"name": "Tips", "active": false, "position": [0, 500, 0], "components": [
    {"type": "RectTransform", "sizeDelta": [300, 150]}, {"type": "Image"},
    {"type": "ModalPanel", "blocksBelow": false}]},
  {"name": "Gear", "position": [440, 860, 0], "components": [
    {"type": "RectTransform", "sizeDelta": [150, 150]}, {"type": "Image"}, {"type": "Button"}]})";

const Vec2 kGear{490, 50};
const Vec2 kPlay{270, 830};
const Vec2 kBuy{270, 480};
const Vec2 kBareBand{20, 480};  // beside the shop panel, on nothing

class ModalPanelTest : public UiTest {
 protected:
  ModalPanelTest() {
    LoadCanvas(kPanels);
    for (const char* name : {"Gear", "Play", "Buy"}) {
      int* n = &clicks[name];
      Object(name)->GetComponent<Button>()->onClick().AddListener([n] { ++*n; });
    }
  }
  // A press and a release within one frame, as a quick tap gives them.
  void Tap(Vec2 at) {
    Move(at);
    Press(at);
    Release(at);
    world.Frames(1);
  }
  void PressBack() {
    Input::Queue(InputEvent::KeyDown(Key::Escape));
    Input::Queue(InputEvent::KeyUp(Key::Escape));
    world.Frames(1);
  }
  // Inactive objects too.
  GameObject* Object(const std::string& name) {
    for (GameObject* o : world.engine().objects())
      if (o && o->name() == name) return o;
    ADD_FAILURE() << "no object named " << name;
    return nullptr;
  }
  std::map<std::string, int> clicks;
};

TEST_F(ModalPanelTest, AnOpenPanelTakesEveryPressWhereverTheOthersAreDrawn) {
  Tap(kGear);
  Tap(kPlay);
  EXPECT_EQ(clicks["Gear"], 1);
  EXPECT_EQ(clicks["Play"], 1);

  Object("Shop")->SetActive(true);
  Tap(kGear);
  Tap(kPlay);
  Tap(kBuy);
  EXPECT_EQ(clicks["Gear"], 1) << "the gear, drawn over the shop, is blocked";
  EXPECT_EQ(clicks["Play"], 1);
  EXPECT_EQ(clicks["Buy"], 1) << "the panel's own buttons work";

  Move(kBareBand);
  world.Frames(1);
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject())
      << "a tap beside the panel is still on the interface (it must not start the race)";

  Object("Shop")->SetActive(false);
  Tap(kGear);
  EXPECT_EQ(clicks["Gear"], 2);
  Move(kBareBand);
  world.Frames(1);
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

TEST_F(ModalPanelTest, APanelOpenedOverAnotherBlocksItsButtonsToo) {
  Object("Shop")->SetActive(true);
  Object("Confirm")->SetActive(true);
  Tap(kBuy);
  EXPECT_EQ(clicks["Buy"], 0) << "the confirmation over the shop takes the press";
  EXPECT_EQ(ModalPanel::TopMost(), Object("Confirm")->GetComponent<ModalPanel>());
}

TEST_F(ModalPanelTest, TheBackKeyClosesTheTopMostOpenPanelOneAtATime) {
  Object("Shop")->SetActive(true);
  Object("Confirm")->SetActive(true);
  Object("Tips")->SetActive(true);  // drawn after the shop: on top, though it blocks nothing

  PressBack();
  EXPECT_FALSE(Object("Tips")->activeSelf());
  EXPECT_TRUE(ModalPanel::BackTakenThisFrame());
  EXPECT_TRUE(Object("Confirm")->activeSelf());
  PressBack();
  EXPECT_FALSE(Object("Confirm")->activeSelf());
  EXPECT_TRUE(Object("Shop")->activeSelf());
  PressBack();
  EXPECT_FALSE(Object("Shop")->activeSelf());

  PressBack();
  EXPECT_FALSE(ModalPanel::BackTakenThisFrame()) << "with nothing open the key is the game's";
  world.Frames(1);
  EXPECT_FALSE(ModalPanel::BackTakenThisFrame()) << "only in the frame of the key";
}

TEST_F(ModalPanelTest, APanelThatDoesNotBlockLeavesTheButtonsUnderIt) {
  Object("Tips")->SetActive(true);
  Tap(kGear);
  EXPECT_EQ(clicks["Gear"], 1);
  EXPECT_EQ(ModalPanel::TopMost(), nullptr);
}

TEST_F(ModalPanelTest, TheBackKeyRunsThePanelsOwnCloseWhenDataBindsOne) {
  Object("Shop")->SetActive(true);
  int closes = 0;
  Object("Shop")->GetComponent<ModalPanel>()->onBack().AddListener([&] { ++closes; });
  PressBack();
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(Object("Shop")->activeSelf()) << "closing is the bound action's job";
}

TEST_F(ModalPanelTest, TheBackKeyPressesThePanelsCloseButtonWhenDataNamesOne) {
  Object("Shop")->SetActive(true);
  Object("Shop")->GetComponent<ModalPanel>()->SetBackButton(Object("Buy")->GetComponent<Button>());
  PressBack();
  EXPECT_EQ(clicks["Buy"], 1) << "its own actions run, as a tap on it would";
}

TEST_F(ModalPanelTest, SpaceTapsTheGameNeverTheButtonUnderThePointer) {
  Move(kGear);
  world.Frames(1);
  Input::Queue(InputEvent::KeyDown(Key::Space));
  world.Frames(1);
  EXPECT_TRUE(Input::GetMouseButton(0)) << "Space holds the primary button";
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject()) << "a key press is over nothing";
  Input::Queue(InputEvent::KeyUp(Key::Space));
  world.Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(clicks["Gear"], 0);
}

}  // namespace
}  // namespace engine::test
