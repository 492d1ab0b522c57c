#include <gtest/gtest.h>

#include "core/object_pool_manager.h"
#include "core/resource_manager.h"
#include "platform/engine/random.h"
#include "tests/core/core_ui_fixture.h"

namespace {

const char* kFolder = "Prefab/Test";
const char* kThing = "PoolThing";

class PoolTest : public CoreUiTest {
 protected:
  ObjectPoolManager& pools() { return *ObjectPoolManager::Instance(); }
  zv::Node* Get(zv::Node* parent) {
    return pools().GetObject(kFolder, kThing, {5, 6, 0}, true, parent);
  }
  zv::Node* Board(const char* name) { return h.Find("UI Root")->CreateChild(name); }
};

TEST(PoolKey, PartsCompareAsTheirJoinedText) {
  // Short texts of these letters ('.' sorts before '/', '0' after it), every way round.
  std::vector<std::string> texts{""};
  for (int length = 1; length <= 3; ++length) {
    const size_t from = texts.size();
    for (size_t i = 0; i < from; ++i) {
      if (texts[i].size() != static_cast<size_t>(length - 1)) continue;
      for (char c : {'a', '/', '.', '0'}) texts.push_back(texts[i] + c);
    }
  }
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  std::vector<std::string> parts;
  for (const std::string& t : texts)
    if (t.size() <= 2) parts.push_back(t);
  for (const std::string& key : texts) {
    for (const std::string& folder : parts) {
      for (const std::string& name : parts) {
        const std::string joined = folder + "/" + name;
        ASSERT_EQ(sign(PoolKeyLess::CompareJoined(key, {folder, name})), sign(key.compare(joined)))
            << key << " against " << joined;
      }
    }
  }
}

TEST_F(PoolTest, AFixedPoolHandsOutItsCopiesOnceAndNeverGrowsByItself) {
  ASSERT_TRUE(pools().CreatePool(kFolder, kThing, 3));
  zv::Node* parent = Board("Anywhere");
  std::vector<zv::Node*> out;
  for (int i = 0; i < 3; ++i) out.push_back(Get(parent));
  for (zv::Node* n : out) ASSERT_NE(n, nullptr);
  EXPECT_EQ(Get(parent), nullptr);  // empty: nothing, and no new copy
  EXPECT_EQ(pools().LiveCount(kFolder, kThing), 3);
  // Placed as asked, with the template's rotation and scale.
  EXPECT_EQ(out[0]->parent(), parent);
  EXPECT_EQ(out[0]->local_position(), (zv::Vec3{5, 6, 0}));
  EXPECT_FLOAT_EQ(out[0]->rotation(), 30.0f);
  EXPECT_FLOAT_EQ(out[0]->local_scale().x, 2.0f);
  pools().ReleaseObject(out[1]);
  EXPECT_EQ(out[1]->parent(), pools().node());
  EXPECT_EQ(Get(parent), out[1]);
  // A copy its user merely hid is free for any parent that is not a board container.
  out[2]->SetActive(false);
  zv::Node* other = Board("Elsewhere");
  EXPECT_EQ(Get(other), out[2]);
  EXPECT_EQ(out[2]->parent(), other);
  // A further CreatePool is the only way to grow.
  ASSERT_TRUE(pools().CreatePool(kFolder, kThing, 5));
  EXPECT_EQ(pools().LiveCount(kFolder, kThing), 8);
}

TEST_F(PoolTest, HiddenBoardPiecesAreNotHandedOutAgainForTheBoard) {
  ASSERT_TRUE(pools().CreatePool(kFolder, kThing, 2));
  zv::Node* bricks = Board("BrickContainer");
  zv::Node* first = Get(bricks);
  zv::Node* second = Get(bricks);
  first->SetActive(false);  // hidden above the visible rows: still the board's
  EXPECT_EQ(pools().FreeCount(kFolder, kThing, bricks), 0);
  EXPECT_EQ(pools().FreeCount(kFolder, kThing, nullptr), 1);
  EXPECT_EQ(Get(bricks), nullptr);
  EXPECT_EQ(Get(Board("ItemContainer")), nullptr);
  EXPECT_EQ(Get(Board("Effects")), first);  // but free for anyone else
  pools().ReleaseObject(second);
  EXPECT_EQ(Get(bricks), second);  // parked again: free for the board too
}

// The pool's answer against a walk over every copy in creation order, through random takes,
// releases, hides, moves, destroys and growth, some behind the pool's back and some under a
// parent switched off and on.
TEST_F(PoolTest, TheFirstFreeCopyIsFoundAsAWalkOverAllCopiesWouldFindIt) {
  ASSERT_TRUE(pools().CreatePool(kFolder, kThing, 70));
  auto& pool = pools().objectPools.at(std::string(kFolder) + "/" + kThing);
  const auto is_container = [](const zv::Node* n) {
    return n != nullptr && (n->name() == "BrickContainer" || n->name() == "ItemContainer" ||
                            n->name() == "WallContainer");
  };
  const auto walk = [&](const zv::Node* parent) -> zv::Node* {
    for (const auto& ref : pool.instances) {
      zv::Node* copy = ref.get();
      if (copy == nullptr || copy->is_destroying() || copy->active_self()) continue;
      if (is_container(parent) && (copy->parent() == parent || is_container(copy->parent())))
        continue;
      return copy;
    }
    return nullptr;
  };
  const std::vector<zv::Node*> parents{Board("BrickContainer"), Board("ItemContainer"),
                                       Board("WallContainer"), Board("Effects"), nullptr};
  zv::Node* switched = parents[3];
  zv::Random random(11);
  const auto pick = [&](size_t n) { return static_cast<size_t>(random.NextU32() % n); };
  for (int step = 0; step < 4000; ++step) {
    zv::Node* copy = pool.instances[pick(pool.instances.size())].get();
    zv::Node* parent = parents[pick(parents.size())];
    switch (pick(10)) {
      case 0:
      case 1:
      case 2: {
        zv::Node* want = walk(parent);
        ASSERT_EQ(Get(parent), want) << "step " << step;
        break;
      }
      case 3:
        if (copy != nullptr) pools().ReleaseObject(copy);
        break;
      case 4:
        if (copy != nullptr) copy->SetActive(false);  // hidden, or put down without a release
        break;
      case 5:
        if (copy != nullptr) copy->SetActive(true);
        break;
      case 6:
        if (copy != nullptr && parent != nullptr) copy->SetParent(parent);
        break;
      case 7:
        switched->SetActive(!switched->active_self());
        break;
      case 8:
        if (copy != nullptr && pick(8) == 0) zv::Node::DestroyImmediate(copy);
        break;
      case 9:
        if (pick(40) == 0) {
          ASSERT_TRUE(pools().CreatePool(kFolder, kThing, 3));
        }
        break;
    }
    if (step % 97 == 0) {
      int free = 0;
      for (const auto& ref : pool.instances) {
        const zv::Node* c = ref.get();
        free +=
            c != nullptr && !c->is_destroying() && !c->active_self() && !is_container(c->parent());
      }
      ASSERT_EQ(pools().FreeCount(kFolder, kThing, parents[0]), free) << "step " << step;
    }
  }
}

TEST_F(PoolTest, MissingTemplatesUnmarkedObjectsAndUnknownKeysAreHandled) {
  EXPECT_FALSE(pools().CreatePool(kFolder, "NoSuchThing", 4));
  ASSERT_TRUE(pools().CreatePool(kFolder, kThing, 1));
  // Each request finds its own pool, whichever was asked for before it.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(pools().GetObject(kFolder, "NoSuchThing", {}, false, nullptr), nullptr);
    EXPECT_EQ(pools().GetObject(kFolder, "NeverPooled", {}, false, nullptr), nullptr);
    zv::Node* copy = Get(nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(pools().FreeCount(kFolder, "NoSuchThing", nullptr), 0);
    pools().ReleaseObject(copy);
    // The key is the joined text, however it is split.
    EXPECT_EQ(pools().GetObject("Prefab", "Test/PoolThing", {}, false, nullptr), copy);
    pools().ReleaseObject(copy);
  }
  zv::Node* stray = Board("Stray");
  zv::Ref<zv::Node> ref(stray);
  pools().ReleaseObject(stray);  // no pool mark: destroyed
  h.Step();
  EXPECT_FALSE(ref);
  auto& balls = *ObjectPoolManager_Ball::Instance();
  balls.DeleteObject(kFolder, "NoSuchPool");  // nothing to do
  ASSERT_TRUE(balls.CreatePool(kFolder, kThing, 3));
  zv::Node* keep = balls.GetObject(kFolder, kThing, {}, false, nullptr);
  keep->set_name("ball_waiting (Instance)");
  balls.DeleteObject(kFolder, kThing);
  h.Step();
  EXPECT_TRUE(zv::Ref<zv::Node>(keep));  // the waiting ball survives a skin change
  EXPECT_EQ(balls.objectPools.count(std::string(kFolder) + "/" + kThing), 0u);
  EXPECT_EQ(balls.GetObject(kFolder, kThing, {}, false, nullptr), nullptr);
  ASSERT_TRUE(balls.CreatePool(kFolder, kThing, 2));
  EXPECT_EQ(balls.LiveCount(kFolder, kThing), 2);
  // Copies come from the pool made again, not from the one forgotten.
  EXPECT_EQ(balls.FreeCount(kFolder, kThing, nullptr), 2);
  zv::Node* fresh = balls.GetObject(kFolder, kThing, {}, false, nullptr);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, keep);
  EXPECT_EQ(balls.FreeCount(kFolder, kThing, nullptr), 1);
}

TEST_F(PoolTest, ParkedCopiesOutliveTheSceneAndUsedOnesEndWithIt) {
  ASSERT_TRUE(pools().CreatePool(kFolder, kThing, 2));
  Get(Board("Scene object"));
  h.engine().scenes().Load("PanelTestNext");
  h.Step();
  EXPECT_EQ(pools().LiveCount(kFolder, kThing), 1);
  EXPECT_NE(Get(h.Find("UI Root")), nullptr);
}

TEST_F(PoolTest, TheResourceCacheKeepsOneKindPerKeyAndRemembersMisses) {
  PrefabAsset* prefab = ResourceManager::Load<PrefabAsset>(kFolder, kThing);
  ASSERT_NE(prefab, nullptr);
  EXPECT_EQ(ResourceManager::Load<PrefabAsset>(kFolder, kThing), prefab);
  EXPECT_EQ(ResourceManager::Load<TextAsset>(kFolder, kThing), nullptr);  // another kind
  EXPECT_EQ(ResourceManager::Load<PrefabAsset>(kFolder, "Missing_Once"), nullptr);
  EXPECT_TRUE(ResourceManager::IsCached(std::string(kFolder) + "/Missing_Once"));
  auto* table = ResourceManager::Load<TextAsset>("strings", "ui.txt");
  ASSERT_NE(table, nullptr);
  EXPECT_NE(table->bytes.find("@languages"), std::string::npos);
  EXPECT_NE(ResourceManager::Load<zv::AudioClip>("Audio", "sound_btn_nomal"), nullptr);
}

}  // namespace
