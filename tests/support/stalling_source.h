#pragma once
// Files that never finish opening, for tests: while a StallingSource lives, Media
// Foundation hands every file named *.stall to stalling_source.dll, whose handler never
// answers (as a file on a share that stopped answering). Registered for the machine in
// the test's Wine prefix, removed again with the object.

#include <string>

inline constexpr wchar_t kStallingExtension[] = L".stall";

class StallingSource {
public:
    StallingSource();
    ~StallingSource();
    StallingSource(const StallingSource&) = delete;
    StallingSource& operator=(const StallingSource&) = delete;

    bool registered() const { return registered_; }

private:
    bool registered_ = false;
};
