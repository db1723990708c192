#pragma once
// A fresh folder under the temporary directory, removed with everything in it when
// the object goes.

#include <string>
#include <string_view>

class TempFolder {
public:
    TempFolder();
    // A fresh folder inside `base` instead.
    explicit TempFolder(const std::wstring& base);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::wstring& path() const { return path_; }
    std::wstring file(std::wstring_view name) const { return path_ + L"\\" + std::wstring(name); }

    void writeFile(std::wstring_view name, std::string_view bytes) const;
    std::string readFile(std::wstring_view name) const;
    // Names of everything in the folder, sorted, separated by spaces.
    std::wstring listing() const { return listingOf(path_); }
    static std::wstring listingOf(const std::wstring& folder);

private:
    std::wstring path_;
};
