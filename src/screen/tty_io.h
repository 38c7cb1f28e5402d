#pragma once
// Small pieces of talking to a terminal device: writing without spinning,
// its size, its modes, the Linux console's modifier keys.
#include <termios.h>

#include <functional>
#include <optional>
#include <string_view>

#include "screen/renderer.h"

namespace magcircuit {

// Writes all bytes with as few write() calls as the kernel allows. Returns
// false when the terminal is gone (EIO, EPIPE and the like) or stays
// blocked; it never retries a failing descriptor in a loop.
bool writeAll(int fd, std::string_view bytes);

// The terminal's size in cells; 80 x 25 when it does not say.
TermSize terminalSize(int fd);

// The modes the program runs in: bytes as they come, no echo, no output
// processing; Ctrl+C, Ctrl+Z and Ctrl+\ still raise their signals.
termios rawModes(const termios& saved);

// On the Linux console: a probe that reads the held modifiers (bit 0
// Shift, bit 2 Ctrl, bit 3 Alt). Empty elsewhere or where the kernel refuses.
std::function<int()> linuxModifierProbe(int fd);

}  // namespace magcircuit
