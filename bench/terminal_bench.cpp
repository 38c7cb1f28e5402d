// SPDX-License-Identifier: MIT
// The built program in a pseudo-terminal, measured from outside: CPU while
// it waits for a key, the bytes of the first screen, of a typed digit and of
// the help window's opening, how long a lone Esc takes to act, how long the
// first screen takes to appear, and the peak memory of a short session. A
// terminal emulator reads the output, so that "shown" means every cell is
// what the program's own logic draws over the cell model.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "frame_bytes.h"
#include "frame_recorder.h"
#include "screen/cp866.h"
#include "session.h"
#include "watched_program.h"

using namespace magcircuit;
using namespace magcircuit::bench;

namespace {

// Esc as a terminal that speaks the kitty keyboard protocol sends it once the
// program has pushed the protocol, and the answers that make it push.
constexpr std::string_view kKittyEsc = "\x1b[27u";
constexpr std::string_view kKittyAnswers = "\x1b[?0u\x1b[?62;22c";

bool failed = false;

void cannotMeasure(const char* what, const char* why) {
  std::printf("  %s: could not be measured (%s)\n", what, why);
  failed = true;
}

// The screens the program must show, taken from its logic over the cell
// model, with what our renderer sends for them there.
struct Expected {
  Screen firstScreen;
  std::size_t firstScreenBytes = 0;
  Screen helpOpen;
  std::size_t helpBytes = 0;
  std::size_t helpFrames = 0;
};

Expected expectedScreens() {
  const Session session = scriptedSession();
  const std::vector<RecordedFrame> frames = recordFrames(session.keys);
  const std::vector<std::size_t> bytes = ourBytesPerFrame(frames, ourModeFor(ColorNaming::Cube256));
  const FrameRange first = framesBeforeKeys(frames);
  const FrameRange help = framesOfKey(frames, session.inputHelpKey);
  if (first.size() == 0 || help.size() == 0) {
    std::fprintf(stderr, "bench_terminal: the scripted session shows no first screen or help\n");
    std::exit(1);
  }
  return {frames[first.end - 1].screen, bytesIn(bytes, first), frames[help.end - 1].screen,
          bytesIn(bytes, help), help.size()};
}

// Reads until the emulator shows the frame; returns when the last byte
// needed for it came, or nothing when it was not shown in time.
std::optional<Clock::time_point> readUntilShown(WatchedProgram& w, const Screen& frame, Ms timeout,
                                                std::size_t* bytes = nullptr) {
  const auto end = Clock::now() + timeout;
  while (Clock::now() < end) {
    const std::string chunk = w.take(std::chrono::ceil<Ms>(end - Clock::now()));
    const auto came = Clock::now();
    if (bytes) *bytes += chunk.size();
    if (!chunk.empty() && w.screen.cellsUnlike(frame) == 0) return came;
  }
  return std::nullopt;
}

// Waits for the first screen and for the output to rest; false when the
// screen did not appear, which ends the measurement `what`.
bool reachFirstScreen(WatchedProgram& w, const Expected& expected, const char* what) {
  if (!readUntilShown(w, expected.firstScreen, Ms(5000))) {
    cannotMeasure(what, "the first screen did not appear");
    return false;
  }
  w.settle();
  return true;
}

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

// A number from /proc/<pid>/status ("VmHWM:  1234 kB" gives 1234); -1 when absent.
long statusField(pid_t pid, std::string_view name) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 &&
        line[name.size()] == ':') {
      return std::stol(line.substr(name.size() + 1));
    }
  }
  return -1;
}

// The machine's load average over the last minute, as /proc/loadavg gives it.
std::string loadAverage() {
  std::ifstream file("/proc/loadavg");
  std::string oneMinute;
  file >> oneMinute;
  return oneMinute.empty() ? std::string("(unknown)") : oneMinute;
}

long contextSwitches(pid_t pid) {
  return statusField(pid, "voluntary_ctxt_switches") +
         statusField(pid, "nonvoluntary_ctxt_switches");
}

// Prints "<label>: median .. ms, min .., max .. (n runs)".
void printSpread(const char* label, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("  %s: median %.1f ms, min %.1f, max %.1f (%zu runs)\n", label, ms[ms.size() / 2],
              ms.front(), ms.back(), ms.size());
}

double msBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

void idleCpu(const Expected& expected) {
  WatchedProgram w;
  if (!reachFirstScreen(w, expected, "idle CPU")) return;
  constexpr auto kSpan = std::chrono::seconds(5);
  const long long cpu0 = cpuNanoseconds(w.child.pid());
  const long switches0 = contextSwitches(w.child.pid());
  const auto t0 = Clock::now();
  w.child.drainFor(kSpan);
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  const double cpu = double(cpuNanoseconds(w.child.pid()) - cpu0) / 1e9;
  const long wakeups = contextSwitches(w.child.pid()) - switches0;
  std::printf(
      "  idle CPU while waiting for a key: %.4f %% of one core over %.1f s (%ld wake-ups)\n",
      100.0 * cpu / seconds, seconds, wakeups);
}

void firstScreenAndHelp(const Expected& expected) {
  WatchedProgram w;
  std::size_t firstBytes = 0;
  if (!readUntilShown(w, expected.firstScreen, Ms(5000), &firstBytes)) {
    return cannotMeasure("first screen", "it did not appear");
  }
  firstBytes += w.settle();
  std::printf(
      "  first screen, start to the first wait: %zu bytes end to end, entering the alternate "
      "screen included (the renderer over the model frame: %zu)\n",
      firstBytes, expected.firstScreenBytes);

  std::size_t helpBytes = 0;
  const auto sent = Clock::now();
  w.child.send(kF1);
  const auto shown = readUntilShown(w, expected.helpOpen, Ms(5000), &helpBytes);
  if (!shown) return cannotMeasure("help window opening", "the help window did not appear");
  helpBytes += w.settle();
  std::printf(
      "  help window opening (F1 over the input phase, up to the wait): %zu bytes end to end, "
      "open after %.0f ms (the renderer over its %zu model frames: %zu)\n",
      helpBytes, msBetween(sent, *shown), expected.helpFrames, expected.helpBytes);
}

void typedDigit(const Expected& expected) {
  WatchedProgram w;
  if (!reachFirstScreen(w, expected, "typed digit")) return;
  std::printf("  bytes sent for one typed digit (digit + marker), end to end:");
  for (char digit : std::string("12345")) {
    w.child.send(std::string(1, digit));
    std::printf(" %zu", w.settle());
  }
  std::printf("\n");
}

// F10 opens the finish menu over the first screen; a lone Esc closes it once
// the key decoder has waited in vain for the rest of an escape sequence, the
// kitty protocol's Esc at once. The time runs from sending Esc until the
// emulator shows the first screen again.
void escLatency(const Expected& expected, bool kitty) {
  WatchedProgram w;
  if (!reachFirstScreen(w, expected, "Esc latency")) return;
  if (kitty) {
    w.child.send(kKittyAnswers);
    w.settle();
  }
  std::vector<double> latencies;
  for (int i = 0; i < 10; ++i) {
    w.child.send(kF10);
    w.settle();
    if (w.screen.cellsUnlike(expected.firstScreen) == 0) {
      return cannotMeasure("Esc latency", "F10 opened no menu");
    }
    const auto sent = Clock::now();
    w.child.send(kitty ? kKittyEsc : kEsc);
    const auto closed = readUntilShown(w, expected.firstScreen, Ms(2000));
    if (!closed) return cannotMeasure("Esc latency", "Esc did not close the menu");
    latencies.push_back(msBetween(sent, *closed));
    w.settle();
  }
  printSpread(kitty ? "Esc latency, kitty keyboard protocol (its Esc sequence sent to the menu's "
                      "closing completely drawn)"
                    : "Esc latency (Esc sent to the menu's closing completely drawn)",
              latencies);
}

// The first screen as the bare curses program reads it: a code point and an
// attribute byte a cell.
std::string writeFrameFile(const Screen& screen) {
  struct Record {
    std::uint32_t codePoint;
    std::uint8_t attr;
  };
  std::vector<Record> records;
  for (const Cell& cell : screen.cells) records.push_back({cp866ToUnicode(cell.ch), cell.attr});
  const std::string path = "/tmp/magcircuit-bench-frame-" + std::to_string(::getpid());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(records.data()),
             static_cast<std::streamsize>(records.size() * sizeof(Record)));
  return path;
}

// Medians of start to the complete first screen, ours and the bare curses
// program's drawing the same screen, runs taken in turns; with its peak memory.
void startToFirstFrame(const Expected& expected) {
  constexpr int kRuns = 20;
  const std::string frameFile = writeFrameFile(expected.firstScreen);
  std::vector<double> ours, bare;
  long bareHwm = -1;
  for (int i = 0; i < kRuns; ++i) {
    WatchedProgram w;
    const auto shown = readUntilShown(w, expected.firstScreen, Ms(5000));
    if (!shown) return cannotMeasure("start to first frame", "the first screen did not appear");
    ours.push_back(msBetween(w.child.started(), *shown));
    WatchedProgram yardstick(BARE_CURSES_BINARY, frameFile.c_str());
    const auto drawn = readUntilShown(yardstick, expected.firstScreen, Ms(5000));
    if (!drawn)
      return cannotMeasure("start to first frame", "the bare curses program drew no frame");
    bare.push_back(msBetween(yardstick.child.started(), *drawn));
    yardstick.settle();
    bareHwm = std::max(bareHwm, statusField(yardstick.child.pid(), "VmHWM"));
  }
  std::remove(frameFile.c_str());
  printSpread("start to first frame (fork and exec to the first screen completely drawn)", ours);
  printSpread("the same for a bare curses program drawing the same screen", bare);
  std::sort(ours.begin(), ours.end());
  std::sort(bare.begin(), bare.end());
  std::printf(
      "  start-up ratio, ours to bare curses (medians): %.2f; the bare program's peak "
      "memory VmHWM %ld kB\n",
      ours[kRuns / 2] / bare[kRuns / 2], bareHwm);
}

// A terminal that names itself only by its answer to XTVERSION (xterm over
// ssh, without XTERM_VERSION), a few milliseconds away: the first screen's
// bytes and how often it was drawn. It is drawn once, in the 24-bit colours
// the answer vouches for.
void firstScreenNamedByItsAnswer() {
  WatchedProgram w;
  w.versionAnswer = "XTerm(379)";
  w.answerDelay = Ms(8);
  std::string out = w.take(Ms(2000));
  for (std::string chunk; !(chunk = w.take(kQuiet)).empty();) out += chunk;
  std::size_t screens = 0;
  for (std::size_t at = out.find("\x1b[2J"); at != std::string::npos;
       at = out.find("\x1b[2J", at + 1)) {
    ++screens;
  }
  std::printf(
      "  first screen of a terminal named only by its XTVERSION answer (XTerm(379), answers "
      "8 ms late): %zu bytes end to end, drawn %zu time(s) (goal: once)\n",
      out.size(), screens);
}

// A terminal that answers none of the questions still gets its first
// screen at once: the wait for the answers is bounded.
void mutedStartToFirstFrame(const Expected& expected) {
  constexpr int kRuns = 10;
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    WatchedProgram w;
    w.mute = true;
    const auto shown = readUntilShown(w, expected.firstScreen, Ms(5000));
    if (!shown) return cannotMeasure("start to first frame, mute", "no first screen");
    times.push_back(msBetween(w.child.started(), *shown));
  }
  printSpread("start to first frame for a terminal that answers nothing (goal: at most 30 ms)",
              times);
}

// First screen, the help opened and closed, the first values typed.
void peakMemory(const Expected& expected) {
  WatchedProgram w;
  if (!reachFirstScreen(w, expected, "peak memory")) return;
  w.child.send(kF1);
  w.settle();
  w.child.send(kEsc);
  w.settle();
  for (char key : std::string("200\r0.5\r150\r")) {
    w.child.send(std::string(1, key));
    w.settle();
  }
  const long hwm = statusField(w.child.pid(), "VmHWM");
  const long rss = statusField(w.child.pid(), "VmRSS");
  if (hwm < 0) return cannotMeasure("peak memory", "no VmHWM in /proc/<pid>/status");
  std::printf(
      "  peak memory after a short session (first screen, F1, Esc, three values typed): "
      "VmHWM %ld kB (VmRSS now %ld kB)\n",
      hwm, rss);
}

// The scripted session up to its last key: the final prompt, with its
// blinking text, waits for Enter.
bool reachFinalPrompt(WatchedProgram& w, const Expected& expected) {
  if (!reachFirstScreen(w, expected, "final prompt")) return false;
  w.typeSessionButItsLastKey();
  return true;
}

void finalPromptIdle(const Expected& expected) {
  WatchedProgram w;
  if (!reachFinalPrompt(w, expected)) return;
  constexpr auto kSpan = std::chrono::seconds(5);
  const long long cpu0 = cpuNanoseconds(w.child.pid());
  std::size_t bytes = 0;
  const auto t0 = Clock::now();
  for (auto end = t0 + kSpan; Clock::now() < end;) {
    bytes += w.take(std::chrono::ceil<Ms>(end - Clock::now())).size();
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  const double cpu = double(cpuNanoseconds(w.child.pid()) - cpu0) / 1e9;
  std::printf(
      "  idle CPU at the final prompt (blinking text): %.4f %% of one core over %.1f s, "
      "%.1f bytes per second sent, at a load average of %s\n",
      100.0 * cpu / seconds, seconds, double(bytes) / seconds, loadAverage().c_str());
}

// 100 MB of digits pasted at the first screen, written from a thread of its
// own while the output is read; in the middle of it SIGINT, which must end
// the program at once. Peak memory is taken before the signal.
void pasteFlood(const Expected& expected) {
  WatchedProgram w;
  if (!reachFirstScreen(w, expected, "paste flood")) return;
  const long idleHwm = statusField(w.child.pid(), "VmHWM");
  constexpr std::size_t kTotal = 100u << 20;
  const std::string piece = std::string(64 << 10, '7');
  std::atomic<std::size_t> written{0};
  std::atomic<bool> stop{false};
  std::thread paster([&] {
    while (written < kTotal && !stop) written += w.child.sendWithin(piece, Ms(10));
  });
  while (written < kTotal) (void)w.child.readFor(Ms(10));
  const long floodHwm = statusField(w.child.pid(), "VmHWM");
  // A second flood, with the signal in its middle.
  written = 0;
  std::thread again([&] {
    while (!stop) written += w.child.sendWithin(piece, Ms(10));
  });
  while (written < kTotal / 2) (void)w.child.readFor(Ms(10));
  const auto sent = Clock::now();
  ::kill(w.child.pid(), SIGINT);
  int status = 0;
  while (::waitpid(w.child.pid(), &status, WNOHANG) == 0) {
    (void)w.child.readFor(Ms(1));
    if (Clock::now() - sent > std::chrono::seconds(10)) break;
  }
  const auto ended = Clock::now();
  stop = true;
  w.child.drainFor(Ms(50));
  paster.join();
  again.join();
  if (idleHwm < 0 || floodHwm < 0) return cannotMeasure("paste flood", "no VmHWM");
  std::printf(
      "  a 100 MB paste at the first screen: peak memory VmHWM %ld kB, %ld kB above the idle "
      "%ld kB; SIGINT during a paste ended the program after %.1f ms\n",
      floodHwm, floodHwm - idleHwm, idleHwm, msBetween(sent, ended));
}

}  // namespace

int main() {
  const Expected expected = expectedScreens();
  std::printf("The program in a pseudo-terminal (80 x 25, %s, %s build):\n", kBenchTermType,
              MAGCIRCUIT_BUILD_TYPE);
  idleCpu(expected);
  firstScreenAndHelp(expected);
  typedDigit(expected);
  escLatency(expected, false);
  escLatency(expected, true);
  startToFirstFrame(expected);
  mutedStartToFirstFrame(expected);
  firstScreenNamedByItsAnswer();
  peakMemory(expected);
  finalPromptIdle(expected);
  pasteFlood(expected);
  return failed ? 1 : 0;
}
