// pellowmarn-headless: the game without a window, driven by a script on a virtual clock (see
// program.h and `pellowmarn-headless --help`); `--example NAME` runs one of the examples instead.
#include "platform/headless/game_host.h"
#include "platform/headless/program.h"

int main(int argc, char** argv) {
  return headless::runProgram(argc, argv, headless::gameProgram());
}
