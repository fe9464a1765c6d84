#include "engine/ui/scroll_rect.h"

#include "engine/ui/rect_transform.h"

namespace engine {

void ScrollRect::Describe(TypeBuilder<ScrollRect>& t) {
  t.Field("content", &ScrollRect::content_)
      .Field("horizontal", &ScrollRect::horizontal_)
      .Field("vertical", &ScrollRect::vertical_);
}

}  // namespace engine
