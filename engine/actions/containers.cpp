// Containers: sequence, spawn, repeat and repeat-forever.
//
// Each container drives its children through update() with times computed from its own progress
// and checks after every call into a child whether it has itself been stopped or restarted
// meanwhile (a callback that stops its target's actions, removes the target from its parent or
// runs this action anew): its run counter then differs, and it returns at once.
#include <algorithm>
#include <cmath>

#include "engine/actions/actions.h"
#include "engine/base/log.h"

namespace engine {
namespace {

// Sums of 1/60 s steps miss exact boundaries by a few ulps; times this close count as reached.
constexpr double kTimeEpsilon = 1e-7;

std::vector<FiniteActionPtr> withoutNulls(std::vector<FiniteActionPtr> actions, const char* what) {
  auto nulls = std::count(actions.begin(), actions.end(), nullptr);
  if (nulls > 0) {
    log("%s: %ld missing action(s) left out", what, long(nulls));
    actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
  }
  return actions;
}

// One heap block for a container and its array of children, the array right behind the object.
// The container is destroyed by `delete` through its class's operator delete, which frees the
// whole block.
template <class Container, class Entry>
struct ChildBlock {
  static_assert(sizeof(Container) % alignof(Entry) == 0);
  explicit ChildBlock(size_t count)
      : memory(::operator new(sizeof(Container) + count * sizeof(Entry))),
        entries(reinterpret_cast<Entry*>(static_cast<char*>(memory) + sizeof(Container))) {}
  void* memory;
  Entry* entries;
};

}  // namespace

// --- Sequence ---

Ptr<Sequence> Sequence::create(std::vector<FiniteActionPtr> actions) {
  actions = withoutNulls(std::move(actions), "sequence");
  const size_t count = actions.size() + 1;
  ChildBlock<Sequence, Entry> block(count);
  double total = 0;
  for (size_t i = 0; i < actions.size(); ++i) {
    const double d = actions[i]->duration();
    new (&block.entries[i]) Entry{total, d > 0 ? 1.0 / d : 0.0, std::move(actions[i]), false};
    total += d;
  }
  new (&block.entries[count - 1]) Entry{total, 0.0, nullptr, false};
  return Ptr<Sequence>(new (block.memory)
                           Sequence(block.entries, static_cast<uint32_t>(count), total));
}

Sequence::Sequence(Entry* entries, uint32_t count, double duration)
    : ActionInterval(duration), entries_(entries), count_(count) {
  shape_ = Shape::Sequence;
}

Sequence::~Sequence() {
  for (uint32_t i = 0; i < count_; ++i) entries_[i].~Entry();
}

void Sequence::startWithTarget(Node* target) {
  ++run_;
  if (activeStarted_ && active_ >= 0) entries_[size_t(active_)].action->stop();
  ActionInterval::startWithTarget(target);
  active_ = -1;
  activeStarted_ = false;
  for (uint32_t i = 0; i < count_; ++i) entries_[i].fired = false;
}

void Sequence::stop() {
  ++run_;
  if (activeStarted_ && active_ >= 0) {
    activeStarted_ = false;
    entries_[size_t(active_)].action->stop();
  }
  ActionInterval::stop();
}

bool Sequence::runThrough(size_t i, Node* target, uint32_t run) {
  FiniteTimeAction* a = entries_[i].action.get();
  if (a->duration() <= 0) {
    // Runs once per run of the sequence, even when updates go back and forth over it.
    if (entries_[i].fired) return true;
    entries_[i].fired = true;
  }
  // Held as the active child while it runs, so that a stop from inside stops it too.
  active_ = static_cast<int>(i);
  activeStarted_ = true;
  a->startWithTarget(target);
  a->update(1.0);
  if (run_ != run) return false;
  activeStarted_ = false;
  a->stop();
  return run_ == run;
}

void Sequence::update(double t) {
  // Most updates fall inside the child the last one reached: the same choice of child and local
  // time as below, without the search.
  if (activeStarted_ && t < 1.0) {
    const size_t a = size_t(active_);
    const Entry& e = entries_[a];
    const double next = entries_[a + 1].start;
    const double time = t * duration();
    if (next > e.start && (a == 0 || time >= e.start - kTimeEpsilon) &&
        (a + 2 >= count_ || time < next - kTimeEpsilon)) {
      double local = (time - e.start) * e.invLength;
      if (a > 0 && local < 0) local = 0;  // within the epsilon before its start
      e.action->update(local);
      return;
    }
  }

  Node* const target = target_;
  const uint32_t run = run_;
  const size_t n = count_ - 1;
  if (!target || n == 0) return;

  // Which child the time falls in: the first that has not ended (children of no duration end where
  // they start, so they are passed over and run by runThrough), or the last one at and after the
  // end.
  size_t b = n - 1;
  double local = 1.0;
  const double time = t * duration();
  if (t < 1.0) {
    b = 0;
    if (active_ > 0 && time >= entries_[size_t(active_)].start - kTimeEpsilon) b = size_t(active_);
    while (b + 1 < n && time >= entries_[b + 1].start - kTimeEpsilon) ++b;
  }
  const double d = entries_[b + 1].start - entries_[b].start;
  if (d > 0 && t != 1.0) {
    local = (time - entries_[b].start) * entries_[b].invLength;
    if (b > 0 && local < 0) local = 0;  // within the epsilon before its start
  }

  const int bi = static_cast<int>(b);
  if (bi != active_) {
    const bool forward = bi > active_;
    const int from = active_;
    if (active_ >= 0 && activeStarted_) {
      FiniteTimeAction* a = entries_[size_t(active_)].action.get();
      if (forward) {
        a->update(1.0);
        if (run_ != run) return;
      }
      activeStarted_ = false;
      a->stop();
      if (run_ != run) return;
    }
    // Moving on: every child in between lies wholly in the time just passed.
    if (forward)
      for (size_t i = size_t(from + 1); i < b; ++i)
        if (!runThrough(i, target, run)) return;
    active_ = bi;
  }

  FiniteTimeAction* a = entries_[b].action.get();
  if (d <= 0) {
    runThrough(b, target, run);
    return;
  }
  if (!activeStarted_) {
    a->startWithTarget(target);
    activeStarted_ = true;
  }
  a->update(local);
}

// --- Spawn ---

Ptr<Spawn> Spawn::create(std::vector<FiniteActionPtr> actions) {
  actions = withoutNulls(std::move(actions), "spawn");
  ChildBlock<Spawn, Entry> block(actions.size());
  double longest = 0;
  for (size_t i = 0; i < actions.size(); ++i) {
    const double d = actions[i]->duration();
    longest = std::max(longest, d);
    new (&block.entries[i]) Entry{std::move(actions[i]), d > 0 ? 1.0 / d : 0.0, kIdle};
  }
  return Ptr<Spawn>(new (block.memory)
                        Spawn(block.entries, static_cast<uint32_t>(actions.size()), longest));
}

Spawn::Spawn(Entry* entries, uint32_t count, double duration)
    : ActionInterval(duration), entries_(entries), count_(count) {
  shape_ = Shape::Spawn;
}

Spawn::~Spawn() {
  for (uint32_t i = 0; i < count_; ++i) entries_[i].~Entry();
}

void Spawn::startWithTarget(Node* target) {
  ++run_;
  for (uint32_t i = 0; i < count_; ++i)
    if (entries_[i].state == kRunning) entries_[i].action->stop();
  ActionInterval::startWithTarget(target);
  for (uint32_t i = 0; i < count_; ++i) entries_[i].state = kIdle;
}

void Spawn::stop() {
  ++run_;
  for (uint32_t i = 0; i < count_; ++i) {
    Entry& e = entries_[i];
    if (e.state == kRunning) {
      e.state = kFinished;
      e.action->stop();
    }
  }
  ActionInterval::stop();
}

void Spawn::update(double t) {
  Node* const target = target_;
  const uint32_t run = run_;
  if (!target) return;
  const double total = duration();
  const double time = t * total;
  for (uint32_t i = 0; i < count_; ++i) {
    Entry& e = entries_[i];
    if (e.state == kFinished) continue;
    FiniteTimeAction* a = e.action.get();
    const double d = a->duration();
    if (e.state == kIdle) {
      a->startWithTarget(target);
      e.state = kRunning;
    }
    if (d < total) {
      // A shorter child ends at its own end and stays there.
      if (d <= 0 || t >= 1.0 || time >= d - kTimeEpsilon) {
        a->update(1.0);
        if (run_ != run) return;
        e.state = kFinished;
        a->stop();
      } else {
        a->update(time * e.invDuration);
      }
    } else {
      // The longest children follow the spawn's own progress (eases may take it past 1); they
      // stop with the spawn. Without any duration, they are done at once.
      if (total <= 0) {
        a->update(1.0);
        if (run_ != run) return;
        e.state = kFinished;
        a->stop();
      } else {
        a->update(t);
      }
    }
    if (run_ != run) return;
  }
}

// --- Repeat ---

Ptr<Repeat> Repeat::create(FiniteActionPtr action, unsigned times) {
  if (!action) return nullptr;
  return Ptr<Repeat>(new Repeat(std::move(action), times));
}

Repeat::Repeat(FiniteActionPtr action, unsigned times)
    : ActionInterval(action->duration() * times), inner_(std::move(action)), times_(times) {}

void Repeat::startWithTarget(Node* target) {
  ++run_;
  if (innerStarted_) inner_->stop();
  innerStarted_ = false;
  ActionInterval::startWithTarget(target);
  round_ = 0;
}

void Repeat::stop() {
  ++run_;
  if (innerStarted_) {
    innerStarted_ = false;
    inner_->stop();
  }
  ActionInterval::stop();
}

bool Repeat::finishRound(Node* target, uint32_t run) {
  if (!innerStarted_) {
    inner_->startWithTarget(target);
    innerStarted_ = true;
  }
  inner_->update(1.0);
  if (run_ != run) return false;
  innerStarted_ = false;
  inner_->stop();
  ++round_;
  return run_ == run;
}

void Repeat::update(double t) {
  Node* const target = target_;
  const uint32_t run = run_;
  if (!target || times_ == 0 || round_ >= times_) return;
  const double d = inner_->duration();
  if (d <= 0) {
    // Rounds without duration all happen at once.
    while (round_ < times_)
      if (!finishRound(target, run)) return;
    return;
  }

  // The round the time falls in, and the progress within it.
  const double time = t * duration();
  unsigned r = times_ - 1;
  double local = 1.0;
  if (t < 1.0) {
    const double rounds = std::floor((time + kTimeEpsilon) / d);
    r = rounds <= 0 ? 0 : rounds >= double(times_ - 1) ? times_ - 1 : unsigned(rounds);
    local = (time - double(r) * d) / d;
    if (r > 0 && local < 0) local = 0;
  } else if (t > 1.0) {
    local = (time - double(r) * d) / d;
  }

  if (r < round_) {
    // Going back (an easing that swings): restart the round the time is in.
    if (innerStarted_) {
      innerStarted_ = false;
      inner_->stop();
      if (run_ != run) return;
    }
    round_ = r;
  }
  while (round_ < r)
    if (!finishRound(target, run)) return;
  if (!innerStarted_) {
    inner_->startWithTarget(target);
    innerStarted_ = true;
  }
  inner_->update(local);
}

// --- RepeatForever ---

Ptr<RepeatForever> RepeatForever::create(FiniteActionPtr action) {
  if (!action) return nullptr;
  return Ptr<RepeatForever>(new RepeatForever(std::move(action)));
}

void RepeatForever::startWithTarget(Node* target) {
  ++run_;
  if (innerStarted_) inner_->stop();
  Action::startWithTarget(target);
  elapsed_ = 0;
  rounds_ = 0;
  firstTick_ = true;
  innerStarted_ = false;
  if (target) {
    inner_->startWithTarget(target);
    innerStarted_ = true;
  }
}

void RepeatForever::stop() {
  ++run_;
  if (innerStarted_) {
    innerStarted_ = false;
    inner_->stop();
  }
  Action::stop();
}

void RepeatForever::step(float dt) {
  // Most steps stay inside the current round.
  if (!firstTick_ && innerStarted_ && invInner_ > 0 && target_) {
    const double elapsed = elapsed_ + dt;
    if (elapsed < inner_->duration() - kTimeEpsilon) {
      elapsed_ = elapsed;
      inner_->update(std::max(elapsed, 0.0) * invInner_);
      return;
    }
  }

  Node* const target = target_;
  const uint32_t run = run_;
  if (!target) return;
  if (firstTick_) {
    // Like an interval action: the first step after the start is time zero.
    firstTick_ = false;
    elapsed_ = 0;
  } else {
    elapsed_ += dt;
  }
  const double d = inner_->duration();
  if (!innerStarted_) {
    inner_->startWithTarget(target);
    innerStarted_ = true;
  }
  if (d <= 0) {
    // An action without duration runs once a frame.
    inner_->update(1.0);
    if (run_ != run) return;
    innerStarted_ = false;
    inner_->stop();
    ++rounds_;
    return;
  }

  // Whole rounds that have ended: finish each and start the next, carrying the time past the end
  // (so a loop keeps its pace over any number of rounds). A frame far longer than the round runs
  // a bounded number of rounds and drops the rest of its time.
  constexpr int kMaxRoundsPerStep = 1000;
  int rounds = 0;
  while (elapsed_ >= d - kTimeEpsilon) {
    inner_->update(1.0);
    if (run_ != run) return;
    innerStarted_ = false;
    inner_->stop();
    if (run_ != run) return;
    ++rounds_;
    elapsed_ -= d;
    inner_->startWithTarget(target);
    innerStarted_ = true;
    if (++rounds >= kMaxRoundsPerStep) {
      elapsed_ = 0;
      break;
    }
  }
  inner_->update(std::max(elapsed_, 0.0) * invInner_);
}

}  // namespace engine
