// SPDX-License-Identifier: MIT
#include "terminal/web/web_terminal.h"

#include <emscripten.h>

#include <cstring>
#include <optional>
#include <string>

#include "screen/blink.h"
#include "terminal/web/canvas_painter.h"
#include "terminal/web/dom_keys.h"
#include "terminal/web/screen_text.h"

// The page's side of each call is in web/page.js (window.magcircuitPage).
EM_JS(void, page_show_frame, (const void* visible, const void* hidden),
      { magcircuitPage.showFrame(visible, hidden); });
EM_ASYNC_JS(void, page_wait_event, (), { await magcircuitPage.nextEvent(); });
EM_JS(void, page_tone, (double delaySeconds, double frequency, double seconds),
      { magcircuitPage.tone(delaySeconds, frequency, seconds); });
// The texts come as one block of lines: the status line, the entry field's
// name and text, the window's text, the last row's announcement, then the
// menu's title and items (none without a menu).
EM_JS(void, page_describe,
      (const char* texts, int entryRow, int entryFirstCol, int entryMarkerCol, int menuSelected), {
        var t = UTF8ToString(texts).split(String.fromCharCode(31));
        magcircuitPage.describe({
          status : t[0],
          entry : entryRow ? {
            row : entryRow,
            firstCol : entryFirstCol,
            markerCol : entryMarkerCol,
            name : t[1],
            text : t[2]
          }
                           : null,
          window : t[3],
          row : t[4],
          menu : t.length > 5 ? {title : t[5], items : t.slice(6), selected : menuSelected} : null
        });
      });
EM_JS(void, page_work_begin,
      (const char* shown, const char* charts, const float* values, int count), {
        var rows = [];
        for (var i = 0; i < count; i += 7) {
          var row = Array.from(HEAPF32.subarray((values >> 2) + i, (values >> 2) + i + 7));
          rows.push(row.map(function(v) { return isNaN(v) ? null : v; }));
        }
        pageWork.begin(UTF8ToString(shown), UTF8ToString(charts), rows);
      });
EM_JS(void, page_work_download, (const char* fileName, const char* label, const char* contents), {
  pageWork.addDownload({
    fileName : UTF8ToString(fileName),
    label : UTF8ToString(label),
    contents : UTF8ToString(contents)
  });
});
EM_JS(void, page_keep_work, (int inProgress), { pageWork.keep(inProgress != 0); });
EM_ASYNC_JS(void, page_end_of_run, (), { await magcircuitPage.endOfRun(); });

namespace magcircuit {
namespace {

WebTerminal* page = nullptr;  // the one terminal the page's events reach

// What the page's keydown handler writes before it calls magcircuit_key.
constexpr int kKeyFieldSize = 64;
char keyField[kKeyFieldSize];
char codeField[kKeyFieldSize];
// The kept numbers of the charts the page has drawn again (magcircuit_charts).
float chartField[WebTerminal::kChartValuesPerRow * WebTerminal::kChartRowsAtMost];
std::string chartMarkup;
// The name the page's end page field holds (magcircuit_student): a longer
// value is cut by the page, and what is left is still too long a name.
constexpr int kStudentFieldSize = 1024;
char studentField[kStudentFieldSize];
constexpr char kTextSeparator = '\x1f';

std::chrono::duration<double> secondsUntil(ToneQueue::TimePoint when, ToneQueue::TimePoint now) {
  return when > now ? when - now : std::chrono::duration<double>::zero();
}

}  // namespace

WebTerminal::WebTerminal() : visible_(new std::uint32_t[kCanvasPixels]) {
  page = this;
}

WebTerminal::~WebTerminal() {
  page = nullptr;
}

void WebTerminal::present(const Screen& screen) {
  if (painted_ && screen == shown_) return;
  shown_ = screen;
  painted_ = true;
  paintScreen(screen, true, {visible_.get(), kCanvasPixels});
  const bool blinking = anythingBlinks(screen);
  if (blinking) {
    if (!hidden_) hidden_.reset(new std::uint32_t[kCanvasPixels]);  // only once a frame blinks
    paintScreen(screen, false, {hidden_.get(), kCanvasPixels});
  }
  page_show_frame(visible_.get(), blinking ? hidden_.get() : nullptr);
  describe(screen);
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

void WebTerminal::describe(const Screen& screen) const {
  const std::optional<CellBox> window = topWindow_ ? topWindow_() : std::nullopt;
  // While a window is open no number is being typed.
  const std::optional<EntryField> entry = window ? std::nullopt : entryField(screen);
  const Spoken spoken = speaker_ ? speaker_() : Spoken{};
  std::string texts = statusLineText(screen);
  for (const std::string& text :
       {entry ? spoken.field : std::string(), entry ? entry->text : std::string(),
        window ? boxText(screen, *window) : std::string(), spoken.row}) {
    texts += kTextSeparator + text;
  }
  for (const std::string& line : spoken.menu) texts += kTextSeparator + line;
  page_describe(texts.c_str(), entry ? entry->row : 0, entry ? entry->firstCol : 0,
                entry ? entry->markerCol : 0, spoken.menuSelected);
}

void WebTerminal::sendWork(const Work& work) const {
  page_work_begin((work.shown.empty() ? screenText(shown_) : work.shown).c_str(),
                  work.charts.c_str(), work.chartValues.data(),
                  static_cast<int>(work.chartValues.size()));
  for (const Download& d : work.downloads) {
    page_work_download(d.fileName.c_str(), d.label.c_str(), d.contents.c_str());
  }
}

void WebTerminal::keepWork(const Work& work, bool inProgress) {
  sendWork(work);
  page_keep_work(inProgress ? 1 : 0);
}

void WebTerminal::endOfRun(const Work& work) {
  sendWork(work);
  page_end_of_run();
  keys_.clear();  // what was typed on the end page belongs to no run
  painted_ = false;
}

bool WebTerminal::nameStudent(const std::string& name) {
  const std::optional<Work> work = studentNamed_ ? studentNamed_(name) : std::nullopt;
  if (!work) return false;
  sendWork(*work);
  return true;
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

// The charts drawn again from the numbers the page wrote into the field,
// rows table rows of them; the markup, or "" for numbers that are no table's.
EMSCRIPTEN_KEEPALIVE float* magcircuit_chart_field() {
  return magcircuit::chartField;
}
EMSCRIPTEN_KEEPALIVE const char* magcircuit_charts(int rows) {
  using magcircuit::WebTerminal;
  magcircuit::chartMarkup.clear();
  if (page && rows >= 0 && rows <= WebTerminal::kChartRowsAtMost) {
    const float* values = magcircuit::chartField;
    magcircuit::chartMarkup =
        page->chartsFromValues({values, values + rows * WebTerminal::kChartValuesPerRow});
  }
  return magcircuit::chartMarkup.c_str();
}

// The end page's field of who did the work, written by the page before it
// calls magcircuit_student: 1 when the files were made anew with it (an
// empty field names no one), 0 when the name is refused.
EMSCRIPTEN_KEEPALIVE char* magcircuit_student_field() {
  return magcircuit::studentField;
}
EMSCRIPTEN_KEEPALIVE int magcircuit_student() {
  using magcircuit::studentField;
  const std::string name(studentField, strnlen(studentField, sizeof studentField));
  return page && page->nameStudent(name) ? 1 : 0;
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
