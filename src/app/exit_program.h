#pragma once

// Ends the program: stops the wallpaper engine, lets the shell show its own wallpaper
// again and ends the process with exit code 0 (the globals are released on the way).
[[noreturn]] void exitProgram();
