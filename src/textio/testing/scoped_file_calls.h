// Other file calls put in the place of the system's (file_calls.h) for a
// test: a simulated disk, one that fails a chosen call, a fault made on
// purpose.
#pragma once

#include "textio/file_calls.h"

namespace textio {

// Puts `calls` in force while it lives; the calls in force before come back
// when it goes.
class ScopedFileCalls {
public:
    explicit ScopedFileCalls(FileCalls& calls);
    ~ScopedFileCalls();
    ScopedFileCalls(const ScopedFileCalls&) = delete;
    ScopedFileCalls& operator=(const ScopedFileCalls&) = delete;

private:
    FileCalls* previous_;
};

} // namespace textio
