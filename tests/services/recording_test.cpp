// The headless runner's recording backends and the desktop device's language.
#include <gtest/gtest.h>

#include "engine/base/task_queue.h"
#include "platform/common/curl_http_client.h"
#include "platform/common/desktop_platform.h"
#include "platform/common/recording_audio.h"
#include "platform/common/recording_device.h"
#include "platform/common/recording_http.h"
#include "platform/common/recording_store.h"
#include "shared/loopback_http_server.h"

namespace {

using nlohmann::json;

// The events without their time stamps, each as compact JSON text.
std::vector<std::string> eventTexts(const platform::EventLog& log) {
  std::vector<std::string> out;
  // Each event is copied, so removing the time stamp leaves the log itself unchanged.
  for (json e : log.events()) {
    e.erase("t");
    // The json type keeps object members sorted by key, so the expected texts list them
    // alphabetically whatever the order in which they were recorded.
    out.push_back(e.dump());
  }
  return out;
}

class Recording : public testing::Test {
 protected:
  // The tests read events back through events(), so the log has to hold on to them.
  Recording() { events.setKeepInMemory(true); }
  platform::EventLog events;
};

TEST_F(Recording, AudioCallsBecomeSoundAndMusicEvents) {
  platform::RecordingAudioEngine audio(events);
  // Recorded as 0.3. A plain conversion of the float to double would print 0.30000001192092896.
  audio.setBackgroundMusicVolume(0.3f);
  audio.playBackgroundMusic("PM_MAIN SCREEN.mp3", true);
  uint32_t snore = audio.playEffect("snoring.mp3", true);
  uint32_t voice = audio.playEffect("he is sleepy.mp3");
  audio.stopEffect(snore);
  // Stopping the same id again is recorded again: the log shows the calls made, not changes in
  // what is playing.
  audio.stopEffect(snore);
  audio.pauseBackgroundMusic();
  audio.pauseAllEffects();
  audio.resumeBackgroundMusic();
  audio.resumeAllEffects();
  audio.setBackgroundMusicVolume(0.0f);
  // A negative volume is raised to 0 before it is recorded, which gives the same event as the line
  // above.
  audio.setBackgroundMusicVolume(-2.0f);
  audio.stopAllEffects();
  audio.stopBackgroundMusic();
  EXPECT_EQ(snore, 1u);
  EXPECT_EQ(voice, 2u);
  EXPECT_EQ(eventTexts(events),
            (std::vector<std::string>{
                R"({"ev":"music","op":"volume","value":0.3})",
                R"({"ev":"music","file":"PM_MAIN SCREEN.mp3","loop":true,"op":"play"})",
                R"({"ev":"sound","file":"snoring.mp3","id":1,"loop":true,"op":"play"})",
                R"({"ev":"sound","file":"he is sleepy.mp3","id":2,"loop":false,"op":"play"})",
                R"({"ev":"sound","id":1,"op":"stop"})",
                R"({"ev":"sound","id":1,"op":"stop"})",
                R"({"ev":"music","op":"pause"})",
                R"({"ev":"sound","op":"pauseAll"})",
                R"({"ev":"music","op":"resume"})",
                R"({"ev":"sound","op":"resumeAll"})",
                R"({"ev":"music","op":"volume","value":0.0})",
                R"({"ev":"music","op":"volume","value":0.0})",
                R"({"ev":"sound","op":"stopAll"})",
                R"({"ev":"music","op":"stop"})",
            }));
}

TEST_F(Recording, StoreWritesBecomeStoreEvents) {
  engine::MemoryUserDefaults store;
  // Has to come before the writes, since it reports them as they happen.
  platform::recordStoreWrites(store, events);
  store.setFloat("Scale_Ratio", 1.0f);
  store.setBool("Ad_Gravity_Bottom", true);
  store.setInt("MyMultiLanguageID", 2);
  // A second write to the same key gets its own event and does not replace the first.
  store.setFloat("Scale_Ratio", 0.9f);
  EXPECT_EQ(eventTexts(events),
            (std::vector<std::string>{
                R"({"ev":"store","key":"Scale_Ratio","type":"float","value":1.0})",
                R"({"ev":"store","key":"Ad_Gravity_Bottom","type":"bool","value":true})",
                R"({"ev":"store","key":"MyMultiLanguageID","type":"int","value":2})",
                R"({"ev":"store","key":"Scale_Ratio","type":"float","value":0.9})",
            }));
}

TEST_F(Recording, DeviceGivesItsLanguageAsIsAndRecordsMessageBoxes) {
  // The code comes back unchanged: no lower-casing, no cutting at the dash and no default for an
  // empty one.
  for (const char* code : {"fr", "FR", "fr-FR", ""}) {
    EXPECT_EQ(platform::RecordingDevice(events, code).deviceLanguage(), code);
  }
  platform::RecordingDevice device(events, "en");
  device.showMessageBox("AdColony ad Available", "AdColony ad Available");
  // Holding exactly one event also shows that creating devices and asking for their language
  // records nothing.
  EXPECT_EQ(eventTexts(events),
            std::vector<std::string>{R"({"ev":"messagebox","text":"AdColony ad Available",)"
                                     R"("title":"AdColony ad Available"})"});
}

TEST_F(Recording, HttpRequestsAreRecordedAndCompleted) {
  engine::TaskQueue queue;
  pmtest::LoopbackHttpServer server;
  platform::CurlHttpClient real(queue);
  struct Case {
    const char* name;
    engine::HttpClient* forwardTo;
    bool reachesServer;
    engine::HttpResponse::Error error;
  };
  // A null forwardTo stands for a machine without a network. The request then never reaches the
  // server and completes with the same error as a refused connection.
  const Case cases[] = {{"forwarded", &real, true, engine::HttpResponse::Error::None},
                        {"no network", nullptr, false, engine::HttpResponse::Error::Connect}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    // The server is shared by both cases and its list keeps growing, so only the difference is
    // compared.
    size_t before = server.requests().size();
    platform::RecordingHttpClient client(events, queue, c.forwardTo);
    auto request = engine::HttpRequest::create();
    request->setUrl(server.url("/collect?cd=LevelScreen"));
    int calls = 0;
    // Starts with a value that neither case expects, so a completion that never sets it is
    // noticed.
    engine::HttpResponse::Error error = engine::HttpResponse::Error::Other;
    request->setCompletion(nullptr, [&](engine::HttpClient*, engine::HttpResponse* response) {
      ++calls;
      error = response->error();
    });
    client.send(request);
    // Checked before the queue runs: the event is written by send itself and does not wait for the
    // outcome.
    EXPECT_EQ(eventTexts(events),
              std::vector<std::string>{R"({"ev":"http","method":"GET","url":")" +
                                       server.url("/collect?cd=LevelScreen") + "\"}"});
    for (int i = 0; i < 20000 && calls == 0; ++i) {
      queue.runPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(server.requests().size(), before + (c.reachesServer ? 1 : 0));
  }
}

TEST(DesktopDevice, LanguageIsTheStartOfTheLocale) {
  // Two letters count as a language when the text ends there or a separator follows, so
  // "fr_FR.UTF-8" gives "fr". Three letters as in "ast_ES", a digit, the C and POSIX locales, an
  // empty text and null all give "en". The letter case is kept, so "EN_us" gives "EN".
  const std::pair<const char*, const char*> cases[] = {
      {"fr_FR.UTF-8", "fr"}, {"de", "de"},    {"ko_KR", "ko"},  {"sr@latin", "sr"}, {"C", "en"},
      {"C.UTF-8", "en"},     {"POSIX", "en"}, {"ast_ES", "en"}, {"", "en"},         {nullptr, "en"},
      {"1x", "en"},          {"EN_us", "EN"},
  };
  for (const auto& [locale, expected] : cases) {
    EXPECT_EQ(platform::DesktopDevice::languageFromLocale(locale), expected)
        << (locale ? locale : "(null)");
  }
}

}  // namespace
