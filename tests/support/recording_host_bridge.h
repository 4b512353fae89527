// A host bridge that records the calls the game makes to the host shell, for tests to compare.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/host_bridge.h"

namespace pmtest {

struct HostCall {
  std::string method, arg;
  bool operator==(const HostCall&) const = default;
};

inline void PrintTo(const HostCall& c, std::ostream* os) {
  *os << c.method << "(" << c.arg << ")";
}

class RecordingHostBridge : public HostBridge {
 public:
  void call(const std::string& method, const std::string& arg) override {
    calls.push_back({method, arg});
  }
  std::vector<HostCall> calls;
};

}  // namespace pmtest
