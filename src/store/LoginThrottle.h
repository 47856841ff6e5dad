#pragma once

#include <QtGlobal>
#include <functional>

// Slows down guessing at the login window: three wrong passwords in a row are free, then
// each further try must wait longer than the one before (1, 2, then 4 seconds at most).
// A successful login starts the count again. The clock is handed in, so that a test can
// move time on without waiting.
class LoginThrottle {
public:
    using Clock = std::function<qint64()>; // milliseconds of a monotonic clock

    explicit LoginThrottle(Clock now);

    // Milliseconds until the next try is allowed; 0 when it is allowed now.
    qint64 waitMilliseconds() const;
    void recordWrongPassword();
    void recordSuccess();

    static constexpr int kFreeTries = 3;
    static constexpr qint64 kLongestWait = 4000;

private:
    Clock m_now;
    int m_wrongInARow = 0;
    qint64 m_allowedFrom = 0;
};
