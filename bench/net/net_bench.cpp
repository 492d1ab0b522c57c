// Encoding and decoding a 100-row rank list, and reliable throughput over loopback.
#include <benchmark/benchmark.h>

#include <thread>

#include "online/packet_processor.h"
#include "online/ranking_records.h"
#include "platform/net/net_manager.h"
#include "tests/peers/ranking_test_server.h"

namespace {

// Fills both lists with the same 100 rows. A row is stored as JSON text, so packet encoding and
// decoding handle it as a string, and parsing the text is measured apart in BM_DecodeRankRows.
// Index 0 gives rank 1 and the nickname player0.
ResponseRankListData_v93 HundredRows() {
  ResponseRankListData_v93 r;
  for (RankDataInfo* list : {&r.RankDataInfo, &r.RankDataInfo_MyCountry}) {
    for (int i = 0; i < 100; ++i) {
      list->TopRankList.push_back(
          "{\"Rank\":" + std::to_string(i + 1) +
          ",\"Stage\":1200,\"Star\":3000,\"Flag\":42,\"NickName\":\"player" + std::to_string(i) +
          "\"}");
    }
    list->MyRank = {7, 120, 300, 42, "me"};
    list->NextChangeTime = 638400000000000000LL;
  }
  return r;
}

void BM_EncodeRankList(benchmark::State& state) {
  auto reply = HundredRows();
  PacketProcessor p;
  for (auto _ : state) benchmark::DoNotOptimize(p.Write(reply).data());
  // Encodes once more after the timed loop, just to learn the packet size.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(p.Write(reply).size()));
}
BENCHMARK(BM_EncodeRankList);

void BM_DecodeRankList(benchmark::State& state) {
  PacketProcessor out;
  // Encoded once ahead of the loop, so each pass decodes the same bytes and no encoding is timed.
  std::vector<uint8_t> bytes = out.Write(HundredRows());
  PacketProcessor in;
  // The handler is empty, so the figure holds the cost of reading and dispatch without any work on
  // the reply.
  in.Subscribe<ResponseRankListData_v93>([](ResponseRankListData_v93&, zv::PeerId) {});
  for (auto _ : state) benchmark::DoNotOptimize(in.ReadAllPackets(bytes, 1));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeRankList);

void BM_DecodeRankRows(benchmark::State& state) {
  auto reply = HundredRows();
  for (auto _ : state) {
    // One pass parses the 100 rows of the first list; divide the time by 100 for a single row.
    for (const auto& t : reply.RankDataInfo.TopRankList) {
      benchmark::DoNotOptimize(RankDataInfo2::FromJson(t));
    }
  }
}
BENCHMARK(BM_DecodeRankRows);

// Plain fields without lock or atomic: the benchmark reads them between calls to Poll, so the
// callbacks have to run inside Poll on that same thread.
struct Counter : zv::NetEventListener {
  bool connected = false;
  std::size_t messages = 0;
  void OnPeerConnected(zv::PeerId) override { connected = true; }
  void OnPeerDisconnected(zv::PeerId, zv::DisconnectReason) override {}
  void OnNetworkError(const zv::NetAddress&, int) override {}
  void OnNetworkReceive(zv::PeerId, std::span<const uint8_t>, zv::DeliveryMethod) override {
    ++messages;
  }
};

// Round trip of `count` messages of `size` bytes through the echoing test server.
void BM_LoopbackEcho(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  constexpr int kCount = 200;
  ranking_peer::Options opt;
  // The round trip depends on this: the messages are plain filler, not ranking packets, and
  // without echoes the wait below would not end.
  opt.script.echo_unknown = true;
  ranking_peer::Server server(opt);
  server.Start();
  Counter c;
  // Declared after the listener it refers to, so it is destroyed first and the listener outlives
  // it.
  zv::NetManager net(c);
  net.Start();
  std::vector<uint8_t> key = {5, 0, 0, 0, 'z', 'v', 'k', 'e', 'y'};
  zv::PeerId peer = net.Connect("127.0.0.1", server.Port(), key);
  while (!c.connected) net.Poll(), std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::vector<uint8_t> msg(size, 7);
  for (auto _ : state) {
    // The previous pass ended only after its 200 echoes had arrived, so the count can restart from
    // zero.
    c.messages = 0;
    for (int i = 0; i < kCount; ++i) net.Send(peer, msg);
    // The sleep between polls is part of the measured time, so a pass can run up to about one
    // sleep longer than the traffic needs.
    while (c.messages < kCount)
      net.Poll(), std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // Counts the payload once although it travels both ways: 200 messages of 1000 bytes make 200,000
  // bytes a pass.
  state.SetBytesProcessed(state.iterations() * kCount * static_cast<int64_t>(size));
  net.Stop();
  server.Stop();
}
// Wall-clock time is used because the thread mostly sleeps while it waits, which CPU time would
// leave out.
BENCHMARK(BM_LoopbackEcho)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
