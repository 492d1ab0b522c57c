#pragma once
// Tells whoever shows the carat balance or the item stocks that a screen changed them. The
// changer sets the flag the record names for it (m_shopbuyjewel, m_resultviewad_30,
// m_clear_reflash_carat) and then notifies; a listener refreshes its labels and clears the flag
// it owns, at once instead of polling every frame.
#include <functional>
#include <vector>

class BalanceNotice {
 public:
  using Listener = std::function<void()>;
  // Returns a handle for Remove; 0 is never a handle.
  int Add(Listener listener);
  void Remove(int handle);
  void Notify() const;

 private:
  struct Entry {
    int handle;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  int next_handle_ = 1;
};
