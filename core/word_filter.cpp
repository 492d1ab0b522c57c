/*
 * Fills an account's three nickname word lists from text resources and searches a nickname for the
 * words of one list. Account::GetFilterList starts the loading, and each text is split into words
 * before it replaces its list.
 */
#include "core/word_filter.h"

#include <spdlog/spdlog.h>

#include "core/account.h"
#include "core/resource_manager.h"

namespace word_filter {

std::vector<std::string> SplitFilterText(std::string_view text) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    // The text "a\r\n\r\nb" gives "a" and "b": the piece between the two pairs has no length.
    if (end > start) words.emplace_back(text.substr(start, end - start));
    // For the last piece end is the text size, so this step passes it and ends the loop.
    start = end + 2;
  }
  return words;
}

bool ContainsFilterWord(const std::vector<std::string>& words, std::string_view nickname) {
  for (const std::string& word : words) {
    // An empty word is found in every string, so without this check it would match every nickname.
    if (!word.empty() && nickname.find(word) != std::string_view::npos) return true;
  }
  return false;
}

void LoadFilters(Account& account, std::string_view folder) {
  struct Source {
    const char* name;
    std::vector<std::string>* list;
  };
  const Source sources[] = {{kKorean, &account.Filter_KO},
                            {kEnglish, &account.Filter_US},
                            {kJapanese, &account.Filter_JA}};
  for (const Source& s : sources) {
    const TextAsset* text = ResourceManager::Load<TextAsset>(std::string(folder), s.name);
    if (text == nullptr) {
      spdlog::error("nickname filter \"{}/{}\" is missing; that list is not applied", folder,
                    s.name);
      continue;
    }
    *s.list = SplitFilterText(text->bytes);
  }
}

}  // namespace word_filter

void Account::GetFilterList() {
  word_filter::LoadFilters(*this, word_filter::kFolder);
}
