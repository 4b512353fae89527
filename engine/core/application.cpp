/*
 * Remembers the most recently constructed application for code that has no reference to it.
 */
#include "engine/core/application.h"

namespace engine {
namespace {
Application* current = nullptr;
}

Application::Application() {
  current = this;
}
Application::~Application() {
  // A newer application may hold the slot; it stays.
  if (current == this) current = nullptr;
}
Application* Application::instance() {
  return current;
}
bool Application::run() {
  return applicationDidFinishLaunching();
}

}  // namespace engine
