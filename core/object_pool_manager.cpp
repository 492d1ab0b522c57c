/*
 * Destroys a ball pool's copies apart from three kept by name, then drops the pool through
 * ErasePool, which also clears the cached last-found pointer if it refers to this pool.
 */
#include "core/object_pool_manager.h"

void ObjectPoolManager_Ball::DeleteObject(const std::string& filePath,
                                          const std::string& fileName) {
  auto it = objectPools.find(filePath + "/" + fileName);
  if (it == objectPools.end()) return;
  for (auto& ref : it->second.instances) {
    zv::Node* copy = ref.get();
    if (copy == nullptr || copy->is_destroying()) continue;
    const std::string& n = copy->name();
    if (n == "ball_firstdown (Instance)" || n == "ball_refelct (Instance)" ||
        n == "ball_waiting (Instance)")
      continue;
    zv::Node::Destroy(copy);
  }
  ErasePool(it);
}
