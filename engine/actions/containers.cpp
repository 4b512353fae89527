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

}  // namespace

// --- Sequence ------------------------------------------------------------------------------------

Ptr<Sequence> Sequence::create(std::vector<FiniteActionPtr> actions) {
  actions = withoutNulls(std::move(actions), "sequence");
  std::vector<Entry> entries;
  entries.reserve(actions.size() + 1);
  double total = 0;
  for (auto& a : actions) {
    double d = a->duration();
    entries.push_back({total, std::move(a), false});
    total += d;
  }
  entries.push_back({total, nullptr, false});
  return Ptr<Sequence>(new Sequence(std::move(entries), total));
}

Sequence::Sequence(std::vector<Entry> entries, double duration)
    : ActionInterval(duration), entries_(std::move(entries)) {}

void Sequence::startWithTarget(Node* target) {
  ++run_;
  if (activeStarted_ && active_ >= 0) entries_[size_t(active_)].action->stop();
  ActionInterval::startWithTarget(target);
  active_ = -1;
  activeStarted_ = false;
  for (Entry& e : entries_) e.fired = false;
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
  Node* const target = target_;
  const uint32_t run = run_;
  const size_t n = entries_.size() - 1;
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
    local = (time - entries_[b].start) / d;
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

// --- Spawn ---------------------------------------------------------------------------------------

Ptr<Spawn> Spawn::create(std::vector<FiniteActionPtr> actions) {
  actions = withoutNulls(std::move(actions), "spawn");
  double longest = 0;
  for (const auto& a : actions) longest = std::max(longest, a->duration());
  return Ptr<Spawn>(new Spawn(std::move(actions), longest));
}

Spawn::Spawn(std::vector<FiniteActionPtr> actions, double duration)
    : ActionInterval(duration), actions_(std::move(actions)), state_(actions_.size(), kIdle) {}

void Spawn::startWithTarget(Node* target) {
  ++run_;
  for (size_t i = 0; i < actions_.size(); ++i)
    if (state_[i] == kRunning) actions_[i]->stop();
  ActionInterval::startWithTarget(target);
  std::fill(state_.begin(), state_.end(), kIdle);
}

void Spawn::stop() {
  ++run_;
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (state_[i] == kRunning) {
      state_[i] = kFinished;
      actions_[i]->stop();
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
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (state_[i] == kFinished) continue;
    FiniteTimeAction* a = actions_[i].get();
    const double d = a->duration();
    if (state_[i] == kIdle) {
      a->startWithTarget(target);
      state_[i] = kRunning;
    }
    if (d < total) {
      // A shorter child ends at its own end and stays there.
      if (d <= 0 || t >= 1.0 || time >= d - kTimeEpsilon) {
        a->update(1.0);
        if (run_ != run) return;
        state_[i] = kFinished;
        a->stop();
      } else {
        a->update(time / d);
      }
    } else {
      // The longest children follow the spawn's own progress (eases may take it past 1); they
      // stop with the spawn. Without any duration, they are done at once.
      if (total <= 0) {
        a->update(1.0);
        if (run_ != run) return;
        state_[i] = kFinished;
        a->stop();
      } else {
        a->update(t);
      }
    }
    if (run_ != run) return;
  }
}

// --- Repeat --------------------------------------------------------------------------------------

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

// --- RepeatForever -------------------------------------------------------------------------------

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
  inner_->update(std::max(elapsed_, 0.0) / d);
}

}  // namespace engine
