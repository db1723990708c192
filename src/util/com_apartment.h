#pragma once
// Joins the calling thread to a COM apartment for one scope: single-threaded by default,
// or the process's multithreaded one. A thread that is already in an apartment keeps it.

#include <objbase.h>

class ComApartment {
public:
    enum class Kind { SingleThreaded, MultiThreaded };

    explicit ComApartment(Kind kind = Kind::SingleThreaded)
        : result_(::CoInitializeEx(nullptr, kind == Kind::MultiThreaded ? COINIT_MULTITHREADED
                                                                         : COINIT_APARTMENTTHREADED)) {}
    ~ComApartment() {
        if (SUCCEEDED(result_)) ::CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    // Whether this scope joined (or re-entered) an apartment of the kind asked for;
    // false when the thread is in one of the other kind or COM refused.
    bool ok() const { return SUCCEEDED(result_); }
    // For a thread that has already ended: its apartment went with it.
    void abandon() { result_ = E_FAIL; }

private:
    HRESULT result_;
};
