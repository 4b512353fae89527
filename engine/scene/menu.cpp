/*
 * Turns touches into button presses: a touch that begins on an item presses it, moving shifts the
 * press to whichever item lies under the finger, and lifting on an item fires its callback. A menu
 * follows one touch at a time, recorded in tracking_ and selected_; tracking_ stays true with
 * selected_ null while the finger is between items. Disabling, leaving the scene, cancelling and
 * registering again release the pressed item through stopTracking, without firing.
 */
#include "engine/scene/menu.h"

#include <cmath>

#include "engine/core/director.h"
#include "engine/scene/sprite.h"
#include "engine/texture/texture_cache.h"

namespace engine {

// --- MenuItem ---

MenuItem::MenuItem() {
  setAnchorPoint({0.5f, 0.5f});
}

Ptr<MenuItem> MenuItem::create(Callback callback) {
  Ptr<MenuItem> item(new MenuItem);
  if (!item->init()) return nullptr;
  item->callback_ = std::move(callback);
  return item;
}

void MenuItem::activate() {
  if (!enabled_ || !callback_) return;
  // Holds the item for the whole call, since the callback may remove it from its menu and drop the
  // last other reference.
  Ptr<MenuItem> keep(this);
  // A copy: the callback may replace this item's callback while it runs.
  Callback callback = callback_;
  callback(this);
}

void MenuItem::selected() {
  selected_ = true;
}
void MenuItem::unselected() {
  selected_ = false;
}

void MenuItem::setEnabled(bool enabled) {
  enabled_ = enabled;
  // Clears the flag directly; the virtual unselected() is not called here.
  if (!enabled) selected_ = false;
}

bool MenuItem::containsWorldPoint(Vec2 world) const {
  AffineTransform t = nodeToWorldTransform();
  // The determinant is the factor by which the transform scales area: scales 0.5 and 2 give 1,
  // while a zero scale gives 0 and leaves nothing to invert.
  float det = t.a * t.d - t.b * t.c;
  if (!(std::fabs(det) > 1e-12f)) return false;  // zero scale: no area (also catches NaN)
  Vec2 local = t.inverse().apply(world);
  Size s = getContentSize();
  return Rect(0, 0, s.width, s.height).containsPoint(local);
}

void MenuItem::describeFields(FieldSink& out) const {
  out.flag("enabled", enabled_);
}

// --- MenuItemImage ---

MenuItemImage::Image MenuItemImage::load(std::string_view file) {
  Image image;
  if (file.empty()) return image;
  image.name = std::string(file);
  image.frame = TextureCache::instance().frameForFile(file);
  return image;
}

Ptr<MenuItemImage> MenuItemImage::create(std::string_view normalImage,
                                         std::string_view selectedImage, Callback callback) {
  return create(normalImage, selectedImage, {}, std::move(callback));
}

Ptr<MenuItemImage> MenuItemImage::create(std::string_view normalImage,
                                         std::string_view selectedImage,
                                         std::string_view disabledImage, Callback callback) {
  Ptr<MenuItemImage> item(new MenuItemImage);
  if (!item->init()) return nullptr;
  item->setCallback(std::move(callback));
  item->setNormalImage(normalImage);
  item->setSelectedImage(selectedImage);
  item->setDisabledImage(disabledImage);
  return item;
}

void MenuItemImage::setNormalImage(std::string_view file) {
  normal_ = load(file);
  // Only the normal image sets the content size, so the touch area stays the same when another
  // state's image is larger or smaller.
  setContentSize(normal_.frame.size);
}
void MenuItemImage::setSelectedImage(std::string_view file) {
  selectedImage_ = load(file);
}
void MenuItemImage::setDisabledImage(std::string_view file) {
  disabled_ = load(file);
}

// Disabled is tested before selected, and a state whose image has no texture falls through to the
// next test.
const MenuItemImage::Image& MenuItemImage::shown() const {
  if (!isEnabled() && disabled_.frame.texture) return disabled_;
  if (isSelected() && selectedImage_.frame.texture) return selectedImage_;
  return normal_;
}

void MenuItemImage::draw(QuadSink& sink, const AffineTransform& toWorld) {
  const Image& image = shown();
  if (!image.frame.texture || getOpacity() == 0) return;
  Size s = image.frame.size;
  emitImageQuad(sink, toWorld, image.frame, Rect(0, 0, s.width, s.height), image.frame.rect,
                getColor(), getOpacity(), BlendFunc::premultiplied());
}

void MenuItemImage::describeFields(FieldSink& out) const {
  MenuItem::describeFields(out);
  out.text("image", shown().name);
}

// --- Menu ---

Ptr<Menu> Menu::createWithArray(const std::vector<Ptr<MenuItem>>& items) {
  Ptr<Menu> menu(new Menu);
  if (!menu->init()) return nullptr;
  for (const auto& item : items)
    if (item) menu->addChild(item);
  return menu;
}

bool Menu::init() {
  if (!Layer::init()) return false;
  Size win = Director::instance().getWinSize();
  setPosition(win.width / 2, win.height / 2);
  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(kMenuTouchPriority);
  setSwallowsTouches(true);
  Layer::setTouchEnabled(true);
  return true;
}

void Menu::registerWithTouchDispatcher() {
  // A new registration starts with no touch claimed, so nothing may stay pressed.
  stopTracking();
  Layer::registerWithTouchDispatcher();
}

void Menu::setEnabled(bool enabled) {
  // The pressed item is released here because touchMoved and touchEnded test tracking_, not
  // enabled_.
  if (!enabled) stopTracking();
  enabled_ = enabled;
}

void Menu::setTouchEnabled(bool enabled) {
  if (!enabled) stopTracking();
  Layer::setTouchEnabled(enabled);
}

void Menu::onExit() {
  // If tracking_ stayed true, touchBegan would refuse every touch after the menu entered a scene
  // again.
  stopTracking();
  Layer::onExit();
}

void Menu::stopTracking() {
  tracking_ = false;
  // Takes the item out of selected_ before calling unselected(), so the menu no longer refers to
  // it during that call.
  if (Ptr<MenuItem> item = std::move(selected_)) item->unselected();
}

// Hiding an ancestor leaves the flags of its descendants unchanged, so the whole parent chain has
// to be checked.
bool Menu::visibleInTree() const {
  for (const Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
  Vec2 world = touch->getLocation();
  const auto& children = getChildren();
  // Drawn last is on top: test from the end.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    // Only direct children are tested; other kinds of node are passed over and do not block the
    // items below them.
    auto* item = dynamic_cast<MenuItem*>(it->get());
    if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(world))
      return item;
  }
  return nullptr;
}

bool Menu::touchBegan(Touch* touch, Event*) {
  // While one finger is tracked, a second is refused and cannot move the press.
  if (tracking_ || !enabled_ || !isRunning() || !visibleInTree()) return false;
  MenuItem* item = itemForTouch(touch);
  if (!item) return false;
  tracking_ = true;
  selected_ = item;
  item->selected();
  return true;
}

void Menu::touchMoved(Touch* touch, Event*) {
  if (!tracking_) return;
  MenuItem* item = itemForTouch(touch);
  // Nothing changes while the finger stays on one item, or stays off them all.
  if (item == selected_.get()) return;
  if (selected_) selected_->unselected();
  selected_ = item;
  if (item) item->selected();
}

void Menu::touchEnded(Touch* touch, Event*) {
  if (!tracking_) return;
  // The callback may remove this menu from the scene, so it is held until the method ends.
  Ptr<Menu> keep(this);
  Ptr<MenuItem> item = std::move(selected_);
  // Tracking ends before the callback runs, so a callback that disables or removes the menu finds
  // no press to release.
  tracking_ = false;
  if (!item) return;
  item->unselected();
  // The end point decides: an item fires only when the finger is lifted on it.
  if (item.get() == itemForTouch(touch) && item->getParent() == this) item->activate();
}

void Menu::touchCancelled(Touch*, Event*) {
  stopTracking();
}

void Menu::alignItemsVertically(float padding) {
  // Starting one gap below zero makes n items count n - 1 gaps: heights 40 and 60 with padding 5
  // give -5 + 45 + 65 = 105.
  float height = -padding;
  for (const auto& child : getChildren())
    height += child->getContentSize().height * child->getScaleY() + padding;
  float y = height / 2;
  for (const auto& child : getChildren()) {
    float h = child->getContentSize().height * child->getScaleY();
    // y is the item's top edge and its anchor is taken to be the centre. In the 105 example y
    // starts at 52.5, so the centres land at 32.5 and -22.5.
    child->setPosition(0, y - h / 2);
    y -= h + padding;
  }
}

void Menu::alignItemsHorizontally(float padding) {
  float width = -padding;
  for (const auto& child : getChildren())
    width += child->getContentSize().width * child->getScaleX() + padding;
  // Runs left to right: widths 40 and 60 with padding 5 start at -52.5 and put the centres at
  // -32.5 and 22.5.
  float x = -width / 2;
  for (const auto& child : getChildren()) {
    float w = child->getContentSize().width * child->getScaleX();
    child->setPosition(x + w / 2, 0);
    x += w + padding;
  }
}

void Menu::describeFields(FieldSink& out) const {
  out.flag("enabled", enabled_);
  out.flag("touchEnabled", isTouchEnabled());
}

}  // namespace engine
