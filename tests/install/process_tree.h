#pragma once
// A program started in a job of its own, so that the processes it starts belong to it
// too: an NSIS uninstaller hands over to a copy of itself and ends at once.

#include "util/unique_handle.h"

#include <windows.h>

#include <optional>
#include <string>

class ProcessTree {
public:
    // Starts `commandLine`; empty when it cannot be started.
    static std::optional<ProcessTree> start(std::wstring commandLine);

    ProcessTree(ProcessTree&&) noexcept = default;
    // Ends whatever of the tree still runs.
    ~ProcessTree();

    // Waits until every process of the tree has ended and returns the exit code of the
    // first; empty when some still run after `timeoutMs`.
    std::optional<DWORD> waitForEnd(DWORD timeoutMs) const;

private:
    ProcessTree(HANDLE job, HANDLE process) : job_(job), process_(process) {}

    UniqueKernelHandle job_;
    UniqueKernelHandle process_;
};
