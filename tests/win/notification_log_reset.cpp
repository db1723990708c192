// The engine tests' notification logs live as long as the process: every case starts
// with them empty.

#include "aplayer_test_support.h"
#include "support/program_state_reset.h"

namespace {

const bool registered = [] {
    addStateReset(&NotificationLog::resetAll);
    return true;
}();

}  // namespace
