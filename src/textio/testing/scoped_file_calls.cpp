/*
 * Saves the calls in force on construction and restores them on destruction, so scopes nest.
 */
#include "textio/testing/scoped_file_calls.h"

#include "textio/testing/file_calls_hook.h"

namespace textio {

ScopedFileCalls::ScopedFileCalls(FileCalls& calls)
    : previous_(hook::g_callsInForce)
{
    hook::g_callsInForce = &calls;
}

ScopedFileCalls::~ScopedFileCalls()
{
    hook::g_callsInForce = previous_;
}

} // namespace textio
