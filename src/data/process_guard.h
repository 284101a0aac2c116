#pragma once

namespace pelora::data {

// Keeps the process's memory to itself: no core dump is written when the
// program crashes, and other processes of the same user cannot attach to it,
// because its memory holds the database password and personnel data. Both
// programs call it first thing.
void protectProcessMemory();

} // namespace pelora::data
