// SPDX-License-Identifier: MIT
#pragma once
// Small pieces of descriptor and child handling that both ways of running
// the program share.
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace magcircuit::e2e {

void setNonBlocking(int fd);
// Closes fd when open and marks it closed (-1).
void closeFd(int& fd);
// Reads all that is ready on a non-blocking fd into out, adding the bytes
// read to count; false at its end.
bool readAvailable(int fd, std::string& out, std::size_t& count);
// waitpid without options, retried across interruptions.
void waitBlocking(pid_t pid, int& status);

}  // namespace magcircuit::e2e
