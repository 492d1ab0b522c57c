#pragma once
// Holds the game's two binary tables, "Table/String" and "Table/DummyPlayer", loaded once when
// the manager is created.
#include "core/dummy_player_table.h"
#include "core/singleton.h"
#include "core/string_table.h"

class TableManager : public Singleton<TableManager> {
 public:
  void Awake() override;
  void Initialize();

  const StringData* FindString(StringIndex tableID) const { return stringTable.FindItem(tableID); }
  const StringTable::Items* GetAllStrings() const { return stringTable.GetAllItems(); }
  const DummyPlayerData* FindDummyPlayer(int tableID) const {
    return dummyPlayerTable.FindItem(tableID);
  }
  const DummyPlayerTable::Items* GetAllDummyPlayers() const {
    return dummyPlayerTable.GetAllItems();
  }

  StringTable stringTable;
  DummyPlayerTable dummyPlayerTable;
};
