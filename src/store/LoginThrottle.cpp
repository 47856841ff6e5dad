/*
 * Counts wrong passwords in a row and, from the kFreeTries-th onward, pushes m_allowedFrom ahead
 * of the injected clock. waitMilliseconds counts down to that time, never below 0, and a success
 * resets both.
 */
#include "store/LoginThrottle.h"

#include <algorithm>

LoginThrottle::LoginThrottle(Clock now) : m_now(std::move(now))
{
}

qint64 LoginThrottle::waitMilliseconds() const
{
    return std::max<qint64>(0, m_allowedFrom - m_now());
}

void LoginThrottle::recordWrongPassword()
{
    ++m_wrongInARow;
    if (m_wrongInARow < kFreeTries)
        return;
    const int beyond = std::min(m_wrongInARow - kFreeTries, 2); // 1 s, 2 s, then 4 s
    m_allowedFrom = m_now() + std::min<qint64>(kLongestWait, qint64(1000) << beyond);
}

void LoginThrottle::recordSuccess()
{
    m_wrongInARow = 0;
    m_allowedFrom = 0;
}
