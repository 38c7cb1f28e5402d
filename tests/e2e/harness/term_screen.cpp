// SPDX-License-Identifier: MIT
#include "e2e/harness/term_screen.h"

#include <vterm.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "e2e/harness/dec_modes.h"

namespace magcircuit::e2e {
namespace {

int dosColourOf(const VTermColor& colour, bool isDefault) {
  if (isDefault) return kDefaultColour;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return dosColourFromIndex(colour.indexed.idx);
  return dosColourFromRgb(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
}

}  // namespace

int CellView::attr() const {
  if (fg < 0 || fg > 15 || bg < 0 || bg > 7) return -1;
  return fg | (bg << 4) | (blink ? 0x80 : 0);
}

std::ostream& operator<<(std::ostream& os, const CellView& cell) {
  os << "'" << cell.ch << "' fg " << cell.fg << " bg " << cell.bg;
  if (cell.bold) os << " bold";
  if (cell.blink) os << " blink";
  if (cell.reverse) os << " reverse";
  if (cell.underline) os << " underline";
  return os;
}

struct TermScreen::Impl {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  VTermScreenCallbacks callbacks{};
  DecModeTracker modes;
  std::optional<QuirksFilter> quirks;
  std::string replies;
  std::string unfinished;  // the start of a UTF-8 character the last read cut
  int bells = 0;

  static int onBell(void* user) {
    ++static_cast<Impl*>(user)->bells;
    return 1;
  }
  static void onOutput(const char* s, size_t len, void* user) {
    static_cast<Impl*>(user)->replies.append(s, len);
  }
};

TermScreen::TermScreen(int cols, int rows) : impl_(std::make_unique<Impl>()) {
  impl_->vt = vterm_new(rows, cols);
  vterm_set_utf8(impl_->vt, 1);
  vterm_output_set_callback(impl_->vt, &Impl::onOutput, impl_.get());
  impl_->screen = vterm_obtain_screen(impl_->vt);
  impl_->callbacks.bell = &Impl::onBell;
  vterm_screen_set_callbacks(impl_->screen, &impl_->callbacks, impl_.get());
  vterm_screen_enable_altscreen(impl_->screen, 1);
  vterm_screen_reset(impl_->screen, 1);
}

TermScreen::~TermScreen() {
  vterm_free(impl_->vt);
}

void TermScreen::setQuirks(const EmulatorQuirks& quirks) {
  impl_->quirks.emplace(quirks);
}

namespace {

// How many bytes at the end of `bytes` begin a UTF-8 character that is not
// complete yet.
std::size_t unfinishedTail(std::string_view bytes) {
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto b = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

}  // namespace

// libvterm 0.3 takes a character cut between two writes for an invalid one
// (U+FFFD) at some places, so a character a read cut waits for the rest.
void TermScreen::feed(std::string_view piece) {
  std::string whole = std::exchange(impl_->unfinished, {});
  whole += piece;
  const std::size_t tail = unfinishedTail(whole);
  impl_->unfinished = whole.substr(whole.size() - tail);
  whole.resize(whole.size() - tail);
  std::string_view bytes = whole;
  std::string passed;
  if (impl_->quirks) {
    passed = impl_->quirks->pass(bytes, impl_->replies);
    bytes = passed;
  }
  impl_->modes.feed(bytes);
  vterm_input_write(impl_->vt, bytes.data(), bytes.size());
  vterm_screen_flush_damage(impl_->screen);
}

void TermScreen::resize(int cols, int rows) {
  vterm_set_size(impl_->vt, rows, cols);
}

std::string TermScreen::takeReplies() {
  return std::exchange(impl_->replies, {});
}

int TermScreen::cols() const {
  int rows = 0, cols = 0;
  vterm_get_size(impl_->vt, &rows, &cols);
  return cols;
}

int TermScreen::rows() const {
  int rows = 0, cols = 0;
  vterm_get_size(impl_->vt, &rows, &cols);
  return rows;
}

CellView TermScreen::cellAt(int row, int col) const {
  CellView view;
  VTermScreenCell cell{};
  if (row < 1 || row > rows() || col < 1 || col > cols()) {
    view.ch = "";
    return view;
  }
  vterm_screen_get_cell(impl_->screen, VTermPos{row - 1, col - 1}, &cell);
  // The emulator's own UTF-8 of the cell; an erased cell gives none.
  char text[VTERM_MAX_CHARS_PER_CELL * 4];
  const VTermRect rect{row - 1, row, col - 1, col};
  const std::size_t length = vterm_screen_get_text(impl_->screen, text, sizeof text, rect);
  view.ch = length == 0 ? std::string(" ") : std::string(text, length);
  view.bold = cell.attrs.bold;
  view.blink = cell.attrs.blink;
  view.reverse = cell.attrs.reverse;
  view.underline = cell.attrs.underline != 0;
  view.fg = dosColourOf(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
  view.bg = dosColourOf(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
  const bool lowIndexed = VTERM_COLOR_IS_INDEXED(&cell.fg) && cell.fg.indexed.idx < 8;
  if (view.bold && lowIndexed && !VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) view.fg += 8;
  if (view.reverse) std::swap(view.fg, view.bg);
  return view;
}

std::string TermScreen::rowText(int row, int first, int last) const {
  if (last == 0) last = cols();
  std::string text;
  for (int col = first; col <= last; ++col) text += cellAt(row, col).ch;
  return text;
}

std::optional<std::pair<int, int>> TermScreen::find(std::string_view text) const {
  if (text.empty()) return std::nullopt;
  for (int row = 1; row <= rows(); ++row) {
    std::string line;
    std::vector<std::size_t> starts;  // byte offset of each column in line
    for (int col = 1; col <= cols(); ++col) {
      starts.push_back(line.size());
      line += cellAt(row, col).ch;
    }
    const std::size_t at = line.find(text);
    if (at == std::string::npos) continue;
    const auto col = std::upper_bound(starts.begin(), starts.end(), at) - starts.begin();
    return std::pair<int, int>{row, static_cast<int>(col)};
  }
  return std::nullopt;
}

bool TermScreen::rowAttrIs(int row, int first, int last, int attr, std::string* where) const {
  if (last == 0) last = cols();
  for (int col = first; col <= last; ++col) {
    const CellView cell = cellAt(row, col);
    if (cell.attr() != attr) {
      if (where) {
        std::ostringstream out;
        out << "row " << row << " col " << col << ": " << cell << " (attr " << cell.attr()
            << ", expected " << attr << ")";
        *where = out.str();
      }
      return false;
    }
  }
  return true;
}

std::string TermScreen::dump() const {
  std::ostringstream out;
  out << "\n";
  for (int row = 1; row <= rows(); ++row) {
    char label[16];
    std::snprintf(label, sizeof label, "%2d|", row);
    out << label << rowText(row) << "|\n";
  }
  return out.str();
}

std::string TermScreen::dumpAttrs(int firstRow, int lastRow) const {
  if (lastRow == 0) lastRow = rows();
  std::ostringstream out;
  out << "\n";
  for (int row = firstRow; row <= lastRow; ++row) {
    char label[16];
    std::snprintf(label, sizeof label, "%2d|", row);
    out << label;
    for (int col = 1; col <= cols(); ++col) {
      const int attr = cellAt(row, col).attr();
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02X", attr);
      out << (attr < 0 ? "--" : hex);
    }
    out << "\n";
  }
  return out.str();
}

bool TermScreen::cursorVisible() const {
  return impl_->modes.cursorVisible;
}
bool TermScreen::altScreenActive() const {
  return impl_->modes.altScreen;
}
bool TermScreen::mouseReported() const {
  return impl_->modes.mouseButtons && impl_->modes.mouseSgr;
}
bool TermScreen::anyMouseMode() const {
  return impl_->modes.mouseButtons || impl_->modes.mouseSgr;
}

std::pair<int, int> TermScreen::cursorPos() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(impl_->vt), &pos);
  return {pos.row + 1, pos.col + 1};
}

bool TermScreen::penIsDefault() const {
  VTermState* state = vterm_obtain_state(impl_->vt);
  VTermValue value{};
  for (VTermAttr attr : {VTERM_ATTR_BOLD, VTERM_ATTR_BLINK, VTERM_ATTR_REVERSE}) {
    vterm_state_get_penattr(state, attr, &value);
    if (value.boolean) return false;
  }
  vterm_state_get_penattr(state, VTERM_ATTR_UNDERLINE, &value);
  if (value.number != 0) return false;
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value);
  if (!VTERM_COLOR_IS_DEFAULT_FG(&value.color)) return false;
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value);
  return VTERM_COLOR_IS_DEFAULT_BG(&value.color);
}

int TermScreen::bells() const {
  return impl_->bells;
}

}  // namespace magcircuit::e2e
