#pragma once
// Late-bound access, by member name through IDispatch, to the Windows scripting
// component VBScript.RegExp: the reference that the program's own regular-expression
// engine is compared with in tests and benchmarks.

#include "util/com_apartment.h"

#include <windows.h>
#include <oaidl.h>
#include <wrl/client.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A VARIANT that is cleared when it goes out of scope.
class ScopedVariant {
public:
    ScopedVariant() { ::VariantInit(&value_); }
    explicit ScopedVariant(std::wstring_view text);
    explicit ScopedVariant(long number);
    explicit ScopedVariant(bool flag);
    ~ScopedVariant() { ::VariantClear(&value_); }
    ScopedVariant(ScopedVariant&& other) noexcept;
    ScopedVariant& operator=(ScopedVariant&& other) noexcept;
    ScopedVariant(const ScopedVariant&) = delete;
    ScopedVariant& operator=(const ScopedVariant&) = delete;

    VARIANT* get() { return &value_; }
    const VARIANT& value() const { return value_; }
    // The value as text ("" for Empty and Null), as a number, or as an object.
    std::wstring text() const;
    long number() const;
    Microsoft::WRL::ComPtr<IDispatch> object() const;

private:
    VARIANT value_;
};

// An automation object whose members are looked up by name on every call, the way a
// script reaches them.
class LateBoundObject {
public:
    LateBoundObject() = default;
    explicit LateBoundObject(Microsoft::WRL::ComPtr<IDispatch> object) : object_(std::move(object)) {}

    explicit operator bool() const { return object_ != nullptr; }

    // Property read or method call; nothing when the member fails.
    std::optional<ScopedVariant> call(const wchar_t* member,
                                      std::initializer_list<const ScopedVariant*> args = {}) const;
    bool put(const wchar_t* member, const ScopedVariant& value) const;
    // call() whose result is an object.
    LateBoundObject child(const wchar_t* member, std::initializer_list<const ScopedVariant*> args = {}) const;

private:
    Microsoft::WRL::ComPtr<IDispatch> object_;
};

struct VbScriptMatch {
    std::wstring value;
    long firstIndex = 0;
    std::vector<std::wstring> subMatches;  // "" for a group that took no part
};

// One instance of the component.
class VbScriptRegExp {
public:
    // Nothing when the component is not installed.
    static std::optional<VbScriptRegExp> create();

    bool setOptions(bool ignoreCase, bool multiLine, bool global);
    bool setPattern(std::wstring_view pattern);
    // The match collection of Execute, or an empty object when Execute fails (an
    // invalid pattern).
    LateBoundObject execute(std::wstring_view subject) const;
    // Every match with its groups, read through the collection; nothing when Execute
    // fails.
    std::optional<std::vector<VbScriptMatch>> matches(std::wstring_view subject) const;
    std::optional<std::wstring> replace(std::wstring_view subject, std::wstring_view replacement) const;

    const LateBoundObject& object() const { return regExp_; }

private:
    explicit VbScriptRegExp(LateBoundObject regExp) : regExp_(std::move(regExp)) {}
    LateBoundObject regExp_;
};
