// Moving a node from one container to another: a mango taken off the tree onto the screen, a
// bowl lifted off its shelf. The node is held while it moves, so the move never destroys it; it
// keeps its actions, timers and children, and only its parent and z-order change.
//
//   kit::moveToParent(mango, this, 22);           // off the tree, onto the scene layer
//   mango->setPosition(point);
//
// The node's position is left as it was, in the numbers of its old parent; the caller places it.
#pragma once

#include "engine/scene/node.h"

namespace kit {

// Takes the node out of its parent (without cleaning it up) and adds it to `to` at the z-order.
// The node, or null (with a log line) when the node or the new parent is missing. A node already
// in `to` is only reordered.
engine::Node* moveToParent(engine::Node* node, engine::Node* to, int z);

}  // namespace kit
