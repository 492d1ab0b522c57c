/*
 * Reads each row's fields in stream order, ID, Name, then Score, and files it under its ID.
 */
#include "core/dummy_player_table.h"

void DummyPlayerTable::CreateTableItems(ByteReader& reader, int rowCount) {
  for (int i = 0; i < rowCount; ++i) {
    DummyPlayerData row;
    row.ID = reader.Int();
    row.Name = reader.ShortText();
    row.Score = reader.Int();
    const int id = row.ID;
    AddTableItem(id, std::move(row));
  }
}
