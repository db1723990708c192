#include "core/logon_task_xml.h"

#include <gtest/gtest.h>

namespace {

TEST(LogonTaskXml, ReservedCharactersBecomeEntities) {
    struct Case {
        const wchar_t* text;
        const wchar_t* escaped;
    } cases[] = {
        {L"C:\\Apps\\zephyrdesk.exe", L"C:\\Apps\\zephyrdesk.exe"},
        {L"\"C:\\R&D\\zephyrdesk.exe\"", L"&quot;C:\\R&amp;D\\zephyrdesk.exe&quot;"},
        {L"C:\\<new>\\it's", L"C:\\&lt;new&gt;\\it&apos;s"},
        {L"&amp;", L"&amp;amp;"},  // an entity in the text is text, not an entity
        {L"C:\\视频\\zephyrdesk.exe", L"C:\\视频\\zephyrdesk.exe"},
        {L"", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(xmlEscaped(c.text), c.escaped);
}

// The user's name and the command reach their elements escaped, so that a folder such
// as "R&D" does not make the definition unreadable.
TEST(LogonTaskXml, UserAndCommandAreEscapedInTheirElements) {
    const std::wstring xml = logonTaskXml(L"R&D\\ann", L"\"C:\\R&D <x>\\zephyrdesk.exe\"");
    EXPECT_NE(xml.find(L"<Command>&quot;C:\\R&amp;D &lt;x&gt;\\zephyrdesk.exe&quot;</Command>"), std::wstring::npos)
        << std::string(xml.begin(), xml.end());
    EXPECT_EQ(xml.find(L"R&D"), std::wstring::npos);
}

}  // namespace
