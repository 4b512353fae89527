/*
 * Hooks the settings store's write observer, so that a key, type name and JSON value go to the
 * event log.
 */
#include "platform/headless/recording_store.h"

#include "platform/headless/json_values.h"

namespace headless {

void recordStoreWrites(engine::UserDefaults& store, EventLog& log) {
  store.setWriteObserver([&log](const std::string& key, const engine::StoreValue& value) {
    log.emit(
        "store",
        {{"key", key}, {"type", engine::storeTypeName(value)}, {"value", storeValueToJson(value)}});
  });
}

}  // namespace headless
