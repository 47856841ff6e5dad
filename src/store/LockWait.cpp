/*
 * One observer for the whole process lives in a function-local static; a new one replaces the old,
 * and tellLockWait calls nothing when none is set.
 */
#include "store/LockWait.h"

namespace {

LockWaitObserver &observer()
{
    static LockWaitObserver current;
    return current;
}

} // namespace

void setLockWaitObserver(LockWaitObserver newObserver)
{
    observer() = std::move(newObserver);
}

void tellLockWait(int waitedMs)
{
    if (observer())
        observer()(waitedMs);
}
