// The sets of looks beyond the pack's common ones (looks.cpp), one per area of the game, each in
// assets/generator/looks/. A set adds its rows with addLooks(); looks.cpp calls every set once.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

#include "assets/generator/look_kit.h"

namespace assetgen {

// Adds the rows; throws std::logic_error when a name is already taken, so that two sets can never
// silently draw the same look.
inline void addLooks(LookTable& table, std::initializer_list<std::pair<const char*, Look>> rows) {
  for (const auto& [name, look] : rows)
    if (!table.emplace(name, look).second)
      throw std::logic_error(std::string("look '") + name + "' is defined twice");
}

// --- the sets, in the order of the game ---

void addMenuLooks(LookTable& table);    // looks/menus.cpp: title, buttons, the start screen
void addFarmLooks(LookTable& table);    // looks/farm.cpp: hens, eggs, farmyard, house (levels 1, 2)
void addBasketLooks(LookTable& table);  // looks/baskets.cpp: woven baskets in back and front
void addLevel3Looks(LookTable& table);  // looks/level03_carrots.cpp: field, tools, soil, carrots
void addLevel4Looks(LookTable& t);
void addLevel5Looks(LookTable& t);
void addLevel6Looks(LookTable& t);
void addLevel7Looks(LookTable& t);
void addLevel8Looks(LookTable& t);
void addLevel9Looks(LookTable& t);
void addLevel10Looks(LookTable& t);
void addLevel11Looks(LookTable& t);
void addLevel12Looks(LookTable& t);
void addLevel13Looks(LookTable& t);
void addLevel14Looks(LookTable& t);

void addDesktopIconLooks(LookTable& t);  // looks/desktop_icon.cpp: the desktop package's icon

}  // namespace assetgen
