// SPDX-License-Identifier: MIT
#pragma once
// What /proc tells of a running child: its state, its children, its process
// group and its descriptors.
#include <sys/types.h>

namespace magcircuit::e2e {

// The state letter of /proc/<pid>/stat: R, S, T (stopped), ...; '?' when
// the process cannot be read.
char processState(pid_t pid);
// The first child of `parent`, or -1 when it has none.
pid_t childOf(pid_t parent);
// True when no process is left in the group `leader` leads (the harness
// starts the program as the leader of its own session and group).
bool groupGone(pid_t leader);
// The file status flags of one of a process's descriptors; -1 when they
// cannot be read.
long descriptorFlags(pid_t pid, int fd);

}  // namespace magcircuit::e2e
