// SPDX-License-Identifier: MIT
#include "terminal/windows/win32_console.h"

#include <algorithm>

#include "terminal/windows/console_lines.h"
#include "terminal/windows/utf16.h"

namespace magcircuit::wincon {

namespace {

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return ::GetConsoleMode(handle, &mode);
}

// Standard output, or the console's own output when standard output goes
// to a file or a pipe (magcircuit > work.txt keeps the record there).
HANDLE consoleOutput(bool& opened) {
  const HANDLE standard = ::GetStdHandle(STD_OUTPUT_HANDLE);
  opened = false;
  if (isConsole(standard)) return standard;
  const HANDLE own =
      ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (own == INVALID_HANDLE_VALUE) return standard;
  opened = true;
  return own;
}

}  // namespace

Win32Console::Win32Console()
    : in_(::GetStdHandle(STD_INPUT_HANDLE)),
      out_(consoleOutput(ownOut_)),
      wakeEvent_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

Win32Console::~Win32Console() {
  if (wakeEvent_ != nullptr) ::CloseHandle(wakeEvent_);
  if (ownOut_) ::CloseHandle(out_);
}

bool Win32Console::attached() const {
  return isConsole(in_) && isConsole(out_) && wakeEvent_ != nullptr;
}

HANDLE Win32Console::createBuffer() {
  HANDLE buffer =
      ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  return buffer == INVALID_HANDLE_VALUE ? nullptr : buffer;
}

void Win32Console::closeBuffer(HANDLE buffer) {
  ::CloseHandle(buffer);
}

bool Win32Console::setActiveBuffer(HANDLE buffer) {
  return ::SetConsoleActiveScreenBuffer(buffer);
}

bool Win32Console::getInputMode(DWORD& mode) {
  return ::GetConsoleMode(in_, &mode);
}

bool Win32Console::setInputMode(DWORD mode) {
  return ::SetConsoleMode(in_, mode);
}

bool Win32Console::getOutputMode(HANDLE buffer, DWORD& mode) {
  return ::GetConsoleMode(buffer, &mode);
}

bool Win32Console::setOutputMode(HANDLE buffer, DWORD mode) {
  return ::SetConsoleMode(buffer, mode);
}

bool Win32Console::getInfo(HANDLE buffer, CONSOLE_SCREEN_BUFFER_INFOEX& info) {
  info.cbSize = sizeof info;
  return ::GetConsoleScreenBufferInfoEx(buffer, &info);
}

bool Win32Console::setInfo(HANDLE buffer, const CONSOLE_SCREEN_BUFFER_INFOEX& info) {
  CONSOLE_SCREEN_BUFFER_INFOEX copy = info;
  copy.cbSize = sizeof copy;
  return ::SetConsoleScreenBufferInfoEx(buffer, &copy);
}

bool Win32Console::setBufferSize(HANDLE buffer, COORD size) {
  return ::SetConsoleScreenBufferSize(buffer, size);
}

bool Win32Console::setWindow(HANDLE buffer, const SMALL_RECT& window) {
  return ::SetConsoleWindowInfo(buffer, TRUE, &window);
}

bool Win32Console::getCursor(HANDLE buffer, CONSOLE_CURSOR_INFO& cursor) {
  return ::GetConsoleCursorInfo(buffer, &cursor);
}

bool Win32Console::setCursor(HANDLE buffer, const CONSOLE_CURSOR_INFO& cursor) {
  return ::SetConsoleCursorInfo(buffer, &cursor);
}

bool Win32Console::writeCells(HANDLE buffer, const CHAR_INFO* cells, COORD size,
                              SMALL_RECT region) {
  return ::WriteConsoleOutputW(buffer, cells, size, COORD{0, 0}, &region);
}

bool Win32Console::writeText(HANDLE buffer, std::wstring_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 16384));
    if (!::WriteConsoleW(buffer, text.data(), chunk, &written, nullptr) || written == 0) {
      return false;
    }
    text.remove_prefix(written);
  }
  return true;
}

void Win32Console::readInput(std::vector<INPUT_RECORD>& out) {
  DWORD count = 0;
  if (!::GetNumberOfConsoleInputEvents(in_, &count) || count == 0) return;
  std::vector<INPUT_RECORD> records(count);
  DWORD read = 0;
  if (!::ReadConsoleInputW(in_, records.data(), count, &read)) return;
  out.insert(out.end(), records.begin(), records.begin() + read);
}

Wake Win32Console::wait(DWORD milliseconds) {
  const HANDLE handles[] = {in_, wakeEvent_};
  switch (::WaitForMultipleObjects(2, handles, FALSE, milliseconds)) {
    case WAIT_OBJECT_0:
      return Wake::Input;
    case WAIT_OBJECT_0 + 1:
      return Wake::Woken;
    case WAIT_TIMEOUT:
      return Wake::Timeout;
    default:
      return Wake::Failed;
  }
}

void Win32Console::wake() {
  ::SetEvent(wakeEvent_);
}

DWORD Win32Console::processCount() {
  DWORD ids[4];
  return ::GetConsoleProcessList(ids, 4);
}

void printText(DWORD stdHandle, std::string_view utf8) {
  const HANDLE handle = ::GetStdHandle(stdHandle);
  DWORD mode = 0;
  if (::GetConsoleMode(handle, &mode)) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    const int columns = ::GetConsoleScreenBufferInfo(handle, &info) ? info.dwSize.X : 80;
    const std::wstring text = utf16FromUtf8(fittedToColumns(utf8, columns));
    DWORD written = 0;
    ::WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  DWORD written = 0;
  ::WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

}  // namespace magcircuit::wincon
