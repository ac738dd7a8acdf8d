// The one place where other memory can stand in the heap's for segment rows
// (row_memory.h): the memory rowMemory() gives where it is set, the heap's
// where it is null. The program never sets it; ScopedRowMemoryFault
// (row_memory_fault.h, in the tests' library) does, and nothing else.
#pragma once

namespace storm_network {

class RowMemory;

namespace hook {
extern RowMemory* g_rowMemoryInForce;
}  // namespace hook

}  // namespace storm_network
