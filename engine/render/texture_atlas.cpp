/*
 * Packs images into square pages and records where each one went. A request goes to the first page
 * whose skyline has room, or else to a new page; that page reserves a bordered block and lists the
 * image as an entry, and the image is given its page and rectangle. The skyline says where the
 * next block can go, the entries say what the page holds, and releasing images rebuilds the former
 * from the latter. A reserved block must therefore be recorded before the next release.
 */
#include "engine/render/texture_atlas.h"

#include <algorithm>
#include <string>

#include "engine/base/assert.h"

namespace engine {

AtlasPage::AtlasPage(int size, int index) : size_(size) {
  // A file texture with no file: the size is what sprites need for texture coordinates.
  texture_ =
      Texture::fromFile(size, size, std::string(), "<atlas page " + std::to_string(index) + ">");
  skyline_.push_back({0, 0, size});
  height_ = heightFor(0);
}

// Rounds up to a multiple of kRowStep, then keeps the result between one step and the page size: 0
// gives 64, 64 stays 64, 65 gives 128.
int AtlasPage::heightFor(int bottom) const {
  constexpr int step = TextureAtlas::kRowStep;
  return std::clamp((bottom + step - 1) / step * step, step, size_);
}

// Reserves the room at once: the skyline, used_ and height_ change before the caller records an
// entry. On failure nothing changes.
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
      // The last segment can reach past the block, so its overlap is cut at x + w. With segments
      // {0, 100, 50} and {50, 60, 50}, an 80 x 20 block rests at y 100 and wastes 30 * 40 = 1200
      // pixels over the second.
      int overlap = std::min(skyline_[k].x + skyline_[k].width, x + w) - skyline_[k].x;
      waste += (long long)overlap * (y - skyline_[k].y);
    }
    if (best == n || y + h < bestBottom || (y + h == bestBottom && waste < bestWaste))
      best = i, bestEnd = j, bestY = y, bestBottom = y + h, bestWaste = waste;
  }
  if (best == n) return std::nullopt;

  // The block's bottom edge replaces the skyline over [x, x + w).
  const int x = skyline_[best].x, right = x + w;
  PM_ASSERT(x >= 0 && bestY >= 0 && right <= size_ && bestBottom <= size_);
  PM_ASSERT(blockIsFree(x, bestY, w, h));
  std::vector<Segment> next(skyline_.begin(), skyline_.begin() + long(best));
  next.push_back({x, bestBottom, w});
  const Segment& last = skyline_[bestEnd - 1];
  // The last covered segment may be wider than needed; what lies right of the block keeps its old
  // height.
  if (last.x + last.width > right) next.push_back({right, last.y, last.x + last.width - right});
  next.insert(next.end(), skyline_.begin() + long(bestEnd), skyline_.end());
  // Neighbours of equal height must become one segment, or skylineSpansPage fails: a block 64 high
  // placed beside another such block widens that segment instead of adding one.
  skyline_.clear();
  for (const Segment& s : next) {
    if (!skyline_.empty() && skyline_.back().y == s.y)
      skyline_.back().width += s.width;
    else
      skyline_.push_back(s);
  }
  used_ += (long long)w * h;
  height_ = std::max(height_, heightFor(bestBottom));
  PM_ASSERT(skylineSpansPage());
  return std::make_pair(x, bestY);
}

void AtlasPage::addEntry(Entry e) {
  constexpr int b = TextureAtlas::kBorder;
  const int x = e.x - b, y = e.y - b;
  const int w = e.image->pixelsWide() + 2 * b, h = e.image->pixelsHigh() + 2 * b;
  PM_ASSERT(x >= 0 && y >= 0 && x + w <= size_ && y + h <= size_);
  PM_ASSERT(blockIsTaken(x, y, w, h));
  // Has to run before the push: once recorded, the entry would collide with itself.
  PM_ASSERT(blockIsFree(x, y, w, h));
  entries_.push_back(std::move(e));
}

bool AtlasPage::skylineSpansPage() const {
  int next = 0;
  for (size_t i = 0; i < skyline_.size(); ++i) {
    const Segment& s = skyline_[i];
    if (s.x != next || s.width <= 0 || s.y < 0 || s.y > size_) return false;
    if (i > 0 && skyline_[i - 1].y == s.y) return false;  // neighbours of one height are merged
    next += s.width;
  }
  return next == size_;
}

bool AtlasPage::blockIsTaken(int x, int y, int w, int h) const {
  // Every column of the block is filled at least down to its bottom edge.
  for (const Segment& s : skyline_)
    if (s.x < x + w && s.x + s.width > x && s.y < y + h) return false;
  return true;
}

bool AtlasPage::blockIsFree(int x, int y, int w, int h) const {
  constexpr int b = TextureAtlas::kBorder;
  for (const Entry& e : entries_) {
    const int ex = e.x - b, ey = e.y - b;
    const int ew = e.image->pixelsWide() + 2 * b, eh = e.image->pixelsHigh() + 2 * b;
    if (x < ex + ew && ex < x + w && y < ey + eh && ey < y + h) return false;
  }
  return true;
}

size_t AtlasPage::dropUnusedEntries() {
  PM_ASSERT(uploadedEntries <= entries_.size());
  size_t kept = 0, uploadedKept = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    // A count of one is the page's own reference. atlasPage is cleared first because the image can
    // be destroyed when its entry is overwritten or cut off by the resize.
    if (entries_[i].image->referenceCount() <= 1) {
      entries_[i].image->atlasPage = nullptr;
      continue;
    }
    // Compaction keeps the order, so the uploaded survivors still form the front of the list: with
    // 3 of 5 uploaded and entry 1 dropped, the count becomes 2.
    if (i < uploadedEntries) ++uploadedKept;
    if (kept != i) entries_[kept] = std::move(entries_[i]);
    ++kept;
  }
  const size_t dropped = entries_.size() - kept;
  entries_.resize(kept);
  uploadedEntries = uploadedKept;
  if (dropped) rebuildSkyline();
  return dropped;
}

void AtlasPage::rebuildSkyline() {
  // Column by column, the lowest bottom edge of the blocks still on the page (y grows downwards);
  // the columns change only at the blocks' left and right edges.
  constexpr int b = TextureAtlas::kBorder;
  // Both page sides are included so that an empty page still yields one segment of full width.
  std::vector<int> edges = {0, size_};
  for (const Entry& e : entries_) {
    edges.push_back(std::clamp(e.x - b, 0, size_));
    edges.push_back(std::clamp(e.x + e.image->pixelsWide() + b, 0, size_));
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  skyline_.clear();
  used_ = 0;
  for (size_t i = 0; i + 1 < edges.size(); ++i) {
    const int left = edges[i], right = edges[i + 1];
    int y = 0;
    for (const Entry& e : entries_)
      if (e.x - b < right && e.x + e.image->pixelsWide() + b > left)
        y = std::max(y, e.y + e.image->pixelsHigh() + b);
    if (!skyline_.empty() && skyline_.back().y == y)
      skyline_.back().width += right - left;
    else
      skyline_.push_back({left, y, right - left});
  }
  int bottom = 0;
  for (const Entry& e : entries_) {
    used_ += (long long)(e.image->pixelsWide() + 2 * b) * (e.image->pixelsHigh() + 2 * b);
    bottom = std::max(bottom, e.y + e.image->pixelsHigh() + b);
  }
  height_ = heightFor(bottom);
  PM_ASSERT(skylineSpansPage());
}

TextureAtlas& TextureAtlas::instance() {
  static TextureAtlas* atlas = new TextureAtlas;  // lives for the whole process
  return *atlas;
}

bool TextureAtlas::fits(int width, int height) {
  return width > 0 && height > 0 && width + 2 * kBorder <= kPageSize / 2 &&
         height + 2 * kBorder <= kPageSize / 2;
}

bool TextureAtlas::place(Texture& image) {
  // An image on two pages would be drawn from one and dropped from the other.
  PM_ASSERT(!image.atlasPage);
  const int w = image.pixelsWide(), h = image.pixelsHigh();
  if (!fits(w, h)) return false;
  const int bw = w + 2 * kBorder, bh = h + 2 * kBorder;
  std::optional<std::pair<int, int>> at;
  AtlasPage* page = nullptr;
  for (auto& p : pages_)
    if ((at = p->place(bw, bh))) {
      page = p.get();
      break;
    }
  if (!page) {
    // Pages are held by pointer, so the addresses in byTexture_ and Texture::atlasPage stay valid
    // when this vector grows.
    pages_.push_back(std::make_unique<AtlasPage>(kPageSize, pagesMade_++));
    page = pages_.back().get();
    byTexture_[page->texture()] = page;
    at = page->place(bw, bh);
    if (!at) return false;
  }
  // place() works on bordered blocks, so the image starts kBorder further in: a block at (0, 0)
  // puts it at (2, 2). atlasRect leaves the border out.
  const int x = at->first + kBorder, y = at->second + kBorder;
  page->addEntry({Ptr<Texture>(&image), x, y});
  image.atlasPage = page;
  image.atlasRect = Rect(float(x), float(y), float(w), float(h));
  return true;
}

AtlasPage* TextureAtlas::pageOf(const Texture* texture) const {
  auto it = byTexture_.find(texture);
  return it == byTexture_.end() ? nullptr : it->second;
}

void TextureAtlas::drop(size_t pageIndex) {
  AtlasPage& page = *pages_[pageIndex];
  for (const AtlasPage::Entry& e : page.entries()) {
    PM_ASSERT(e.image->atlasPage == &page);
    e.image->atlasPage = nullptr;
  }
  // The key is read from the page, so the map entry goes before the page is destroyed.
  byTexture_.erase(page.texture());
  pages_.erase(pages_.begin() + long(pageIndex));
}

void TextureAtlas::releaseUnused() {
  // Runs backwards because drop(i) shifts the later pages down, and those have been handled by
  // then.
  for (size_t i = pages_.size(); i-- > 0;) {
    for (const AtlasPage::Entry& e : pages_[i]->entries())
      PM_ASSERT(e.image->atlasPage == pages_[i].get());
    pages_[i]->dropUnusedEntries();
    if (pages_[i]->entries().empty()) drop(i);
  }
}

void TextureAtlas::clear() {
  while (!pages_.empty()) drop(pages_.size() - 1);
}

}  // namespace engine
