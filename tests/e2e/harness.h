// SPDX-License-Identifier: MIT
#pragma once
// End-to-end harness: runs the built program in a pseudo-terminal, feeds what
// it writes into a terminal emulator and lets a test read the emulated screen
// back cell by cell, colours included. Its parts, one job each:
//
//   harness/term_screen.h    the emulated terminal and its cells
//   harness/emulator_quirks.h  where a real terminal differs from it (REP
//                            after ASCII only, an XTVERSION answer)
//   harness/colours.h        terminal colours as DOS colour numbers
//   harness/dec_modes.h      cursor and alternate screen off the byte stream
//   harness/pty_program.h    the program in a pseudo-terminal, its waits
//                            (pty_waits.cpp) and what it gave back
//                            (terminal_restore.cpp)
//   harness/run_options.h    what a child starts with
//   harness/child_launch.h   fork and exec with a clean environment
//   harness/exit_status.h    how a child ended
//   harness/pipe_run.h       the program run with no terminal
//   harness/process_info.h   what /proc tells of a child
//   harness/key_forms.h      the bytes terminals send for keys
//   harness/timeouts.h       how long waits wait
//   harness/scratch_folder.h a folder of a test's own
//
// The program's own texts, the waits for its screens and the comparison of
// screens are in program_screens.h.
//
// Rows and columns are counted from 1, as the program counts them. Every wait
// has a timeout and returns false (or nullopt) instead of hanging.
#include "e2e/harness/colours.h"
#include "e2e/harness/exit_status.h"
#include "e2e/harness/key_forms.h"
#include "e2e/harness/pipe_run.h"
#include "e2e/harness/process_info.h"
#include "e2e/harness/pty_program.h"
#include "e2e/harness/run_options.h"
#include "e2e/harness/term_screen.h"
#include "e2e/harness/timeouts.h"
