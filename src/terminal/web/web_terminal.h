// SPDX-License-Identifier: MIT
#pragma once
// The terminal of the browser page: the cells painted on a canvas, keys and
// clicks from the page's events, the beep through Web Audio. Every wait
// hands control back to the browser until an event comes.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "screen/cells.h"
#include "screen/key.h"
#include "screen/terminal.h"
#include "terminal/tone_queue.h"
#include "terminal/web/screen_text.h"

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

  // A file the page offers to save, all UTF-8.
  struct Download {
    std::string fileName;  // "magcircuit.txt"
    std::string label;     // the button's text
    std::string type;      // its media type
    std::string contents;
  };
  // The work of a run as the page shows and keeps it.
  struct Work {
    std::string shown;  // the record to read and select; the last screen's when empty
    std::vector<Download> downloads;
    std::string charts;  // SVG markup shown under the record; none when empty
  };
  // After every change of the run's work: the page keeps it in its local
  // storage, and while a calculation is in progress it asks before the
  // page is left.
  void keepWork(const Work& work, bool inProgress);
  // Shows the end page with the work and waits until the user starts again.
  void endOfRun(const Work& work);

  // The box of the window that lies on top of the screen, if one is open:
  // its text is the page's text of the screen then.
  using TopWindow = std::function<std::optional<CellBox>()>;
  void setTopWindow(TopWindow topWindow) { topWindow_ = std::move(topWindow); }

  // From the page's event handlers.
  void pushKey(const Key& key) { keys_.push_back(key); }
  const Screen& shown() const { return shown_; }

 private:
  // Tells the page the screen's texts: the status line, the entry field, a window.
  void describe(const Screen& screen) const;
  void sendWork(const Work& work) const;

  // The frame and the frame in the blink's hidden half. Every frame paints
  // all their pixels, so they are not zeroed first (1.1 MB each, which
  // would hold up the page's first frame).
  std::unique_ptr<std::uint32_t[]> visible_;
  std::unique_ptr<std::uint32_t[]> hidden_;
  Screen shown_{};
  bool painted_ = false;
  std::deque<Key> keys_;
  ToneQueue tones_;
  TopWindow topWindow_;
};

}  // namespace magcircuit
