/*
 * Runs the work, if any, before run() returns, so the job it hands back is finished from the
 * start.
 */
#include "engine/services/background_work.h"

namespace engine {

namespace {
class DoneJob final : public BackgroundWork::Job {
 public:
  bool finished() const override { return true; }
  void wait() override {}
};
}  // namespace

std::shared_ptr<BackgroundWork::Job> InlineWork::run(std::function<void()> work) {
  if (work) work();
  return std::make_shared<DoneJob>();
}

}  // namespace engine
