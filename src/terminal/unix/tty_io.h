// SPDX-License-Identifier: MIT
#pragma once
// Small pieces of talking to a terminal device: writing without spinning,
// its size, its modes, the Linux console's modifier keys.
#include <termios.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "terminal/term_size.h"

namespace magcircuit {

enum class WriteResult {
  Done,         // every byte written
  Gone,         // the terminal is gone, or (without wakeFd) stayed blocked too long
  Interrupted,  // wakeFd became readable while the terminal took no output
};

// Writes to a non-blocking descriptor; while the terminal takes no output it
// waits for it, or for wakeFd (a signal's note) to become readable. A
// terminal that merely stops reading for a while (Scroll Lock, a stalled
// connection) is waited for as long as it takes, since a signal can still
// end the wait; with no wakeFd (the last bytes on the way out) only for a
// short while. `written` counts the bytes that went out.
WriteResult writeWatching(int fd, std::string_view bytes, int wakeFd, std::size_t& written);

// A descriptor of its own for the terminal on `fd`, opened anew so that
// making it non-blocking changes nothing for the shell and the other jobs
// that share the standard descriptors; `fd` itself when the terminal cannot
// be opened again (one that belongs to another user).
int ownTerminalDescriptor(int fd);

// One read of what the terminal sent, after poll() said `revents` for `fd`:
// the bytes; none when nothing came after all (the driver threw the input
// away in between: Ctrl+Z and Ctrl+C flush it); nullopt when the terminal
// is gone (EIO, or the end after a hang-up).
std::optional<std::string_view> readTerminal(int fd, short revents, char* buffer, std::size_t size);

// The terminal's size in cells; 80 x 25 when it does not say.
TermSize terminalSize(int fd);

// The modes the program runs in: bytes as they come, no echo, no output
// processing; Ctrl+C, Ctrl+Z and Ctrl+\ still raise their signals.
termios rawModes(const termios& saved);

// On the Linux console: a probe that reads the held modifiers (bit 0
// Shift, bit 2 Ctrl, bit 3 Alt). Empty elsewhere or where the kernel refuses.
std::function<int()> linuxModifierProbe(int fd);

// On the Linux console: whether its keyboard is in Unicode mode, the mode
// the console is put in together with its UTF-8 output. Empty elsewhere.
std::optional<bool> linuxConsoleInUtf8(int fd);

// Bytes written to the terminal that the line has not sent yet (a local
// pseudo-terminal or a serial line tells); 0 where it cannot be seen.
int unsentOutput(int fd);

}  // namespace magcircuit
