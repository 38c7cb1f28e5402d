// SPDX-License-Identifier: MIT
#pragma once
// A terminal emulator that takes a renderer's bytes, to confirm that what
// the renderer sent really shows the frame it was given: a byte count is
// only worth comparing when both renderers drew the same screen.
#include <memory>
#include <string>
#include <string_view>

#include "color_naming.h"
#include "screen/cells.h"

namespace magcircuit::bench {

class EmulatedScreen {
 public:
  explicit EmulatedScreen(ColorNaming naming);
  ~EmulatedScreen();
  EmulatedScreen(const EmulatedScreen&) = delete;
  EmulatedScreen& operator=(const EmulatedScreen&) = delete;

  void feed(std::string_view bytes);
  // What the terminal has answered to the questions in what it was fed
  // (device status, attributes), since the last call.
  std::string takeAnswers();
  // Cells whose glyph, foreground or background is not the frame's.
  int cellsUnlike(const Screen& frame) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace magcircuit::bench
