/*
 * Records from a capture device into a ring and measures the peak power of its latest samples. The
 * device's callback pushes, while levelMax asks for the position and then reads a window behind
 * it; the ring's mutex guards each of these calls separately. Positions count samples since the
 * last clear and do not wrap with the buffer.
 */
#include "platform/Microphone.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/audio/Audio.h"

namespace platform {

// At least one slot, so the modulo by the size never divides by zero.
SampleRing::SampleRing(std::size_t capacity) : data_(std::max<std::size_t>(1, capacity), 0.0f) {}

void SampleRing::push(const float* samples, std::size_t count) {
    std::lock_guard lock(mutex_);
    const std::size_t n = data_.size();
    // Only the last capacity samples of a large delivery can stay.
    std::size_t skip = count > n ? count - n : 0;
    // Skipped samples still count in the position. With capacity 4, ten samples from empty skip 6,
    // and samples 6 to 9 land in slots 2, 3, 0, 1.
    written_ += skip;
    for (std::size_t i = skip; i < count; ++i) data_[written_++ % n] = samples[i];
}

std::uint64_t SampleRing::position() const {
    std::lock_guard lock(mutex_);
    return written_;
}

bool SampleRing::read(std::uint64_t from, std::size_t count, float* out) const {
    std::lock_guard lock(mutex_);
    const std::size_t n = data_.size();
    // Refuses samples not yet written or already overwritten: with capacity 4 and 10 written, 4
    // from position 6 succeed, from 5 fail. The middle test also stops the subtraction from
    // wrapping.
    if (count > n || from + count > written_ || written_ - from > n) return false;
    for (std::size_t i = 0; i < count; ++i) out[i] = data_[(from + i) % n];
    return true;
}

void SampleRing::clear() {
    std::lock_guard lock(mutex_);
    written_ = 0;
}

Microphone::Microphone() : ring_(kRingSamples) {}

Microphone::~Microphone() { stop(); }

bool Microphone::start(eng::AudioBackend& backend, const std::string& device) {
    stop();
    std::string name = device;
    if (name.empty()) {
        std::vector<std::string> devices = backend.captureDevices();
        if (devices.empty()) {
            spdlog::info("Microphone: no capture device; the level stays 0");
            return false;
        }
        name = devices.front();
    }
    // Cleared before the device opens, so none of its first samples are lost.
    ring_.clear();
    capture_ = backend.openCapture(name, kRate, [this](const float* s, std::size_t n) { ring_.push(s, n); });
    if (!capture_) {
        spdlog::info("Microphone: \"{}\" cannot record; the level stays 0", name);
        return false;
    }
    device_ = name;
    return true;
}

void Microphone::stop() {
    capture_.reset();  // the device's thread is done with the ring once this returns
    device_.clear();
    ring_.clear();
}

float Microphone::levelMax(int window) const {
    if (window <= 0) return 0;
    const std::uint64_t p = ring_.position();
    const auto w = static_cast<std::uint64_t>(window);
    // One sample more than the window is needed: a window of 128 at position 129 reads samples 0
    // to 127.
    if (p <= w) return 0;
    std::vector<float> samples(static_cast<std::size_t>(window));
    if (!ring_.read(p - (w + 1), samples.size(), samples.data())) return 0;
    float peak = 0;
    for (float v : samples) peak = std::max(peak, v * v);
    return peak;
}

}  // namespace platform
