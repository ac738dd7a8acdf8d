// Memory that runs short while segment rows are built, made to happen on
// purpose so that tests can show what an import does when the machine has
// no room for the file's rows: while a ScopedRowMemoryFault is alive, the
// memory (row_memory.h) holds `rows` segment rows, and building one more (a
// row read from a segment file, or the room a list makes for the rows it
// takes) fails with std::bad_alloc as an allocation would.
#pragma once

#include <cstddef>
#include <memory>

namespace storm_network {

class RowMemory;

class ScopedRowMemoryFault {
public:
    explicit ScopedRowMemoryFault(std::size_t rows);
    ~ScopedRowMemoryFault();
    ScopedRowMemoryFault(const ScopedRowMemoryFault&) = delete;
    ScopedRowMemoryFault& operator=(const ScopedRowMemoryFault&) = delete;

private:
    class ShortMemory;
    std::unique_ptr<ShortMemory> memory_;
    RowMemory* previous_;
};

}  // namespace storm_network
