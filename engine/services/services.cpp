/*
 * Holds the one shared set of service pointers, all null until filled in.
 */
#include "engine/services/services.h"

namespace engine {

Services& services() {
  static Services instance;
  return instance;
}

}  // namespace engine
