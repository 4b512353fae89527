// The mini-game kit: the behaviours every level repeats under its own member names, written once
// and configured by the per-level tables in these headers. A level's member is a short call into
// the kit; see each header for the calls.
//
//   voice.h      first prompts, praise lines and their throttle, chained prompts
//   bursts.h     small and completion bursts, step feedback, the completion back to the level map
//   hint_hand.h  the Little-Kids gesture loop, the level 6 hand, the General slide and bob loops
//   idle.h       eye blinks and breathing
//   drag_drop.h  picking, following, dropping and sending objects home
//   finger_lean.h  parts of a face leaning a little towards the moving finger
//   reparent.h   moving a node from one container to another
//   swap_drag.h  tools swapped for a carried sprite while one finger holds them
#pragma once

#include "app/kit/bursts.h"
#include "app/kit/drag_drop.h"
#include "app/kit/finger_lean.h"
#include "app/kit/hint_hand.h"
#include "app/kit/idle.h"
#include "app/kit/reparent.h"
#include "app/kit/swap_drag.h"
#include "app/kit/voice.h"
