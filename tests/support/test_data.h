#pragma once

#include <string>

// The Windows path of a file in the source tree's tests/data folder. A folder given
// as a Unix path (a cross build run under Wine) is reached through Wine's drive Z:.
std::string testDataPath(const char* name);
