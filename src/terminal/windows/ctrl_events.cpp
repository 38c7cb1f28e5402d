// SPDX-License-Identifier: MIT
#include "terminal/windows/ctrl_events.h"

#include <atomic>

namespace magcircuit::wincon {
namespace {

std::atomic<ConsoleApi*> armedConsole = nullptr;
std::atomic<bool> noted = false;

}  // namespace

BOOL WINAPI onCtrlEvent(DWORD event) {
  ConsoleApi* console = armedConsole.load();
  if (console == nullptr) return FALSE;
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
    // The window closes or the user logs off: the process ends at once
    // (Windows ends it after the handlers anyway).
    return FALSE;
  }
  noted = true;
  console->wake();
  return TRUE;
}

void armCtrlEvents(ConsoleApi& console) {
  noted = false;
  armedConsole = &console;
  ::SetConsoleCtrlHandler(onCtrlEvent, TRUE);
}

void disarmCtrlEvents() {
  ::SetConsoleCtrlHandler(onCtrlEvent, FALSE);
  armedConsole = nullptr;
}

bool ctrlEventNoted() {
  return noted.load();
}

}  // namespace magcircuit::wincon
