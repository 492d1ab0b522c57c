/*
 * Collects the parts of several messages at once, keyed by fragment id, in a bounded queue. Add
 * files each part under its index, so arrival order does not matter, and the call that fills the
 * last gap joins them into the output and forgets the entry. The output is left alone until then.
 */
#include "platform/net/fragment_assembler.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/net/net_settings.h"

namespace zv {

FragmentAssembler::Result FragmentAssembler::Add(uint16_t fragment_id, uint16_t part,
                                                 uint16_t count, std::span<const uint8_t> data,
                                                 std::vector<uint8_t>& message) {
  if (count == 0 || count > kMaxFragmentCount || part >= count) {
    spdlog::warn("net: fragment {} part {}/{} dropped (bad count)", fragment_id, part, count);
    return Result::Dropped;
  }
  auto it = std::find_if(pending_.begin(), pending_.end(),
                         [&](const Pending& p) { return p.id == fragment_id; });
  if (it == pending_.end()) {
    // At the limit, the message begun longest ago gives way to the new one.
    if (pending_.size() >= static_cast<std::size_t>(kMaxPendingReassemblies)) pending_.pop_front();
    Pending p;
    p.id = fragment_id;
    p.count = count;
    p.parts.resize(count);
    pending_.push_back(std::move(p));
    it = std::prev(pending_.end());
  }
  // Parts that disagree about the count discard the whole message, including what was already
  // stored.
  if (it->count != count) {
    spdlog::warn("net: fragment {} announces {} parts, then {}; dropped", fragment_id, it->count,
                 count);
    pending_.erase(it);
    return Result::Dropped;
  }
  // Not counted again, so received equals the number of filled slots and each slot can be read at
  // the end. An empty part fills its slot too.
  if (it->parts[part]) return Result::Incomplete;  // the reliable layer already filters repeats
  // Checked before the copy, so stored bytes stay within the limit.
  if (it->bytes + data.size() > kMaxReassembledBytes) {
    spdlog::warn("net: fragmented message {} exceeds {} bytes; dropped", fragment_id,
                 kMaxReassembledBytes);
    pending_.erase(it);
    return Result::Dropped;
  }
  it->parts[part].emplace(data.begin(), data.end());
  it->bytes += data.size();
  // With count 3 and arrival order 2, 0, 1, the third call gets past this line and joins 0, 1, 2.
  if (++it->received < it->count) return Result::Incomplete;

  message.clear();
  message.reserve(it->bytes);
  for (auto& p : it->parts) message.insert(message.end(), p->begin(), p->end());
  pending_.erase(it);
  return Result::Complete;
}

}  // namespace zv
