// The one place where other file calls can stand in the system's (file_calls.h):
// the calls fileCalls() gives where it is set, the system's where it is
// null. The program never sets it; ScopedFileCalls (scoped_file_calls.h, in
// the tests' library) does, and nothing else.
#pragma once

namespace textio {

class FileCalls;

namespace hook {
extern FileCalls* g_callsInForce;
} // namespace hook

} // namespace textio
