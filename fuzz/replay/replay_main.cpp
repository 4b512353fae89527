// Runs a fuzz target's entry point once on each file of the corpora named on the command line
// (files or directories), without libFuzzer: for builds where libFuzzer's runtime is not there,
// such as the arm64 cross build, whose parsers meet an unsigned `char`. A failing check aborts the
// program; the input being replayed is named on standard error first.
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// The input now running, for the signal handler (a fixed buffer: the handler may not allocate).
char g_current[4096] = "(empty input)";

void onFatalSignal(int sig) {
  const char prefix[] = "fuzz replay: crashed on ";
  [[maybe_unused]] ssize_t a = ::write(2, prefix, sizeof prefix - 1);
  [[maybe_unused]] ssize_t b = ::write(2, g_current, std::strlen(g_current));
  [[maybe_unused]] ssize_t c = ::write(2, "\n", 1);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void setCurrent(const std::string& path) {
  std::snprintf(g_current, sizeof g_current, "%s", path.c_str());
}

// The files to replay: each named file, and every regular file under each named directory, sorted
// so that two runs replay in the same order.
bool collect(int argc, char** argv, std::vector<std::string>& files) {
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    std::filesystem::path p(argv[i]);
    if (std::filesystem::is_directory(p, ec)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(p, ec))
        if (entry.is_regular_file()) files.push_back(entry.path().string());
      if (ec) {
        std::fprintf(stderr, "fuzz replay: cannot read %s: %s\n", argv[i], ec.message().c_str());
        return false;
      }
    } else if (std::filesystem::is_regular_file(p, ec)) {
      files.push_back(p.string());
    } else {
      std::fprintf(stderr, "fuzz replay: no such file or directory: %s\n", argv[i]);
      return false;
    }
  }
  std::sort(files.begin(), files.end());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, onFatalSignal);
  std::vector<std::string> files;
  if (!collect(argc, argv, files)) return 2;

  // The empty input first, as libFuzzer does.
  LLVMFuzzerTestOneInput(nullptr, 0);
  size_t bytes = 0;
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      std::fprintf(stderr, "fuzz replay: cannot read %s\n", file.c_str());
      return 2;
    }
    setCurrent(file);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    bytes += data.size();
  }
  std::printf("%s: %zu inputs (%zu bytes) replayed, no failure\n", argv[0], files.size() + 1,
              bytes);
  return 0;
}
