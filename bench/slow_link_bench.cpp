// SPDX-License-Identifier: MIT
// The built program behind a slow line: a pseudo-terminal whose reader takes
// the program's output no faster than a serial line of 9600 or 2400 baud
// would carry it (ten bits a byte). What the reader has taken reaches the
// terminal emulator when the line has carried it, so "shown" is when a user
// at the far end would see the screen.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench_shortcuts.h"
#include "emulated_screen.h"
#include "frame_recorder.h"
#include "pty_child.h"
#include "session.h"
#include "terminal/renderer.h"
#include "watched_program.h"

using namespace magcircuit;
using namespace magcircuit::bench;

namespace {

constexpr int kBaudRates[] = {9600, 2400};

bool failed = false;

double secondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// A line of `baud` between the program and a terminal emulator at its far
// end. What the program writes is taken at once (the kernel and ssh buffer
// plenty) and reaches the emulator byte by byte as the line carries it; the
// emulator's answers to the program's questions go back over the line the
// other way, at the same rate.
class SlowLine {
 public:
  SlowLine(PtyChild& child, EmulatedScreen& screen, int baud)
      : child_(child), screen_(screen), bytesPerSecond_(baud / 10.0) {}

  // Carries output until `done` holds for the emulator or `timeout` passes,
  // and on after the program's end until all it wrote has arrived; returns
  // when the byte that made `done` hold arrived.
  template <typename Done>
  std::optional<Clock::time_point> carryUntil(Done done, Ms timeout) {
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end && !(child_.closed() && waiting_.empty())) {
      take(child_.readFor(waiting_.empty() ? Ms(1) : Ms(0)));
      if (const auto shown = arrive(done)) return shown;
      answer();
      sleepUntilNextByte();
    }
    return std::nullopt;
  }
  std::size_t carried() const { return carried_; }
  // When the last byte carried so far arrived.
  Clock::time_point lastArrival() const { return freeAt_; }
  double seconds(std::size_t bytes) const { return bytes / bytesPerSecond_; }

 private:
  struct Piece {
    Clock::time_point writtenAt;
    std::string bytes;
    std::size_t carried = 0;
  };

  Clock::duration lineTime(double bytes) const {
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(bytes / bytesPerSecond_));
  }

  void take(std::string bytes) {
    if (!bytes.empty()) waiting_.push_back({Clock::now(), std::move(bytes)});
  }

  // Feeds the emulator every byte the line has carried by now.
  template <typename Done>
  std::optional<Clock::time_point> arrive(Done done) {
    const auto now = Clock::now();
    while (!waiting_.empty()) {
      Piece& piece = waiting_.front();
      const auto start = std::max(freeAt_, piece.writtenAt);
      if (now < start) break;
      const auto possible = static_cast<std::size_t>(
          std::chrono::duration<double>(now - start).count() * bytesPerSecond_);
      const std::size_t n = std::min(possible, piece.bytes.size() - piece.carried);
      if (n == 0) break;
      freeAt_ = start + lineTime(static_cast<double>(n));
      feedWholeCharacters(std::string_view(piece.bytes).substr(piece.carried, n));
      piece.carried += n;
      carried_ += n;
      if (piece.carried == piece.bytes.size()) waiting_.pop_front();
      if (done()) return freeAt_;
    }
    return std::nullopt;
  }

  // The emulator's answers leave once they are made and reach the program
  // when the line back has carried them.
  void answer() {
    const auto now = Clock::now();
    if (std::string made = screen_.takeAnswers(); !made.empty()) {
      backFreeAt_ = std::max(backFreeAt_, now) + lineTime(static_cast<double>(made.size()));
      answers_.push_back({backFreeAt_, std::move(made)});
    }
    while (!answers_.empty() && answers_.front().writtenAt <= now) {
      if (!child_.closed()) child_.send(answers_.front().bytes);
      answers_.erase(answers_.begin());
    }
  }

  // Until the next byte can arrive (a millisecond at most, so that new
  // output and answers are looked at too).
  void sleepUntilNextByte() const {
    if (waiting_.empty()) return;
    const auto next = std::max(freeAt_, waiting_.front().writtenAt) + lineTime(1.0);
    std::this_thread::sleep_until(std::min(next, Clock::now() + Ms(1)));
  }

  // The emulator takes a character only whole: the line may have carried
  // only the first bytes of one, which then wait for the rest.
  void feedWholeCharacters(std::string_view piece) {
    pending_ += piece;
    std::size_t start = pending_.size();
    while (start > 0 && (static_cast<unsigned char>(pending_[start - 1]) & 0xC0) == 0x80) --start;
    std::size_t whole = pending_.size();
    if (start > 0) {
      const auto lead = static_cast<unsigned char>(pending_[start - 1]);
      const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (pending_.size() - (start - 1) < length) whole = start - 1;
    }
    screen_.feed(std::string_view(pending_).substr(0, whole));
    pending_.erase(0, whole);
  }

  PtyChild& child_;
  EmulatedScreen& screen_;
  double bytesPerSecond_;
  std::deque<Piece> waiting_;
  std::vector<Piece> answers_;
  std::string pending_;
  Clock::time_point freeAt_ = Clock::now();
  Clock::time_point backFreeAt_ = Clock::now();
  std::size_t carried_ = 0;
};

// What our renderer sends, with the erases and repeats xterm-256color's
// entry has (as the program uses them there), to go from one frame to the next.
std::size_t bytesBetween(const Screen& from, const Screen& to) {
  Renderer renderer(ourModeFor(ColorNaming::Cube256), OutputCharset(), TermSize{});
  takeProgramShortcuts(renderer);
  (void)renderer.render(from);
  return renderer.render(to).size();
}

// At full speed, until the frame shows and the output rests.
bool reach(WatchedProgram& w, const Screen& frame) {
  const auto end = Clock::now() + Ms(5000);
  while (Clock::now() < end) {
    (void)w.take(Ms(50));
    if (w.screen.cellsUnlike(frame) == 0) {
      w.settle();
      return true;
    }
  }
  return false;
}

void report(const char* what, int baud, double seconds, std::size_t bytes, double floor) {
  std::printf("  %s at %d baud: %.3f s; floor %.3f s (%zu bytes at the line rate), ratio %.2f\n",
              what, baud, seconds, floor, bytes, seconds / floor);
}

// The first screen over the line, and the answers to it back: what the
// program has learnt of the line by then is what a student's would have.
bool firstScreenOver(SlowLine& line, WatchedProgram& w, const Screen& first) {
  if (!line.carryUntil([&] { return w.screen.cellsUnlike(first) == 0; }, Ms(30000))) return false;
  (void)line.carryUntil([] { return false; }, kQuiet);
  return true;
}

// A key typed at the first screen until the screen it leads to is complete.
void keyToScreen(const char* what, int baud, const Screen& first, std::string_view key,
                 const Screen& target) {
  WatchedProgram w;
  SlowLine line(w.child, w.screen, baud);
  if (!firstScreenOver(line, w, first)) {
    failed = true;
    return (void)std::printf("  %s at %d baud: the first screen did not appear\n", what, baud);
  }
  const auto sent = Clock::now();
  w.child.send(key);
  const auto shown = line.carryUntil([&] { return w.screen.cellsUnlike(target) == 0; }, Ms(20000));
  if (!shown) {
    failed = true;
    return (void)std::printf(
        "  %s at %d baud: not complete in 20 s (%d cells unlike, %zu bytes carried)\n", what, baud,
        w.screen.cellsUnlike(target), line.carried());
  }
  const std::size_t floorBytes = bytesBetween(first, target);
  report(what, baud, secondsBetween(sent, *shown), floorBytes, line.seconds(floorBytes));
}

// The scripted session at full speed up to its last key: the final prompt,
// whose text blinks, waits for Enter.
bool reachFinalPrompt(WatchedProgram& w, const Screen& first) {
  if (!reach(w, first)) return false;
  w.typeSessionButItsLastKey();
  return true;
}

// The bytes Enter at the final prompt makes the program send (the end of the
// session), read at full speed.
std::optional<std::size_t> bytesOfTheEnd(const Screen& first) {
  WatchedProgram w;
  if (!reachFinalPrompt(w, first)) return std::nullopt;
  w.child.send("\r");
  std::size_t bytes = 0;
  const auto end = Clock::now() + Ms(5000);
  while (!w.child.closed() && Clock::now() < end) bytes += w.take(Ms(50)).size();
  if (!w.child.closed()) return std::nullopt;
  return bytes;
}

// The final prompt blinks over the slow line for a while, then Enter: the time
// until the program's last byte has reached the far end.
void enterAfterBlinking(int baud, const Screen& first, std::size_t endBytes) {
  constexpr auto kBlinking = Ms(10000);
  WatchedProgram w;
  if (!reachFinalPrompt(w, first)) {
    failed = true;
    return (void)std::printf("  final prompt at %d baud: not reached\n", baud);
  }
  SlowLine line(w.child, w.screen, baud);
  const std::size_t before = line.carried();
  const auto start = Clock::now();
  (void)line.carryUntil([] { return false; }, kBlinking);
  const double blinkRate = (line.carried() - before) / secondsBetween(start, Clock::now());
  const auto sent = Clock::now();
  w.child.send("\r");
  (void)line.carryUntil([] { return false; }, Ms(60000));
  const auto arrived = line.lastArrival();
  if (!w.child.closed()) {
    failed = true;
    return (void)std::printf("  Enter at the final prompt at %d baud: no end in 60 s\n", baud);
  }
  std::printf("  the blinking final prompt sends %.1f bytes per second (the line carries %d)\n",
              blinkRate, baud / 10);
  report("key to screen, Enter after 10 s of the blinking final prompt to the last byte", baud,
         secondsBetween(sent, arrived), endBytes, line.seconds(endBytes));
}

}  // namespace

int main() {
  const Session session = scriptedSession();
  const std::vector<RecordedFrame> frames = recordFrames(session.keys);
  const FrameRange firstRange = framesBeforeKeys(frames);
  const FrameRange helpRange = framesOfKey(frames, session.inputHelpKey);
  // A digit typed at the first screen, and the screen with it and the moved marker.
  const std::vector<RecordedFrame> digitFrames = recordFrames({Key{"1"}});
  const FrameRange digitRange = framesOfKey(digitFrames, 0);
  if (firstRange.size() == 0 || helpRange.size() == 0 || digitRange.size() == 0) {
    std::fprintf(stderr,
                 "bench_slow_link: the model shows no first screen, help window or digit\n");
    return 1;
  }
  const Screen first = frames[firstRange.end - 1].screen;
  const Screen help = frames[helpRange.end - 1].screen;
  const Screen digit = digitFrames[digitRange.end - 1].screen;
  const std::optional<std::size_t> endBytes = bytesOfTheEnd(first);
  std::printf("The program behind a slow line (80 x 25, %s):\n", kBenchTermType);
  for (int baud : kBaudRates) {
    keyToScreen("help window complete (F1 to the last cell)", baud, first, kF1, help);
    keyToScreen("key to screen, a typed digit (no blinking)", baud, first, "1", digit);
    if (endBytes) {
      enterAfterBlinking(baud, first, *endBytes);
    } else {
      failed = true;
      std::printf("  the end of the session could not be measured at full speed\n");
    }
  }
  return failed ? 1 : 0;
}
