// The entry point of the Windows test programs. Once every test has run and the results
// are written, the process ends at once instead of unloading its libraries: under Wine 8,
// Media Foundation's libraries now and then crash or hang while they unload at exit when
// a player that a test closed is still shutting down on a thread of its own, and that
// would turn a run whose tests all passed into a failure.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <iostream>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::cout.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(result));
    return result;
}
