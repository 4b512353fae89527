// The host message bridge.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/base/task_queue.h"
#include "engine/services/message_bridge.h"
#include "tests/fixtures/log_capture.h"

namespace {

// Feeds JSON messages to an engine::MessageBridge and checks which selectors run, with what
// parameter text, and what gets logged. A message given to post waits in the TaskQueue until
// runPending, while dispatch has run the matching selectors by the time it returns. The fixture's
// add registers lambdas that write into calls. Selectors are kept by group and name, so one
// message can reach selectors in several groups. Panel is a bare target whose lifetime the tests
// control.
class Panel : public engine::Ref {};

class Bridge : public testing::Test {
 protected:
  // Registers a selector that records its calls as "name:params".
  void add(const std::string& group, const std::string& name, engine::Ref* target) {
    // The lambda copies name because it runs after add has returned, when the caller's string may
    // be gone. Parameters arrive as JSON text, so a string keeps its quotes.
    bridge.addSelector(group, name, target, [this, name](std::string_view params) {
      calls.push_back(name + ":" + std::string(params));
    });
  }

  // Declared before the bridge that is constructed from it, and so destroyed after it.
  engine::TaskQueue queue;
  engine::MessageBridge bridge{queue};
  std::vector<std::string> calls;
  pmtest::LogCapture log;
};

TEST_F(Bridge, MessagesAndWhatTheyRun) {
  struct Case {
    const char* message;
    std::vector<std::string> calls;  // empty: ignored with one log line
  };
  // Missing parameters reach the selector as the text null. Broken JSON, a top level that is not
  // an object, a name that is missing, not a string or empty, and a name in the wrong letter case
  // run nothing.
  const Case cases[] = {
      {R"({"calling_method_name":"ChangeLabelSelector","calling_method_params":{"a":[1,2]}})",
       {"ChangeLabelSelector:{\"a\":[1,2]}"}},
      {R"({"calling_method_name":"ChangeLabelSelector"})", {"ChangeLabelSelector:null"}},
      {R"({"calling_method_params":"x","calling_method_name":"Other","more":1})", {"Other:\"x\""}},
      {R"({"calling_method_name":"ChangeLabelSelector")", {}},
      {"", {}},
      {"\xff\xfe\x00garbage", {}},
      {R"(["calling_method_name","ChangeLabelSelector"])", {}},
      {R"("ChangeLabelSelector")", {}},
      {R"({"calling_method_params":{}})", {}},
      {R"({"calling_method_name":7})", {}},
      {R"({"calling_method_name":null})", {}},
      {R"({"calling_method_name":"changelabelselector"})", {}},
      {R"({"calling_method_name":""})", {}},
  };
  auto panel = engine::make<Panel>();
  add("HelloWorldSelectors", "ChangeLabelSelector", panel.get());
  add("Host", "Other", nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    calls.clear();
    log.clear();
    bridge.post(c.message);
    EXPECT_TRUE(calls.empty()) << "nothing runs before the engine thread runs its queue";
    queue.runPending();
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(log.lines().size(), c.calls.empty() ? 1u : 0u);
  }
}

TEST_F(Bridge, GoneTargetIsSkippedAndForgotten) {
  auto panel = engine::make<Panel>();
  add("HelloWorldSelectors", "ChangeLabelSelector", panel.get());
  auto other = engine::make<Panel>();
  add("Level", "ChangeLabelSelector", other.get());
  // Drops the test's reference while the selector is still registered. The bridge must not keep
  // the target alive itself, or the selector would still run.
  panel = nullptr;
  bridge.dispatch(R"({"calling_method_name":"ChangeLabelSelector"})");
  EXPECT_EQ(calls.size(), 1u) << "the selector of the live target still runs";
  EXPECT_EQ(log.count("is gone"), 1u);
  // Two selectors were registered, and the dispatch removed the one whose target had died.
  EXPECT_EQ(bridge.selectorCount(), 1u);
}

TEST_F(Bridge, GroupsAddReplaceAndRemove) {
  auto panel = engine::make<Panel>();
  add("HelloWorldSelectors", "ChangeLabelSelector", panel.get());
  add("HelloWorldSelectors", "ChangeLabelSelector", panel.get());  // replaces
  add("Other", "ChangeLabelSelector", panel.get());
  add("Other", "Second", panel.get());
  // Four calls to add leave three selectors, because the second one used the same group and name
  // as the first.
  EXPECT_EQ(bridge.selectorCount(), 3u);
  bridge.dispatch(R"({"calling_method_name":"ChangeLabelSelector"})");
  EXPECT_EQ(calls.size(), 2u) << "one per group";
  bridge.removeGroup("Other");
  EXPECT_EQ(bridge.selectorCount(), 1u);
  calls.clear();
  bridge.dispatch(R"({"calling_method_name":"ChangeLabelSelector"})");
  bridge.dispatch(R"({"calling_method_name":"Second"})");
  EXPECT_EQ(calls, std::vector<std::string>{"ChangeLabelSelector:null"});
  EXPECT_EQ(log.count("no selector \"Second\""), 1u);
}

TEST_F(Bridge, SelectorMayChangeTheSelectorsWhileItRuns) {
  auto panel = engine::make<Panel>();
  // The panel's resume rebuilds its own group, as a screen that is replaced would.
  bridge.addSelector("HelloWorldSelectors", "ChangeLabelSelector", panel.get(),
                     [&](std::string_view) {
                       calls.push_back("first");
                       // Removes the selector that is running at this moment. Dispatch has to keep
                       // the function alive until it returns, since the next statement still uses
                       // its captures.
                       bridge.removeGroup("HelloWorldSelectors");
                       // The replacement is added during the dispatch and must wait for the next
                       // message, so calls holds just "first" afterwards.
                       add("HelloWorldSelectors", "ChangeLabelSelector", panel.get());
                     });
  bridge.addSelector("Thrower", "ChangeLabelSelector", panel.get(),
                     [](std::string_view) { throw std::runtime_error("no such parameter"); });
  // The exception from the Thrower group must end inside dispatch as a log line and not reach the
  // test.
  bridge.dispatch(R"({"calling_method_name":"ChangeLabelSelector"})");
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  EXPECT_EQ(log.count("failed"), 1u);
  calls.clear();
  bridge.dispatch(R"({"calling_method_name":"ChangeLabelSelector"})");
  EXPECT_EQ(calls, std::vector<std::string>{"ChangeLabelSelector:null"});
}

TEST_F(Bridge, MessagesFromAnotherThreadArriveInOrderOnTheEngineThread) {
  std::vector<std::thread::id> threads;
  bridge.addSelector("Host", "Count", nullptr, [&](std::string_view params) {
    calls.push_back(std::string(params));
    threads.push_back(std::this_thread::get_id());
  });
  std::thread host([&] {
    for (int i = 0; i < 100; ++i) {
      bridge.post(R"({"calling_method_name":"Count","calling_method_params":)" + std::to_string(i) +
                  "}");
    }
  });
  // With the join done, all 100 posts have happened, so an empty calls proves that post itself
  // runs no selector.
  host.join();
  EXPECT_TRUE(calls.empty());
  queue.runPending();
  ASSERT_EQ(calls.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(calls[i], std::to_string(i));
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(BridgeLifetime, MessageQueuedForADestroyedBridgeIsDropped) {
  engine::TaskQueue queue;
  int calls = 0;
  {
    engine::MessageBridge bridge(queue);
    bridge.addSelector("g", "m", nullptr, [&](std::string_view) { ++calls; });
    bridge.post(R"({"calling_method_name":"m"})");
  }
  // The queued task outlives its bridge and is still counted as run, but it calls no selector.
  EXPECT_EQ(queue.runPending(), 1u);
  EXPECT_EQ(calls, 0);
}

}  // namespace
