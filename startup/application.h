#pragma once

namespace sorvel {

// The program: creates the five windows, shows the start window and runs
// until the start window's close is confirmed.
int runProgram(int argc, char **argv);

} // namespace sorvel
