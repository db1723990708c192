#pragma once
// One wallpaper per session. A second start (the user double-clicks while the copy
// started at logon runs, or the autostart entry and the logon task both fire) hands over
// to the running instance instead of making a second wallpaper that fights the first.

#include "core/program_names.h"
#include "util/unique_handle.h"

#include <windows.h>

// Claims the name for the life of the object.
class SingleInstance {
public:
    explicit SingleInstance(const wchar_t* mutexName = kInstanceMutexName);
    // False when another process of this session already holds the name. When the
    // name cannot be claimed at all the program runs as the first.
    bool isFirst() const { return first_; }

private:
    UniqueKernelHandle mutex_;
    bool first_ = true;
};

// The message that asks the running instance to bring MainWindow to the front.
UINT showMainWindowMessage();

// The message that asks the running instance to end as its exit command ends it. The
// installer and the uninstaller send it to MainWindow before they replace or remove
// the program's file; they run with administrator rights, as the program does, so it
// needs no way through the message filter.
UINT exitProgramMessage();

// What a second start does instead of starting: asks the running instance to show its
// MainWindow in front, waiting a while for that window while the instance still starts.
void activateRunningInstance();
