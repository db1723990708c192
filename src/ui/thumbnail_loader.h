#pragma once
// Turns picture files into thumbnails on a worker thread, so that a library of any size
// never holds up the thread that shows it. A job names the files; only those asked for
// are read and decoded, one at a time, the most wanted first (only one full-size picture
// is in memory at once, and only the thumbnails asked for are made). Each thumbnail is
// handed over on the thread that created the loader, from its message loop, a few at a
// time so that the loop stays responsive.

#include "util/unique_handle.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ThumbnailLoader {
public:
    // Receives the thumbnail of files[index] (index from 0), or no bitmap when that file
    // is missing or does not decode. Called on the loader's thread, in the order made.
    using Delivery = std::function<void(int index, UniqueBitmap thumbnail)>;
    // Makes the thumbnail of a file, on the loader's worker thread (with COM); empty:
    // the file is read whole and decoded.
    using Maker = std::function<UniqueBitmap(const std::wstring& file, int width, int height)>;

    ThumbnailLoader();
    ~ThumbnailLoader();
    ThumbnailLoader(const ThumbnailLoader&) = delete;
    ThumbnailLoader& operator=(const ThumbnailLoader&) = delete;

    // Drops an unfinished job (its thumbnails are no longer delivered) and starts one
    // over `files`, whose thumbnails are width × height pixels; none is made before
    // want() asks for it. Returns at once.
    void load(std::vector<std::wstring> files, int width, int height, Delivery deliver, Maker make = {});

    // The files of the job (by index) whose thumbnails are wanted now, the most wanted
    // first. They take the place of those asked for before and not yet begun; a file
    // asked for again is made again.
    void want(std::vector<int> indexes);

    // Drops an unfinished job. Returns at once; its worker ends after its current file.
    void cancel();

    // Whether thumbnails asked for are still to be delivered.
    bool busy() const;

    // Holds back the decoding of jobs, started before or after, until release() or
    // until `longestMs` have passed: work that must not compete with the decoding (the
    // first video's start) goes first, and the pictures still come if it never ends.
    void hold(unsigned longestMs);
    void release();

    struct Job;

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void deliverSome();
    void startWorker();

    UniqueWindow window_;  // message-only: the worker posts to it
    std::shared_ptr<Job> job_;
    bool held_ = false;
    bool workerStarted_ = false;
};
