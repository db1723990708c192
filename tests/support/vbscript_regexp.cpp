/*
 * Drives a scripting component through IDispatch in three layers: ScopedVariant owns one VARIANT,
 * LateBoundObject turns a member name into a DISPID and invokes it, and VbScriptRegExp builds its
 * operations from such calls. A failed call comes back as nullopt, false or an empty object, and
 * calls on an empty object fail in turn, so a chain can be checked at its end. COM must be
 * initialised on the thread before create(), and the pattern set before a search.
 */
#include "support/vbscript_regexp.h"

#include <oleauto.h>

#include <utility>

using Microsoft::WRL::ComPtr;

ScopedVariant::ScopedVariant(std::wstring_view text) {
    ::VariantInit(&value_);
    value_.vt = VT_BSTR;
    // The explicit length keeps embedded nulls and lets the view lack a terminator. If the
    // allocation fails, the variant turns Empty, because Automation reads a null BSTR as a valid
    // empty string.
    value_.bstrVal = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!value_.bstrVal) value_.vt = VT_EMPTY;
}

ScopedVariant::ScopedVariant(long number) {
    ::VariantInit(&value_);
    value_.vt = VT_I4;
    value_.lVal = number;
}

ScopedVariant::ScopedVariant(bool flag) {
    ::VariantInit(&value_);
    value_.vt = VT_BOOL;
    // VARIANT_TRUE is -1, not 1, so the flag cannot simply be cast.
    value_.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
}

ScopedVariant::ScopedVariant(ScopedVariant&& other) noexcept {
    // The bitwise copy takes over the string or object; resetting the source keeps its destructor
    // from freeing the same thing again.
    value_ = other.value_;
    ::VariantInit(&other.value_);
}

ScopedVariant& ScopedVariant::operator=(ScopedVariant&& other) noexcept {
    // Without this test a self-move would clear the value before copying it.
    if (this != &other) {
        ::VariantClear(&value_);
        value_ = other.value_;
        ::VariantInit(&other.value_);
    }
    return *this;
}

std::wstring ScopedVariant::text() const {
    if (value_.vt == VT_BSTR)
        return value_.bstrVal ? std::wstring(value_.bstrVal, ::SysStringLen(value_.bstrVal)) : L"";
    if (value_.vt == VT_EMPTY || value_.vt == VT_NULL) return L"";
    ScopedVariant converted;
    // The result goes into a separate variant, so the const value stays as it is. The call to
    // text() below ends at once, since the converted variant holds a BSTR.
    if (FAILED(::VariantChangeType(converted.get(), const_cast<VARIANT*>(&value_), 0, VT_BSTR))) return L"";
    return converted.text();
}

long ScopedVariant::number() const {
    ScopedVariant converted;
    // A value that does not convert reads as 0, the same as a real zero.
    if (FAILED(::VariantChangeType(converted.get(), const_cast<VARIANT*>(&value_), 0, VT_I4))) return 0;
    return converted.value().lVal;
}

ComPtr<IDispatch> ScopedVariant::object() const {
    if (value_.vt != VT_DISPATCH || !value_.pdispVal) return nullptr;
    // ComPtr adds a reference of its own, so the object outlives this variant; child() relies on
    // that when its result goes out of scope.
    return ComPtr<IDispatch>(value_.pdispVal);
}

namespace {

bool memberId(IDispatch* object, const wchar_t* member, DISPID& id) {
    auto* name = const_cast<LPOLESTR>(member);
    return SUCCEEDED(object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id));
}

}  // namespace

std::optional<ScopedVariant> LateBoundObject::call(const wchar_t* member,
                                                   std::initializer_list<const ScopedVariant*> args) const {
    DISPID id = 0;
    if (!object_ || !memberId(object_.Get(), member, id)) return std::nullopt;
    // Automation takes the arguments last to first.
    std::vector<VARIANT> reversed;
    // These are shallow copies: the strings still belong to the caller's ScopedVariants, so the
    // array must not be cleared. For Replace the order becomes replacement, subject.
    for (auto it = args.end(); it != args.begin();) reversed.push_back((*--it)->value());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    ScopedVariant result;
    // Both flags are passed, as a script engine does, so that one path serves properties such as
    // Count and methods such as Execute.
    const HRESULT hr = object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                                       &params, result.get(), nullptr, nullptr);
    if (FAILED(hr)) return std::nullopt;
    return result;
}

bool LateBoundObject::put(const wchar_t* member, const ScopedVariant& value) const {
    DISPID id = 0;
    if (!object_ || !memberId(object_.Get(), member, id)) return false;
    VARIANT argument = value.value();
    // A property put has to mark its new value with this DISPID as a named argument.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&argument, &named, 1, 1};
    return SUCCEEDED(
        object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr));
}

LateBoundObject LateBoundObject::child(const wchar_t* member, std::initializer_list<const ScopedVariant*> args) const {
    std::optional<ScopedVariant> result = call(member, args);
    // A result that is not an object also gives an empty LateBoundObject.
    return result ? LateBoundObject(result->object()) : LateBoundObject();
}

std::optional<VbScriptRegExp> VbScriptRegExp::create() {
    CLSID clsid{};
    if (FAILED(::CLSIDFromProgID(L"VBScript.RegExp", &clsid))) return std::nullopt;
    ComPtr<IDispatch> object;
    if (FAILED(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&object)))) return std::nullopt;
    return VbScriptRegExp(LateBoundObject(std::move(object)));
}

bool VbScriptRegExp::setOptions(bool ignoreCase, bool multiLine, bool global) {
    // Stops at the first option that fails; those set before it stay changed.
    return regExp_.put(L"IgnoreCase", ScopedVariant(ignoreCase)) &&
           regExp_.put(L"Multiline", ScopedVariant(multiLine)) && regExp_.put(L"Global", ScopedVariant(global));
}

bool VbScriptRegExp::setPattern(std::wstring_view pattern) { return regExp_.put(L"Pattern", ScopedVariant(pattern)); }

LateBoundObject VbScriptRegExp::execute(std::wstring_view subject) const {
    const ScopedVariant text(subject);
    return regExp_.child(L"Execute", {&text});
}

std::optional<std::vector<VbScriptMatch>> VbScriptRegExp::matches(std::wstring_view subject) const {
    const LateBoundObject collection = execute(subject);
    if (!collection) return std::nullopt;
    std::vector<VbScriptMatch> out;
    const std::optional<ScopedVariant> count = collection.call(L"Count");
    // If Count cannot be read, the list is empty; nullopt is kept for a failed Execute.
    const long n = count ? count->number() : 0;
    for (long i = 0; i < n; ++i) {
        const ScopedVariant index(i);
        const LateBoundObject match = collection.child(L"Item", {&index});
        VbScriptMatch m;
        if (auto value = match.call(L"Value")) m.value = value->text();
        if (auto first = match.call(L"FirstIndex")) m.firstIndex = first->number();
        const LateBoundObject groups = match.child(L"SubMatches");
        const std::optional<ScopedVariant> groupCount = groups.call(L"Count");
        for (long j = 0, g = groupCount ? groupCount->number() : 0; j < g; ++j) {
            const ScopedVariant groupIndex(j);
            const std::optional<ScopedVariant> group = groups.call(L"Item", {&groupIndex});
            // A group that cannot be read still adds an entry, so positions hold: subMatches[0] is
            // always group 1.
            m.subMatches.push_back(group ? group->text() : L"");
        }
        out.push_back(std::move(m));
    }
    return out;
}

std::optional<std::wstring> VbScriptRegExp::replace(std::wstring_view subject, std::wstring_view replacement) const {
    const ScopedVariant text(subject);
    const ScopedVariant with(replacement);
    // Replaces just the first match unless setOptions has turned Global on.
    std::optional<ScopedVariant> result = regExp_.call(L"Replace", {&text, &with});
    if (!result) return std::nullopt;
    return result->text();
}
