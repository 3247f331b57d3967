#pragma once
// A user's file-size limit (ulimit -f) is a write error like a full disk.
// Past that limit the system sends the writing process SIGXFSZ, whose default
// ends it on the spot: no message, and the file's temporary left half
// written. With the signal ignored the write fails with EFBIG instead, and
// every writer of the program tells it and keeps the file that was there.
namespace ui {

// The first thing a program of ours does, before any thread starts: the
// signal is ignored for the whole process.
void IgnorarSenalLimiteArchivo();

}  // namespace ui
