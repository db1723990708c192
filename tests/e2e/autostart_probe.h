#pragma once
// What the program has set up to start with Windows: the Run value and the logon task.

#include <optional>
#include <string>

// The data of the autostart value; empty when there is none.
std::optional<std::wstring> autostartValue();
void setAutostartValue(const std::wstring& data);

// Whether Task Scheduler's root folder holds the program's logon task.
bool logonTaskRegistered();
void deleteLogonTask();
