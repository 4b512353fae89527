/*
 * Describes a scene as JSON for the event log: dumpNode() walks the node tree, and the two emit
 * functions report the screen by name. A class counts as the game's when its demangled name does
 * not start with "engine::"; that test picks the screen node and decides whether a dump carries a
 * "class" field. Numbers pass through round4(), so small float differences do not show in the
 * text.
 */
#include "platform/common/scene_dump.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace platform {

std::string demangledName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, so it is released with free rather than
  // delete. On failure the mangled name is returned instead.
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

namespace {

// The part after the last "::" that is not inside <...> or (...).
std::string withoutNamespaces(const std::string& name) {
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c == '<' || c == '(') ++depth;
    if (c == '>' || c == ')') --depth;
    // For "game::Menu<ui::Item>" the first "::" moves start to 6, the one inside the brackets is
    // at depth 1 and is skipped, and the result is "Menu<ui::Item>".
    if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      start = i + 2;
      ++i;
    }
  }
  return name.substr(start);
}

nlohmann::ordered_json pair(double a, double b) {
  return nlohmann::ordered_json::array({round4(a), round4(b)});
}

}  // namespace

// typeid on a reference to a polymorphic object gives its run-time class, so a game subclass is
// recognised through the engine type. An empty result means an engine class.
std::string gameClassOf(const engine::Node& node) {
  std::string name = demangledName(typeid(node));
  if (name.rfind("engine::", 0) == 0) return {};
  return withoutNamespaces(name);
}

engine::Node* screenNodeOf(engine::Scene* scene) {
  if (!scene) return nullptr;
  if (!gameClassOf(*scene).empty()) return scene;
  // Only direct children are searched, and the first one of a game class wins.
  for (const auto& child : scene->getChildren())
    if (!gameClassOf(*child).empty()) return child.get();
  return nullptr;
}

std::string screenClassOf(engine::Scene* scene) {
  if (!scene) return {};
  engine::Node* screen = screenNodeOf(scene);
  return screen ? gameClassOf(*screen) : std::string(scene->typeName());
}

double round4(double v) {
  if (!std::isfinite(v)) return v;
  double r = std::round(v * 1e4) / 1e4;
  // A tiny negative such as -0.00001 rounds to -0.0, which would print with its sign; this makes
  // it plain 0.
  return r == 0 ? 0.0 : r;
}

void roundFloats(nlohmann::ordered_json& value) {
  if (value.is_number_float()) {
    value = round4(value.get<double>());
  } else if (value.is_structured()) {
    // Goes through arrays and objects at every depth; integers, strings and flags stay as they
    // are.
    for (auto& item : value) roundFloats(item);
  }
}

void JsonFieldSink::text(std::string_view name, std::string_view value) {
  out_[std::string(name)] = std::string(value);
}
void JsonFieldSink::flag(std::string_view name, bool value) {
  out_[std::string(name)] = value;
}
void JsonFieldSink::integer(std::string_view name, int64_t value) {
  out_[std::string(name)] = value;
}
void JsonFieldSink::number(std::string_view name, double value) {
  out_[std::string(name)] = value;
}
void JsonFieldSink::integers(std::string_view name, std::initializer_list<int64_t> values) {
  out_[std::string(name)] = std::vector<int64_t>(values);
}

nlohmann::json ownFields(const engine::Node& node) {
  // A plain json object sorts its keys, so a node's own fields come out by name, whatever order
  // describeFields() reports them in.
  nlohmann::json out = nlohmann::json::object();
  JsonFieldSink sink(out);
  node.describeFields(sink);
  return out;
}

nlohmann::ordered_json dumpNode(const engine::Node& node) {
  nlohmann::ordered_json out;
  out["type"] = node.typeName();
  std::string cls = gameClassOf(node);
  if (!cls.empty()) out["class"] = cls;

  nlohmann::json own = ownFields(node);
  for (auto& [key, value] : own.items()) {
    nlohmann::ordered_json field = value;
    roundFloats(field);
    // An own field that shares a name with one set below, such as "x", keeps this place but takes
    // the later value.
    out[key] = std::move(field);
  }

  engine::Vec2 pos = node.getPosition();
  engine::Vec2 anchor = node.getAnchorPoint();
  engine::Size size = node.getContentSize();
  engine::Rect box = node.worldBoundingBox();
  out["x"] = round4(pos.x);
  out["y"] = round4(pos.y);
  out["anchor"] = pair(anchor.x, anchor.y);
  out["size"] = pair(size.width, size.height);
  out["scaleX"] = round4(node.getScaleX());
  out["scaleY"] = round4(node.getScaleY());
  out["rotation"] = round4(node.getRotation());
  out["opacity"] = node.getOpacity();
  out["visible"] = node.isVisible();
  out["z"] = node.getZOrder();
  out["tag"] = node.getTag();
  out["actions"] = node.getNumberOfRunningActions();
  out["box"] = nlohmann::ordered_json::array({round4(box.origin.x), round4(box.origin.y),
                                              round4(box.size.width), round4(box.size.height)});
  nlohmann::ordered_json children = nlohmann::ordered_json::array();
  // Recurses in the order of getChildren(); a leaf still gets an empty array.
  for (const auto& child : node.getChildren()) children.push_back(dumpNode(*child));
  out["children"] = std::move(children);
  return out;
}

void emitSceneEvent(EventLog& events, engine::Scene* scene) {
  events.emit("scene", {{"name", screenClassOf(scene)}});
}

void emitTransitionEvent(EventLog& events, float duration, engine::Scene* to) {
  // Rounding hides the widening from float to double: 0.3f would otherwise be written as
  // 0.30000001192092896.
  events.emit("transition",
              {{"kind", "fade"}, {"duration", round4(duration)}, {"to", screenClassOf(to)}});
}

}  // namespace platform
