// What the game hands to the platforms by name, and what the platforms hand back:
//
//   ScreenRegistry    screen class name -> a function that builds a new scene of that screen
//                     (the headless runner's `goto CLASS`);
//   AutoplayRegistry  screen class name -> a play-through that plays the screen until it is
//                     replaced (the headless runner's `autoplay`);
//   HostCalls         the host shell's calls into the game, by name with their text, handed to
//                     the one handler the game installs.
//
// The game fills the registries at start-up with explicit calls (a static library drops object
// files that nothing references, so registration from static initialisers is not relied on).
// Everything here is used on the engine thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace engine {

class Node;
class Scene;

// --- screens ---

class ScreenRegistry {
 public:
  using Factory = std::function<Ptr<Scene>()>;

  // Replaces an entry of the same name.
  static void add(const std::string& name, Factory factory);
  static void remove(std::string_view name);
  // Null when there is no such screen.
  static const Factory* find(std::string_view name);
  // Sorted.
  static std::vector<std::string> names();
};

// --- play-throughs ---

// What a play-through sees and does. Points are in design space (1024 x 768, origin bottom-left).
//
// Gestures (tap, drag, pause, back) are queued and played one after another, one input event per
// frame, with touch id 1: a tap is a touch down in one frame and its end in the next; a drag is a
// down, a move every frame for its duration (the last one at the end point) and an up at the end
// point; a pause lets its time pass. The raw touch calls put one event into the next frame, next
// to whatever the gesture queue plays; give them ids other than 1.
class PlayContext {
 public:
  virtual ~PlayContext() = default;

  // Virtual seconds since the run started, and since this play-through started.
  virtual double now() const = 0;
  virtual double elapsed() const = 0;
  // The running scene and its screen node (the node of the screen's own class).
  virtual Scene* scene() const = 0;
  virtual Node* screen() const = 0;

  virtual void tap(Vec2 point) = 0;
  virtual void drag(Vec2 from, Vec2 to, double seconds) = 0;
  virtual void pause(double seconds) = 0;
  virtual void back() = 0;
  // True when every queued gesture has been played.
  virtual bool idle() const = 0;

  virtual void touchDown(int id, Vec2 point) = 0;
  virtual void touchMove(int id, Vec2 point) = 0;
  virtual void touchUp(int id, Vec2 point) = 0;
};

// Plays one screen: step() is called once at the start of every frame until the screen has been
// replaced.
class PlayThrough {
 public:
  virtual ~PlayThrough() = default;
  virtual void step(PlayContext& context) = 0;
};

class AutoplayRegistry {
 public:
  using Factory = std::function<std::unique_ptr<PlayThrough>()>;

  static void add(const std::string& screenName, Factory factory);
  static void remove(std::string_view screenName);
  static const Factory* find(std::string_view screenName);
  static std::vector<std::string> names();
};

// --- host calls ---

// The host shell's calls into the game, each a name and its text as the host sends them (a name
// that takes no text gets an empty one). The platform delivers every call on the engine thread;
// the game installs the one handler that knows the names and answers whether it knew this one.
class HostCalls {
 public:
  using Handler = std::function<bool(std::string_view name, std::string_view text)>;

  // An empty handler uninstalls.
  static void setHandler(Handler handler);
  static bool hasHandler();
  // Engine thread. False, with a log line, when no handler is installed or it does not know the
  // name.
  static bool deliver(std::string_view name, std::string_view text);
};

}  // namespace engine
