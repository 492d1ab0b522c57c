/*
 * Walks a payload message by message: the type hash selects an entry, whose read fills the kept
 * instance and whose call passes it to the handler. No message length is read, so after an unknown
 * type or a short message the next start cannot be found and the rest is dropped.
 */
#include "online/packet_processor.h"

#include <spdlog/spdlog.h>

PacketProcessor::ReadResult PacketProcessor::ReadAllPackets(std::span<const uint8_t> payload,
                                                            zv::PeerId peer) {
  return ReadAllPackets(payload, peer, {});
}

PacketProcessor::ReadResult PacketProcessor::ReadAllPackets(std::span<const uint8_t> payload,
                                                            zv::PeerId peer,
                                                            const std::function<bool()>& go_on) {
  RecordReader reader(payload);
  while (reader.Remaining() > 0) {
    uint64_t hash = 0;
    if (!reader.GetTypeHash(hash)) {
      spdlog::warn("ranking: {} stray bytes at the end of a reply dropped", reader.Remaining());
      return ReadResult::Truncated;
    }
    auto it = entries_.find(hash);
    if (it == entries_.end()) {
      spdlog::warn("ranking: reply of unknown type {:#018x} dropped", hash);
      return ReadResult::UnknownType;
    }
    // Copy the entry's functions: a handler may subscribe or replace entries.
    Entry entry = it->second;
    const bool complete = entry.read(reader);
    // Runs even after an incomplete read; fields past the failed one then keep their values from
    // an earlier reply.
    entry.call(peer);
    if (!complete) {
      spdlog::warn("ranking: a reply was short or malformed; the rest of its payload dropped");
      return ReadResult::Truncated;
    }
    if (go_on && !go_on()) return ReadResult::Ok;
  }
  return ReadResult::Ok;
}
