// The pointer over the interface, and clicks: which button a press goes to, and when a press
// and a release make a click.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

// At 540x960 a canvas unit is half a pixel: the window centre is (270, 480).
std::string ButtonJson(const std::string& name, float x, float y, const std::string& extra = "") {
  // Window positions follow from (270 + x / 2, 480 - y / 2), so y = 300 lies at 330, and the box
  // covers 100x50 pixels. `extra` goes inside the Button's own object and must begin with a comma,
  // as in `, "interactable": false`.
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " +
         std::to_string(y) +
         R"(, 0], "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
            {"type": "Image"}, {"type": "Button")" +
         extra + "}]}";
}

// Fixture for tests that feed pointer input and then look at what the interface made of it. Input
// is given first and a frame run after it, as the results are read once the frame has dealt with
// the events.
class PointerTest : public UiTest {
 protected:
  /// Counts the clicks of the named button.
  int* Count(const std::string& name) {
    // The listener keeps a bare pointer to its counter. Each int has its own allocation, so that
    // pointer stays good when the vector grows with a later call.
    counts.push_back(std::make_unique<int>(0));
    int* n = counts.back().get();
    // Call this after the canvas is loaded and while the button is active, since Find has to
    // return it. A canvas loaded anew has new buttons and needs new counters.
    GameObject::Find(name)->GetComponent<Button>()->onClick().AddListener([n] { ++*n; });
    return n;
  }
  // Owns the counters for the length of the test; the pointers that Count returns are only
  // borrowed.
  std::vector<std::unique_ptr<int>> counts;
};

TEST_F(PointerTest, PointerOverRaycastTargetsOfActiveCanvases) {
  LoadCanvas(R"({"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
                   {"type": "Image"}]},
                 {"name": "Decoration", "position": [0, 400, 0], "components": [
                   {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image", "raycastTarget": false}]},
                 {"name": "Hidden", "active": false, "position": [0, -400, 0], "components": [
                   {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"}]})");
  struct Case {
    const char* where;
    Vec2 point;
    bool over;
  };
  // The panel covers 220 to 320 across and 455 to 505 down, and its edge belongs to it: (320, 505)
  // hits while 321 misses. The decoration, at y = 400, is centred on 480 - 200 = 280, the hidden
  // panel on 680.
  const Case cases[] = {
      {"on the panel", {270, 480}, true},
      {"on the panel's edge", {320, 505}, true},
      {"just off the panel", {321, 480}, false},
      {"on an image that is no raycast target", {270, 280}, false},
      {"on an inactive object", {270, 680}, false},
  };
  for (const Case& c : cases) {
    // The frame takes in the move before the pointer is asked about.
    Move(c.point);
    world.Frames(1);
    EXPECT_EQ(EventSystem::IsPointerOverGameObject(), c.over) << c.where;
  }
  // The last case left the pointer elsewhere, so it goes back onto the panel first. No frame runs
  // after the canvas is disabled: the answer has to change at once.
  Move({270, 480});
  world.Frames(1);
  GameObject::Find("Canvas")->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject()) << "the canvas is disabled";
}

TEST_F(PointerTest, FingerIdAsksForThatTouch) {
  LoadCanvas(R"({"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
                   {"type": "Image"}]})");
  // Two fingers are down together, one in a bare corner and one on the panel, so an answer that
  // ignored the id would be wrong for one of them.
  Input::Queue(InputEvent::TouchDown(7, {10, 10}));
  Input::Queue(InputEvent::TouchDown(8, {270, 480}));
  world.Frames(1);
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(7));
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(8));
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(9)) << "no such finger";
}

// A tap whose click closes the menu under it, press and release in one frame: the game's
// components run after the click, and still learn that the press came down on the interface.
TEST_F(PointerTest, ATapThatClosesItsMenuStillCameDownOnTheInterface) {
  LoadCanvas(ButtonJson("Close", 0, 0));
  GameObject* close = GameObject::Find("Close");
  // The listener hides its own button, so by the time the frame ends nothing is left under the
  // pointer.
  close->GetComponent<Button>()->onClick().AddListener([close] { close->SetActive(false); });
  Press({270, 480});
  Release({270, 480});
  world.Frames(1);
  ASSERT_FALSE(close->activeSelf()) << "the click closed it";
  // The two questions differ: this one is about where the frame's press came down, the next about
  // what is under the pointer now.
  EXPECT_TRUE(EventSystem::IsPressOverGameObject()) << "in the frame of the press";
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject()) << "nothing is under the pointer now";
  world.Frames(1);
  EXPECT_FALSE(EventSystem::IsPressOverGameObject()) << "no press in the next frame";
}

TEST_F(PointerTest, ClickIsAPressAndAReleaseOnTheSameButton) {
  LoadCanvas(ButtonJson("A", 0, 0) + "," + ButtonJson("B", 0, 300));
  int* a = Count("A");
  int* b = Count("B");
  // A covers 455 to 505 down and B 305 to 355, so they do not overlap and each point belongs to
  // one button at most.
  const Vec2 onA{270, 480}, onB{270, 330}, outside{20, 20};
  struct Case {
    const char* what;
    Vec2 press, release;
    int clicksA, clicksB;
  };
  const Case cases[] = {
      {"press and release on A", onA, onA, 1, 0},
      {"press outside, release on A", outside, onA, 0, 0},
      {"press on A, release outside", onA, outside, 0, 0},
      {"press on A, release on B", onA, onB, 0, 0},
      {"press on B, release on B", onB, onB, 0, 1},
  };
  // Press, move and release each get a frame of their own, as in a slow drag. The cases share one
  // canvas, so a press left over from one of them would spoil the counts of the next.
  for (const Case& c : cases) {
    *a = *b = 0;
    Press(c.press);
    world.Frames(1);
    Move(c.release);
    world.Frames(1);
    Release(c.release);
    world.Frames(1);
    EXPECT_EQ(*a, c.clicksA) << c.what;
    EXPECT_EQ(*b, c.clicksB) << c.what;
  }
}

TEST_F(PointerTest, PressAndReleaseWithinOneFrameClick) {
  LoadCanvas(ButtonJson("A", 0, 0));
  int* a = Count("A");
  // Both events wait for the same frame. The click must not depend on a frame that sees the button
  // held down.
  Press({270, 480});
  Release({270, 480});
  world.Frames(1);
  EXPECT_EQ(*a, 1);
}

TEST_F(PointerTest, ButtonThatIsNotInteractableNeitherClicksNorPassesThePress) {
  // Both buttons have the same place and size; "Over" comes later in the tree and so lies on top.
  LoadCanvas(ButtonJson("Under", 0, 0) + "," +
             ButtonJson("Over", 0, 0, R"(, "interactable": false)"));
  int* under = Count("Under");
  int* over = Count("Over");
  Click({270, 480});
  EXPECT_EQ(*over, 0);
  EXPECT_EQ(*under, 0) << "the element on top takes the press";
  // The same click at the same point now counts, which shows that the setting alone had stopped
  // it.
  GameObject::Find("Over")->GetComponent<Button>()->SetInteractable(true);
  Click({270, 480});
  EXPECT_EQ(*over, 1);
}

// The top-most raycast target under the pointer takes the press, button or not: a blocker image
// over an upgrade button (shown while it cannot be afforded) or a pop-up's panel keeps presses
// from the buttons beneath, while decorations that are no raycast target let them through.
TEST_F(PointerTest, WhatLiesOnTopOfAButtonDecidesWhetherItIsClicked) {
  struct Case {
    const char* what;
    std::string over;  // the object laid over the button, later in the tree
    bool clicked;
    bool overInterface;
  };
  // `fields` is put inside the Image's object, so it needs its leading comma. The blocker is as
  // large as the button and half transparent, which does not matter for the press.
  const auto blocker = [](const std::string& fields) {
    return R"({"name": "Blocker", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
              {"type": "Image", "color": [0, 0, 0, 0.5])" +
           fields + "}]}";
  };
  // The small blocker covers 20x20 pixels, from 260 to 280 across, and the click at 270 falls on
  // it. Even where the press goes through, the pointer is over the interface, because the button
  // itself is there.
  const Case cases[] = {
      {"a blocker image takes the press", blocker(""), false, true},
      {"a blocker smaller than the button still takes the press where it lies",
       R"({"name": "Blocker", "components": [{"type": "RectTransform", "sizeDelta": [40, 40]},
          {"type": "Image"}]})",
       false, true},
      {"an image that is no raycast target lets the press through",
       blocker(R"(, "raycastTarget": false)"), true, true},
      {"a text label on top takes the press like an image",
       R"({"name": "Blocker", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
          {"type": "TextLabel", "text": "10"}]})",
       false, true},
      {"a blocker that is inactive lets the press through",
       R"({"name": "Blocker", "active": false, "components": [
          {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"}]})",
       true, true},
  };
  for (const Case& c : cases) {
    LoadCanvas(ButtonJson("Upgrade", 0, 0) + "," + c.over);
    // Each case loads its own button, so the counter is attached anew after the load.
    int* clicks = Count("Upgrade");
    Move({270, 480});
    world.Frames(1);
    EXPECT_EQ(EventSystem::IsPointerOverGameObject(), c.overInterface) << c.what;
    Click({270, 480});
    EXPECT_EQ(*clicks, c.clicked ? 1 : 0) << c.what;
    // Objects are found by name, so the old canvas is destroyed, and a frame run, before the next
    // case loads another of the same name.
    Destroy(GameObject::Find("Canvas"));
    world.Frames(1);
  }
}

TEST_F(PointerTest, OverlappingButtonsTheTopOneGetsTheClick) {
  struct Case {
    const char* what;
    std::string scene;
    const char* clicked;
  };
  // The click comes at x = 280. "First" covers 220 to 320 and "Second", moved by 50 units, 245 to
  // 345, so the point is on both. In the last case the icon is hit but has no button, and the
  // press goes up to its parent.
  const Case cases[] = {
      {"later sibling on top", ButtonJson("First", 0, 0) + "," + ButtonJson("Second", 50, 0),
       "Second"},
      {"a child over its parent",
       R"({"name": "Parent", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]},
          {"type": "Image"}, {"type": "Button"}], "children": [)" +
           ButtonJson("Child", 0, 0) + "]}",
       "Child"},
      {"a text or icon inside a button passes to the button",
       R"({"name": "Holder", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]},
          {"type": "Image"}, {"type": "Button"}], "children": [{"name": "Icon",
          "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})",
       "Holder"},
  };
  for (const Case& c : cases) {
    LoadCanvas(c.scene);
    // The listeners refer to this map, which lasts for one case only; the canvas that holds them
    // is destroyed before the case ends.
    std::map<std::string, int> clicks;
    for (Button* b : GameObject::Find("Canvas")->GetComponentsInChildren<Button>()) {
      const std::string name = b->gameObject()->name();
      // The name is copied into the listener because the local string is gone after this turn of
      // the loop; the map is shared by reference.
      b->onClick().AddListener([&clicks, name] { ++clicks[name]; });
    }
    Click({280, 480});
    // Checked before the lookup below, since operator[] would add an entry for a name that was
    // never clicked. One entry means no other button got the click.
    EXPECT_EQ(clicks.size(), 1u) << c.what;
    EXPECT_EQ(clicks[c.clicked], 1) << c.what;
    Destroy(GameObject::Find("Canvas"));
    world.Frames(1);
  }
}

TEST_F(PointerTest, HigherSortOrderCanvasIsOnTop) {
  // "Top" stands first in the scene, where tree order alone would put it beneath. Only its higher
  // sorting order brings it up.
  world.Load(R"({"objects": [
      {"name": "Top", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [)" +
             ButtonJson("OnTop", 0, 0) + R"(]},
      {"name": "Bottom", "components": [{"type": "Canvas", "sortingOrder": 1}], "children": [)" +
             ButtonJson("Below", 0, 0) + "]}]}");
  int* top = Count("OnTop");
  int* below = Count("Below");
  Click({270, 480});
  EXPECT_EQ(*top, 1);
  EXPECT_EQ(*below, 0);
  GameObject::Find("Top")->SetActive(false);  // found while still active
  // With the upper canvas inactive, the same point now reaches the button that was covered.
  Click({270, 480});
  EXPECT_EQ(*below, 1) << "an inactive canvas catches nothing";
}

// A canvas drawn through the interface camera ("UI Cam") lies under every overlay canvas,
// whatever its sort order; among camera canvases the order counts as among overlays.
TEST_F(PointerTest, CameraCanvasesLieUnderOverlayCanvases) {
  // The camera canvas has order 50 against 0 for the overlay, so it would win if the sorting order
  // alone decided.
  world.Load(R"({"objects": [
      {"id": "uicam", "name": "UI Cam", "tag": "UI Cam"},
      {"name": "Through Camera", "components": [{"type": "Canvas", "renderMode": 1,
         "worldCamera": "#uicam", "sortingOrder": 50}], "children": [)" +
             ButtonJson("Camera Button", 0, 0) + "," + ButtonJson("Camera Only", 0, 300) + R"(]},
      {"name": "Overlay", "components": [{"type": "Canvas", "sortingOrder": 0}], "children": [)" +
             ButtonJson("Overlay Button", 0, 0) + "]}]}");
  // The list runs from the bottom canvas to the top one. Its size is asserted before the elements
  // are used.
  const std::vector<Canvas*> order = Canvas::DrawOrder();
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0]->gameObject()->name(), "Through Camera") << "drawn first, so beneath";
  EXPECT_EQ(order[0]->worldCamera(), GameObject::Find("UI Cam"));
  int* overlay = Count("Overlay Button");
  int* underneath = Count("Camera Button");
  int* alone = Count("Camera Only");
  Click({270, 480});
  EXPECT_EQ(*overlay, 1);
  EXPECT_EQ(*underneath, 0);
  // Canvas y = 300 is 330 in the window, where only the camera canvas has a button.
  Click({270, 330});
  EXPECT_EQ(*alone, 1) << "where no overlay lies, the camera canvas takes the press";
}

// Everything under a point, top-most first: what is drawn later lies on top (a later sibling
// over an earlier one and its children, a child over its parent), and an inactive branch holds
// nothing.
TEST_F(PointerTest, AllHitsComeTopMostFirst) {
  // The boxes give no position, so all of them cover the same spot and only the tree decides their
  // order.
  const std::string box = R"("components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
                              {"type": "Image"}])";
  LoadCanvas(R"({"name": "Panel", )" + box + R"(, "children": [
                   {"name": "First", )" +
             box + R"(, "children": [{"name": "Inner", )" + box + R"(}]},
                   {"name": "Off", "active": false, )" +
             box + R"(},
                   {"name": "Second", )" +
             box + R"(}]},
                 {"name": "Last", )" +
             box + "}");
  std::vector<std::string> names;
  for (const Graphic* g : EventSystem::RaycastAll({270, 480}))
    names.push_back(g->gameObject()->name());
  // Drawing goes Panel, First, Inner, Second, Last, and the hits come back in reverse. "Off" is
  // missing because it is inactive.
  EXPECT_EQ(names, (std::vector<std::string>{"Last", "Second", "Inner", "First", "Panel"}));
  // The single raycast must agree with the head of the full list.
  EXPECT_EQ(EventSystem::Raycast({270, 480})->gameObject()->name(), "Last");
}

TEST_F(PointerTest, HitsFollowTurnAndScale) {
  // 200x100 turned a quarter: 50 px wide, 100 px high on screen around the centre.
  LoadCanvas(R"({"name": "Turned", "rotation": [0, 0, 90], "components": [
                   {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"}]},
                 {"name": "Shrunk", "position": [0, 600, 0], "scale": [0.1, 0.1, 1], "components": [
                   {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"}]})");
  // Unturned, the box would reach only from 455 to 505 down and from 220 to 320 across. So 525
  // hits and 310 misses only if the turn is taken into account.
  EXPECT_NE(EventSystem::Raycast({270, 525}), nullptr);
  EXPECT_EQ(EventSystem::Raycast({310, 480}), nullptr);
  // At a tenth of its size the second box is 10 pixels wide around (270, 180), from 265 to 275.
  // The point at 280 would still hit it at full size.
  EXPECT_NE(EventSystem::Raycast({274, 180}), nullptr);
  EXPECT_EQ(EventSystem::Raycast({280, 180}), nullptr);
}

TEST_F(PointerTest, HitsFollowTheFramesOfParentsWithoutGraphics) {
  // Moved 100 units (50 px) right and doubled: the 50-unit square spans 295 to 345 px across.
  LoadCanvas(R"({"name": "Holder", "position": [100, 0, 0], "scale": [2, 2, 1], "children": [
                   {"name": "Between", "components": [{"type": "RectTransform"}], "children": [
                     {"name": "Inside", "components": [
                       {"type": "RectTransform", "sizeDelta": [50, 50]}, {"type": "Image"}]}]}]})");
  // With the scale lost the square would end at 332.5, and with the move lost at 295, so 343 hits
  // only when both reach the grandchild.
  const Graphic* hit = EventSystem::Raycast({343, 480});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->gameObject()->name(), "Inside");
  EXPECT_EQ(EventSystem::Raycast({348, 480}), nullptr);
  // Without the parent's move this point would lie inside, as the doubled square would span 245 to
  // 295.
  EXPECT_EQ(EventSystem::Raycast({292, 480}), nullptr);
}

TEST_F(PointerTest, PressedTintWhileHeldAndDisabledTint) {
  // The pressed colour is given in the data, so the check below does not lean on a default.
  LoadCanvas(ButtonJson("A", 0, 0, R"(, "pressedColor": [0.5, 0.5, 0.5, 1])"));
  Button* a = GameObject::Find("A")->GetComponent<Button>();
  EXPECT_EQ(a->currentTint(), Color(1.0f));
  Press({270, 480});
  world.Frames(1);
  EXPECT_TRUE(a->isPressed());
  EXPECT_EQ(a->currentTint(), Color(0.5f, 0.5f, 0.5f, 1.0f));
  Release({270, 480});
  world.Frames(1);
  EXPECT_FALSE(a->isPressed());
  // The tint is read straight after the change, with no frame between.
  a->SetInteractable(false);
  EXPECT_EQ(a->currentTint(), a->disabledColor());
}

TEST_F(PointerTest, ButtonMadeInactiveDuringThePressDoesNotClick) {
  LoadCanvas(ButtonJson("A", 0, 0));
  int* a = Count("A");
  Press({270, 480});
  world.Frames(1);
  // Kept while the button is active, because Find would not return it once it is switched off.
  GameObject* button = GameObject::Find("A");
  button->SetActive(false);
  // The frame passes with the button inactive. It is then switched on again before the release, so
  // a missing click can only mean that the press was forgotten, not that the button was absent.
  world.Frames(1);
  button->SetActive(true);
  Release({270, 480});
  world.Frames(1);
  EXPECT_EQ(*a, 0);
}

TEST_F(PointerTest, ClickActionsBoundFromData) {
  // The action names its target by an id and a component type, and that id stands after the
  // components in the same object, so it cannot depend on the order of the keys. The button
  // switches itself off when clicked, which makes the action visible without any listener in code.
  world.Load(R"({"objects": [{"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"id": "target", "name": "Target", "active": false},
        {"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
          {"type": "Image"}, {"type": "Button", "onClick": [
            {"target": "#a/Button", "action": "SetInteractable", "arg": false}]}], "id": "a"}]}]})");
  Button* a = GameObject::Find("A")->GetComponent<Button>();
  Click({270, 480});
  EXPECT_FALSE(a->interactable()) << "the bound action ran";
}

}  // namespace
}  // namespace engine::test
