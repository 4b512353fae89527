// The contact sheet: every image of the manifest drawn small on one page, its name under it, so
// that the whole pack can be reviewed at a glance.
#pragma once

#include <string>
#include <vector>

#include "assets/generator/canvas.h"
#include "assets/generator/manifest.h"

namespace assetgen {

struct SheetOptions {
  int cell = 168;  // thumbnail box, pixels
  int columns = 10;
  int jobs = 2;
};

// One cell per image row, in the manifest's order; an image that cannot be drawn gets a red
// cell with its name, and its error in `errors`.
Canvas contactSheet(const Manifest& manifest, const SheetOptions& options,
                    std::vector<std::string>* errors = nullptr);

}  // namespace assetgen
