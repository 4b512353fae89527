// Costs of the engine services: a durable settings flush, reading the settings file, one HTTP
// request through the client to a server on 127.0.0.1, and one host message through the bridge.
#include <benchmark/benchmark.h>

#include <thread>

#include "engine/base/task_queue.h"
#include "engine/services/message_bridge.h"
#include "engine/services/store_file.h"
#include "platform/common/curl_http_client.h"
#include "platform/common/file_user_defaults.h"
#include "shared/loopback_http_server.h"
#include "shared/temp_dir.h"

namespace {

void fillStore(engine::UserDefaults& store, int keys) {
  store.setBool("IsLocalAppLanguage", true);
  store.setInt("MyMultiLanguageID", 3);
  store.setFloat("Scale_Ratio", 1.0f);
  store.setBool("Ad_Gravity_Bottom", true);
  store.setBool("isAdColonyAdAvailable", false);
  for (int i = 5; i < keys; ++i)
    store.setString("key" + std::to_string(i), "value " + std::to_string(i));
}

// One write and its flush: temporary file, fsync, rename, directory fsync.
void BM_StoreWriteAndFlush(benchmark::State& state) {
  pmtest::TempDir dir;
  platform::FileUserDefaults store(dir.path());
  fillStore(store, static_cast<int>(state.range(0)));
  float scale = 0.5f;
  for (auto _ : state) {
    store.setFloat("Scale_Ratio", scale += 0.001f);
    store.flush();
  }
}
BENCHMARK(BM_StoreWriteAndFlush)->Arg(5)->Arg(200)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Opening the store: reading and parsing the file.
void BM_StoreOpen(benchmark::State& state) {
  pmtest::TempDir dir;
  {
    platform::FileUserDefaults store(dir.path());
    fillStore(store, static_cast<int>(state.range(0)));
  }
  for (auto _ : state) {
    platform::FileUserDefaults store(dir.path());
    benchmark::DoNotOptimize(store.getInt("MyMultiLanguageID"));
  }
}
BENCHMARK(BM_StoreOpen)->Arg(5)->Arg(200)->Unit(benchmark::kMicrosecond);

// One GET from send() to its completion on the engine thread (the connection is kept alive).
void BM_HttpRequestRoundTrip(benchmark::State& state) {
  pmtest::LoopbackHttpServer server;
  engine::TaskQueue queue;
  platform::CurlHttpClient client(queue);
  const std::string url = server.url(
      "/collect?v=1&ul=en-us&t=appview&sr=1024x768&an=Verizo%20Zivu&cd=LevelScreen&qt=2500&z=185");
  for (auto _ : state) {
    bool done = false;
    auto request = engine::HttpRequest::create();
    request->setUrl(url);
    request->setCompletion(nullptr, [&](engine::HttpClient*, engine::HttpResponse* response) {
      done = true;
      if (!response->succeeded()) state.SkipWithError(response->errorText().c_str());
    });
    client.send(request);
    while (!done) {
      if (queue.runPending() == 0) std::this_thread::yield();
    }
  }
}
BENCHMARK(BM_HttpRequestRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One host message: queued from the host thread, parsed and dispatched on the engine thread.
void BM_BridgeMessage(benchmark::State& state) {
  engine::TaskQueue queue;
  engine::MessageBridge bridge(queue);
  int calls = 0;
  bridge.addSelector("HelloWorldSelectors", "ChangeLabelSelector", nullptr,
                     [&](std::string_view) { ++calls; });
  const std::string message =
      R"({"calling_method_name":"ChangeLabelSelector","calling_method_params":{"label":"x"}})";
  for (auto _ : state) {
    bridge.post(message);
    queue.runPending();
  }
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_BridgeMessage);

}  // namespace

BENCHMARK_MAIN();
