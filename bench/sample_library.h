#pragma once
// The record file the benchmarks load: records as the program writes them, with
// paths of a usual length.

#include "core/record_file.h"

#include <string>

inline std::string libraryText(int records) {
    std::string text;
    for (int i = 0; i < records; ++i) {
        if (i > 0) text += "\r\n";
        text += formatRecord("D:\\Videos\\Wallpapers\\scene " + std::to_string(i) + ".mp4",
                             "C:\\Program Files\\ZephyrDesk\\Shipintupinmulu\\" + std::to_string(i) + ".jpg", "");
    }
    return text;
}
