// The menus: the title banner and the start screen's pictures.
#include "assets/generator/look_kit.h"
#include "assets/generator/look_sets.h"

namespace assetgen {
namespace {}  // namespace

void addMenuLooks(LookTable& t) {
  addLooks(t, {});
}

}  // namespace assetgen
