/*
 * Row memory that grows the vector directly; rowMemory() hands out one shared static instance
 * unless the hook names another.
 */
#include "storm_network/row_memory.h"

#include "storm_network/testing/row_memory_hook.h"

#include <utility>

namespace storm_network {

RowMemory* hook::g_rowMemoryInForce = nullptr;

void RowMemory::append(std::vector<SegmentRow>& rows, SegmentRow&& row)
{
    rows.push_back(std::move(row));
}

void RowMemory::reserve(std::vector<SegmentRow>& rows, std::size_t total)
{
    rows.reserve(total);
}

RowMemory& rowMemory()
{
    static RowMemory heap;
    // A null hook means no replacement is in force, so the heap's memory serves.
    return hook::g_rowMemoryInForce != nullptr ? *hook::g_rowMemoryInForce : heap;
}

}  // namespace storm_network
