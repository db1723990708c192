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

// Where the task is kept: Task Scheduler's root folder for the program, a store of their
// own for tests of the decision.
class LogonTaskStore {
public:
    virtual ~LogonTaskStore() = default;
    // The command of the task `taskName`; empty when there is no such task or the store
    // does not say.
    virtual std::optional<std::wstring> command(const std::wstring& taskName) = 0;
    // Creates or replaces the task from its definition; false (and a trace line) on failure.
    virtual bool registerTask(const std::wstring& taskName, const std::wstring& definitionXml) = 0;
};

// Registers the task `taskName` that starts `command` when `userId` signs in (see
// core/logon_task_xml.h), unless a task of that name already has that command (the
// same text: a program that moved gets its task rewritten). Returns true when it
// registered the task; failures go to the trace.
bool syncLogonTask(LogonTaskStore& store, const std::wstring& taskName, const std::wstring& command,
                   const std::wstring& userId);
// The same in Task Scheduler's root folder.
bool syncLogonTask(const std::wstring& taskName, const std::wstring& command, const std::wstring& userId);

// Deletes the task `taskName` from Task Scheduler's root folder; true when it is gone
// (also when there was none). Failures go to the trace.
bool removeLogonTask(const std::wstring& taskName);
