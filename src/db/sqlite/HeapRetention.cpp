#include "db/sqlite/HeapRetention.h"

#include <malloc.h>

#include <mutex>

namespace db::sqlite {

void retainFreedHeap() {
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024); });
}

}  // namespace db::sqlite
