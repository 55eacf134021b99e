#pragma once

namespace platform {

// What a program of ours does first of all, before anything opens a file.

// A reader that went away (a pipe closed by "| head", a trace reader that
// quit) must not kill the program in the middle of a write to the camera:
// with SIGPIPE ignored a write to it fails with EPIPE like any other output
// error, and the program finishes the camera's work before it says so.
void IgnoreBrokenPipes();

// Makes sure descriptors 0, 1 and 2 are open. A program started with one
// of them closed would hand that number to the next file it opens, the
// serial port among them, and its messages would go down the camera line.
// A closed one gets a descriptor that is open for reading only (/dev/null,
// or the reading end of an empty pipe where there is no /dev/null): every
// write to it fails with EBADF, which the programs report as an output that
// could not be written, and nothing is ever written to the camera by
// mistake. False when a descriptor could not be filled.
bool OpenStandardDescriptors();

}  // namespace platform
