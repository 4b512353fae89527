// Writes every write to a settings store as a `store` event {key, type, value}.
#pragma once

#include "engine/services/user_defaults.h"
#include "platform/common/event_log.h"

namespace platform {

// Replaces the store's write observer; `log` must outlive the store or the next call.
void recordStoreWrites(engine::UserDefaults& store, EventLog& log);

}  // namespace platform
