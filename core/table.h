#pragma once
// A read-only keyed table loaded from a binary resource: a 4-byte row count, then the rows in
// the layout the derived table reads. Rows keep their insertion order; the first row with a
// key wins.
#include <spdlog/spdlog.h>

#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/byte_codec.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"

// The empty base of table rows.
class TableData {};

template <class T, class U>
class Table {
 public:
  using Items = std::vector<U>;

  virtual ~Table() = default;

  // Loads "<filePath>/<fileName>.bytes". False without touching the rows when the resource is
  // missing or empty; false with the error logged when the data ends early (the rows read
  // before stay).
  bool Load(const std::string& filePath, const std::string& fileName) {
    const zv::Resources* resources = resources_;
    if (resources == nullptr && zv::Engine::current_or_null() != nullptr)
      resources = &zv::Engine::current().resources();
    if (resources == nullptr) return false;
    auto text = resources->ReadText(filePath + "/" + fileName + ".bytes");
    if (!text || text->empty()) return false;
    return LoadBytes({reinterpret_cast<const uint8_t*>(text->data()), text->size()}, fileName);
  }

  bool LoadBytes(std::span<const uint8_t> bytes, const std::string& fileName) {
    if (bytes.empty()) return false;
    tableItems.emplace();
    index_.clear();
    try {
      ByteReader reader(bytes);
      const int32_t rows = reader.Int();
      CreateTableItems(reader, rows);
    } catch (const RecordError& e) {
      spdlog::error("{} {}", fileName, e.what());
      return false;
    }
    return true;
  }

  // Reads `rowCount` rows (none for a negative count); throws RecordError when the data ends.
  virtual void CreateTableItems(ByteReader& /*reader*/, int /*rowCount*/) {}

  bool AddTableItem(T id, U data) {
    if (!tableItems) tableItems.emplace();
    if (index_.contains(id)) {
      spdlog::error("{} {} already exists.", KeyTypeName(), KeyLabel(id));
      return false;
    }
    index_.emplace(id, tableItems->size());
    tableItems->push_back(std::move(data));
    return true;
  }

  const U* FindItem(T tableID) const {
    auto it = index_.find(tableID);
    return it != index_.end() ? &(*tableItems)[it->second] : nullptr;
  }
  const U* GetFirstItem() const {
    return tableItems && !tableItems->empty() ? &tableItems->front() : nullptr;
  }
  // The rows in insertion order; null when nothing was loaded.
  const Items* GetAllItems() const { return tableItems ? &*tableItems : nullptr; }

  void SetResources(const zv::Resources* resources) { resources_ = resources; }

  // None until a load found data.
  std::optional<Items> tableItems;

 protected:
  virtual std::string KeyTypeName() const = 0;
  virtual std::string KeyLabel(const T& id) const = 0;

 private:
  std::map<T, size_t> index_;
  const zv::Resources* resources_ = nullptr;
};
