/*
 * Reads the rows of the string table and picks a row's text by language. An empty column is
 * returned as it is, without falling back to English, and StringManager turns it into a marker.
 */
#include "core/string_table.h"

const std::string& StringData::Text(Language language) const {
  switch (language) {
    case Language::Korean:
      return Korean;
    case Language::Japanese:
      return Japanese;
    case Language::ChineseSimplified:
      return ChineseSimplified;
    case Language::ChineseTraditional:
      return ChineseTraditional;
    case Language::French:
      return French;
    case Language::German:
      return German;
    case Language::Russian:
      return Russian;
    case Language::Thai:
      return Thai;
    case Language::Vietnamese:
      return Vietnamese;
    case Language::Italian:
      return Italian;
    case Language::Portuguese:
      return Portuguese;
    case Language::Spanish:
      return Spanish;
    case Language::Indonesian:
      return Indonesian;
    default:
      return English;
  }
}

void StringTable::CreateTableItems(ByteReader& reader, int rowCount) {
  for (int i = 0; i < rowCount; ++i) {
    StringData row;
    row.ID = static_cast<StringIndex>(reader.Int());
    // The list is the column order of the binary data, so it must change together with the
    // resource. A row is added only after its 14 texts are read; data that ends inside a row loses
    // that row but keeps the earlier ones.
    for (std::string* text :
         {&row.English, &row.Korean, &row.Japanese, &row.ChineseSimplified, &row.ChineseTraditional,
          &row.French, &row.German, &row.Russian, &row.Thai, &row.Vietnamese, &row.Italian,
          &row.Portuguese, &row.Spanish, &row.Indonesian}) {
      *text = reader.ShortText();
    }
    const StringIndex id = row.ID;
    AddTableItem(id, std::move(row));
  }
}
