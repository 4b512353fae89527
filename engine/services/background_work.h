// Work that leaves the engine thread: a function run on a worker thread, whose end the engine
// thread can wait for. Each platform gives its own: worker threads on the desktop and the phone;
// on the web, where threads need cross-origin isolation, the work runs at once on the caller's
// thread (InlineWork), which keeps every caller's behaviour and only loses the head start.
//
// Callers use it for work whose result they will need later (decoding a picture ahead of its first
// draw). A job's result is read only after wait() has returned: wait() is the hand-over.
#pragma once

#include <functional>
#include <memory>

namespace engine {

class BackgroundWork {
 public:
  class Job {
   public:
    virtual ~Job() = default;
    // Whether the work has run to its end; never blocks.
    virtual bool finished() const = 0;
    // Returns once the work has run. Work no worker has started yet runs on the caller's thread.
    virtual void wait() = 0;
  };

  virtual ~BackgroundWork() = default;
  // Any thread. The work must not touch engine state: it reaches the engine thread only through
  // what the caller reads after wait().
  virtual std::shared_ptr<Job> run(std::function<void()> work) = 0;
};

// Runs each work at once, on the calling thread.
class InlineWork final : public BackgroundWork {
 public:
  std::shared_ptr<Job> run(std::function<void()> work) override;
};

}  // namespace engine
