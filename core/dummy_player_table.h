/*
 * Defines a table keyed by int, supplying its row parser and the texts that name the key's type
 * and a key's value.
 */
#pragma once
// Named players with scores.
#include <string>

#include "core/table.h"

class DummyPlayerData : public TableData {
 public:
  int ID = 0;
  std::string Name;
  int Score = 0;
};

class DummyPlayerTable : public Table<int, DummyPlayerData> {
 public:
  void CreateTableItems(ByteReader& reader, int rowCount) override;

 protected:
  std::string KeyTypeName() const override { return "Int32"; }
  std::string KeyLabel(const int& id) const override { return std::to_string(id); }
};
