// SPDX-License-Identifier: MIT
#include "frame_recorder.h"

#include <optional>

#include "app/main_sequence.h"
#include "core/unwind.h"
#include "screen/terminal.h"

namespace magcircuit::bench {
namespace {

struct ScriptEnd {};

class RecordingTerminal final : public Terminal {
 public:
  explicit RecordingTerminal(const std::vector<Key>& script) : script_(script) {}

  void present(const Screen& screen) override { frames.push_back({screen, next_}); }
  void takeKeys(std::vector<Key>& out) override {
    if (arrived_) out.push_back(*arrived_);
    arrived_.reset();
  }
  void waitForInput() override {
    if (next_ == script_.size()) throw ScriptEnd{};
    arrived_ = script_[next_++];
  }
  void beep() override {}
  void pause(std::chrono::milliseconds) override {}

  std::vector<RecordedFrame> frames;

 private:
  const std::vector<Key>& script_;
  std::size_t next_ = 0;
  std::optional<Key> arrived_;
};

}  // namespace

std::vector<RecordedFrame> recordFrames(const std::vector<Key>& script) {
  RecordingTerminal terminal(script);
  try {
    Program program(terminal);
    runProgram(program);
  } catch (const ScriptEnd&) {
  } catch (const ArithmeticFault&) {
  }
  return std::move(terminal.frames);
}

}  // namespace magcircuit::bench
