// The memory segment rows are kept in: a segment file's rows as they are
// read, and the room a list makes for the rows it takes. Each place that
// takes memory for rows does so through the memory in force, which is the
// heap's: a row that finds no room fails with std::bad_alloc. Tests put
// memory that runs short in its place
// (storm_network/testing/row_memory_fault.h, built with the tests alone).
#pragma once

#include "storm_network/segment_rows.h"

#include <cstddef>
#include <vector>

namespace storm_network {

class RowMemory {
public:
    virtual ~RowMemory() = default;

    // `row`, read from a file, joins `rows`.
    virtual void append(std::vector<SegmentRow>& rows, SegmentRow&& row);
    // Room in `rows` for `total` rows in all.
    virtual void reserve(std::vector<SegmentRow>& rows, std::size_t total);
};

// The memory in force.
RowMemory& rowMemory();

}  // namespace storm_network
