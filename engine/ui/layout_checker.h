#pragma once
#include <string>
#include <vector>

namespace engine {

/// One fault of an interface as it shows on the current screen.
struct LayoutProblem {
  enum class Kind {
    OutsideScreen,   // a shown element reaches past an edge of the screen
    ButtonsOverlap,  // two buttons that can be pressed cover each other
    TextOverflow,    // a text runs out of its rectangle
    ButtonTooSmall,  // a button smaller than a finger (in reference pixels)
    PanelShort       // a modal panel's own backdrop leaves bands of the screen bare
  };
  Kind kind = Kind::OutsideScreen;
  std::string element;  // the object's path from its canvas, e.g. "Canvas/Shop/Close Shop"
  std::string other;    // the second button of an overlap, else empty
  std::string detail;   // how far, how large: for a reader

  /// "outside the screen: Canvas/Shop/Close Shop (...)" and the like.
  std::string ToText() const;
};

/// "outside the screen", "buttons overlap", "text overflows", "button too small" or "panel
/// leaves bands bare".
const char* LayoutProblemName(LayoutProblem::Kind kind);

/// Finds what a player would see wrong with the interface on the current screen (Screen's size),
/// as the scene stands now: every shown element (an enabled graphic on an active object that
/// draws something visible, as masks clip it) that reaches outside the screen, unless it covers
/// the whole screen (a backdrop may bleed); every two buttons that can be pressed now (active,
/// enabled, interactable, and at their middle not under a panel or an open modal panel they are
/// not part of) whose rectangles overlap; every text whose letters run out of its rectangle; every
/// button whose rectangle is smaller than `minButtonSize` reference pixels (canvas units) either
/// way; every open modal panel whose own graphic (its dimmer) does not cover the whole screen.
/// Tolerances of a pixel keep edges that touch from counting.
class LayoutChecker {
 public:
  static std::vector<LayoutProblem> Check(float minButtonSize = 130.0f);
};

}  // namespace engine
