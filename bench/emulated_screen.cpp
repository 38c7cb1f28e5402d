// SPDX-License-Identifier: MIT
#include "emulated_screen.h"

#include <vterm.h>

#include <utility>

#include "screen/cp866.h"

namespace magcircuit::bench {

struct EmulatedScreen::Impl {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  ColorNaming naming;
  std::string answers;
};

namespace {

bool isIndex(const VTermColor& color, int index) {
  return VTERM_COLOR_IS_INDEXED(&color) && color.indexed.idx == index;
}

}  // namespace

EmulatedScreen::EmulatedScreen(ColorNaming naming) : impl_(std::make_unique<Impl>()) {
  impl_->naming = naming;
  impl_->vt = vterm_new(kRows, kCols);
  vterm_set_utf8(impl_->vt, 1);
  vterm_output_set_callback(
      impl_->vt,
      [](const char* bytes, std::size_t length, void* user) {
        static_cast<Impl*>(user)->answers.append(bytes, length);
      },
      impl_.get());
  impl_->screen = vterm_obtain_screen(impl_->vt);
  vterm_screen_enable_altscreen(impl_->screen, 1);
  vterm_screen_reset(impl_->screen, 1);
}

EmulatedScreen::~EmulatedScreen() {
  vterm_free(impl_->vt);
}

void EmulatedScreen::feed(std::string_view bytes) {
  vterm_input_write(impl_->vt, bytes.data(), bytes.size());
}

std::string EmulatedScreen::takeAnswers() {
  return std::exchange(impl_->answers, {});
}

int EmulatedScreen::cellsUnlike(const Screen& frame) const {
  int unlike = 0;
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      const Cell want = frame.at(row, col);
      VTermScreenCell got{};
      vterm_screen_get_cell(impl_->screen, VTermPos{row - 1, col - 1}, &got);
      const char32_t glyph = got.chars[0] == 0 ? U' ' : static_cast<char32_t>(got.chars[0]);
      const bool same = glyph == cp866ToUnicode(want.ch) &&
                        isIndex(got.fg, terminalIndexOf(want.attr & 0x0F, impl_->naming)) &&
                        isIndex(got.bg, terminalIndexOf((want.attr >> 4) & 0x07, impl_->naming));
      unlike += same ? 0 : 1;
    }
  }
  return unlike;
}

}  // namespace magcircuit::bench
