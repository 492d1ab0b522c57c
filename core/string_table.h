#pragma once
// The message texts in 14 languages, keyed by StringIndex.
#include <string>

#include "core/string_index.h"
#include "core/table.h"

class StringData : public TableData {
 public:
  StringIndex ID = StringIndex::Count;
  std::string English, Korean, Japanese, ChineseSimplified, ChineseTraditional, French, German,
      Russian, Thai, Vietnamese, Italian, Portuguese, Spanish, Indonesian;

  // The column of a language (English for any other value).
  const std::string& Text(Language language) const;
};

class StringTable : public Table<StringIndex, StringData> {
 public:
  void CreateTableItems(ByteReader& reader, int rowCount) override;

 protected:
  std::string KeyTypeName() const override { return "StringIndex"; }
  std::string KeyLabel(const StringIndex& id) const override { return StringIndexLabel(id); }
};
