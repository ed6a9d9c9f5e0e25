// How many threads the imaging library may use inside the decoding and scaling of one
// picture. When several pictures are decoded at once, each on its own thread, the
// library's own pool is narrowed so that together they do not ask for more threads
// than there are cores.
#pragma once

namespace varave {

// The current number (the library's default is one per core).
int LibraryThreadsPerPicture();

// Sets the number; 0 or less restores the library's default.
void SetLibraryThreadsPerPicture(int threads);

} // namespace varave
