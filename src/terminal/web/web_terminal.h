// SPDX-License-Identifier: MIT
#pragma once
// The terminal of the browser page: the cells painted on a canvas, keys and
// clicks from the page's events, the beep through Web Audio. Every wait
// hands control back to the browser until an event comes.
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "screen/cells.h"
#include "screen/key.h"
#include "screen/terminal.h"
#include "terminal/tone_queue.h"

namespace magcircuit {

class WebTerminal final : public Terminal {
 public:
  WebTerminal();
  ~WebTerminal() override;
  WebTerminal(const WebTerminal&) = delete;
  WebTerminal& operator=(const WebTerminal&) = delete;

  void present(const Screen& screen) override;
  void takeKeys(std::vector<Key>& out) override;
  void waitForInput() override;
  void beep() override;
  void pause(std::chrono::milliseconds duration) override;

  // What the page shows when a run has ended, all UTF-8.
  struct EndOfRun {
    std::string shown;   // the text to read and select; the last screen's when empty
    std::string report;  // saved as a .txt file; the shown text when empty
    std::string csv;     // saved as a .csv file; no such button when empty
  };
  // Shows the end page and waits until the user starts again.
  void endOfRun(const EndOfRun& end);

  // From the page's event handlers.
  void pushKey(const Key& key) { keys_.push_back(key); }
  const Screen& shown() const { return shown_; }

 private:
  std::vector<std::uint32_t> visible_;  // the frame
  std::vector<std::uint32_t> hidden_;   // the frame in the blink's hidden half
  Screen shown_{};
  bool painted_ = false;
  std::deque<Key> keys_;
  ToneQueue tones_;
};

}  // namespace magcircuit
