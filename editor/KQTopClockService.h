#pragma once

// The clock strip across the top of a window in full screen.
class KQTopClockService {
public:
    virtual ~KQTopClockService() = default;
    virtual void showClock() = 0;
    virtual void hideClock() = 0;
    virtual bool clockCurrentlyVisible() const = 0;
};
