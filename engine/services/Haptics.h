#pragma once
// The haptics facility: vibrations of a given duration and amplitude and a default vibration. Every pulse
// is recorded (time from the injected clock, duration, amplitude) in a fixed-size ring of the latest
// pulses, so tests and state dumps can see them without the record growing in a long session. An optional
// device hook drives real hardware (gamepad rumble from the SDL backend); without one the pulse is only
// recorded. Desktop builds report support: the facility always accepts requests.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

struct HapticPulse {
    double time = 0;     // seconds on the injected clock
    int durationMs = 0;  // > 0
    int amplitude = -1;  // 0..255, or -1 for the device's default strength
};

class Haptics {
public:
    using Clock = std::function<double()>;
    using DeviceHook = std::function<void(const HapticPulse&)>;

    static constexpr int kDefaultAmplitude = -1;
    static constexpr int kDefaultVibrationMs = 400;  // a phone's stock "vibrate" pulse

    explicit Haptics(Clock clock, std::size_t historyCapacity = 256);

    // Throws std::invalid_argument for a duration <= 0 or an amplitude outside -1..255.
    void Vibrate(int durationMs, int amplitude = kDefaultAmplitude);
    void DefaultVibration() { Vibrate(kDefaultVibrationMs, kDefaultAmplitude); }
    bool IsSupported() const { return true; }

    void SetDeviceHook(DeviceHook hook) { _hook = std::move(hook); }

    // The latest pulses, oldest first (at most the history capacity).
    std::vector<HapticPulse> Pulses() const;
    std::uint64_t TotalPulses() const { return _total; }

private:
    Clock _clock;
    DeviceHook _hook;
    std::vector<HapticPulse> _ring;
    std::uint64_t _total = 0;
};

}  // namespace engine
