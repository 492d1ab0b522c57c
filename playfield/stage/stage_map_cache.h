#pragma once
// The run's cache of stage maps: each map is read at most once a run.
#include <map>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "playfield/stage/state_in.h"

class StageMapCache : public Singleton<StageMapCache> {
 public:
  using Cells = std::vector<StateIn>;

  void Awake() override;

  // Reads and caches the map "map/" + mapid unless cached; a missing or malformed map caches
  // nothing (logged).
  void ReadFile(const std::string& mapid);
  // The cached cells of a map, or null when it was never read or could not be.
  const Cells* GetMap(const std::string& mapid) const;

 private:
  std::map<std::string, Cells> maps_;
};
