#pragma once

// Lets the allocator keep the memory of pages and sheets for reuse: an
// update and a sheet make and drop texts of a few hundred KB for every
// page, and memory handed back to the system each time is mapped anew on
// the next page, one page fault per 4 KB. Call once, first thing in main().
void keepMemoryForReuse();

// Hands the pages the heap holds free back to the system: called when a
// long action that made and dropped much (an Update) is over, so that what
// it kept for reuse is not held on while the program waits for the user.
void giveBackFreeMemory();
