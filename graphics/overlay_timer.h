#pragma once
// IOverlayTimer: the repeating timer that drives the auto-repeat of overlay
// buttons. The program makes them on its event loop (NewOverlayTimer is
// replaced at start-up); without one, TManualOverlayTimer stands in, which
// fires only when its owner advances it (tests do).
#include <cstdint>
#include <functional>
#include <memory>

namespace vialtro {

class IOverlayTimer {
public:
    virtual ~IOverlayTimer() = default;
    // Milliseconds between two ticks; the count starts again.
    virtual void SetInterval(uint32_t Milliseconds) = 0;
    virtual void SetHandler(std::function<void()> Handler) = 0;
    virtual void SetEnabled(bool Enabled) = 0;
    virtual bool Enabled() const = 0;
};

// A timer on a clock of its own, advanced by hand.
class TManualOverlayTimer : public IOverlayTimer {
public:
    void SetInterval(uint32_t Milliseconds) override;
    void SetHandler(std::function<void()> Handler) override { FHandler = std::move(Handler); }
    void SetEnabled(bool Enabled) override;
    bool Enabled() const override { return FEnabled; }
    // Lets Milliseconds pass, firing every tick that falls due (a handler
    // may change the interval or stop the timer).
    void Advance(uint32_t Milliseconds);
    uint32_t Interval() const { return FInterval; }

private:
    std::function<void()> FHandler;
    uint32_t FInterval = 1000;
    uint32_t FElapsed = 0;  // since the last tick or start
    bool FEnabled = false;
};

// Makes the timers of the overlays; the default makes manual ones.
extern std::function<std::unique_ptr<IOverlayTimer>()> NewOverlayTimer;

}  // namespace vialtro
