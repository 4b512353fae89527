// The XML reader behind the particle descriptions: pugixml on the native platforms
// (xml_document_pugixml.cpp), the browser's own XML parser on the web (platform/web).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// One element: its name, its text (the first character data directly inside it, as written
// between its tags with the entities decoded; empty when there is none) and its child elements in
// document order. Comments, processing instructions and attributes are not kept.
struct XmlElement {
  std::string name;
  std::string text;
  std::vector<XmlElement> children;
};

// The document element of an XML document, with the elements of its first `levels` levels (1:
// the document element alone). nullopt, with `error` set to a short account of where the text
// stops being XML, when it is not well-formed.
std::optional<XmlElement> parseXmlDocument(const uint8_t* data, size_t size, int levels,
                                           std::string* error);

}  // namespace engine
