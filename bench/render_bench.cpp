// Bytes the renderer sends for the frames of a typical session: the program
// runs over the cell model with a scripted keyboard, and every frame it
// presents goes through a renderer as it would to a terminal.
#include <chrono>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "app/main_sequence.h"
#include "app/unwind.h"
#include "screen/renderer.h"
#include "screen/terminal.h"

using namespace magcircuit;

namespace {

struct ScriptEnd {};

struct Figures {
  long frames = 0;
  long fullFrames = 0;
  long bytes = 0;
  long changedCells = 0;
  long incrementalBytes = 0;  // frames after the first
  long incrementalCells = 0;
  long digits = 0;
  long digitBytes = 0;
  long worstDigitBytes = 0;
  long renders = 0;
  double renderSeconds = 0;
};

class BenchTerminal final : public Terminal {
 public:
  BenchTerminal(ColorMode mode, std::deque<Key> script)
      : renderer_(mode, OutputCharset(), TermSize{}), script_(std::move(script)) {}

  void present(const Screen& screen) override {
    int changed = 0;
    for (int i = 0; i < kCellCount; ++i) {
      changed +=
          !(screen.cells[static_cast<std::size_t>(i)] == last_.cells[static_cast<std::size_t>(i)]);
    }
    const auto start = std::chrono::steady_clock::now();
    const std::string bytes = renderer_.render(screen);
    ++figures.renders;
    figures.renderSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (bytes.empty()) return;
    const bool first = figures.frames == 0;
    if (first) changed = kCellCount;
    ++figures.frames;
    figures.bytes += static_cast<long>(bytes.size());
    figures.changedCells += changed;
    if (!first) {
      figures.incrementalBytes += static_cast<long>(bytes.size());
      figures.incrementalCells += changed;
    }
    if (digitPending_) {
      ++figures.digits;
      figures.digitBytes += static_cast<long>(bytes.size());
      figures.worstDigitBytes = std::max(figures.worstDigitBytes, static_cast<long>(bytes.size()));
      digitPending_ = false;
    }
    last_ = screen;
  }
  void takeKeys(std::vector<Key>& out) override {
    if (arrived_) out.push_back(*arrived_);
    arrived_.reset();
  }
  void waitForInput() override {
    if (script_.empty()) throw ScriptEnd{};
    arrived_ = script_.front();
    script_.pop_front();
    const char c = arrived_->text[0];
    digitPending_ = arrived_->text.size() == 1 && c >= '0' && c <= '9';
  }
  void beep() override {}
  void pause(std::chrono::milliseconds) override {}

  Figures figures;

 private:
  Renderer renderer_;
  std::deque<Key> script_;
  std::optional<Key> arrived_;
  bool digitPending_ = false;
  Screen last_{};
};

void typeText(std::deque<Key>& script, std::string_view text) {
  for (char c : text) script.push_back(Key::ordinary(static_cast<unsigned char>(c)));
}

// A session as a student types it: the input table, the first
// approximations, some iteration rows, the help and the finish menu looked at.
std::deque<Key> session() {
  std::deque<Key> s;
  typeText(s, "200\r5\r150\r4\r100\r3\r");
  s.push_back(Key::extended(59, 1));  // F1, then any key closes the help
  s.push_back(Key::ordinary(27));
  typeText(s, "50\r2\r40\r1.5\r30\r1\r");
  for (int row = 0; row < 4; ++row) typeText(s, "2.1\r1.6\r1.2\r");
  s.push_back(Key::extended(68, 10));  // F10, then Esc closes the menu
  s.push_back(Key::ordinary(27));
  return s;
}

Figures run(ColorMode mode) {
  BenchTerminal terminal(mode, session());
  try {
    Program program(terminal);
    runProgram(program);
  } catch (const ScriptEnd&) {
  } catch (const ArithmeticFault&) {
  }
  return terminal.figures;
}

}  // namespace

int main() {
  struct Mode {
    const char* name;
    ColorMode mode;
  };
  std::printf("Renderer on a scripted session (80 x 25, UTF-8):\n");
  for (Mode m :
       {Mode{"24-bit colour", ColorMode::TrueColor}, Mode{"256 colours", ColorMode::Xterm256},
        Mode{"16 colours", ColorMode::Ansi16}, Mode{"16 colours, bold", ColorMode::Ansi16Bold}}) {
    const Figures f = run(m.mode);
    std::printf(
        "  %-17s %4ld frames, first frame %5ld bytes; after it %.1f bytes per changed cell "
        "(%ld cells); a typed digit %.1f bytes on average, %ld at most (%ld digits); "
        "%.1f us per render\n",
        m.name, f.frames, f.bytes - f.incrementalBytes,
        f.incrementalCells ? double(f.incrementalBytes) / double(f.incrementalCells) : 0.0,
        f.incrementalCells, f.digits ? double(f.digitBytes) / double(f.digits) : 0.0,
        f.worstDigitBytes, f.digits, f.renders ? 1e6 * f.renderSeconds / double(f.renders) : 0.0);
  }
  return 0;
}
