#pragma once
// Fixed pools of template copies, made once (at boot) and reused: a pool is keyed by the
// template's folder and name joined with "/", grows only by a further CreatePool, and hands
// out the first inactive copy in creation order — or nothing, which callers must handle. The
// search looks only at copies that may be free (PoolSlots), so it costs little however many
// copies are in use.
// Three managers of one design: the main one, one for balls and one for item effects.
#include <bit>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_kinds.h"
#include "core/resource_manager.h"
#include "core/singleton.h"

// The copies of one pool that may be free, a bit each in creation order, so that the search
// for the first free copy passes over those in use without looking at them. A clear bit is a
// copy that is destroyed, or in use with its mark enabled: the mark's OnDisable sets the bit
// again before that copy can be free. A set bit is only a maybe: the search checks the copy.
struct PoolSlots {
  std::vector<uint64_t> maybe_free;
  size_t count = 0;
  void Append() {
    if (count % 64 == 0) maybe_free.push_back(0);
    Set(count++);
  }
  void Set(size_t i) { maybe_free[i / 64] |= uint64_t{1} << (i % 64); }
  void Clear(size_t i) { maybe_free[i / 64] &= ~(uint64_t{1} << (i % 64)); }
};

// The mark a copy carries to show it belongs to a pool (the templates carry it). Its copy's
// deactivation tells the pool that the copy may be free again.
class PooledObject : public zv::Component {
 public:
  static constexpr uint32_t kKind = kPooledObjectKind;
  using KindClass = PooledObject;
  PooledObject() { add_kind_bits(kKind); }

  void OnEnable() override { enabled_seen_ = true; }
  void OnDisable() override {
    enabled_seen_ = false;
    if (auto slots = slots_.lock()) slots->Set(slot_);
  }
  // Enabled since its last OnEnable: an OnDisable comes before its copy can be free.
  bool enabled_seen() const { return enabled_seen_; }
  void Enlist(const std::shared_ptr<PoolSlots>& slots, size_t slot) {
    slots_ = slots;
    slot_ = slot;
  }

 private:
  std::weak_ptr<PoolSlots> slots_;
  size_t slot_ = 0;
  bool enabled_seen_ = false;
};

// A pool's key is its template's folder and name joined with "/". A copy is taken many times
// a frame, so the lookup compares the two parts with the kept keys in place of joining them,
// in the order of the joined text.
struct PoolKeyParts {
  std::string_view folder, name;
};
struct PoolKeyLess {
  using is_transparent = void;
  bool operator()(const std::string& a, const std::string& b) const { return a < b; }
  bool operator()(const std::string& key, PoolKeyParts parts) const {
    return CompareJoined(key, parts) < 0;
  }
  bool operator()(PoolKeyParts parts, const std::string& key) const {
    return CompareJoined(key, parts) > 0;
  }
  // key == folder + "/" + name, told apart by the lengths first.
  static bool IsJoined(std::string_view key, PoolKeyParts parts) {
    const size_t n = parts.folder.size();
    return key.size() == n + 1 + parts.name.size() && key[n] == '/' &&
           key.substr(n + 1) == parts.name && key.substr(0, n) == parts.folder;
  }
  // key against folder + "/" + name, as std::string's compare would answer.
  static int CompareJoined(std::string_view key, PoolKeyParts parts) {
    for (std::string_view part : {parts.folder, std::string_view("/"), parts.name}) {
      const size_t n = std::min(key.size(), part.size());
      if (const int c = key.substr(0, n).compare(part.substr(0, n)); c != 0) return c;
      if (key.size() < part.size()) return -1;
      key.remove_prefix(n);
    }
    return key.empty() ? 0 : 1;
  }
};

template <class Derived>
class ObjectPoolManagerBase : public Singleton<Derived> {
 public:
  struct ObjectPool {
    std::string fullPath;
    const PrefabAsset* source = nullptr;
    std::vector<zv::Ref<zv::Node>> instances;
    float source_rotation = 0.0f;
    zv::Vec3 source_scale{1, 1, 1};
    std::vector<PooledObject*> marks;  // each copy's mark, or null (a template without one)
    std::shared_ptr<PoolSlots> slots = std::make_shared<PoolSlots>();

    // In use, and sure to tell its mark when it stops being.
    bool KnownInUse(size_t i) const {
      return marks[i] != nullptr && marks[i]->enabled_seen() && instances[i]->active_self();
    }
    // Calls visit(i, copy) for each copy that may be free, in creation order, until it answers
    // true; forgets the destroyed copies and those known to be in use on the way.
    template <class Visit>
    void ForEachMaybeFree(Visit&& visit) {
      std::vector<uint64_t>& words = slots->maybe_free;
      for (size_t w = 0; w < words.size(); ++w) {
        for (uint64_t bits = words[w]; bits != 0; bits &= bits - 1) {
          const size_t i = w * 64 + static_cast<size_t>(std::countr_zero(bits));
          zv::Node* copy = instances[i].get();
          if (copy == nullptr || copy->is_destroying() || KnownInUse(i)) {
            slots->Clear(i);
            continue;
          }
          if (visit(i, copy)) return;
        }
      }
    }
  };

  static inline const zv::Vec3 INITIAL_POSITION{1000.0f, 1000.0f, 1000.0f};
  std::map<std::string, ObjectPool, PoolKeyLess> objectPools;

  void Awake() override { this->node()->MarkPersistent(); }

  // False when the template is missing (the key then has an empty pool).
  bool CreatePool(const std::string& filePath, const std::string& fileName, int size) {
    const std::string key = filePath + "/" + fileName;
    auto it = objectPools.find(key);
    if (it == objectPools.end()) {
      ObjectPool pool;
      pool.fullPath = key;
      pool.source = ResourceManager::Load<PrefabAsset>(filePath, fileName);
      it = objectPools.emplace(key, std::move(pool)).first;
    }
    ObjectPool& pool = it->second;
    if (pool.source == nullptr) return false;
    for (int i = 0; i < size; ++i) {
      zv::Node* copy = pool.source->Instantiate(this->node());
      if (copy == nullptr) break;
      if (pool.instances.empty()) {
        pool.source_rotation = copy->local_rotation();
        pool.source_scale = copy->local_scale();
      }
      copy->set_position(INITIAL_POSITION);
      PooledObject* mark = copy->GetComponent<PooledObject>();
      if (mark != nullptr) mark->Enlist(pool.slots, pool.instances.size());
      pool.slots->Append();
      pool.marks.push_back(mark);
      copy->SetActive(false);
      pool.instances.emplace_back(copy);
    }
    return true;
  }

  // The first free copy, placed under `parent_` at `position` (local or world); null when
  // there is no pool for the key or no free copy.
  zv::Node* GetObject(std::string_view filePath, std::string_view fileName, zv::Vec3 position,
                      bool pos_local, zv::Node* parent_) {
    ObjectPool* found = FindPool(filePath, fileName);
    if (found == nullptr) return nullptr;
    ObjectPool& pool = *found;
    const bool board = IsBoardRequest(parent_);
    zv::Node* chosen = nullptr;
    size_t chosen_slot = 0;
    pool.ForEachMaybeFree([&](size_t i, zv::Node* copy) {
      if (!IsFreeFor(copy, parent_, board)) return false;
      chosen = copy;
      chosen_slot = i;
      return true;
    });
    if (chosen == nullptr) return nullptr;
    chosen->SetActive(true);
    chosen->SetParent(parent_);
    if (pos_local) {
      chosen->set_local_position(position);
    } else {
      chosen->set_position(position);
    }
    const float parent_rotation = chosen->parent() != nullptr ? chosen->parent()->rotation() : 0.0f;
    chosen->set_local_rotation(pool.source_rotation - parent_rotation);
    chosen->set_local_scale(pool.source_scale);
    if (pool.KnownInUse(chosen_slot)) pool.slots->Clear(chosen_slot);
    return chosen;
  }

  // How many copies GetObject would hand out one after another for `parent_` (null: any
  // parent), so a caller about to take many can first add what the pool lacks.
  int FreeCount(std::string_view filePath, std::string_view fileName, const zv::Node* parent_) {
    ObjectPool* pool = FindPool(filePath, fileName);
    if (pool == nullptr) return 0;
    const bool board = IsBoardRequest(parent_);
    int n = 0;
    pool->ForEachMaybeFree([&](size_t, zv::Node* copy) {
      n += IsFreeFor(copy, parent_, board) ? 1 : 0;
      return false;
    });
    return n;
  }

  // Parks a pooled copy under this manager again; destroys an object without the mark.
  void ReleaseObject(zv::Node* copy) {
    if (copy == nullptr || copy->is_destroying()) return;
    if (copy->GetComponent<PooledObject>() == nullptr) {
      zv::Node::Destroy(copy);
      return;
    }
    copy->SetActive(false);
    copy->SetParent(this->node());
  }

  // Detaches the manager from any parent and keeps it across scene loads.
  void ChangeParent() {
    this->node()->SetParent(nullptr);
    this->node()->MarkPersistent();
  }

  // Live copies of a pool (tests and diagnostics).
  int LiveCount(const std::string& filePath, const std::string& fileName) const {
    auto it = objectPools.find(filePath + "/" + fileName);
    if (it == objectPools.end()) return 0;
    int n = 0;
    for (const auto& ref : it->second.instances) n += ref && !ref->is_destroying() ? 1 : 0;
    return n;
  }

 protected:
  // Forgets a pool; the only way one leaves objectPools.
  void ErasePool(typename decltype(objectPools)::iterator it) {
    if (&it->second == last_found_) last_found_ = nullptr;
    objectPools.erase(it);
  }

  static bool IsBoardContainer(const std::string& name) {
    return name == "BrickContainer" || name == "ItemContainer" || name == "WallContainer";
  }
  // A live inactive copy; for a board container, not one the board has only hidden (those
  // still sit in a container).
  static bool IsBoardRequest(const zv::Node* parent_) {
    return parent_ != nullptr && IsBoardContainer(parent_->name());
  }
  static bool IsFreeFor(const zv::Node* copy, const zv::Node* parent_, bool board) {
    if (copy == nullptr || copy->is_destroying() || copy->active_self()) return false;
    if (!board) return true;
    const zv::Node* p = copy->parent();
    return p != parent_ && (p == nullptr || !IsBoardContainer(p->name()));
  }

 private:
  // The pool of a key, or null. Callers mostly take many copies of one pool in a row (a
  // volley's balls, a row's bricks, a blast's bursts), so the last pool found is kept and
  // checked first; a map entry stays where it is until ErasePool.
  ObjectPool* FindPool(std::string_view filePath, std::string_view fileName) {
    const PoolKeyParts parts{filePath, fileName};
    if (last_found_ != nullptr && PoolKeyLess::IsJoined(last_found_->fullPath, parts))
      return last_found_;
    auto it = objectPools.find(parts);
    if (it == objectPools.end()) return nullptr;
    last_found_ = &it->second;
    return last_found_;
  }

  ObjectPool* last_found_ = nullptr;
};

class ObjectPoolManager : public ObjectPoolManagerBase<ObjectPoolManager> {
 public:
  static constexpr int DEFAULT_POOL_SIZE = 10;
};

class ObjectPoolManager_Effect_Item : public ObjectPoolManagerBase<ObjectPoolManager_Effect_Item> {
 public:
  static constexpr int DEFAULT_POOL_SIZE = 10;
};

class ObjectPoolManager_Ball : public ObjectPoolManagerBase<ObjectPoolManager_Ball> {
 public:
  static constexpr int DEFAULT_POOL_SIZE = 20;
  // Destroys the pool's copies (except the launcher, aim and waiting balls) and forgets the
  // pool, so it can be made again from a new skin's template.
  void DeleteObject(const std::string& filePath, const std::string& fileName);
};
