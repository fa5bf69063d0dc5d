// What the network layer costs the frame: a poll with transfers waiting on the network,
// a whole GET over loopback, and loading the trust store (kept out of the frame by Warm).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/net/HttpClient.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/platform/net/LocalTlsServer.h"
#include "tests/support/TempFolder.h"

namespace {

void BM_PollWhileWaiting(benchmark::State& state) {
  httptest::LocalHttpServer server;
  server.Add("/stall", httptest::Stalled(60'000));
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
  httptest::LocalHttpServer server;
  server.Add("/feed", httptest::Respond(200, std::string(std::size_t(state.range(0)), 'x')));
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

// The longest single Poll() of a first HTTPS GET by a fresh client: the frame that pays
// for the handshake. Argument: 1 when the client was warmed (outside the timing) first.
void BM_LongestPollOfFirstHttpsGet(benchmark::State& state) {
  const TempFolder dir("tls-bench");
  {
    httptest::LocalTlsServer server(dir.Path());
    for (auto _ : state) {
      engine::HttpClient client;
      if (state.range(0) == 1) client.Warm();
      auto request = client.Get(server.Url());
      double longest = 0;
      while (!request->IsDone()) {
        const auto start = std::chrono::steady_clock::now();
        client.Poll();
        longest = std::max(longest,
                           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      }
      state.SetIterationTime(longest);
    }
  }
}
BENCHMARK(BM_LongestPollOfFirstHttpsGet)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
