#pragma once
// Whole-file reading and crash-safe whole-file replacing.

#include <string>
#include <string_view>

// Paths are views so that any wide text will do; they are copied once to end in NUL.

enum class FileReadStatus {
    read,        // the bytes are the whole file
    missing,     // nothing at that path (or its folder does not exist)
    unreadable,  // something is there but could not be read whole: locked, access
                 // denied, a directory, larger than kMaxFileReadBytes
};

struct FileContents {
    FileReadStatus status = FileReadStatus::missing;
    std::string bytes;  // empty unless status is read
};

// Files larger than this are treated as unreadable: the program's files are small
// (a record file of 64 MB would list over half a million videos), and this keeps a
// bad one from exhausting the 32-bit address space.
inline constexpr unsigned long long kMaxFileReadBytes = 64ull * 1024 * 1024;

FileContents readFileContents(std::wstring_view path);

// The whole file, or no bytes when it is missing or cannot be read.
std::string readWholeFile(std::wstring_view path);

// Gives the file at `path` exactly `bytes`, creating it if needed, so that a failure
// at any point leaves the old file whole: the bytes go to a new file in the same
// folder, which is flushed and then moved over the old one in one step (tried again
// for about a second while another program holds the old file open). On failure the
// new file is removed and the result is false.
bool replaceFileAtomically(std::wstring_view path, std::string_view bytes);
