#pragma once
// The program starts at logon through a Task Scheduler task as well as through the Run
// value: the program needs administrator rights, and with UAC on Windows does not start
// such a program from a Run value, while a task that runs with the highest rights does.

#include <optional>
#include <string>

// The signed-in user of this session as "DOMAIN\user" (not the user the process runs
// as: an administrator's name typed into the elevation prompt makes those differ).
// Empty when it cannot be read.
std::wstring signedInUser();

// The command of the task `taskName` in Task Scheduler's root folder; empty when there is
// no such task or Task Scheduler does not say.
std::optional<std::wstring> logonTaskCommand(const std::wstring& taskName);

// Registers the task `taskName` that starts `command` when `userId` signs in (see
// core/logon_task_xml.h), unless a task of that name already has that command. Returns
// true when it registered the task; failures go to the trace.
bool syncLogonTask(const std::wstring& taskName, const std::wstring& command, const std::wstring& userId);
