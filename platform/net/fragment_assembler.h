#pragma once
// Joins the fragments of one message, in part order, once every part has come.
// Received counts and sizes are not trusted: limits bound what is buffered.
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace zv {

class FragmentAssembler {
 public:
  enum class Result { Incomplete, Complete, Dropped };

  // Adds one part. On Complete, `message` holds the joined bytes.
  Result Add(uint16_t fragment_id, uint16_t part, uint16_t count, std::span<const uint8_t> data,
             std::vector<uint8_t>& message);

  std::size_t PendingCount() const { return pending_.size(); }
  void Clear() { pending_.clear(); }

 private:
  struct Pending {
    uint16_t id = 0;
    uint16_t count = 0;
    int received = 0;
    std::size_t bytes = 0;
    std::vector<std::optional<std::vector<uint8_t>>> parts;
  };
  std::deque<Pending> pending_;
};

}  // namespace zv
