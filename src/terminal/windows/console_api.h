// SPDX-License-Identifier: MIT
#pragma once
// The Windows console calls the backend makes, behind an interface of its
// own: the real console answers them, and the tests give a fake one that
// keeps its cells, colours and modes where a test can look.
#include <windows.h>

#include <string_view>
#include <vector>

namespace magcircuit::wincon {

// What a wait on the console input and the wake event ended with (Failed:
// the console is gone).
enum class Wake { Input, Woken, Timeout, Failed };

class ConsoleApi {
 public:
  virtual ~ConsoleApi() = default;

  // The screen buffer the user had; the program draws in one of its own.
  virtual HANDLE userBuffer() = 0;
  virtual HANDLE createBuffer() = 0;  // nullptr when the console gives none
  virtual void closeBuffer(HANDLE buffer) = 0;
  virtual bool setActiveBuffer(HANDLE buffer) = 0;

  virtual bool getInputMode(DWORD& mode) = 0;
  virtual bool setInputMode(DWORD mode) = 0;
  virtual bool getOutputMode(HANDLE buffer, DWORD& mode) = 0;
  virtual bool setOutputMode(HANDLE buffer, DWORD mode) = 0;

  virtual bool getInfo(HANDLE buffer, CONSOLE_SCREEN_BUFFER_INFOEX& info) = 0;
  virtual bool setInfo(HANDLE buffer, const CONSOLE_SCREEN_BUFFER_INFOEX& info) = 0;
  virtual bool setBufferSize(HANDLE buffer, COORD size) = 0;
  virtual bool setWindow(HANDLE buffer, const SMALL_RECT& window) = 0;
  virtual bool getCursor(HANDLE buffer, CONSOLE_CURSOR_INFO& cursor) = 0;
  virtual bool setCursor(HANDLE buffer, const CONSOLE_CURSOR_INFO& cursor) = 0;

  // WriteConsoleOutputW of a block of cells of `size` to `region`.
  virtual bool writeCells(HANDLE buffer, const CHAR_INFO* cells, COORD size, SMALL_RECT region) = 0;
  // WriteConsoleW: text at the cursor (virtual-terminal sequences, the bell).
  virtual bool writeText(HANDLE buffer, std::wstring_view text) = 0;

  // The input events waiting, without waiting for any.
  virtual void readInput(std::vector<INPUT_RECORD>& out) = 0;
  // Sleeps until input, the wake event or the timeout (INFINITE: none).
  virtual Wake wait(DWORD milliseconds) = 0;
  // Wakes a wait from another thread (the console's Ctrl+C handler).
  virtual void wake() = 0;
  // How many processes share the console.
  virtual DWORD processCount() = 0;
};

}  // namespace magcircuit::wincon
