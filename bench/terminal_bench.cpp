// The built program in a pseudo-terminal, measured from outside: CPU while
// it waits for a key, the bytes one typed digit costs, and how long a lone
// Esc takes to act.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

class Child {
 public:
  Child() {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) {
      std::perror("forkpty");
      std::exit(1);
    }
    if (pid_ == 0) {
      // No sound card: the beep must not disturb whoever runs the benchmark.
      const char* env[] = {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8",
                           "SSH_CONNECTION=bench", nullptr};
      execle(MAGCIRCUIT_BINARY, MAGCIRCUIT_BINARY, static_cast<char*>(nullptr), env);
      _exit(127);
    }
  }
  ~Child() {
    ::kill(pid_, SIGTERM);
    drainFor(Ms(200));
    ::waitpid(pid_, nullptr, 0);
    ::close(master_);
  }

  pid_t pid() const { return pid_; }
  void send(std::string_view bytes) { (void)!::write(master_, bytes.data(), bytes.size()); }

  // Reads what comes within `wait`; returns the bytes read.
  std::size_t readFor(Ms wait) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return 0;
    char buffer[65536];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
  }
  // Reads until nothing has come for `quiet`; returns the bytes read.
  std::size_t settle(Ms quiet) {
    std::size_t total = 0;
    for (std::size_t n; (n = readFor(quiet)) > 0;) total += n;
    return total;
  }
  void drainFor(Ms duration) {
    const auto end = Clock::now() + duration;
    while (Clock::now() < end) readFor(std::chrono::duration_cast<Ms>(end - Clock::now()));
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
};

// CPU time used by a process so far, in nanoseconds.
long long cpuNanoseconds(pid_t pid) {
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  long long ns = 0;
  if (schedstat >> ns) return ns;
  // Fallback: utime + stime in clock ticks.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream rest(line.substr(line.rfind(')') + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stoll(field);
    if (i == 15) stime = std::stoll(field);
  }
  return (utime + stime) * 1'000'000'000LL / sysconf(_SC_CLK_TCK);
}

long contextSwitches(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  long total = 0;
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
        line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
      total += std::stol(line.substr(line.find(':') + 1));
    }
  }
  return total;
}

void idleCpu() {
  Child child;
  child.settle(Ms(500));
  constexpr auto kSpan = std::chrono::seconds(5);
  const long long cpu0 = cpuNanoseconds(child.pid());
  const long switches0 = contextSwitches(child.pid());
  const auto t0 = Clock::now();
  child.drainFor(kSpan);
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  const double cpu = double(cpuNanoseconds(child.pid()) - cpu0) / 1e9;
  const long wakeups = contextSwitches(child.pid()) - switches0;
  std::printf(
      "  idle CPU while waiting for a key: %.4f %% of one core over %.1f s (%ld wake-ups)\n",
      100.0 * cpu / seconds, seconds, wakeups);
}

void typedDigit() {
  Child child;
  child.settle(Ms(500));
  std::vector<std::size_t> sizes;
  for (char digit : std::string("12345")) {
    child.send(std::string(1, digit));
    sizes.push_back(child.settle(Ms(150)));
  }
  std::printf("  bytes sent for one typed digit (digit + marker), end to end:");
  for (std::size_t n : sizes) std::printf(" %zu", n);
  std::printf("\n");
}

void escLatency() {
  Child child;
  child.settle(Ms(500));
  std::vector<double> latencies;
  for (int i = 0; i < 10; ++i) {
    child.send("\x1b[21~");  // F10 opens the finish menu
    child.settle(Ms(200));
    const auto sent = Clock::now();
    child.send("\x1b");  // a lone Esc closes it
    if (child.readFor(Ms(2000)) == 0) break;
    latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
    child.settle(Ms(200));
  }
  if (latencies.empty()) {
    std::printf("  Esc latency: no reaction\n");
    return;
  }
  std::sort(latencies.begin(), latencies.end());
  std::printf(
      "  Esc latency (Esc sent to the menu's closing drawn): median %.1f ms, min %.1f, max %.1f "
      "(%zu runs)\n",
      latencies[latencies.size() / 2], latencies.front(), latencies.back(), latencies.size());
}

}  // namespace

int main() {
  std::printf("The program in a pseudo-terminal (80 x 25, xterm-256color):\n");
  idleCpu();
  typedDigit();
  escLatency();
  return 0;
}
