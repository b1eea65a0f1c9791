#pragma once
// A small synthesiser: oscillators, filters, envelopes, drum voices and a reverb, all writing into
// floating-point buffers that are mixed and then rendered to PCM.
#include <cstdint>
#include <vector>

namespace assetgen {

using Buffer = std::vector<double>;

double MidiFrequency(double note);

// Pure-arithmetic noise, the same on every machine.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
  double Next();  // -1 .. 1

 private:
  std::uint32_t state_;
};

// Zero-delay state-variable filter.
class Svf {
 public:
  void Set(double cutoff, double q, double rate);
  void Process(double in);
  double low = 0, band = 0, high = 0;

 private:
  double k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

// Band-limited oscillators (phase 0..1, dt = frequency / rate).
double PolyBlep(double phase, double dt);
double Saw(double phase, double dt);
double Pulse(double phase, double dt, double duty);

struct Voice {
  double rate;
  Buffer& out;
  void Add(std::size_t at, double value) {
    if (at < out.size()) out[at] += value;
  }
};

// Instruments; times in seconds, amp linear.
void Kick(Buffer& out, double rate, double at, double amp);
void Snare(Buffer& out, double rate, double at, double amp, std::uint32_t seed);
void HiHat(Buffer& out, double rate, double at, double amp, double decay, std::uint32_t seed);
void Crash(Buffer& out, double rate, double at, double amp, std::uint32_t seed);
void Bass(Buffer& out, double rate, double at, double length, double note, double amp);
void Lead(Buffer& out, double rate, double at, double length, double note, double amp);
void Bell(Buffer& out, double rate, double at, double length, double note, double amp,
          double ratio = 3.5, double index = 2.0);
void EPiano(Buffer& out, double rate, double at, double length, double note, double amp);
void Pad(Buffer& out, double rate, double at, double length, double note, double amp);

// Simple feedback-comb and all-pass room.
Buffer Reverb(const Buffer& in, double rate, double roomSize, double damping);
// Adds a copy delayed by `delay` seconds with the given gain, feeding back `repeats` times.
void Echo(Buffer& buffer, double rate, double delay, double gain, int repeats);

void Mix(Buffer& into, const Buffer& from, double gain);
void RemoveDc(Buffer& buffer, double rate);
void Normalise(Buffer& buffer, double peak);
void FadeEdges(Buffer& buffer, double rate, double fadeIn, double fadeOut);

// PCM bytes: 8-bit unsigned or 16-bit signed little-endian, clipped.
std::vector<std::uint8_t> ToPcm(const Buffer& buffer, int bitsPerSample);

}  // namespace assetgen
