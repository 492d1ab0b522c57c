/*
 * Loads stage maps by id and keeps their cells for later lookups. ReadFile has to run before
 * GetMap can find a map; it checks the id, reads the text, parses it and stores the cells just
 * when all of that worked.
 */
#include "playfield/stage/stage_map_cache.h"

#include <spdlog/spdlog.h>

#include "platform/engine/engine.h"
#include "playfield/stage/map_id.h"
#include "playfield/stage/stage_map.h"

void StageMapCache::Awake() {
  node()->MarkPersistent();
}

void StageMapCache::ReadFile(const std::string& mapid) {
  if (maps_.count(mapid) != 0) return;
  // Only a range-checked stage number or a hundred-ball name becomes a resource name.
  const auto file = MapResourceFile(mapid);
  if (!file) {
    spdlog::error("stage map \"{}\" is not a stage or hundred-ball map", mapid);
    return;
  }
  zv::Engine* engine = zv::Engine::current_or_null();
  std::string error;
  const auto text = engine != nullptr
                        ? engine->resources().ReadText(*file, &error, kMaxStageMapBytes)
                        : std::nullopt;
  if (!text) {
    spdlog::error("stage map {}", error.empty() ? *file + " is missing" : error);
    return;
  }
  StageMapReadResult read = ParseStageMap(*text, *file);
  if (!read.ok()) {
    spdlog::error("{}", read.error);
    return;
  }
  // A failed map leaves no entry, so the next ReadFile for it tries again and logs again.
  maps_.emplace(mapid, std::move(read.cells));
}

const StageMapCache::Cells* StageMapCache::GetMap(const std::string& mapid) const {
  auto it = maps_.find(mapid);
  return it == maps_.end() ? nullptr : &it->second;
}
