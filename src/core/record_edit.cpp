#include "core/record_edit.h"

#include "core/record_file.h"
#include "core/regex_object.h"

namespace {

// The length of the line end that ends at `at` ("\r\n" or "\n"), 0 if none.
std::size_t lineEndBefore(std::string_view text, std::size_t at) {
    if (at >= 2 && text.substr(at - 2, 2) == "\r\n") return 2;
    return at >= 1 && text[at - 1] == '\n' ? 1 : 0;
}

// The length of the line end that starts at `at`, 0 if none.
std::size_t lineEndAfter(std::string_view text, std::size_t at) {
    if (text.substr(at, 2) == "\r\n") return 2;
    return at < text.size() && text[at] == '\n' ? 1 : 0;
}

struct ByteRange {
    std::size_t begin, end;
};

// What removing the record takes out of the file.
ByteRange removedBytes(std::string_view fileBytes, const RecordSpan& record) {
    const std::string_view text = recordText(fileBytes);
    const std::size_t before = lineEndBefore(text, record.begin), after = lineEndAfter(text, record.end);
    const bool lineStart = record.begin == 0 || before > 0;
    const bool lineEnd = record.end == text.size() || after > 0;
    if (!lineStart || !lineEnd) return {record.begin, record.end};
    if (before > 0) return {record.begin - before, record.end};
    return {record.begin, record.end + after};
}

}  // namespace

std::vector<RecordSpan> recordSpans(std::string fileBytes, const AnsiCodec& codec) {
    fileBytes.resize(recordText(fileBytes).size());
    RegexObject regex(codec);
    regex.search(kRecordPattern, std::move(fileBytes));
    std::vector<RecordSpan> spans;
    spans.reserve(static_cast<std::size_t>(regex.matchCount()));
    for (int i = 1; i <= regex.matchCount(); ++i) {
        int position = -1;
        const std::string whole = regex.matchText(i, &position);
        RecordSpan span;
        span.begin = static_cast<std::size_t>(position);
        span.end = span.begin + whole.size();
        span.videoPath = regex.subMatchText(i, 1);
        span.coverPath = regex.subMatchText(i, 2);
        span.note = regex.subMatchText(i, 3);
        spans.push_back(std::move(span));
    }
    return spans;
}

std::string withoutRecord(std::string_view fileBytes, const RecordSpan& record) {
    const ByteRange removed = removedBytes(fileBytes, record);
    std::string out(fileBytes.substr(0, removed.begin));
    out.append(fileBytes.substr(removed.end));
    return out;
}

std::string withRecordNote(std::string_view fileBytes, const RecordSpan& record, std::string_view note) {
    // The note is the last field: it ends right before the record's closing "@".
    const std::size_t noteEnd = record.end - 1, noteBegin = noteEnd - record.note.size();
    std::string out(fileBytes.substr(0, noteBegin));
    out.append(note);
    out.append(fileBytes.substr(noteEnd));
    return out;
}

int movedPosition(int from, int before) { return before <= from ? before : before - 1; }

bool moveChangesOrder(int from, int before) { return before != from && before != from + 1; }

int indexAfterMove(int index, int from, int before) {
    if (!moveChangesOrder(from, before)) return index;
    const int to = movedPosition(from, before);
    if (index == from) return to;
    if (from < to && index > from && index <= to) return index - 1;
    if (to < from && index >= to && index < from) return index + 1;
    return index;
}

int indexAfterRemoval(int index, int removed) { return index == removed ? 0 : index > removed ? index - 1 : index; }

std::string withRecordMoved(std::string_view fileBytes, const std::vector<RecordSpan>& records, int from, int before) {
    const int count = static_cast<int>(records.size());
    if (from < 1 || from > count || before < 1 || before > count + 1 || !moveChangesOrder(from, before)) {
        return std::string(fileBytes);
    }
    const RecordSpan& moved = records[static_cast<std::size_t>(from - 1)];
    const std::string_view record = fileBytes.substr(moved.begin, moved.end - moved.begin);
    const ByteRange removed = removedBytes(fileBytes, moved);
    // Right before the record it is to precede, or right after the last one: never
    // inside the bytes taken out.
    const bool atEnd = before == count + 1;
    const std::size_t insertAt = atEnd ? records.back().end : records[static_cast<std::size_t>(before - 1)].begin;
    std::string inserted = atEnd ? "\r\n" : "";
    inserted.append(record);
    if (!atEnd) inserted.append("\r\n");

    std::string out;
    out.reserve(fileBytes.size() + 2);
    if (insertAt <= removed.begin) {
        out.append(fileBytes.substr(0, insertAt)).append(inserted);
        out.append(fileBytes.substr(insertAt, removed.begin - insertAt));
        out.append(fileBytes.substr(removed.end));
    } else {
        out.append(fileBytes.substr(0, removed.begin));
        out.append(fileBytes.substr(removed.end, insertAt - removed.end));
        out.append(inserted).append(fileBytes.substr(insertAt));
    }
    return out;
}

bool fitsRecordNote(std::string_view note, const AnsiCodec& codec) {
    for (const char16_t c : codec.widen(note)) {
        if (c == u'@' || c == u'\r' || c == u'\n') return false;
    }
    return true;
}
