/*
 * Keeps a list of the enabled panels and searches the canvases for the one drawn last among them.
 * OnEnable and OnDisable maintain the list, which serves only as a quick test of whether a search
 * is needed; the order comes from walking the trees. A press of the back key runs from Back
 * through TopMostOpen to Close, noting the frame on the way so that BackTakenThisFrame can answer
 * for the rest of that frame.
 */
#include "engine/ui/modal_panel.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/run_state.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {
struct BackKeyState {
  long takenFrame = -1;  // the frame in which the back key last closed a panel
};
long& BackTakenFrame() { return RunState<BackKeyState>().takenFrame; }
// The panels whose objects are active, in no order: most frames have none, and then no tree
// need be walked to find the top-most.
std::vector<ModalPanel*>& Open() { return RunList<ModalPanel>(); }

// The last open panel in drawing order below `node` (itself included) that passes `wanted`.
template <class Wanted>
ModalPanel* LastOpen(const Node& node, Wanted wanted) {
  const GameObject* object = node.gameObject();
  // An inactive object ends the walk for its whole subtree, as nothing below it can be active.
  if (!object->activeInHierarchy()) return nullptr;
  ModalPanel* found = nullptr;
  if (ModalPanel* panel = object->GetComponent<ModalPanel>();
      panel && panel->enabled() && wanted(*panel))
    found = panel;
  // Children are looked at after their parent and later siblings replace earlier finds, so a
  // nested panel wins over the one that holds it.
  for (const Node* child : node.children())
    if (ModalPanel* inner = LastOpen(*child, wanted)) found = inner;
  return found;
}

template <class Wanted>
ModalPanel* TopMostWhere(Wanted wanted) {
  if (std::none_of(Open().begin(), Open().end(), [&](const ModalPanel* p) { return wanted(*p); }))
    return nullptr;
  ModalPanel* found = nullptr;
  for (Canvas* canvas : Canvas::DrawOrder())
    if (ModalPanel* panel = LastOpen(canvas->node(), wanted)) found = panel;
  return found;
}
}  // namespace

void ModalPanel::Describe(TypeBuilder<ModalPanel>& t) {
  t.Field("blocksBelow", &ModalPanel::blocksBelow_)
      .Field("backButton", &ModalPanel::backButton_)
      .Field("onBack", &ModalPanel::onBack_)
      .Action("Close", &ModalPanel::Close);
}

void ModalPanel::OnEnable() { Open().push_back(this); }

void ModalPanel::OnDisable() {
  std::vector<ModalPanel*>& open = Open();
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

bool ModalPanel::Holds(const Graphic& graphic) const { return Holds(graphic.node()); }

bool ModalPanel::Holds(const Node& inner) const {
  for (const Node* n = &inner; n; n = n->parent())
    if (n == &node()) return true;
  return false;
}

// With a back button set, onBack is not run and the object is not switched off here: the button's
// own actions have to do the closing.
void ModalPanel::Close() {
  if (backButton_)
    backButton_->Click();
  else if (onBack_.listenerCount() > 0)
    onBack_.Invoke();
  else
    gameObject()->SetActive(false);
}

ModalPanel* ModalPanel::TopMost() {
  return TopMostWhere([](const ModalPanel& p) { return p.blocksBelow_; });
}

ModalPanel* ModalPanel::TopMostOpen() {
  return TopMostWhere([](const ModalPanel&) { return true; });
}

bool ModalPanel::Back() {
  ModalPanel* panel = TopMostOpen();
  if (!panel) return false;
  // Noted before Close, so that the actions it runs already see the key as taken.
  BackTakenFrame() = Time::frameCount();
  panel->Close();
  return true;
}

bool ModalPanel::BackTakenThisFrame() { return BackTakenFrame() == Time::frameCount(); }

}  // namespace engine
