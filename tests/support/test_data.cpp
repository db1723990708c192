/*
 * Builds test file paths with backslashes: folder /src/data and a.bmp give Z:\src\data\a.bmp.
 */
#include "support/test_data.h"

std::string testDataPath(const char* name) {
    std::string path = std::string(ZEPHYR_TEST_DATA_DIR) + "/" + name;
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}
