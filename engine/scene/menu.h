// Menus of image buttons.
//
// A MenuItem is a node that fires its callback when it is tapped: the touch must begin on it and
// end on it. A MenuItemImage shows a normal image, and its selected image while the finger is on
// it. A Menu is a full-window layer that holds items and hit-tests them: a targeted, swallowing
// touch receiver with priority kMenuTouchPriority, so it is served before layers at priority 0.
// Like layers, a menu's position is its bottom-left corner, and items are placed in the menu's
// own coordinates: a menu at P with an item at (0, 0) shows the item centred on P.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/ref.h"
#include "engine/scene/scene.h"
#include "engine/texture/texture.h"

namespace engine {

constexpr int kMenuTouchPriority = -128;

class MenuItem : public Node {
 public:
  using Callback = std::function<void(Node* item)>;

  static Ptr<MenuItem> create(Callback callback = {});

  // A callback that calls target->method(item) while the target is alive, and nothing once it has
  // been destroyed (the target is held weakly). The target is kept alive during the call, so a
  // method that removes its own object from the scene can still finish.
  template <class T>
  static Callback bind(T* target, void (T::*method)(Node*)) {
    if (!target || !method) return {};
    WeakPtr<T> weak(target);
    return [weak, method](Node* item) {
      T* t = weak.get();
      if (!t || t->referenceCount() == 0) return;  // gone, or being destroyed
      Ptr<T> keep(t);
      (t->*method)(item);
    };
  }
  template <class T>
  static Callback bind(T* target, void (T::*method)()) {
    if (!target || !method) return {};
    WeakPtr<T> weak(target);
    return [weak, method](Node*) {
      T* t = weak.get();
      if (!t || t->referenceCount() == 0) return;
      Ptr<T> keep(t);
      (t->*method)();
    };
  }

  void setCallback(Callback callback) { callback_ = std::move(callback); }

  // Calls the callback with this item, when the item is enabled.
  virtual void activate();
  // The finger is on the item / has left it (or the touch ended).
  virtual void selected();
  virtual void unselected();
  bool isSelected() const { return selected_; }

  // A disabled item is not hit and does not fire.
  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }

  // The item's content rectangle in its parent's space (axis-aligned).
  Rect rect() const { return boundingBox(); }
  // Whether a design-space point falls in the item's content rectangle, tested in the item's own
  // space, so scale and rotation of the item and its ancestors count. An item with a zero scale
  // has no area and is never hit.
  bool containsWorldPoint(Vec2 world) const;

  const char* typeName() const override { return "MenuItem"; }
  void describeFields(FieldSink& out) const override;

 protected:
  MenuItem();

 private:
  Callback callback_;
  bool enabled_ = true;
  bool selected_ = false;
};

// A button made of images: normal, selected (shown while pressed) and disabled. An empty name for
// the selected or disabled image means the normal image is shown in that state. The item's content
// size is the normal image's size; every image is drawn from the item's bottom-left corner.
class MenuItemImage : public MenuItem {
 public:
  static Ptr<MenuItemImage> create(std::string_view normalImage, std::string_view selectedImage,
                                   Callback callback);
  static Ptr<MenuItemImage> create(std::string_view normalImage, std::string_view selectedImage,
                                   std::string_view disabledImage, Callback callback);
  template <class T, class Method>
  requires std::is_member_function_pointer_v<Method>
  static Ptr<MenuItemImage> create(std::string_view normalImage, std::string_view selectedImage,
                                   T* target, Method method) {
    return create(normalImage, selectedImage, bind(target, method));
  }

  void setNormalImage(std::string_view file);
  void setSelectedImage(std::string_view file);
  void setDisabledImage(std::string_view file);
  const std::string& getNormalImage() const { return normal_.name; }
  const std::string& getSelectedImage() const { return selectedImage_.name; }
  const std::string& getDisabledImage() const { return disabled_.name; }
  // The name of the image shown now.
  const std::string& getShownImage() const { return shown().name; }

  void draw(QuadSink& sink, const AffineTransform& nodeToWorld) override;
  void describeFields(FieldSink& out) const override;

 protected:
  MenuItemImage() = default;

 private:
  struct Image {
    std::string name;
    ImageFrame frame;
  };
  static Image load(std::string_view file);
  const Image& shown() const;

  Image normal_, selectedImage_, disabled_;
};

class Menu : public Layer {
 public:
  // Menu::create(item1, item2, ...): Ptr<MenuItem-derived> or plain pointers; null items are
  // skipped. The menu is placed at the window centre; the items keep their positions.
  template <class... Items>
  static Ptr<Menu> create(const Items&... items) {
    std::vector<Ptr<MenuItem>> list;
    list.reserve(sizeof...(items));
    (list.push_back(Ptr<MenuItem>(items)), ...);
    return createWithArray(list);
  }
  static Ptr<Menu> createWithArray(const std::vector<Ptr<MenuItem>>& items);
  static Ptr<Menu> createWithItem(const Ptr<MenuItem>& item) { return createWithArray({item}); }
  bool init() override;

  // A disabled menu keeps its touch registration but claims no touch.
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  // Switching touch off (or disabling) while an item is pressed lets the item go without firing.
  void setTouchEnabled(bool enabled);

  // Lays the items out in a column / a row centred on the menu's origin.
  void alignItemsVertically(float padding = 5);
  void alignItemsHorizontally(float padding = 5);

  bool touchBegan(Touch* touch, Event* event) override;
  void touchMoved(Touch* touch, Event* event) override;
  void touchEnded(Touch* touch, Event* event) override;
  void touchCancelled(Touch* touch, Event* event) override;

  void onExit() override;
  const char* typeName() const override { return "Menu"; }
  void describeFields(FieldSink& out) const override;

 protected:
  Menu() = default;
  void registerWithTouchDispatcher() override;

 private:
  // The top-most enabled, visible item under the touch, or null.
  MenuItem* itemForTouch(Touch* touch) const;
  bool visibleInTree() const;
  // Lets a pressed item go without firing and waits for the next touch.
  void stopTracking();

  Ptr<MenuItem> selected_;
  bool tracking_ = false;
  bool enabled_ = true;
};

}  // namespace engine
