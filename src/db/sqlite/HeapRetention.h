#pragma once

namespace db::sqlite {

// Query results live in memory and are freed when a dataset closes. By default
// the C library gives freed heap back to the system at once, and the next open
// pays a page fault per page to get it again, which made opening a large result
// several times slower than stepping through it. Keeps freed heap for reuse;
// process-wide, done once.
void retainFreedHeap();

}  // namespace db::sqlite
