// SPDX-License-Identifier: MIT
#pragma once
// A small reference renderer on ncursesw, for comparing byte counts: it
// draws frames of the cell model into curses' screen and counts what curses
// writes to refresh the terminal. Only one may exist at a time.
#include <cstddef>
#include <cstdio>
#include <string>

#include "color_naming.h"
#include "screen/cells.h"

struct screen;  // curses' SCREEN

namespace magcircuit::bench {

class CursesReference {
 public:
  // Throws std::runtime_error when curses cannot set up the terminal type.
  CursesReference(const char* termType, ColorNaming colors);
  ~CursesReference();
  CursesReference(const CursesReference&) = delete;
  CursesReference& operator=(const CursesReference&) = delete;

  // Draws the frame and refreshes; returns the bytes curses wrote for it.
  std::string draw(const Screen& screen);
  // What curses wrote while setting up, before the first frame.
  const std::string& setupBytes() const { return setupBytes_; }

 private:
  std::string drain();

  int pipe_[2] = {-1, -1};
  std::FILE* out_ = nullptr;
  std::FILE* in_ = nullptr;
  ::screen* screen_ = nullptr;
  std::string setupBytes_;
};

}  // namespace magcircuit::bench
