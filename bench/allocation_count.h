#pragma once
// Counts the heap allocations (operator new) made on the calling thread while a count is open,
// so that a bench can report what its frames allocate beside what they cost (the steady-frame
// test of the content links it too). Linking it replaces the executable's operator new.
namespace boltsquad::bench {

void StartCountingAllocations();
// The allocations since StartCountingAllocations; the count closes.
long StopCountingAllocations();

}  // namespace boltsquad::bench
