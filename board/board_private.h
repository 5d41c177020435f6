// Helpers shared by the board's own files; not part of the public face.
#pragma once

// Copies the constant key rows into HashKeys and derives StartKey and
// StartPawnKey; safe to call more than once.
void fillHashKeys();
