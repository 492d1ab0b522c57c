#pragma once
// Turns records into message bytes and received payloads back into records. Each subscribed
// reply class has one kept instance that every later reply of its kind overwrites; the handler
// gets that instance.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "online/record_reader.h"
#include "online/record_writer.h"
#include "platform/net/net_event.h"

class PacketProcessor {
 public:
  enum class ReadResult {
    Ok,           // every message of the payload was delivered
    UnknownType,  // a type hash no reply class has: nothing from it on was delivered
    Truncated,    // a message ran short or held an impossible value: it was delivered as far
                  // as it could be read, and the rest of the payload was dropped
  };

  template <class T>
  void Subscribe(std::function<void(T&, zv::PeerId)> handler) {
    auto instance = std::make_shared<T>();
    Entry e;
    e.instance = instance;
    e.read = [instance](RecordReader& r) {
      bool ok = true;
      T::Fields(*instance, [&](auto& field) {
        if (ok) ok = r.Get(field);
      });
      return ok;
    };
    e.call = [instance, handler = std::move(handler)](zv::PeerId peer) {
      handler(*instance, peer);
    };
    entries_[T::kTypeHash] = std::move(e);
  }

  // The kept instance of a subscribed class, or null.
  template <class T>
  std::shared_ptr<T> Instance() const {
    auto it = entries_.find(T::kTypeHash);
    return it == entries_.end() ? nullptr : std::static_pointer_cast<T>(it->second.instance);
  }

  bool IsSubscribed(uint64_t type_hash) const { return entries_.count(type_hash) != 0; }

  // Clears the send buffer and writes the type hash and fields of `record` into it.
  template <class T>
  const std::vector<uint8_t>& Write(const T& record) {
    writer_.Clear();
    writer_.PutTypeHash(T::kTypeHash);
    T::Fields(record, [&](const auto& field) { writer_.Put(field); });
    return writer_.Bytes();
  }

  ReadResult ReadAllPackets(std::span<const uint8_t> payload, zv::PeerId peer);
  // As above, but stops before the next message once `go_on` turns false after a handler
  // (one that ended the connection); what is left of the payload is then not delivered.
  ReadResult ReadAllPackets(std::span<const uint8_t> payload, zv::PeerId peer,
                            const std::function<bool()>& go_on);

 private:
  struct Entry {
    std::shared_ptr<void> instance;
    std::function<bool(RecordReader&)> read;
    std::function<void(zv::PeerId)> call;
  };
  std::unordered_map<uint64_t, Entry> entries_;
  RecordWriter writer_;
};
