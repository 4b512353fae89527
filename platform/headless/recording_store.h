// Writes every write to a settings store as a `store` event {key, type, value}.
#pragma once

#include "engine/services/user_defaults.h"
#include "platform/headless/event_log.h"

namespace headless {

// Replaces the store's write observer; `log` must outlive the store or the next call.
void recordStoreWrites(engine::UserDefaults& store, EventLog& log);

}  // namespace headless
