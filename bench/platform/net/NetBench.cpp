// What the network layer costs the frame: a poll with transfers waiting on the network,
// a whole GET over loopback, and loading the trust store (kept out of the frame by Warm).
#include <benchmark/benchmark.h>

#include <thread>

#include "platform/net/HttpClient.h"
#include "tests/platform/net/LocalHttpServer.h"

namespace {

void BM_PollWhileWaiting(benchmark::State& state) {
  nettest::LocalHttpServer server;
  server.Add("/stall", nettest::Stalled(60'000));
  engine::HttpClient client;
  std::vector<engine::HttpRequestPtr> requests;
  for (int i = 0; i < state.range(0); ++i) requests.push_back(client.Get(server.Url("/stall")));
  for (int i = 0; i < 50; ++i) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (auto _ : state) client.Poll();
}
BENCHMARK(BM_PollWhileWaiting)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_GetOverLoopback(benchmark::State& state) {
  nettest::LocalHttpServer server;
  server.Add("/feed", nettest::Respond(200, std::string(std::size_t(state.range(0)), 'x')));
  engine::HttpClient client;
  for (auto _ : state) {
    auto request = client.Get(server.Url("/feed"));
    while (!request->IsDone()) client.Poll();
    benchmark::DoNotOptimize(request->Result().body.size());
  }
}
BENCHMARK(BM_GetOverLoopback)->Arg(1024)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WarmTrustStore(benchmark::State& state) {
  for (auto _ : state) {
    engine::HttpClient client;
    benchmark::DoNotOptimize(client.Warm());
  }
}
BENCHMARK(BM_WarmTrustStore)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
