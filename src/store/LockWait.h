#pragma once

#include <functional>

// A write that waits for another desk's lock says so, so the user sees why the window does
// not answer: the observer is called from inside the wait with the milliseconds waited so
// far, about every 100 ms. The windows set it (ui/LockWaitNotice.h); without one the wait
// is silent.
using LockWaitObserver = std::function<void(int waitedMs)>;
void setLockWaitObserver(LockWaitObserver observer);
void tellLockWait(int waitedMs);

// How long a write waits for another desk's lock before it gives up, on either engine.
inline constexpr int kLockWaitMs = 10000;
