/*
 * Draws the image rows of a manifest as a grid of labelled thumbnails on one canvas. The sheet is
 * sized and filled before any thread starts. Workers then take cell numbers from a shared counter
 * and render, scale and label one picture at a time. A picture that fails leaves a marked cell and
 * a message, and the rest of the sheet is still drawn.
 */
#include "assets/generator/sheet.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <optional>
#include <thread>

#include "assets/generator/looks.h"
#include "assets/generator/text.h"

namespace assetgen {
namespace {

constexpr int kNameHeight = 26;
constexpr int kGap = 8;
const Rgba kSheetBackground{1, 1, 1, 1};

// Draws the image scaled to fit the box (never enlarged), centred, by area averaging.
void drawThumbnail(Canvas& sheet, const Canvas& image, int bx, int by, int box) {
  // The 1 in the list prevents enlarging. A 200 by 100 image in a box of 100 gets scale 0.5,
  // becomes 100 by 50 and sits 25 pixels down.
  const float scale = std::min({1.0f, float(box) / image.width(), float(box) / image.height()});
  const int w = std::max(1, int(std::lround(image.width() * scale)));
  const int h = std::max(1, int(std::lround(image.height() * scale)));
  const int ox = bx + (box - w) / 2, oy = by + (box - h) / 2;
  for (int y = 0; y < h; ++y) {
    // The source rows behind one output row. Shrinking 5 rows to 2 gives rows 0 to 1 and 2 to 4,
    // without gaps or overlap.
    const int sy0 = y * image.height() / h, sy1 = std::max(sy0 + 1, (y + 1) * image.height() / h);
    for (int x = 0; x < w; ++x) {
      const int sx0 = x * image.width() / w, sx1 = std::max(sx0 + 1, (x + 1) * image.width() / w);
      Rgba sum{0, 0, 0, 0};
      for (int sy = sy0; sy < sy1; ++sy) {
        for (int sx = sx0; sx < sx1; ++sx) {
          Rgba p = image.pixel(sx, sy);
          sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
        }
      }
      const float n = float((sx1 - sx0) * (sy1 - sy0));
      const float a = sum.a / n;
      // Fully transparent areas leave the checkerboard visible, and skipping them also avoids a
      // division by zero below.
      if (a <= 0) continue;
      // Colour is divided by the summed alpha, not by the pixel count, so transparent pixels do
      // not darken the edges. The average alpha is passed separately as the blend strength.
      sheet.blend(ox + x, oy + y, Rgba{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, 1}, a);
    }
  }
}

// A light checkerboard shows where an image is transparent.
void drawChecker(Canvas& sheet, int x0, int y0, int size) {
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const bool dark = ((x / 12) + (y / 12)) % 2 == 0;
      sheet.blend(x0 + x, y0 + y, dark ? Rgba{0.86f, 0.87f, 0.9f, 1} : Rgba{0.95f, 0.95f, 0.97f, 1},
                  1);
    }
}

void drawName(Canvas& sheet, const std::string& name, int x0, int y0, int width,
              const Rgba& colour) {
  // Shrinks in half steps from 13 until the name fits, and stops at 7.
  float size = 13;
  while (size > 7 && measureText(name, size).width > width) size -= 0.5f;
  TextExtent e = measureText(name, size);
  const float x = x0 + std::max(0.0f, (width - e.width) * 0.5f);
  drawText(sheet, name, size, x, y0 + (kNameHeight + e.ascent - e.descent) * 0.5f, colour);
}

}  // namespace

Canvas contactSheet(const Manifest& manifest, const SheetOptions& options,
                    std::vector<std::string>* errors) {
  std::vector<const Row*> rows;
  for (const Row& row : manifest.rows)
    if (row.kind == Kind::Image) rows.push_back(&row);
  const int columns = std::max(1, options.columns);
  const int cellW = options.cell + kGap, cellH = options.cell + kNameHeight + kGap;
  const int count = static_cast<int>(rows.size());
  // Division rounded up: 10 images in 4 columns give 13 / 4 = 3 lines. An empty manifest still
  // gets one line.
  const int lines = std::max(1, (count + columns - 1) / columns);
  Canvas sheet(columns * cellW + kGap, lines * cellH + kGap);
  for (int y = 0; y < sheet.height(); ++y)
    for (int x = 0; x < sheet.width(); ++x) sheet.blend(x, y, kSheetBackground, 1);

  // Each cell is drawn by one worker into its own area of the sheet.
  std::vector<std::string> failures(rows.size());
  std::atomic<int> next{0};
  auto work = [&] {
    for (int i = next++; i < count; i = next++) {
      const int cx = kGap + (i % columns) * cellW, cy = kGap + (i / columns) * cellH;
      drawChecker(sheet, cx, cy, options.cell);
      std::optional<Canvas> image;
      try {
        image = renderImage(rows[size_t(i)]->image);
      } catch (const std::exception& e) {
        // Each worker writes only the slot of its own cell, so no lock is needed.
        failures[size_t(i)] = rows[size_t(i)]->name + ": " + e.what();
      }
      if (image) drawThumbnail(sheet, *image, cx, cy, options.cell);
      drawName(sheet, rows[size_t(i)]->name, cx, cy + options.cell, options.cell,
               image ? Rgba{0.17f, 0.17f, 0.24f, 1} : Rgba{0.8f, 0.1f, 0.1f, 1});
    }
  };
  std::vector<std::thread> workers;
  for (int j = 1; j < std::max(1, options.jobs); ++j) workers.emplace_back(work);
  work();
  for (std::thread& t : workers) t.join();
  // Read after the join, so messages come in manifest order whichever worker finished first.
  if (errors)
    for (std::string& f : failures)
      if (!f.empty()) errors->push_back(std::move(f));
  return sheet;
}

}  // namespace assetgen
