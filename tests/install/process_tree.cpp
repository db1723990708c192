/*
 * Starts a process suspended inside a kill-on-close job, then judges the end by the job's count of
 * active processes and the result by the first process's own handle.
 */
#include "install/process_tree.h"

#include "e2e/process_helpers.h"

std::optional<ProcessTree> ProcessTree::start(std::wstring commandLine) {
    HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
    if (!job) return std::nullopt;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    ::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits));

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    // Suspended until it is in the job: a child started earlier would stay outside it and go
    // uncounted in waitForEnd.
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                          &startup, &info)) {
        ::CloseHandle(job);
        return std::nullopt;
    }
    ::AssignProcessToJobObject(job, info.hProcess);
    ::ResumeThread(info.hThread);
    ::CloseHandle(info.hThread);
    return ProcessTree(job, info.hProcess);
}

ProcessTree::~ProcessTree() {
    // The temporary that start() moves from is destroyed here too, hence the test.
    if (job_) ::TerminateJobObject(job_.get(), 1);
}

std::optional<DWORD> ProcessTree::waitForEnd(DWORD timeoutMs) const {
    const bool ended = waitUntil(
        [&] {
            JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
            // If the first process has exited but its copy runs, ActiveProcesses is 1 and the wait
            // goes on; a failed query also counts as not ended.
            return ::QueryInformationJobObject(job_.get(), JobObjectBasicAccountingInformation, &accounting,
                                               sizeof(accounting), nullptr) &&
                   accounting.ActiveProcesses == 0;
        },
        timeoutMs);
    DWORD code = 0;
    if (!ended || !::GetExitCodeProcess(process_.get(), &code)) return std::nullopt;
    return code;
}
