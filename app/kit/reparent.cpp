/*
 * Moves a node between parents while holding its own reference, so the node outlives the moment
 * when it has no parent.
 */
#include "app/kit/reparent.h"

#include "engine/base/log.h"
#include "engine/base/ref.h"

namespace kit {

engine::Node* moveToParent(engine::Node* node, engine::Node* to, int z) {
  if (!node || !to) {
    engine::log("move to parent: %s",
                node ? "no container to move the node to" : "no node to move");
    return nullptr;
  }
  if (node->getParent() == to) {
    to->reorderChild(node, z);
    return node;
  }
  // The old parent's reference may be the last one; this one keeps the node alive until it is in
  // the new parent.
  const engine::Ptr<engine::Node> keep(node);
  node->removeFromParent(false);
  to->addChild(node, z);
  return node;
}

}  // namespace kit
