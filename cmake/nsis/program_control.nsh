; What the installer and the uninstaller do to the program and the desktop. Each
; function exists twice, for the installer and (un.) for the uninstaller.

!include "WinMessages.nsh"

; The program's and its watchdog's windows, files and the request to end that both
; register (src/core/program_names.h).
!define MAIN_WINDOW_CLASS "ZephyrDeskMainWindow"
!define WATCHDOG_WINDOW_CLASS "ZephyrDeskWatchdog"
!define WATCHDOG "zephyrdesk-watchdog.exe"
!define EXIT_REQUEST "ZephyrDesk.Exit"
!define EXIT_WAIT_MS 20000
!define AUTOSTART_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define AUTOSTART_NAME "zephyrdesk"

; Both run for all users, with administrator rights, in the registry's view of the
; program's own bitness.
!macro PREPARE_MACHINE_WIDE_RUN un
  SetShellVarContext all
  !if "${ARCH}" == "x64"
    SetRegView 64
  !endif
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "Admin"
    MessageBox MB_OK|MB_ICONSTOP "$(NeedsAdministrator)" /SD IDOK
    SetErrorLevel 740  ; ERROR_ELEVATION_REQUIRED
    Quit
  ${EndIf}
!macroend

; Ends the ZephyrDesk that runs from $INSTDIR by asking it to, through the message it
; registers for that: first its watchdog, so that nothing starts the program again while
; its files change, then the program, which runs its own exit command (the engine stops,
; the shell's wallpaper comes back). Nothing is killed, nothing is looked for by its
; process name; a copy that runs from another folder is left alone. When it does not end,
; the user may end it and retry; otherwise, and always in silent mode, installing or
; uninstalling stops here.
; Sets $ProgramWasRunning to 1 when it ended a running program or its watchdog (one
; that waited to start the program again), else 0.
!macro END_PROGRAM_FUNCTION un
; Ends every process whose window has the class on top of the stack and whose file is
; $INSTDIR\<the file below it on the stack>; takes both off the stack.
Function ${un}EndWindowsOf
  Exch $5  ; the window class
  Exch
  Exch $6  ; the file in $INSTDIR
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  GetFullPathName /SHORT $4 "$INSTDIR\$6"
  System::Call 'user32::RegisterWindowMessageW(w "${EXIT_REQUEST}") i .r3'
  StrCpy $0 0
  next_window:
    System::Call 'user32::FindWindowExW(p 0, p r0, w r5, p 0) p .r0'
    IntPtrCmp $0 0 done
    System::Call 'user32::GetWindowThreadProcessId(p r0, *i 0 r1)'
    ; SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION
    System::Call 'kernel32::OpenProcess(i 0x00101000, i 0, i r1) p .r1'
    IntPtrCmp $1 0 next_window
    System::Call 'kernel32::QueryFullProcessImageNameW(p r1, i 0, w .r2, *i ${NSIS_MAX_STRLEN})'
    GetFullPathName /SHORT $2 $2
    ${If} $2 != $4
      System::Call 'kernel32::CloseHandle(p r1)'
      Goto next_window
    ${EndIf}
    DetailPrint "$(EndingProgram)"
  ask_to_end:
    System::Call 'user32::PostMessageW(p r0, i r3, p 0, p 0)'
    System::Call 'kernel32::WaitForSingleObject(p r1, i ${EXIT_WAIT_MS}) i .r2'
    ${If} $2 != 0  ; not WAIT_OBJECT_0
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(ProgramDidNotEnd)" /SD IDCANCEL IDRETRY ask_to_end
      System::Call 'kernel32::CloseHandle(p r1)'
      SetErrorLevel 5  ; ERROR_ACCESS_DENIED: the program's file stays in use
      Abort
    ${EndIf}
    System::Call 'kernel32::CloseHandle(p r1)'
    StrCpy $ProgramWasRunning 1
    ; Its window is gone now: look again from the start.
    StrCpy $0 0
    Goto next_window
  done:
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
  Pop $6
  Pop $5
FunctionEnd

Function ${un}EndProgram
  StrCpy $ProgramWasRunning 0
  ; Nothing runs from a folder without the program (a first installation).
  IfFileExists "$INSTDIR\${PROGRAM}" 0 done
  Push "${WATCHDOG}"
  Push "${WATCHDOG_WINDOW_CLASS}"
  Call ${un}EndWindowsOf
  Push "${PROGRAM}"
  Push "${MAIN_WINDOW_CLASS}"
  Call ${un}EndWindowsOf
  done:
FunctionEnd
!macroend
!insertmacro END_PROGRAM_FUNCTION ""
!insertmacro END_PROGRAM_FUNCTION "un."

; The program starts with Windows through a Run value and a logon task of this name
; (it writes both at every start).
Function un.RemoveAutostart
  DeleteRegValue HKLM "${AUTOSTART_KEY}" "${AUTOSTART_NAME}"
  nsExec::Exec '"$SYSDIR\schtasks.exe" /Delete /TN "${AUTOSTART_NAME}" /F'
  Pop $0  ; fails when there is no such task
FunctionEnd

; Has the shell paint the user's wallpaper again, as the program does when it ends
; (util/shell_wallpaper.cpp): its wallpaper window is hidden and shown. It matters
; when the program did not end on its own terms and its last frame still shows.
Function un.RepaintWallpaper
  FindWindow $0 "Progman" "Program Manager"
  IntPtrCmp $0 0 no_desktop
  ; Asks Progman for its wallpaper worker (a no-op when it has one).
  System::Call 'user32::SendMessageTimeoutW(p r0, i 0x052C, p 0, p 0, i 0, i 1000, *p .r2)'
  ; The worker: top-level and owned by Progman, or (Windows 11 24H2) Progman's child.
  StrCpy $1 0
  next_worker:
    System::Call 'user32::FindWindowExW(p 0, p r1, w "WorkerW", p 0) p .r1'
    IntPtrCmp $1 0 child_worker
    System::Call 'user32::GetParent(p r1) p .r2'
    IntPtrCmp $2 $0 repaint next_worker next_worker
  child_worker:
    System::Call 'user32::FindWindowExW(p r0, p 0, w "WorkerW", p 0) p .r1'
    IntPtrCmp $1 0 no_desktop
  repaint:
    ShowWindow $1 ${SW_HIDE}
    ShowWindow $1 ${SW_SHOWNORMAL}
  no_desktop:
FunctionEnd
