#pragma once
// The small record database read once at boot: the achievement table's rows keyed by index.
#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>

#include "core/achievement_types.h"
#include "core/init_check.h"
#include "core/singleton.h"

namespace zv {
class Resources;
}

// Every record type of the database implements this.
class IDB {
 public:
  virtual ~IDB() = default;
};

class DBAchievement : public IDB {
 public:
  DBAchievement(int index, int reward_carat, AchievementType type, int count)
      : Index(index), RewardCarat(reward_carat), Type(type), Count(count) {}
  int Index;
  int RewardCarat;
  AchievementType Type;
  int Count;
};

using DBRecords = std::map<int, std::unique_ptr<IDB>>;

class DBAll {
 public:
  std::optional<std::unordered_map<std::type_index, DBRecords>> Db;
  bool Initialize();
};

class DBMgr : public Singleton<DBMgr> {
 public:
  // What separates cells (a comma outside quoted cells) and lines; the reader implements
  // these two expressions directly.
  static constexpr const char* m_SplitReplace = R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))";
  static constexpr const char* m_LineSplitReplace = R"(\r\n|\n\r|\n|\r)";
  static constexpr char m_TrimChars = '"';
  static constexpr const char* kAchievementFile = "Achievement_Bricks.csv";

  DBAll m_All;
  bool IsInitialize = false;
  bool IsLocal = false;

  void Awake() override;
  void Initialize();
  bool LoadDataBase();
  bool ReadAchievement();
  // Parses deciphered table text into the achievement records.
  bool ReadAchievementText(std::string_view text);

  template <class T>
  const T* Get(int index) const {
    const DBRecords* records = GetAll<T>();
    if (records == nullptr) return nullptr;
    auto it = records->find(index);
    return it != records->end() ? static_cast<const T*>(it->second.get()) : nullptr;
  }
  // Null before Initialize (logged once).
  template <class T>
  const DBRecords* GetAll() const {
    if (!init_check_.Ready(m_All.Db.has_value(), "a table read")) return nullptr;
    auto it = m_All.Db->find(std::type_index(typeid(T)));
    return it != m_All.Db->end() ? &it->second : nullptr;
  }

  // Where the table resource is found; the engine's resources when not set.
  void SetResources(const zv::Resources* resources) { resources_ = resources; }

 private:
  const zv::Resources* resources_ = nullptr;
  InitCheck init_check_{"DBMgr"};
};
