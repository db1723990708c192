/*
 * Builds the task definition by joining fixed XML with two values from the caller, the user and
 * the command. Both go through xmlEscaped first, so an ampersand or angle bracket in a path or
 * name cannot break the markup. The result is only text: registering it is left to the caller.
 */
#include "core/logon_task_xml.h"

std::wstring xmlEscaped(std::wstring_view text) {
    std::wstring escaped;
    escaped.reserve(text.size());
    // One pass over the input means that the ampersand of an entity just written is not escaped
    // again, as it could be with one replacement run after another.
    for (wchar_t c : text) {
        switch (c) {
            case L'&': escaped += L"&amp;"; break;
            case L'<': escaped += L"&lt;"; break;
            case L'>': escaped += L"&gt;"; break;
            case L'"': escaped += L"&quot;"; break;
            case L'\'': escaped += L"&apos;"; break;
            default: escaped += c; break;
        }
    }
    return escaped;
}

std::wstring logonTaskXml(std::wstring_view userId, std::wstring_view command) {
    // Escaped once and used twice: in the trigger it limits the task to this user's sign-in, in
    // the principal it is the account the program runs as. The two must stay the same, or one
    // user's sign-in would start the program for another.
    const std::wstring user = xmlEscaped(userId);
    // Priority 4 is a normal process priority; Task Scheduler's default (7) would start
    // the wallpaper below the programs the user starts.
    return L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
           L"<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\n"
           L"  <Triggers>\n"
           L"    <LogonTrigger>\n"
           L"      <Enabled>true</Enabled>\n"
           L"      <UserId>" + user + L"</UserId>\n"
           L"    </LogonTrigger>\n"
           L"  </Triggers>\n"
           L"  <Principals>\n"
           L"    <Principal id=\"Author\">\n"
           L"      <UserId>" + user + L"</UserId>\n"
           L"      <LogonType>InteractiveToken</LogonType>\n"
           L"      <RunLevel>HighestAvailable</RunLevel>\n"
           L"    </Principal>\n"
           L"  </Principals>\n"
           L"  <Settings>\n"
           L"    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>\n"
           L"    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>\n"
           L"    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>\n"
           L"    <ExecutionTimeLimit>PT0S</ExecutionTimeLimit>\n"
           L"    <Priority>4</Priority>\n"
           L"    <Enabled>true</Enabled>\n"
           L"  </Settings>\n"
           L"  <Actions Context=\"Author\">\n"
           L"    <Exec>\n"
           L"      <Command>" + xmlEscaped(command) + L"</Command>\n"
           L"    </Exec>\n"
           L"  </Actions>\n"
           L"</Task>\n";
}
