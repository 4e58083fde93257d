#pragma once
// The device vibrator. Back ends without one log once and do nothing.
namespace eng {

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void vibrate(int milliseconds) = 0;
};

class NullHaptics : public Haptics {
public:
    void vibrate(int milliseconds) override;
    int pulses = 0;  // counted, so tests can see that a vibration was asked for
private:
    bool logged_ = false;
};

}  // namespace eng
