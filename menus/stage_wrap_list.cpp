/*
 * Keeps the remembered row indexes in step with the wrapping list and can lay out every row object
 * from them. WrapContent derives the indexes from the view after the base list has moved its
 * objects. UpdateScrollBar goes the other way and trusts the indexes as they stand, so they must
 * be right before it is called.
 */
#include "menus/stage_wrap_list.h"

#include <cmath>

#include "platform/engine/node.h"
#include "platform/ui/ui_root.h"

int StageWrapList::TopIndex() const {
  const zv::UiRoot* panel =
      node()->parent() != nullptr ? node()->parent()->GetComponentInParent<zv::UiRoot>() : nullptr;
  if (panel == nullptr || item_size <= 0.0f) return 0;
  const zv::Vec2 c = panel->view_center();
  const zv::Vec3 top{c.x, c.y + panel->view_size().y * 0.5f, 0.0f};
  const zv::Vec3 local = node()->InverseTransformPoint(panel->node()->TransformPoint(top));
  // Rows run towards negative y: with an item size of 140, a local y of -300 gives k = -2 and row
  // 2.
  const int k = static_cast<int>(local.y / item_size);  // toward zero
  return k < 0 ? -k : -k - 1;
}

bool StageWrapList::WrapContent() {
  // The toolkit's list redraws each row object that it moves, so every row object always
  // shows the row its place implies.
  const bool within = zv::WrapList::WrapContent();
  const int n = static_cast<int>(rows().size());
  if (n > 0) {
    MemNowIndex = TopIndex();
    int start = MemNowIndex % n;
    // The remainder keeps the sign of the index, so -3 with 17 objects gives -3 and is brought
    // back to 14.
    if (start < 0) start += n;
    MemStartIdx = start;
    MemOldIndex = MemNowIndex;
  }
  return within;
}

void StageWrapList::UpdateScrollBar() {
  const auto list = rows();
  const int n = static_cast<int>(list.size());
  for (int p = 0; p < n; ++p) {
    // With 17 objects, MemNowIndex 19 and MemStartIdx 2, objects 2 to 16 take rows 19 to 33, and
    // objects 0 and 1 take rows 34 and 35.
    const int index =
        p >= MemStartIdx ? MemNowIndex + (p - MemStartIdx) : MemNowIndex + n - MemStartIdx + p;
    list[p]->set_local_position(PositionOf(index));
    list[p]->SetActive(true);
    UpdateItem(list[p], p, index);
  }
  MemOldIndex = MemNowIndex;
}
