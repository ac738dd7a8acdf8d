#include "storm_network/testing/row_memory_fault.h"

#include "storm_network/row_memory.h"
#include "storm_network/testing/row_memory_hook.h"

#include <new>
#include <utility>
#include <vector>

namespace storm_network {

// The heap's memory with room for a number of rows: a row read takes one,
// the room for a list takes all its rows.
class ScopedRowMemoryFault::ShortMemory final : public RowMemory {
public:
    explicit ShortMemory(std::size_t rows)
        : room_(rows)
    {
    }
    void append(std::vector<SegmentRow>& rows, SegmentRow&& row) override
    {
        take(1);
        RowMemory::append(rows, std::move(row));
    }
    void reserve(std::vector<SegmentRow>& rows, std::size_t total) override
    {
        take(total);
        RowMemory::reserve(rows, total);
    }

private:
    void take(std::size_t count)
    {
        if (count > room_)
            throw std::bad_alloc();
        room_ -= count;
    }

    std::size_t room_;
};

ScopedRowMemoryFault::ScopedRowMemoryFault(std::size_t rows)
    : memory_(std::make_unique<ShortMemory>(rows))
    , previous_(hook::g_rowMemoryInForce)
{
    hook::g_rowMemoryInForce = memory_.get();
}

ScopedRowMemoryFault::~ScopedRowMemoryFault()
{
    hook::g_rowMemoryInForce = previous_;
}

}  // namespace storm_network
