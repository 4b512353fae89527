// Level 7 on the headless runtime: the runner's recording services, the generated asset pack and
// the game's screens. Tests drive the level with drags computed from the sprites on the screen,
// then read the events and the scene graph.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "levels/Phase7_Mango.h"
#include "tests/fixtures/level_test.h"

namespace mangotest {

using engine::Rect;
using engine::Vec2;

inline constexpr Vec2 kIntoBag{120, 180};  // the middle of the bag's back wall
inline constexpr const char* kPraiseLines[] = {"PH7_acceptional.mp3", "PH7_hmm good job.mp3",
                                               "PH7_very good.mp3",
                                               "PH7_you're perfect in your work.mp3"};

inline bool isPraise(const std::string& file) {
  return std::find(std::begin(kPraiseLines), std::end(kPraiseLines), file) !=
         std::end(kPraiseLines);
}

class MangoTest : public pmtest::LevelTest {
 public:
  using LevelTest::drag;
  void drag(Vec2 from, Vec2 to) { drag(from, to, 0.3); }

  // --- the level ---

  Phase7_Mango* open() {
    run("goto Phase7_Mango");
    Phase7_Mango* l = level();
    EXPECT_NE(l, nullptr);
    return l;
  }
  Phase7_Mango* level() const { return session->screen<Phase7_Mango>(); }
  engine::Sprite* hintHand() const { return theSprite(level(), "Little-Kids_Indication_Hand.png"); }
  // The puppy in the tree (body and face) and the one a finger carries, by their pictures.
  engine::Sprite* puppyBody() const { return theSprite(level(), "Dog_Body.png"); }
  engine::Sprite* puppyFace() const { return theSprite(level(), "Dog_face.png"); }
  engine::Sprite* carriedPuppy() const { return theSprite(level(), "Ph7_Dog_Move.png"); }
  // The tree's world layer (it holds the sleeper) and the farmer's layer (it holds his body).
  engine::Node* world() const { return sleeperShirt()->getParent(); }
  engine::Node* farmer() const { return theSprite(level(), "Char1_body.png")->getParent(); }
  engine::ParticleSystem* smallBurst() const {
    return theParticles(level(), "Particle_Task_Complete.plist");
  }
  engine::ParticleSystem* leafBurst() const {
    return theParticles(level(), "Leaf_Particle_Small.plist");
  }
  engine::ParticleSystem* sleepParticle() const {
    return theParticles(level(), "Char_Sleep_Particle.plist");
  }
  // The sleeper in the tree, by its pictures.
  engine::Sprite* sleeperShirt() const { return theSprite(level(), "Char2_shirt.png"); }
  engine::Sprite* sleeperFace() const { return theSprite(level(), "Char2_face.png"); }

  // Where a finger takes mango i on the screen: its middle.
  Vec2 onMango(int i) const {
    const Rect box = level()->mango(i)->worldBoundingBox();
    return {box.midX(), box.midY()};
  }
  void bagMango(int i) { drag(onMango(i), kIntoBag); }
  // Bags the mangoes from..to (inclusive) and waits out the climb that follows.
  void bagAndClimb(int from, int to) {
    for (int i = from; i <= to; ++i) bagMango(i);
    wait(11.2);
  }
  void reachMiddle() { bagAndClimb(0, 2); }
  void reachTop() {
    reachMiddle();
    bagAndClimb(3, 5);
  }
  void savePuppy() { drag(centre(puppyBody()), kIntoBag); }

  // --- events ---

  size_t countPraise(size_t from = 0) const {
    size_t n = 0;
    for (const std::string& p : played(from)) n += isPraise(p);
    return n;
  }
};

}  // namespace mangotest
