/*
 * Plays touches into a running scene and checks which menu item, if any, fires its callback. Below
 * the menus lies a layer that counts every touch reaching it, so a test can tell a touch claimed
 * by a menu from one let through. A test builds its menus on that layer, starts the scene and then
 * sends touches in window coordinates; callbacks and layer write into the same counters. The later
 * tests cover callbacks that destroy what called them and hit areas under scaling.
 */
#include "engine/scene/menu.h"

#include <functional>
#include <nlohmann/json.hpp>

#include "platform/common/scene_dump.h"
#include "ui_fixture.h"

using engine::Director;
using engine::Layer;
using engine::Menu;
using engine::MenuItem;
using engine::MenuItemImage;
using engine::Node;
using engine::Ptr;
using engine::Scene;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// Kept outside the screen, so that the numbers can still be read after a callback has destroyed
// the screen.
struct Counters {
  std::vector<int> fired;  // tags of the items whose callback ran
  int finished = 0;        // callbacks that ran to their end
  int layerBegan = 0, layerEnded = 0;
};

// A screen layer with standard (multi-touch) handling, as the game's screens have; it counts what
// reaches it and is the target of the item callbacks.
class Screen : public Layer {
 public:
  // The constructor is private, so a screen always starts out held by a Ptr. The counters are set
  // before touch is enabled, as the handlers use them unchecked; they must outlive the screen.
  static Ptr<Screen> create(Counters* counters) {
    Ptr<Screen> s(new Screen);
    s->init();
    s->counters_ = counters;
    s->setTouchEnabled(true);
    return s;
  }
  void touchesBegan(const engine::TouchSet& touches, engine::Event*) override {
    // Counts touches and not calls: one call with two fingers adds 2.
    counters_->layerBegan += int(touches.size());
  }
  void touchesEnded(const engine::TouchSet& touches, engine::Event*) override {
    counters_->layerEnded += int(touches.size());
  }
  // The tag is recorded first and finished last, so fired without finished would show a callback
  // that did not survive whenFired.
  void onItem(Node* item) {
    counters_->fired.push_back(item->getTag());
    if (whenFired) whenFired(item);
    ++counters_->finished;  // reads `this` after whenFired may have removed it from the scene
  }
  // Gets no item and so has no tag to record; -2 marks it, as the tags used in these tests are 0
  // or more.
  void onPlain() { counters_->fired.push_back(-2); }

  std::function<void(Node*)> whenFired;

 private:
  Screen() = default;
  Counters* counters_ = nullptr;
};

constexpr Vec2 kMenuPos{500, 400};  // the 100 x 50 button spans x 450..550, y 375..425

// Each test starts with a scene holding one screen layer, not yet running. Tests add buttons and
// call run() themselves, because some need to change a menu before the scene is entered.
class MenuTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    counters_ = {};
    writeImage("btn.png", 100, 50);
    writeImage("btn_sel.png", 100, 50, 10, 20, 30);
    scene_ = Scene::create();
    screen_ = Screen::create(&counters_);
    scene_->addChild(screen_);
  }

  // A one-item menu at `pos` on the screen layer; the item sits at the menu's origin.
  MenuItemImage* addButton(int tag, Vec2 pos = kMenuPos, Node* parent = nullptr, int z = 0) {
    // The returned pointer is not owning: the menu holds the item and the parent holds the menu,
    // so it is valid only while the item stays in the tree.
    Ptr<MenuItemImage> item =
        MenuItemImage::create("btn.png", "btn_sel.png", screen_.get(), &Screen::onItem);
    item->setTag(tag);
    Ptr<Menu> menu = Menu::create(item);
    menu->setPosition(pos);
    (parent ? parent : screen_.get())->addChild(menu, z);
    return item.get();
  }
  // The cast is unchecked, so the item must be a direct child of a Menu, as addButton makes it.
  Menu* menuOf(MenuItem* item) { return static_cast<Menu*>(item->getParent()); }
  void run() { Director::instance().runWithScene(scene_); }

  Counters counters_;
  Ptr<Scene> scene_;
  Ptr<Screen> screen_;
};

// --- which touches fire an item ---

struct Step {
  TouchPhase phase;
  Vec2 p;
};
// A touch path played step by step, and whether the button has to fire at its end.
struct PathCase {
  const char* name;
  std::vector<Step> steps;
  bool fires;
};

TEST_F(MenuTest, ItemFiresOnlyWhenTheTouchBeginsAndEndsOnIt) {
  using P = TouchPhase;
  // The button covers x 450..550 and y 375..425, and both limits belong to it. What counts is
  // where the touch begins and where it ends: leaving and coming back still fires, while an end at
  // x 700 does not, even with no move reported before it.
  const PathCase cases[] = {
      {"down and up inside", {{P::Began, {500, 400}}, {P::Ended, {520, 410}}}, true},
      {"down and up on the edge", {{P::Began, {450, 375}}, {P::Ended, {550, 425}}}, true},
      {"released outside without a move", {{P::Began, {500, 400}}, {P::Ended, {700, 400}}}, false},
      {"moved out and released outside",
       {{P::Began, {500, 400}}, {P::Moved, {700, 400}}, {P::Ended, {700, 400}}},
       false},
      {"moved out and back in",
       {{P::Began, {500, 400}},
        {P::Moved, {700, 400}},
        {P::Moved, {510, 400}},
        {P::Ended, {510, 400}}},
       true},
      {"began outside, released inside",
       {{P::Began, {700, 400}}, {P::Moved, {500, 400}}, {P::Ended, {500, 400}}},
       false},
      {"cancelled", {{P::Began, {500, 400}}, {P::Cancelled, {500, 400}}}, false},
  };
  addButton(5);
  run();
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All paths run against the same menu, so one that left it holding a touch would upset the
    // next.
    counters_.fired.clear();
    for (const Step& s : c.steps) touch(s.phase, s.p);
    EXPECT_EQ(counters_.fired, c.fires ? std::vector<int>{5} : std::vector<int>{});
  }
}

TEST_F(MenuTest, PressedItemShowsItsSelectedImage) {
  MenuItemImage* item = addButton(1);
  // An item with neither a pressed image nor a callback, for the last part of the test.
  Ptr<MenuItemImage> plain = MenuItemImage::create("btn.png", "", MenuItem::Callback{});
  Ptr<Menu> other = Menu::create(plain);
  other->setPosition(200, 200);
  screen_->addChild(other);
  run();

  // Reads the image name from the item's dump, giving an empty string when the dump has no such
  // field.
  auto shown = [](MenuItem* i) {
    nlohmann::json j;
    j = platform::ownFields(*i);
    return j.value("image", std::string());
  };
  EXPECT_EQ(shown(item), "btn.png");
  touch(TouchPhase::Began, {500, 400});
  EXPECT_TRUE(item->isSelected());
  EXPECT_EQ(shown(item), "btn_sel.png");
  touch(TouchPhase::Moved, {700, 400});
  // The finger is still down, but away from the item, so the normal image returns until it moves
  // back.
  EXPECT_EQ(shown(item), "btn.png");
  touch(TouchPhase::Moved, {520, 400});
  EXPECT_EQ(shown(item), "btn_sel.png");
  touch(TouchPhase::Ended, {520, 400});
  EXPECT_FALSE(item->isSelected());
  EXPECT_EQ(shown(item), "btn.png");

  // Without a pressed image the normal one stays.
  touch(TouchPhase::Began, {200, 200});
  EXPECT_TRUE(plain->isSelected());
  EXPECT_EQ(shown(plain.get()), "btn.png");
  touch(TouchPhase::Ended, {200, 200});
}

// --- gating ---

struct GateCase {
  // One way to take a button out of play. close receives the item, its menu and the node above the
  // menu, and uses the one it needs.
  const char* name;
  std::function<void(MenuItemImage*, Menu*, Node* holder)> close;
};

TEST_F(MenuTest, SwitchedOffItemsAndMenusLetTheTouchThrough) {
  const GateCase cases[] = {
      {"item disabled", [](MenuItemImage* i, Menu*, Node*) { i->setEnabled(false); }},
      {"item hidden", [](MenuItemImage* i, Menu*, Node*) { i->setVisible(false); }},
      {"item scaled to zero", [](MenuItemImage* i, Menu*, Node*) { i->setScale(0); }},
      {"menu disabled", [](MenuItemImage*, Menu* m, Node*) { m->setEnabled(false); }},
      {"menu touch off", [](MenuItemImage*, Menu* m, Node*) { m->setTouchEnabled(false); }},
      {"menu hidden", [](MenuItemImage*, Menu* m, Node*) { m->setVisible(false); }},
      {"ancestor hidden", [](MenuItemImage*, Menu*, Node* h) { h->setVisible(false); }},
  };
  for (const GateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Whatever a case switched off stays off, so the next one needs a new tree.
    restart();
    Ptr<Node> holder = Node::create();
    screen_->addChild(holder);
    MenuItemImage* item = addButton(3, kMenuPos, holder.get());
    run();
    // Switched after the scene runs, so the menu has already been entered with touch on and must
    // notice the change when the touch arrives.
    c.close(item, menuOf(item), holder.get());
    tap(kMenuPos);
    EXPECT_TRUE(counters_.fired.empty());
    // The layer must get both halves of the tap: a menu that let go of only the beginning would
    // leave the end uncounted.
    EXPECT_EQ(counters_.layerBegan, 1);
    EXPECT_EQ(counters_.layerEnded, 1);
  }
}

TEST_F(MenuTest, MenuTouchSwitchedBackOnWorksAgain) {
  MenuItemImage* item = addButton(8);
  Menu* menu = menuOf(item);
  menu->setTouchEnabled(false);  // before the scene runs: registers on entry only when on
  run();
  tap(kMenuPos);
  EXPECT_TRUE(counters_.fired.empty());
  menu->setTouchEnabled(true);
  tap(kMenuPos);
  EXPECT_EQ(counters_.fired, std::vector<int>{8});
}

TEST_F(MenuTest, SwitchingOffWhilePressedReleasesTheItemWithoutFiring) {
  MenuItemImage* item = addButton(4);
  Menu* menu = menuOf(item);
  run();

  touch(TouchPhase::Began, kMenuPos);
  ASSERT_TRUE(item->isSelected());
  // Turning touch off drops the claimed touch at once. The item is released here and not when the
  // finger lifts, and the later end finds nothing to fire.
  menu->setTouchEnabled(false);
  EXPECT_FALSE(item->isSelected());
  touch(TouchPhase::Ended, kMenuPos);
  EXPECT_TRUE(counters_.fired.empty());

  menu->setTouchEnabled(true);
  tap(kMenuPos);
  EXPECT_EQ(counters_.fired, std::vector<int>{4});

  // The same across leaving and re-entering the scene.
  touch(TouchPhase::Began, kMenuPos);
  // Removal drops the parent's reference, and without this one the menu could be destroyed before
  // it is added back.
  Ptr<Menu> keep(menu);
  menu->removeFromParent(false);
  EXPECT_FALSE(item->isSelected());
  screen_->addChild(keep);
  // This end belongs to the touch that began before the menu left, so it must not fire. Only the
  // full tap after it adds the second 4.
  touch(TouchPhase::Ended, kMenuPos);
  tap(kMenuPos);
  EXPECT_EQ(counters_.fired, (std::vector<int>{4, 4}));
}

// --- swallowing and order ---

TEST_F(MenuTest, TouchOnAnItemIsSwallowedButOneBesideReachesTheLayer) {
  // Both halves of a tap on the item stay with the menu, so the layer counts neither.
  addButton(1);
  run();
  tap(kMenuPos);
  EXPECT_EQ(counters_.fired, std::vector<int>{1});
  EXPECT_EQ(counters_.layerBegan, 0);
  EXPECT_EQ(counters_.layerEnded, 0);

  tap({100, 100});  // inside the menu's full-window area, outside its item
  EXPECT_EQ(counters_.fired, std::vector<int>{1});
  EXPECT_EQ(counters_.layerBegan, 1);
  EXPECT_EQ(counters_.layerEnded, 1);
}

TEST_F(MenuTest, MenuAddedLaterIsServedFirst) {
  // Both buttons have the same spot and z order, so only the order of adding decides. It has to
  // hold whether the menus register one by one in a running scene or together when the scene is
  // entered.
  for (bool whileRunning : {false, true}) {
    SCOPED_TRACE(whileRunning ? "added while running" : "added before the scene runs");
    restart();
    if (whileRunning) run();
    addButton(1);
    MenuItemImage* top = addButton(2);
    if (!whileRunning) run();
    tap(kMenuPos);
    EXPECT_EQ(counters_.fired, std::vector<int>{2});

    // With the upper menu off, the lower one gets the touch.
    menuOf(top)->setTouchEnabled(false);
    tap(kMenuPos);
    // The first tap fired 2 and this one adds 1; the upper menu neither fires nor blocks.
    EXPECT_EQ(counters_.fired, (std::vector<int>{2, 1}));
  }
}

TEST_F(MenuTest, SecondFingerOnTheSameMenuIsNotClaimed) {
  std::vector<int> fired;
  Ptr<Menu> menu = Menu::create();
  for (int tag : {1, 2}) {
    Ptr<MenuItemImage> item =
        MenuItemImage::create("btn.png", "", [&fired](Node* n) { fired.push_back(n->getTag()); });
    item->setTag(tag);
    // Centred on x 300 and 700 in the window, so the two fingers hit different items of one menu.
    item->setPosition(tag == 1 ? -200 : 200, 0);
    menu->addChild(item);
  }
  menu->setPosition(500, 400);
  screen_->addChild(menu);
  run();

  touch(TouchPhase::Began, {300, 400}, 1);
  // The last argument tells the fingers apart. Finger 1 still holds item 1, so the menu takes no
  // second touch and item 2 must not fire.
  touch(TouchPhase::Began, {700, 400}, 2);
  EXPECT_EQ(counters_.layerBegan, 1);  // finger 2 went through to the layer
  touch(TouchPhase::Ended, {700, 400}, 2);
  touch(TouchPhase::Ended, {300, 400}, 1);
  EXPECT_EQ(fired, std::vector<int>{1});
}

// --- callbacks ---

TEST_F(MenuTest, CallbackGetsTheTappedItemWithItsTag) {
  // Tag 0 is included as an ordinary tag. The centres fall on (300, 400), (500, 400) and (700,
  // 500), far enough apart that the 100 x 50 buttons do not overlap.
  const struct {
    int tag;
    Vec2 itemPos;  // in the menu
  } items[] = {{0, {-200, 0}}, {7, {0, 0}}, {1003, {200, 100}}};
  Ptr<Menu> menu = Menu::create();
  std::vector<Node*> seen;
  for (const auto& it : items) {
    Ptr<MenuItemImage> item =
        MenuItemImage::create("btn.png", "", [&seen](Node* n) { seen.push_back(n); });
    item->setTag(it.tag);
    item->setPosition(it.itemPos);
    menu->addChild(item);
  }
  menu->setPosition(kMenuPos);
  screen_->addChild(menu);
  run();
  for (size_t i = 0; i < std::size(items); ++i) {
    seen.clear();
    tap(kMenuPos + items[i].itemPos);
    ASSERT_EQ(seen.size(), 1u);
    // The items were added in table order with equal z, so the child index matches the table
    // index.
    EXPECT_EQ(seen[0], menu->getChildren()[i].get());
    EXPECT_EQ(seen[0]->getTag(), items[i].tag);
  }
}

TEST_F(MenuTest, CallbackThatTearsDownItsScreenDoesNotBreakDispatch) {
  // Each action runs inside the item's callback, while the menu is still handling the end of the
  // touch.
  struct Case {
    const char* name;
    std::function<void(Screen*, Node* item)> action;
    bool firesAgain;  // a second tap on the same spot fires again
  };
  const Case cases[] = {
      {"removes its menu", [](Screen*, Node* item) { item->getParent()->removeFromParent(); },
       false},
      {"removes its item", [](Screen*, Node* item) { item->removeFromParent(); }, false},
      {"removes the screen layer", [](Screen* s, Node*) { s->removeFromParent(); }, false},
      {"replaces the scene",
       [](Screen*, Node*) { Director::instance().replaceScene(Scene::create()); }, false},
      {"switches its own menu off and on",
       [](Screen*, Node* item) {
         auto* m = static_cast<Menu*>(item->getParent());
         m->setTouchEnabled(false);
         m->setTouchEnabled(true);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    addButton(6);
    Screen* screen = screen_.get();
    // Captures a plain pointer: a Ptr stored in the screen's own member would keep the screen
    // alive for good, and removing it would no longer destroy it.
    screen->whenFired = [screen, &c](Node* item) { c.action(screen, item); };
    run();
    screen_ = nullptr;  // the scene alone holds the screen now
    scene_ = nullptr;
    tap(kMenuPos);
    EXPECT_EQ(counters_.fired, std::vector<int>{6});
    // Proves that onItem ran to its end although the action may have dropped the last reference in
    // the tree to the screen it runs on.
    EXPECT_EQ(counters_.finished, 1);
    EXPECT_EQ(counters_.layerEnded, 0);  // the end of the claimed touch was swallowed
    tap(kMenuPos);
    // The size is the total over both taps: 2 when the menu survived, and still 1 when item, menu,
    // layer or scene is gone.
    EXPECT_EQ(counters_.fired.size(), c.firesAgain ? 2u : 1u);
  }
}

TEST_F(MenuTest, CallbackBoundToADestroyedTargetDoesNothing) {
  // Separate counters keep the target's callbacks apart from those of the fixture's screen.
  // Declared before the target, they also outlive it.
  Counters other;
  Ptr<Screen> target = Screen::create(&other);
  // Both callback forms are bound, with and without the item argument, since each must cope with
  // the target being gone.
  Ptr<MenuItemImage> withItem = MenuItemImage::create("btn.png", "", target.get(), &Screen::onItem);
  Ptr<MenuItemImage> plain = MenuItemImage::create("btn.png", "", target.get(), &Screen::onPlain);
  withItem->setTag(9);
  plain->setPosition(0, 200);
  Ptr<Menu> menu = Menu::create(withItem, plain);
  menu->setPosition(kMenuPos);
  screen_->addChild(menu);
  run();

  tap(kMenuPos);
  tap(kMenuPos + Vec2(0, 200));
  EXPECT_EQ(other.fired, (std::vector<int>{9, -2}));

  // The target is in no scene, so this was its last reference. That the lists stay unchanged below
  // also shows that the items do not keep their target alive.
  target = nullptr;  // destroyed
  tap(kMenuPos);
  tap(kMenuPos + Vec2(0, 200));
  EXPECT_EQ(other.fired, (std::vector<int>{9, -2}));
  EXPECT_EQ(counters_.layerBegan, 0);  // still claimed and swallowed by the menu
}

// --- geometry ---

TEST_F(MenuTest, MenuPositionIsWhereItsOriginItemIsCentred) {
  Ptr<MenuItemImage> item = MenuItemImage::create("btn.png", "", MenuItem::Callback{});
  Ptr<Menu> menu = Menu::create(item);
  EXPECT_EQ(menu->getPosition(), Vec2(512, 384));  // the window centre by default
  screen_->addChild(menu);
  run();
  engine::Rect box = item->worldBoundingBox();
  EXPECT_FLOAT_EQ(box.midX(), 512);
  EXPECT_FLOAT_EQ(box.midY(), 384);

  menu->setPosition(815, 715);
  // 100 x 50 becomes 85 x 55 around an unmoved centre, since the item is anchored in its middle.
  item->setScale(0.85f, 1.1f);
  box = item->worldBoundingBox();
  EXPECT_FLOAT_EQ(box.midX(), 815);
  EXPECT_FLOAT_EQ(box.midY(), 715);
  EXPECT_FLOAT_EQ(box.size.width, 85);
  EXPECT_FLOAT_EQ(box.size.height, 55);

  // What is drawn is the same rectangle.
  uitest::RecordingSink sink;
  Director::instance().visitScene(sink);
  // Menu, layer and scene draw nothing of their own, so the item's quad is the only one. Its
  // corners are (772.5, 687.5) and (857.5, 742.5).
  ASSERT_EQ(sink.quads.size(), 1u);
  const engine::Quad& q = sink.quads[0].quad;
  EXPECT_NEAR(q.v[0].x, 815 - 42.5f, 1e-3);
  EXPECT_NEAR(q.v[0].y, 715 - 27.5f, 1e-3);
  EXPECT_NEAR(q.v[3].x, 815 + 42.5f, 1e-3);
  EXPECT_NEAR(q.v[3].y, 715 + 27.5f, 1e-3);
}

TEST_F(MenuTest, HitTestFollowsTheScaleOfItemAndAncestors) {
  // The offsets straddle the edges. At 45 x 30 the half sizes are 22.5 and 15, so 22 hits while
  // 23.5 and 16 miss; a layer at 0.9 makes the half width 45, between 44 and 46. A negative scale
  // mirrors the item but keeps its area.
  struct Case {
    const char* name;
    Vec2 itemScale;
    float layerScaleX;  // the screen layer's own scale, about the window centre
    Vec2 offset;        // from the item's centre on screen
    bool hit;
  };
  // Item 100 x 50 scaled (0.45, 0.6): 45 x 30 on screen.
  const Case cases[] = {
      {"scaled, inside near a corner", {0.45f, 0.6f}, 1, {22, 14}, true},
      {"scaled, inside near the other corner", {0.45f, 0.6f}, 1, {-22, -14}, true},
      {"scaled, just right of it", {0.45f, 0.6f}, 1, {23.5f, 0}, false},
      {"scaled, just above it", {0.45f, 0.6f}, 1, {0, 16}, false},
      {"unscaled, where the scaled one was missed", {1, 1}, 1, {23.5f, 16}, true},
      {"layer at 90 % width, inside", {1, 1}, 0.9f, {44, 0}, true},
      {"layer at 90 % width, outside", {1, 1}, 0.9f, {46, 0}, false},
      {"mirrored item, inside", {-1, 1}, 1, {40, 20}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    screen_->setScaleX(c.layerScaleX);
    MenuItemImage* item = addButton(2);
    item->setScale(c.itemScale.x, c.itemScale.y);
    run();
    // The layer scales about the window centre at x 512, which moves the button too: at 0.9 its
    // centre is 512 + 0.9 * (500 - 512) = 501.2. Only x is scaled, so y stays.
    Vec2 centre(512 + c.layerScaleX * (kMenuPos.x - 512), kMenuPos.y);
    tap(centre + c.offset);
    EXPECT_EQ(counters_.fired.size(), c.hit ? 1u : 0u);
  }
}

TEST_F(MenuTest, ItemScaledToZeroIsNeverHit) {
  // Near the window's origin, where a degenerate transform would map the touch into the item.
  const Vec2 scales[] = {{0, 0}, {0, 1.1f}, {1.1f, 0}};
  // One zero axis is enough to leave the item without area, so each axis is tried alone as well as
  // both together.
  for (Vec2 scale : scales) {
    SCOPED_TRACE(testing::Message() << scale.x << " x " << scale.y);
    restart();
    // Unscaled, the item would cover x 0..100 and y 0..50, so both taps below lie within its
    // normal area.
    MenuItemImage* item = addButton(1, {50, 25});
    item->setScale(scale.x, scale.y);
    run();
    tap({50, 25});
    tap({10, 10});
    EXPECT_TRUE(counters_.fired.empty());
    // Both taps must have gone through to the layer, not merely failed to fire.
    EXPECT_EQ(counters_.layerBegan, 2);
    // Back at full size the same item works again, so the zero scale left nothing behind.
    item->setScale(1);
    tap({50, 25});
    EXPECT_EQ(counters_.fired, std::vector<int>{1});
  }
}

TEST_F(MenuTest, DumpNamesTheTypesAndState) {
  MenuItemImage* item = addButton(1);
  Menu* menu = menuOf(item);
  menu->setTouchEnabled(false);
  item->setEnabled(false);
  EXPECT_STREQ(menu->typeName(), "Menu");
  // The dump's type name is that of the base class, although the object is a MenuItemImage.
  EXPECT_STREQ(item->typeName(), "MenuItem");
  nlohmann::json m, i;
  m = platform::ownFields(*menu);
  i = platform::ownFields(*item);
  EXPECT_EQ(m["touchEnabled"], false);
  EXPECT_EQ(i["enabled"], false);
  // A disabled item goes on reporting its normal image.
  EXPECT_EQ(i["image"], "btn.png");

  item->setNormalImage("missing.png");  // a missing image is a placeholder, not a failure
  // The item takes on the placeholder's size in place of its former 100 x 50.
  EXPECT_EQ(item->getContentSize(), engine::Size(engine::TextureCache::kPlaceholderSize,
                                                 engine::TextureCache::kPlaceholderSize));
}

}  // namespace
