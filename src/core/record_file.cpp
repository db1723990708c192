#include "core/record_file.h"

#include "core/regex_object.h"

// Without a NUL, find gives npos and substr clamps it, so the whole view comes back.
std::string_view recordText(std::string_view fileBytes) { return fileBytes.substr(0, fileBytes.find('\0')); }

namespace {

// The records of kRecordPattern, with only the video path captured.
constexpr std::string_view kVideoFieldPattern = "splj@(.*?)@tpdz@.*?@bznr@.*?@";

// A search over the records' text, which the object takes over without a copy.
void searchRecords(RegexObject& regex, std::string_view pattern, std::string fileBytes) {
    // The length is taken before the string shrinks, so no view outlives the bytes it points to.
    fileBytes.resize(recordText(fileBytes).size());
    regex.search(pattern, std::move(fileBytes));
}

}  // namespace

LibraryRecords parseRecords(std::string fileBytes, const AnsiCodec& codec) {
    RegexObject regex(codec);
    searchRecords(regex, kRecordPattern, std::move(fileBytes));
    const auto count = static_cast<std::size_t>(regex.matchCount());
    LibraryRecords records;
    records.videoPaths.reserve(count);
    records.coverPaths.reserve(count);
    records.notes.reserve(count);
    for (int i = 1; i <= regex.matchCount(); ++i) {
        records.videoPaths.push_back(regex.subMatchText(i, 1));
        records.coverPaths.push_back(regex.subMatchText(i, 2));
        records.notes.push_back(regex.subMatchText(i, 3));
    }
    return records;
}

bool containsVideo(std::string fileBytes, std::string_view videoPath, const AnsiCodec& codec) {
    // The whole video field, up to "@tpdz@": a path holding "@" is still recognised.
    RegexObject regex(codec);
    searchRecords(regex, kVideoFieldPattern, std::move(fileBytes));
    for (int i = 1; i <= regex.matchCount(); ++i) {
        if (regex.subMatchText(i, 1) == videoPath) return true;
    }
    return false;
}

bool fitsRecordField(std::string_view path, const AnsiCodec& codec) {
    const std::u16string text = codec.widen(path);
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == u'\n' || text[at] == u'\r') return false;
        if (text[at] != u'@' || at + 6 > text.size()) continue;
        std::u16string marker = text.substr(at, 6);
        for (char16_t& c : marker) c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
        if (marker == u"@tpdz@" || marker == u"@bznr@") return false;
    }
    return true;
}

std::string formatRecord(std::string_view videoPath, std::string_view coverPath, std::string_view note) {
    std::string record;
    // The markers take 18 bytes: 5 + 6 + 6 + 1.
    record.reserve(videoPath.size() + coverPath.size() + note.size() + 18);
    record.append("splj@").append(videoPath);
    record.append("@tpdz@").append(coverPath);
    record.append("@bznr@").append(note).append("@");
    return record;
}

std::string appendedFileBytes(std::string_view fileBytes, std::string_view record) {
    const std::string_view text = recordText(fileBytes);
    std::string out;
    out.reserve(fileBytes.size() + record.size() + 2);
    out.append(text);
    // Tests the text, not the file: bytes that begin with a NUL get no leading line end.
    if (!text.empty()) out.append("\r\n");
    out.append(record);
    // The text is a prefix, so its size is where the tail starts; with no NUL the tail is empty.
    out.append(fileBytes.substr(text.size()));
    return out;
}
