#pragma once

// Fault injection for tests: a shared library that stands between the program and the C
// library's file calls. Linked into a test program (or a test build of a command), it can make
// a folder's disk run full, make a folder read-only, make a file unreadable, or kill the
// process at the n-th change to a file in a folder. Only paths under the named folder are
// touched; everything else passes straight through.
//
// A child process is set up by the environment variable TIDEWELL_FAULTFS, read when the
// library loads:
//   disk-full:DIR:BYTES    writes under DIR fail with ENOSPC once BYTES have been written
//   read-only:DIR          no file can be made, renamed or removed under DIR (EACCES)
//   unreadable:PATH        opening PATH fails with EACCES
//   kill-at:DIR:N[:tear]   SIGKILL at the N-th change under DIR (a write, sync, truncation,
//                          creation, rename or removal); with tear, a write is half done first

extern "C" {
/// No fault; every call passes through.
void faultfs_reset();
void faultfs_disk_full(const char* dir, long long budget);
void faultfs_read_only(const char* dir);
void faultfs_unreadable(const char* path);
void faultfs_kill_at(const char* dir, long long n, int tear);
/// Changes counted under the folder of kill-at so far (n = 0 counts without killing).
long long faultfs_changes();
}
