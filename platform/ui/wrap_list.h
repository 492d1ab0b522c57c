#pragma once
// A list that shows a long run of entries with a fixed set of row objects: the rows are the
// children of this node, laid out one item size apart (downwards for a vertical list, to the
// right for a horizontal one); as the scroll view moves, a row that leaves one end of the view
// jumps to the other end and is asked to draw the entry it now stands for.
#include <functional>
#include <vector>

#include "platform/engine/component.h"

namespace zv {

class ScrollView;
class UiRoot;

// Base of row components: UpdateData draws entry `index`.
class ListRow : public Component {
 public:
  virtual void UpdateData(int index) { shown_index = index; }
  int shown_index = -1;
};

class WrapList : public Component {
 public:
  float item_size = 100.0f;
  bool horizontal = false;
  int count = 0;  // entries; 0 means no end
  std::vector<std::function<void(Node* row, int row_position, int index)>> on_update_item;

  int execution_order() const override { return 9500; }
  void Deserialize(FieldReader& f) override;
  void Start() override;
  void LateUpdate() override;

  // Places the rows at entries 0, 1, 2, ... and redraws them.
  void SortAndReposition();
  // Moves rows that left the view to the other end; true when all rows stand for entries.
  virtual bool WrapContent();
  // Entry shown by a row (from its position), and the local position of an entry.
  int IndexAt(Vec3 local_position) const;
  Vec3 PositionOf(int index) const;
  // The whole list's extent in this node's units (for the scroll view's bounds).
  bool VirtualBounds(Vec2& min, Vec2& max) const;
  std::vector<Node*> rows() const;

 protected:
  virtual void UpdateItem(Node* row, int row_position, int index);
  ScrollView* scroll_view() const;
};

}  // namespace zv
