// SPDX-License-Identifier: MIT
#include "terminal/web/web_terminal.h"

#include <emscripten.h>

#include <optional>
#include <string>

#include "terminal/web/canvas_painter.h"
#include "terminal/web/dom_keys.h"
#include "terminal/web/screen_text.h"

// The page's side of each call is in web/page.js (window.magcircuitPage).
EM_JS(void, page_show_frame, (const void* visible, const void* hidden),
      { magcircuitPage.showFrame(visible, hidden); });
EM_ASYNC_JS(void, page_wait_event, (), { await magcircuitPage.nextEvent(); });
EM_JS(void, page_tone, (double delaySeconds, double frequency, double seconds),
      { magcircuitPage.tone(delaySeconds, frequency, seconds); });
EM_ASYNC_JS(void, page_end_of_run, (const char* shown, const char* report, const char* csv), {
  await magcircuitPage.endOfRun(UTF8ToString(shown), UTF8ToString(report), UTF8ToString(csv));
});

namespace magcircuit {
namespace {

WebTerminal* page = nullptr;  // the one terminal the page's events reach

// What the page's keydown handler writes before it calls magcircuit_key.
constexpr int kKeyFieldSize = 64;
char keyField[kKeyFieldSize];
char codeField[kKeyFieldSize];

std::chrono::duration<double> secondsUntil(ToneQueue::TimePoint when, ToneQueue::TimePoint now) {
  return when > now ? when - now : std::chrono::duration<double>::zero();
}

}  // namespace

WebTerminal::WebTerminal() : visible_(kCanvasPixels) {
  page = this;
}

WebTerminal::~WebTerminal() {
  page = nullptr;
}

void WebTerminal::present(const Screen& screen) {
  if (painted_ && screen == shown_) return;
  shown_ = screen;
  painted_ = true;
  paintScreen(screen, true, visible_);
  const bool blinking = anyBlinking(screen);
  if (blinking) {
    hidden_.resize(kCanvasPixels);  // only once a frame blinks
    paintScreen(screen, false, hidden_);
  }
  page_show_frame(visible_.data(), blinking ? hidden_.data() : nullptr);
}

void WebTerminal::takeKeys(std::vector<Key>& out) {
  out.insert(out.end(), keys_.begin(), keys_.end());
  keys_.clear();
}

void WebTerminal::waitForInput() {
  // The page's next key, click or restart resolves the wait; no timer runs.
  if (keys_.empty()) page_wait_event();
}

void WebTerminal::beep() {
  auto now = ToneQueue::Clock::now();
  if (tones_.full(now)) {
    const auto wait = secondsUntil(tones_.placeFreeAt(now), now);
    emscripten_sleep(
        static_cast<unsigned>(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
    now = ToneQueue::Clock::now();
  }
  const auto start = tones_.push(now);
  page_tone(secondsUntil(start, now).count(), kToneHz,
            std::chrono::duration<double>(kToneLength).count());
}

void WebTerminal::pause(std::chrono::milliseconds duration) {
  emscripten_sleep(static_cast<unsigned>(duration.count()));
}

void WebTerminal::endOfRun(const EndOfRun& end) {
  const std::string shown = end.shown.empty() ? screenText(shown_) : end.shown;
  const std::string& report = end.report.empty() ? shown : end.report;
  page_end_of_run(shown.c_str(), report.c_str(), end.csv.c_str());
  keys_.clear();  // what was typed on the end page belongs to no run
  painted_ = false;
}

}  // namespace magcircuit

using magcircuit::page;

extern "C" {

EMSCRIPTEN_KEEPALIVE char* magcircuit_key_field() {
  return magcircuit::keyField;
}
EMSCRIPTEN_KEEPALIVE char* magcircuit_code_field() {
  return magcircuit::codeField;
}

// A keydown with the fields written: 1 when it is a key of the program (the
// page then keeps it from the browser), 0 when the browser may have it.
EMSCRIPTEN_KEEPALIVE int magcircuit_key(int shift, int ctrl, int alt) {
  const magcircuit::DomKey event{magcircuit::keyField, magcircuit::codeField, shift != 0, ctrl != 0,
                                 alt != 0};
  const std::optional<magcircuit::Key> key = magcircuit::keyFromDom(event);
  if (!key) return 0;
  if (page) page->pushKey(*key);
  return 1;
}

// A left-button press on the cell at row, col (from 1).
EMSCRIPTEN_KEEPALIVE void magcircuit_click(int row, int col) {
  if (page && row >= 1 && row <= magcircuit::kRows && col >= 1 && col <= magcircuit::kCols) {
    page->pushKey(magcircuit::Key::click(row, col));
  }
}

// The cells last shown, two bytes each (character, attribute): the page's
// view of the cell model for its tests.
EMSCRIPTEN_KEEPALIVE const void* magcircuit_cells() {
  return page ? page->shown().cells.data() : nullptr;
}

}  // extern "C"
