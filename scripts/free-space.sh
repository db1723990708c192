# Sourced by the test scripts, which say how much room is left where the Wine prefixes go
# (docs/testing.md): `free_mb <folder>` prints the MB free on the folder's filesystem.
free_mb() { df -Pm "$1" | awk 'NR == 2 { print $4 }'; }
