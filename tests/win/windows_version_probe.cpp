/*
 * Copies the running test program to a temporary .exe, sets the Windows version for that file name
 * and an environment variable, then runs the copy with a gtest filter and waits for it. Version
 * and variable must be in place before the start, because the new process takes them up then.
 */
#include "windows_version_probe.h"

#include "e2e/process_helpers.h"
#include "support/wine_app_version.h"

namespace {

std::wstring ownExecutablePath() {
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A path that does not fit gives a length equal to the buffer size, so it counts as a failure
    // instead of being used cut off.
    return length > 0 && length < MAX_PATH ? std::wstring(path, length) : std::wstring();
}

// Sets an environment variable, which started programs inherit, for one scope.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(const wchar_t* name, const std::wstring& value) : name_(name) {
        ::SetEnvironmentVariableW(name_, value.c_str());
    }
    ~ScopedEnvironmentVariable() { ::SetEnvironmentVariableW(name_, nullptr); }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    const wchar_t* name_;
};

}  // namespace

std::optional<DWORD> runProbeOnWindowsVersion(const wchar_t* version, const std::wstring& caseFilter,
                                              const wchar_t* variable, const std::wstring& value, DWORD timeoutMs) {
    const std::wstring self = ownExecutablePath();
    ScopedTempFile probe(L"vrp");
    if (self.empty() || probe.path().empty()) return std::nullopt;
    const std::wstring probeExe = probe.path() + L".exe";
    if (!::CopyFileW(self.c_str(), probeExe.c_str(), FALSE)) return std::nullopt;
    // Declared before the child, so the copy is deleted only after the child object is gone, on
    // early returns too.
    struct DeleteOnExit {
        const std::wstring& path;
        ~DeleteOnExit() { ::DeleteFileW(path.c_str()); }
    } deleteProbe{probeExe};

    ScopedWineAppVersion reported(probeExe.substr(probeExe.find_last_of(L'\\') + 1), version);
    if (!reported.set()) return std::nullopt;
    ScopedEnvironmentVariable set(variable, value);
    auto child = ChildProcess::start(probeExe, {L"--gtest_also_run_disabled_tests", L"--gtest_filter=" + caseFilter});
    if (!child) return std::nullopt;
    return child->waitForExit(timeoutMs);
}
