// The XML reader of the native platforms: pugixml.
#include <pugixml.hpp>

#include "engine/particles/xml_document.h"

namespace engine {
namespace {

// Iterative over the levels, so that a deeply nested document costs no stack.
void copyLevels(pugi::xml_node from, XmlElement& to, int levels) {
  struct Pending {
    pugi::xml_node from;
    // Points into the parent's children vector, which must not grow again once this pointer is
    // taken.
    XmlElement* to;
    int level;
  };
  std::vector<Pending> pending{{from, &to, 1}};
  while (!pending.empty()) {
    Pending p = pending.back();
    pending.pop_back();
    p.to->name = p.from.name();
    p.to->text = p.from.text().get();
    // The root is level 1, so levels = 2 copies the root and its children but leaves the
    // children's own lists empty.
    if (p.level >= levels) continue;
    // All slots are made before any address is taken, since a later emplace_back could reallocate
    // and leave pending pointers dangling.
    for (pugi::xml_node child = p.from.first_child(); child; child = child.next_sibling())
      if (child.type() == pugi::node_element) p.to->children.emplace_back();
    size_t i = 0;
    // The same filter as above keeps i in step with the slots. Popping the last child first is
    // harmless because each writes to its own slot.
    for (pugi::xml_node child = p.from.first_child(); child; child = child.next_sibling())
      if (child.type() == pugi::node_element)
        pending.push_back({child, &p.to->children[i++], p.level + 1});
  }
}

}  // namespace

std::optional<XmlElement> parseXmlDocument(const uint8_t* data, size_t size, int levels,
                                           std::string* error) {
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(data, size);
  if (!parsed) {
    if (error)
      *error = std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
    return std::nullopt;
  }
  XmlElement root;
  copyLevels(doc.document_element(), root, levels);
  return root;
}

}  // namespace engine
