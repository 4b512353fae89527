#include "engine/render/texture_atlas.h"

#include <algorithm>
#include <string>

namespace engine {

AtlasPage::AtlasPage(int size, int index) : size_(size) {
  // A file texture with no file: the size is what sprites need for texture coordinates.
  texture_ =
      Texture::fromFile(size, size, std::string(), "<atlas page " + std::to_string(index) + ">");
  skyline_.push_back({0, 0, size});
}

std::optional<std::pair<int, int>> AtlasPage::place(int w, int h) {
  if (w <= 0 || h <= 0 || w > size_ || h > size_) return std::nullopt;
  // Bottom-left rule on the skyline: the block starts at a segment's left end and rests on the
  // highest segment under it; pick the lowest resulting bottom, then the least area wasted.
  const size_t n = skyline_.size();
  size_t best = n, bestEnd = n;
  int bestY = 0, bestBottom = 0;
  long long bestWaste = 0;
  for (size_t i = 0; i < n; ++i) {
    const int x = skyline_[i].x;
    if (x + w > size_) break;
    int y = 0, left = w;
    size_t j = i;
    while (left > 0) {  // the skyline spans the page, so it covers [x, x + w)
      y = std::max(y, skyline_[j].y);
      left -= skyline_[j].width;
      ++j;
    }
    if (y + h > size_) continue;
    long long waste = 0;
    for (size_t k = i; k < j; ++k) {
      int overlap = std::min(skyline_[k].x + skyline_[k].width, x + w) - skyline_[k].x;
      waste += (long long)overlap * (y - skyline_[k].y);
    }
    if (best == n || y + h < bestBottom || (y + h == bestBottom && waste < bestWaste))
      best = i, bestEnd = j, bestY = y, bestBottom = y + h, bestWaste = waste;
  }
  if (best == n) return std::nullopt;

  // The block's bottom edge replaces the skyline over [x, x + w).
  const int x = skyline_[best].x, right = x + w;
  std::vector<Segment> next(skyline_.begin(), skyline_.begin() + long(best));
  next.push_back({x, bestBottom, w});
  const Segment& last = skyline_[bestEnd - 1];
  if (last.x + last.width > right) next.push_back({right, last.y, last.x + last.width - right});
  next.insert(next.end(), skyline_.begin() + long(bestEnd), skyline_.end());
  skyline_.clear();
  for (const Segment& s : next) {
    if (!skyline_.empty() && skyline_.back().y == s.y)
      skyline_.back().width += s.width;
    else
      skyline_.push_back(s);
  }
  used_ += (long long)w * h;
  return std::make_pair(x, bestY);
}

TextureAtlas& TextureAtlas::instance() {
  static TextureAtlas* atlas = new TextureAtlas;  // lives for the whole process
  return *atlas;
}

std::optional<TextureAtlas::Placement> TextureAtlas::add(const Ptr<Texture>& image) {
  if (!image) return std::nullopt;
  const int w = image->pixelsWide(), h = image->pixelsHigh();
  const int bw = w + 2 * kBorder, bh = h + 2 * kBorder;
  if (w <= 0 || h <= 0 || bw > kPageSize || bh > kPageSize) return std::nullopt;

  std::optional<std::pair<int, int>> at;
  if (!pages_.empty()) at = pages_.back()->place(bw, bh);
  if (!at) {
    dropUnusedRetired();
    pages_.push_back(std::make_unique<AtlasPage>(kPageSize, int(pages_.size() + retired_.size())));
    byTexture_[pages_.back()->texture()] = pages_.back().get();
    at = pages_.back()->place(bw, bh);
    if (!at) return std::nullopt;
  }
  AtlasPage& page = *pages_.back();
  const int x = at->first + kBorder, y = at->second + kBorder;
  page.addEntry({image, x, y});
  return Placement{page.texturePtr(), Rect(float(x), float(y), float(w), float(h))};
}

AtlasPage* TextureAtlas::pageOf(const Texture* texture) const {
  auto it = byTexture_.find(texture);
  return it == byTexture_.end() ? nullptr : it->second;
}

void TextureAtlas::clear() {
  for (auto& p : pages_) retired_.push_back(std::move(p));
  pages_.clear();
  dropUnusedRetired();
}

void TextureAtlas::dropUnusedRetired() {
  // A retired page is still drawn while something besides the page itself holds its texture.
  std::erase_if(retired_, [this](const std::unique_ptr<AtlasPage>& p) {
    if (p->texture()->referenceCount() > 1) return false;
    byTexture_.erase(p->texture());
    return true;
  });
}

}  // namespace engine
