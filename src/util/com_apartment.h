#pragma once
// Joins the calling thread to a single-threaded COM apartment for one scope; a thread
// that is already in an apartment keeps it.

#include <objbase.h>

class ComApartment {
public:
    ComApartment() : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComApartment() {
        if (SUCCEEDED(result_)) ::CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    // Whether this scope joined (or re-entered) an apartment; false when the thread is
    // in a multithreaded one or COM refused.
    bool ok() const { return SUCCEEDED(result_); }
    // For a thread that has already ended: its apartment went with it.
    void abandon() { result_ = E_FAIL; }

private:
    HRESULT result_;
};
