// SPDX-License-Identifier: MIT
#pragma once
// A console for the backend's tests: screen buffers with cells, sizes,
// windows, cursors and modes, one colour table for the whole console (as
// conhost keeps it), input events handed out batch by batch as the program
// waits. It keeps the rules the real console enforces where the backend
// must follow them: a window never larger than its buffer, and the window
// that SetConsoleScreenBufferInfoEx leaves one cell smaller than asked.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cwchar>
#include <deque>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support/key_names.h"
#include "terminal/windows/console_api.h"

namespace magcircuit {

// Keys printed by name in failure messages.
inline void PrintTo(const Key& key, std::ostream* os) {
  *os << test::keyName(key);
}

}  // namespace magcircuit

namespace magcircuit::test {

class FakeConsole final : public wincon::ConsoleApi {
 public:
  struct Buffer {
    COORD size{120, 9001};
    SMALL_RECT window{0, 0, 119, 29};
    std::vector<CHAR_INFO> cells;  // size.X * size.Y
    DWORD outputMode = ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT;
    CONSOLE_CURSOR_INFO cursor{25, TRUE};
    WORD attributes = 0x07;
    std::wstring text;  // everything written at the cursor
    COORD cursorAt{0, 0};
    bool open = true;
  };
  // Thrown when the program would wait with nothing to come.
  struct WouldBlock {};

  FakeConsole() {
    for (std::size_t i = 0; i < colors.size(); ++i) colors[i] = RGB(12 * i, 34, 56);
    user_ = add(Buffer{});
    active = user_;
  }

  // The console's state the program must give back.
  std::array<COLORREF, 16> colors;
  DWORD inputMode = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                    ENABLE_INSERT_MODE | ENABLE_QUICK_EDIT_MODE | ENABLE_EXTENDED_FLAGS;
  HANDLE active = nullptr;
  bool acceptsSequences = true;  // ENABLE_VIRTUAL_TERMINAL_PROCESSING is taken
  // ... and the sequences are done; false: written out as text, as Wine 8
  // does (only a cursor movement ESC [ row ; col H is done here).
  bool doesSequences = true;
  bool givesBuffers = true;
  bool userInfoFails = false;  // GetConsoleScreenBufferInfoEx on the user's buffer
  DWORD processes = 1;

  std::map<HANDLE, Buffer> buffers;
  std::vector<DWORD> waits;                   // the timeout of each wait
  std::vector<std::wstring> userTextAtWaits;  // what the user's buffer had been sent by then
  int wakes = 0;
  // A buffer other than the user's was made active with its cursor visible.
  bool ownBufferShownWithCursor = false;

  Buffer& user() { return buffers.at(user_); }
  Buffer& shown() { return buffers.at(active); }
  // Input that is already there, and input that arrives at a later wait.
  void queue(std::vector<INPUT_RECORD> events) { later_.push_back(std::move(events)); }
  void typeNow(const std::vector<INPUT_RECORD>& events) {
    pending_.insert(pending_.end(), events.begin(), events.end());
  }
  // The cell at (row, col) from 1 of the active buffer.
  const CHAR_INFO& cellAt(int row, int col) {
    Buffer& b = shown();
    return b.cells.at(static_cast<std::size_t>((row - 1) * b.size.X + (col - 1)));
  }
  // Sets the window as a user dragging its border would, with the event.
  void resizeWindow(SHORT cols, SHORT rows) {
    Buffer& b = shown();
    b.size = COORD{cols, rows};
    b.cells.assign(static_cast<std::size_t>(cols * rows), blank());
    b.window = SMALL_RECT{0, 0, static_cast<SHORT>(cols - 1), static_cast<SHORT>(rows - 1)};
    INPUT_RECORD r{};
    r.EventType = WINDOW_BUFFER_SIZE_EVENT;
    r.Event.WindowBufferSizeEvent.dwSize = b.size;
    later_.push_back({r});
  }

  HANDLE userBuffer() override { return user_; }
  HANDLE createBuffer() override {
    if (!givesBuffers) return nullptr;
    Buffer b;
    b.size = COORD{static_cast<SHORT>(shown().window.Right - shown().window.Left + 1),
                   static_cast<SHORT>(shown().window.Bottom - shown().window.Top + 1)};
    b.window = SMALL_RECT{0, 0, static_cast<SHORT>(b.size.X - 1), static_cast<SHORT>(b.size.Y - 1)};
    return add(std::move(b));
  }
  void closeBuffer(HANDLE buffer) override { buffers.at(buffer).open = false; }
  bool setActiveBuffer(HANDLE buffer) override {
    if (!buffers.at(buffer).open) return false;
    if (buffer != user_ && buffers.at(buffer).cursor.bVisible) ownBufferShownWithCursor = true;
    active = buffer;
    return true;
  }
  bool getInputMode(DWORD& mode) override {
    mode = inputMode;
    return true;
  }
  bool setInputMode(DWORD mode) override {
    inputMode = mode;
    return true;
  }
  bool getOutputMode(HANDLE buffer, DWORD& mode) override {
    mode = buffers.at(buffer).outputMode;
    return true;
  }
  bool setOutputMode(HANDLE buffer, DWORD mode) override {
    if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) && !acceptsSequences) return false;
    buffers.at(buffer).outputMode = mode;
    return true;
  }
  bool getInfo(HANDLE buffer, CONSOLE_SCREEN_BUFFER_INFOEX& info) override {
    if (buffer == user_ && userInfoFails) return false;
    const Buffer& b = buffers.at(buffer);
    info = CONSOLE_SCREEN_BUFFER_INFOEX{};
    info.cbSize = sizeof info;
    info.dwSize = b.size;
    info.srWindow = b.window;
    info.wAttributes = b.attributes;
    info.dwCursorPosition = b.cursorAt;
    info.dwMaximumWindowSize = b.size;
    std::copy(colors.begin(), colors.end(), info.ColorTable);
    return true;
  }
  bool setInfo(HANDLE buffer, const CONSOLE_SCREEN_BUFFER_INFOEX& info) override {
    Buffer& b = buffers.at(buffer);
    resize(b, info.dwSize);
    // conhost reads the window's far edges as exclusive.
    b.window = SMALL_RECT{info.srWindow.Left, info.srWindow.Top,
                          static_cast<SHORT>(info.srWindow.Right - 1),
                          static_cast<SHORT>(info.srWindow.Bottom - 1)};
    b.attributes = info.wAttributes;
    std::copy(std::begin(info.ColorTable), std::end(info.ColorTable), colors.begin());
    return true;
  }
  bool setBufferSize(HANDLE buffer, COORD size) override {
    Buffer& b = buffers.at(buffer);
    if (b.window.Right >= size.X || b.window.Bottom >= size.Y) return false;
    resize(b, size);
    return true;
  }
  bool setWindow(HANDLE buffer, const SMALL_RECT& window) override {
    Buffer& b = buffers.at(buffer);
    if (window.Left < 0 || window.Top < 0 || window.Right >= b.size.X ||
        window.Bottom >= b.size.Y || window.Right < window.Left || window.Bottom < window.Top) {
      return false;
    }
    b.window = window;
    return true;
  }
  bool getCursor(HANDLE buffer, CONSOLE_CURSOR_INFO& cursor) override {
    cursor = buffers.at(buffer).cursor;
    return true;
  }
  bool setCursor(HANDLE buffer, const CONSOLE_CURSOR_INFO& cursor) override {
    buffers.at(buffer).cursor = cursor;
    return true;
  }
  bool writeCells(HANDLE buffer, const CHAR_INFO* cells, COORD size, SMALL_RECT region) override {
    Buffer& b = buffers.at(buffer);
    cellWrites.push_back(region);
    for (SHORT y = region.Top; y <= region.Bottom; ++y) {
      for (SHORT x = region.Left; x <= region.Right; ++x) {
        if (x >= b.size.X || y >= b.size.Y) return false;
        const int from = (y - region.Top) * size.X + (x - region.Left);
        b.cells[static_cast<std::size_t>(y * b.size.X + x)] = cells[from];
      }
    }
    return true;
  }
  bool writeText(HANDLE buffer, std::wstring_view text) override {
    Buffer& b = buffers.at(buffer);
    b.text += text;
    int row = 0, col = 0;
    const bool doneAsSequences =
        (b.outputMode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) && doesSequences;
    if (doneAsSequences &&
        std::swscanf(std::wstring(text).c_str(), L"\x1b[%d;%dH", &row, &col) == 2) {
      b.cursorAt = COORD{static_cast<SHORT>(col - 1), static_cast<SHORT>(row - 1)};
    } else if (!doneAsSequences) {
      b.cursorAt.X = static_cast<SHORT>(b.cursorAt.X + text.size());
    }
    return true;
  }
  void readInput(std::vector<INPUT_RECORD>& out) override {
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
  }
  wincon::Wake wait(DWORD milliseconds) override {
    waits.push_back(milliseconds);
    userTextAtWaits.push_back(user().text);
    if (!pending_.empty()) return wincon::Wake::Input;
    if (!later_.empty()) {
      typeNow(later_.front());
      later_.pop_front();
      return wincon::Wake::Input;
    }
    if (woken_) {
      woken_ = false;
      return wincon::Wake::Woken;
    }
    if (milliseconds == INFINITE) throw WouldBlock{};
    ::Sleep(milliseconds);
    return wincon::Wake::Timeout;
  }
  void wake() override {
    ++wakes;
    woken_ = true;
  }
  DWORD processCount() override { return processes; }

  std::vector<SMALL_RECT> cellWrites;

 private:
  static CHAR_INFO blank() {
    CHAR_INFO c{};
    c.Char.UnicodeChar = L' ';
    c.Attributes = 0x07;
    return c;
  }
  HANDLE add(Buffer b) {
    b.cells.assign(static_cast<std::size_t>(b.size.X * b.size.Y), blank());
    // Handles are only names here.
    HANDLE h = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(0x100 + buffers.size()));
    buffers.emplace(h, std::move(b));
    return h;
  }
  static void resize(Buffer& b, COORD size) {
    if (b.size.X == size.X && b.size.Y == size.Y) return;  // the contents stay
    b.size = size;
    b.cells.assign(static_cast<std::size_t>(size.X * size.Y), blank());
  }

  HANDLE user_;
  std::vector<INPUT_RECORD> pending_;
  std::deque<std::vector<INPUT_RECORD>> later_;
  bool woken_ = false;
};

// Input records as the console reports them.
inline INPUT_RECORD keyDown(WORD vk, WORD scanCode, wchar_t ch, DWORD state = 0) {
  INPUT_RECORD r{};
  r.EventType = KEY_EVENT;
  r.Event.KeyEvent.bKeyDown = TRUE;
  r.Event.KeyEvent.wRepeatCount = 1;
  r.Event.KeyEvent.wVirtualKeyCode = vk;
  r.Event.KeyEvent.wVirtualScanCode = scanCode;
  r.Event.KeyEvent.uChar.UnicodeChar = ch;
  r.Event.KeyEvent.dwControlKeyState = state;
  return r;
}
inline INPUT_RECORD keyUp(WORD vk, WORD scanCode, wchar_t ch, DWORD state = 0) {
  INPUT_RECORD r = keyDown(vk, scanCode, ch, state);
  r.Event.KeyEvent.bKeyDown = FALSE;
  return r;
}
inline INPUT_RECORD mouseEvent(SHORT x, SHORT y, DWORD buttons, DWORD flags = 0) {
  INPUT_RECORD r{};
  r.EventType = MOUSE_EVENT;
  r.Event.MouseEvent.dwMousePosition = COORD{x, y};
  r.Event.MouseEvent.dwButtonState = buttons;
  r.Event.MouseEvent.dwEventFlags = flags;
  return r;
}

}  // namespace magcircuit::test
