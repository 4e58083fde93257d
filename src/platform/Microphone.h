#pragma once
// The microphone as the game measures it: a short ring of the latest samples
// from a capture device and the peak power of a window of them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {
class AudioBackend;
class CaptureHandle;
}  // namespace eng

namespace platform {

// The latest samples of a recording; written by the device's thread, read by the game's.
class SampleRing {
public:
    explicit SampleRing(std::size_t capacity);
    // Appends samples; the oldest ones make room.
    void push(const float* samples, std::size_t count);
    // Samples written since the start (the recording's position).
    std::uint64_t position() const;
    // count samples starting at the absolute position from; false when they are no longer held.
    bool read(std::uint64_t from, std::size_t count, float* out) const;
    std::size_t capacity() const { return data_.size(); }
    // Forgets everything (a new recording).
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<float> data_;
    std::uint64_t written_ = 0;
};

class Microphone {
public:
    static constexpr int kRate = 44100;                 // samples per second
    static constexpr std::size_t kRingSamples = kRate;  // one second is plenty for a 128-sample window

    Microphone();
    ~Microphone();
    Microphone(const Microphone&) = delete;
    Microphone& operator=(const Microphone&) = delete;

    // Starts recording from device, or from the first one the back end lists when it is
    // empty. False (one log line) when there is no microphone or it cannot open.
    bool start(eng::AudioBackend& backend, const std::string& device);
    // Stops recording; the level reads 0 until the next start.
    void stop();
    bool recording() const { return capture_ != nullptr; }
    // The device recording ("" when none).
    const std::string& device() const { return device_; }

    // The largest square of window samples ending one sample before the write position;
    // 0 until more than window samples are there.
    float levelMax(int window) const;

    // Bytes held for the samples.
    std::size_t bufferBytes() const { return ring_.capacity() * sizeof(float); }
    // The recording's samples, for a capture source to fill.
    SampleRing& ring() { return ring_; }

private:
    SampleRing ring_;
    std::unique_ptr<eng::CaptureHandle> capture_;
    std::string device_;
};

}  // namespace platform
