#pragma once
// The Task Scheduler definition of the program's logon task, as the XML text that Task
// Scheduler 2.0 registers (schema version 1.2: Windows 7 and later).

#include <string>
#include <string_view>

// A task that starts `command` when `userId` ("DOMAIN\user") signs in, in that user's
// session with the highest rights the user holds, that is never stopped for running long
// and that also starts and keeps running on battery, at the priority of a program the
// user starts.
std::wstring logonTaskXml(std::wstring_view userId, std::wstring_view command);

// `text` with the characters that XML reserves written as entities.
std::wstring xmlEscaped(std::wstring_view text);
