// The process-wide pseudo-random generator: a ChaCha20 keystream (RFC 8439)
// seeded from the operating system, serialised by a lock so that several
// threads may draw at once.
#pragma once

// Mixes a reading of the high-resolution clock into the generator's state
// (it never replaces the state), so that reseeds within one clock tick do
// not repeat the same draws.
void RandomReseed();

// A double uniformly distributed in [0, 1): 53 random bits over 2^53.
double RandomDraw();
