// pellowmarn-headless: the game without a window, driven by a script on a virtual clock (see
// program.h and `pellowmarn-headless --help`).
#include "platform/headless/program.h"
#if PM_HEADLESS_HAVE_GAME
#include "platform/headless/game_host.h"
#endif

int main(int argc, char** argv) {
  headless::Program program;  // empty: the runner's demo application
#if PM_HEADLESS_HAVE_GAME
  program = headless::gameProgram();
#endif
  return headless::runProgram(argc, argv, program);
}
