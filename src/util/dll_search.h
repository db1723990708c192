#pragma once

// Restricts DLL loading to System32 and the program's own folder. The program runs
// elevated, so a DLL planted in the current directory or on PATH must never load.
void restrictDllSearch();
