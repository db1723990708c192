# Sourced by windows-tests.sh: two folders in which writes fail as they do for users, for
# the tests of what the program does then. ZEPHYR_SMALL_DISK is the Windows path of an
# empty filesystem of a few megabytes (a test fills it up: writes then fail with "disk
# full"); ZEPHYR_READ_ONLY_FOLDER one on a filesystem mounted read-only (every write fails
# with "access denied"); ZEPHYR_READ_ONLY_PROGRAM_FOLDER a read-only view of the folder
# ZEPHYR_READ_ONLY_PROGRAM_SOURCE, for a program whose own folder cannot be written (the
# test puts the program and its files in through the second, starts it from the first).
# Wine runs as root here, and root ignores file permissions and Wine's read-only
# attribute alike: only a mount makes a write fail. Without the right to mount none is
# set, and those tests say they were skipped.
failing_folders_dir=""
failing_folders_cleanup() {
    [ -n "$failing_folders_dir" ] || return 0
    umount "$failing_folders_dir/small" "$failing_folders_dir/read-only" "$failing_folders_dir/program-read-only" \
        >/dev/null 2>&1 || true
    rm -rf "$failing_folders_dir/program"
    rmdir "$failing_folders_dir/small" "$failing_folders_dir/read-only" "$failing_folders_dir/program-read-only" \
        "$failing_folders_dir" 2>/dev/null || true
}
if [ "$(id -u)" = 0 ]; then
    failing_folders_dir="$(mktemp -d /tmp/zephyrdesk-failing.XXXXXX)"
    mkdir -p "$failing_folders_dir/small" "$failing_folders_dir/read-only" "$failing_folders_dir/program" \
        "$failing_folders_dir/program-read-only"
    if mount -t tmpfs -o size=4m,mode=0777 zephyr-small "$failing_folders_dir/small" 2>/dev/null &&
        mount -t tmpfs -o ro,size=64k zephyr-read-only "$failing_folders_dir/read-only" 2>/dev/null &&
        mount --bind "$failing_folders_dir/program" "$failing_folders_dir/program-read-only" 2>/dev/null &&
        mount -o remount,ro,bind "$failing_folders_dir/program-read-only" 2>/dev/null; then
        # Wine's drive Z: is the Unix root.
        export ZEPHYR_SMALL_DISK="Z:${failing_folders_dir//\//\\}\\small"
        export ZEPHYR_READ_ONLY_FOLDER="Z:${failing_folders_dir//\//\\}\\read-only"
        export ZEPHYR_READ_ONLY_PROGRAM_SOURCE="Z:${failing_folders_dir//\//\\}\\program"
        export ZEPHYR_READ_ONLY_PROGRAM_FOLDER="Z:${failing_folders_dir//\//\\}\\program-read-only"
    else
        failing_folders_cleanup
        failing_folders_dir=""
    fi
fi
