#include "core/all_monitors_setting.h"

#include <gtest/gtest.h>

namespace {

TEST(AllMonitorsSetting, StoredTextReadBack) {
    EXPECT_TRUE(allMonitorsFromText(allMonitorsText(true)));
    EXPECT_FALSE(allMonitorsFromText(allMonitorsText(false)));
}

TEST(AllMonitorsSetting, WhatAFileMayHold) {
    const struct {
        const char* text;
        bool on;
    } cases[] = {
        {"", false},           // no value: the primary monitor alone
        {"0", false},
        {"1", true},
        {" 1", true},          // spaces before the number, as a hand edit may leave
        {"1 ; every monitor", true},
        {"2", true},           // any number but 0
        {"-1", true},
        {"00", false},
        {"+0", false},
        {"on", false},         // words are not numbers
        {"true", false},
        {"99999999999999999999", true},  // far past int, still a number other than 0
    };
    for (const auto& c : cases) EXPECT_EQ(allMonitorsFromText(c.text), c.on) << '"' << c.text << '"';
}

}  // namespace
