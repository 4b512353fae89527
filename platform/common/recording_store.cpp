/*
 * Hooks the store's write observer, so that a reported write becomes an event with its key, type
 * name and plain JSON value.
 */
#include "platform/common/recording_store.h"

#include "platform/common/json_values.h"

namespace platform {

void recordStoreWrites(engine::UserDefaults& store, EventLog& log) {
  store.setWriteObserver([&log](const std::string& key, const engine::StoreValue& value) {
    log.emit(
        "store",
        {{"key", key}, {"type", engine::storeTypeName(value)}, {"value", storeValueToJson(value)}});
  });
}

}  // namespace platform
