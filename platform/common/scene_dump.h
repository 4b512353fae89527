// The scene graph as JSON, for the runner's `dump` event, and the screen class of a scene.
//
// A node: type (Node::typeName()), class (the node's own class when it is not one of the engine's,
// namespaces left out), the type's own fields (Node::describeFields: image, text, ...), x, y,
// anchor [x, y], size [w, h], scaleX, scaleY, rotation, opacity, visible, z, tag, actions (running
// count), box [x, y, w, h] (the bounding box in design space) and children (in drawing order).
// Every float is rounded to 4 decimals, and -0 is written as 0, so that the text is the same on
// every machine.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <typeinfo>

#include "engine/scene/field_sink.h"
#include "platform/common/event_log.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace platform {

// The demangled name of a type ("engine::Sprite", "Phase4_SheepHairCut").
std::string demangledName(const std::type_info& type);
// The node's class for dumps and scene names: empty for the engine's own types, otherwise the
// demangled name without its namespaces ("game::(anonymous namespace)::Foo" -> "Foo").
std::string gameClassOf(const engine::Node& node);

// The screen node of a scene: the scene itself when its class is the game's, otherwise its first
// child of a game class; null when there is none.
engine::Node* screenNodeOf(engine::Scene* scene);
// The name of that node's class, or the scene's type name ("Scene") when there is no screen node.
std::string screenClassOf(engine::Scene* scene);

nlohmann::ordered_json dumpNode(const engine::Node& node);

// A FieldSink that writes into a JSON object.
class JsonFieldSink : public engine::FieldSink {
 public:
  explicit JsonFieldSink(nlohmann::json& out) : out_(out) {}
  void text(std::string_view name, std::string_view value) override;
  void flag(std::string_view name, bool value) override;
  void integer(std::string_view name, int64_t value) override;
  void number(std::string_view name, double value) override;
  void integers(std::string_view name, std::initializer_list<int64_t> values) override;

 private:
  nlohmann::json& out_;
};

// The node's own fields (Node::describeFields) as one JSON object.
nlohmann::json ownFields(const engine::Node& node);

// Rounds every float in `value` to 4 decimals, in place.
void roundFloats(nlohmann::ordered_json& value);
double round4(double v);

// The `scene` event of a scene that became the running scene, and the `transition` event of a fade
// that starts towards `to`: what every platform with an event log writes from the director's hooks.
void emitSceneEvent(EventLog& events, engine::Scene* scene);
void emitTransitionEvent(EventLog& events, float duration, engine::Scene* to);

}  // namespace platform
