// The player record's per-run cache of stage maps.
#include <spdlog/spdlog.h>

#include "core/account.h"
#include "platform/engine/engine.h"
#include "playfield/stage/map_id.h"
#include "playfield/stage/stage_map.h"

void Account::ReadFile(const std::string& mapid) {
  if (!m_stagedic) m_stagedic = std::make_shared<std::map<std::string, StageMapCells>>();
  if (m_stagedic->count(mapid) != 0) return;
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
  m_stagedic->emplace(mapid, std::move(read.cells));
}

const Account::StageMapCells* Account::GetMap(const std::string& mapid) const {
  if (!m_stagedic) return nullptr;
  auto it = m_stagedic->find(mapid);
  return it == m_stagedic->end() ? nullptr : &it->second;
}
