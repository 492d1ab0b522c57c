/*
 * Loads both tables on waking; assigning fresh tables first drops old rows even when a load fails.
 */
#include "core/table_manager.h"

void TableManager::Awake() {
  if (node() != nullptr) node()->MarkPersistent();
  Initialize();
}

void TableManager::Initialize() {
  stringTable = StringTable();
  stringTable.Load("Table", "String");
  dummyPlayerTable = DummyPlayerTable();
  dummyPlayerTable.Load("Table", "DummyPlayer");
}
