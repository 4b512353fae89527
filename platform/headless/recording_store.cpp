#include "platform/headless/recording_store.h"

namespace headless {

void recordStoreWrites(engine::UserDefaults& store, EventLog& log) {
  store.setWriteObserver(
      [&log](const std::string& key, const char* type, const nlohmann::json& value) {
        log.emit("store", {{"key", key}, {"type", type}, {"value", value}});
      });
}

}  // namespace headless
