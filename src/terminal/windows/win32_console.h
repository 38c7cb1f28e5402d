// SPDX-License-Identifier: MIT
#pragma once
// The real console: the process's standard handles and the Win32 calls.
#include <cstdio>
#include <string_view>

#include "terminal/windows/console_api.h"

namespace magcircuit::wincon {

class Win32Console final : public ConsoleApi {
 public:
  Win32Console();
  ~Win32Console() override;
  Win32Console(const Win32Console&) = delete;
  Win32Console& operator=(const Win32Console&) = delete;

  // Standard input is the console, and so is standard output or the
  // console's own output beside it.
  bool attached() const;

  HANDLE userBuffer() override { return out_; }
  HANDLE createBuffer() override;
  void closeBuffer(HANDLE buffer) override;
  bool setActiveBuffer(HANDLE buffer) override;
  bool getInputMode(DWORD& mode) override;
  bool setInputMode(DWORD mode) override;
  bool getOutputMode(HANDLE buffer, DWORD& mode) override;
  bool setOutputMode(HANDLE buffer, DWORD mode) override;
  bool getInfo(HANDLE buffer, CONSOLE_SCREEN_BUFFER_INFOEX& info) override;
  bool setInfo(HANDLE buffer, const CONSOLE_SCREEN_BUFFER_INFOEX& info) override;
  bool setBufferSize(HANDLE buffer, COORD size) override;
  bool setWindow(HANDLE buffer, const SMALL_RECT& window) override;
  bool getCursor(HANDLE buffer, CONSOLE_CURSOR_INFO& cursor) override;
  bool setCursor(HANDLE buffer, const CONSOLE_CURSOR_INFO& cursor) override;
  bool writeCells(HANDLE buffer, const CHAR_INFO* cells, COORD size, SMALL_RECT region) override;
  bool writeText(HANDLE buffer, std::wstring_view text) override;
  void readInput(std::vector<INPUT_RECORD>& out) override;
  Wake wait(DWORD milliseconds) override;
  void wake() override;
  DWORD processCount() override;

 private:
  HANDLE in_;
  bool ownOut_ = false;  // out_ was opened here, not inherited
  HANDLE out_;
  HANDLE wakeEvent_;
};

// While it lives, bytes written to the console are read as UTF-8 (the
// command line's answers go out through the C library).
class Utf8ConsoleOutput {
 public:
  Utf8ConsoleOutput() : saved_(::GetConsoleOutputCP()) { ::SetConsoleOutputCP(CP_UTF8); }
  ~Utf8ConsoleOutput() {
    std::fflush(stdout);
    std::fflush(stderr);
    if (saved_ != 0) ::SetConsoleOutputCP(saved_);
  }
  Utf8ConsoleOutput(const Utf8ConsoleOutput&) = delete;
  Utf8ConsoleOutput& operator=(const Utf8ConsoleOutput&) = delete;

 private:
  UINT saved_;
};

// Prints a UTF-8 text on standard output or error: as UTF-16 to a console,
// whatever its code page, its lines fitted to the console's width, and as
// UTF-8 bytes to a file or a pipe.
void printText(DWORD stdHandle, std::string_view utf8);

}  // namespace magcircuit::wincon
