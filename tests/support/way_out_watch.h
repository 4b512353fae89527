// Nothing outlives a level: the oracle that watches every way out of a level in a game session,
// whichever way it goes (the level's own end, the back key, the settings panel's level-menu
// button), and checks, when the level map is up:
//
//   - no looped sound effect is playing (from the sound events: a looped play with no stop of its
//     id and no stopAll after it), and the music plays if it played when the way out started;
//   - no engine node of the level is alive (every node of its scene graph when its way out
//     started);
//   - the map came up once: between the level's start and the map's own way out, one
//     `scene LevelScreen` event, one "LevelScreen" analytics hit (when the run sends hits) and one
//     interstitial call (when host calls are recorded); and nothing but the map followed the level.
//
// Construct it after the session has started (it chains the director's scene hooks after the
// runner's) and keep it while the session plays; problems() lists what went wrong, one line each.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/host_bridge.h"
#include "engine/base/ref.h"
#include "engine/core/director.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "menus/level_table.h"
#include "platform/headless/scene_dump.h"
#include "support/game_session.h"

namespace pmtest {

// What the sound and music events say is playing after the first `upTo` events of the log.
struct SoundState {
  std::vector<std::string> loopedEffects;  // file names, in the order they started
  bool musicPlaying = false;
};

inline SoundState soundStateAt(const std::vector<nlohmann::json>& events, size_t upTo) {
  std::map<int64_t, std::pair<size_t, std::string>> loops;  // id -> (order, file)
  bool music = false, paused = false;
  for (size_t i = 0; i < upTo && i < events.size(); ++i) {
    const nlohmann::json& e = events[i];
    const std::string ev = e.value("ev", "");
    const std::string op = e.value("op", "");
    if (ev == "sound") {
      if (op == "play" && e.value("loop", false))
        loops[e.value("id", int64_t(0))] = {i, e.value("file", "")};
      else if (op == "stop")
        loops.erase(e.value("id", int64_t(0)));
      else if (op == "stopAll")
        loops.clear();
    } else if (ev == "music") {
      if (op == "play") music = true, paused = false;
      if (op == "stop") music = false;
      if (op == "pause") paused = true;
      if (op == "resume") paused = false;
    }
  }
  std::vector<std::pair<size_t, std::string>> ordered;
  for (const auto& [id, entry] : loops) ordered.push_back(entry);
  std::sort(ordered.begin(), ordered.end());
  SoundState state;
  for (auto& [order, file] : ordered) state.loopedEffects.push_back(std::move(file));
  state.musicPlaying = music && !paused;
  return state;
}

// While it lives, the game's calls to the host become `host` events {call, arg} of the session's
// log, as in the runner program.
class HostCallEvents : public HostBridge {
 public:
  explicit HostCallEvents(GameSession& session) : session_(session) {
    previous_ = hostBridge();
    setHostBridge(this);
  }
  ~HostCallEvents() override { setHostBridge(previous_); }
  HostCallEvents(const HostCallEvents&) = delete;
  HostCallEvents& operator=(const HostCallEvents&) = delete;
  void call(const std::string& method, const std::string& arg) override {
    nlohmann::json fields = {{"call", method}};
    if (!arg.empty()) fields["arg"] = arg;
    session_.events.emit("host", std::move(fields));
  }

 private:
  GameSession& session_;
  HostBridge* previous_ = nullptr;
};

inline bool isLevelClass(const std::string& screen) {
  for (int level = 1; level <= kLevelCount; ++level)
    if (screen == levelClassName(level)) return true;
  return false;
}

class WayOutWatch {
 public:
  explicit WayOutWatch(GameSession& session) : session_(session) {
    engine::Director& d = engine::Director::instance();
    previousWayOut_ = d.onWayOutStarted;
    previousScene_ = d.onSceneChanged;
    d.onWayOutStarted = [this](engine::Scene* leaving) {
      if (previousWayOut_) previousWayOut_(leaving);
      wayOutStarted(leaving);
    };
    d.onSceneChanged = [this](engine::Scene* scene) {
      if (previousScene_) previousScene_(scene);
      sceneChanged(scene);
    };
    if (engine::Scene* running = d.getRunningScene()) sceneChanged(running);
  }
  ~WayOutWatch() {
    engine::Director& d = engine::Director::instance();
    d.onWayOutStarted = previousWayOut_;
    d.onSceneChanged = previousScene_;
  }
  WayOutWatch(const WayOutWatch&) = delete;
  WayOutWatch& operator=(const WayOutWatch&) = delete;

  // Judges the way out still open (its map is up and has not been left).
  void finish() { close(); }

  const std::vector<std::string>& problems() const { return problems_; }
  // The ways out of a level whose map came up.
  int mapsJudged() const { return judged_; }
  // One line of everything found, for a test's failure message.
  std::string report() const {
    std::string out;
    for (const std::string& p : problems_) out += p + "\n";
    return out;
  }

 private:
  struct Leaving {
    std::string level;
    size_t levelStart = 0;  // the event index at the level's `scene` event
    size_t wayOut = 0;      // the event index when its way out started
    double wayOutTime = 0;
    bool musicAtWayOut = false;
    bool mapUp = false;
    std::vector<engine::WeakPtr<engine::Node>> nodes;
  };

  const std::vector<nlohmann::json>& events() const { return session_.events.events(); }

  void problem(const Leaving& l, const std::string& what) {
    char at[48];
    std::snprintf(at, sizeof at, " (way out at %.3f s)", l.wayOutTime);
    problems_.push_back(l.level + at + ": " + what);
  }

  static void collect(engine::Node* node, std::vector<engine::WeakPtr<engine::Node>>& out) {
    out.emplace_back(node);
    for (const auto& child : node->getChildren()) collect(child.get(), out);
  }

  void wayOutStarted(engine::Scene* leaving) {
    const std::string screen = headless::screenClassOf(leaving);
    if (open_ && open_->mapUp) close();
    if (!isLevelClass(screen)) return;
    if (open_) {
      problem(*open_, "a second way out started");
      return;
    }
    open_ = std::make_unique<Leaving>();
    open_->level = screen;
    open_->levelStart = levelStart_;
    open_->wayOut = events().size();
    open_->wayOutTime = engine::Director::instance().getTotalTime();
    open_->musicAtWayOut = soundStateAt(events(), events().size()).musicPlaying;
    collect(leaving, open_->nodes);
  }

  void sceneChanged(engine::Scene* scene) {
    const std::string screen = headless::screenClassOf(scene);
    if (open_) {
      if (open_->mapUp) {
        if (screen == "LevelScreen") problem(*open_, "a second level map took over");
        close();
      } else if (screen != "LevelScreen") {
        problem(*open_, "the way out led to " + screen + ", not to the level map");
        open_.reset();
      } else {
        mapUp();
      }
    }
    if (isLevelClass(screen)) levelStart_ = events().size();
  }

  void mapUp() {
    Leaving& l = *open_;
    l.mapUp = true;
    const SoundState sound = soundStateAt(events(), events().size());
    for (const std::string& file : sound.loopedEffects)
      problem(l, "\"" + file + "\" loops on the map");
    if (l.musicAtWayOut && !sound.musicPlaying) problem(l, "the music stopped");
    size_t alive = 0;
    std::string example;
    for (const auto& weak : l.nodes) {
      engine::Node* node = weak.get();
      if (!node) continue;
      if (alive++ == 0) {
        example = node->typeName();
        if (auto* sprite = dynamic_cast<engine::Sprite*>(node))
          example += " \"" + sprite->getImageName() + "\"";
      }
    }
    if (alive > 0)
      problem(l, std::to_string(alive) + " of its nodes are alive on the map, e.g. " + example);
  }

  void close() {
    if (!open_) return;
    Leaving& l = *open_;
    if (l.mapUp) {
      ++judged_;
      size_t maps = 0, hits = 0, interstitials = 0, anyHit = 0, anyHostCall = 0;
      for (size_t i = l.levelStart; i < events().size(); ++i) {
        const nlohmann::json& e = events()[i];
        const std::string ev = e.value("ev", "");
        if (ev == "scene" && e.value("name", "") == "LevelScreen") ++maps;
        if (ev == "host") {
          ++anyHostCall;
          if (e.value("call", "") == "showInterstitialAd") ++interstitials;
        }
        if (ev == "http") {
          ++anyHit;
          if (e.value("url", "").find("cd=LevelScreen&") != std::string::npos) ++hits;
        }
      }
      if (maps != 1) problem(l, std::to_string(maps) + " level maps were shown");
      if (anyHostCall > 0 && interstitials != 1)
        problem(l, std::to_string(interstitials) + " interstitial calls");
      if (anyHit > 0 && hits != 1) problem(l, std::to_string(hits) + " LevelScreen hits");
    }
    open_.reset();
  }

  GameSession& session_;
  std::function<void(engine::Scene*)> previousWayOut_;
  std::function<void(engine::Scene*)> previousScene_;
  std::unique_ptr<Leaving> open_;
  size_t levelStart_ = 0;
  std::vector<std::string> problems_;
  int judged_ = 0;
};

}  // namespace pmtest
