/*
 * Builds sounds sample by sample in double buffers. Each instrument adds its voice into a shared
 * Buffer from a start time, stopping at the buffer's end. Effects (Reverb, Echo), Mix, RemoveDc,
 * Normalise and FadeEdges then shape the sum, and ToPcm turns it into bytes. Noise gives
 * repeatable per-seed randomness, Svf filters one sample per Process call and keeps its state
 * between calls, and PolyBlep smooths the jumps in Saw and Pulse. Instruments only add, so voices
 * can be layered in any order before the whole-buffer steps run on the total.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

// Converts seconds to a sample count, truncating; negative times give 0. For example, 0.25 s at
// 22050 Hz gives 5512.
std::size_t Sample(double seconds, double rate) {
  return std::size_t(std::max(0.0, seconds * rate));
}

}  // namespace

// Equal temperament with note 69 at 440 Hz: every 12 notes double the frequency, so note 57 gives
// 220 Hz and note 81 gives 880 Hz. Fractional notes land in between.
double MidiFrequency(double note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12);
}

// A 32-bit xorshift. The constructor turns a zero seed into 1 because a zero state would stay zero
// forever. The same seed always repeats the same sequence. Dividing by 2^31 and subtracting 1 maps
// the state onto roughly -1 .. 1.
double Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_ / 2147483648.0 - 1.0;
}

// Trapezoidal state-variable coefficients: g is the prewarped cutoff and k_ = 1/q is the damping,
// so a larger q rings more. The cutoff is capped at 0.45 of the rate to keep tan finite; at 22050
// Hz a 12000 Hz request becomes 9922.5 Hz. Only coefficients change here, so calling Set every
// sample sweeps the cutoff without resetting ic1_ and ic2_.
void Svf::Set(double cutoff, double q, double rate) {
  const double g = std::tan(M_PI * std::min(cutoff, rate * 0.45) / rate);
  k_ = 1 / q;
  a1_ = 1 / (1 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

// Solves band (v1) and low (v2) from the two integrator states, then advances those states
// trapezoidally. High is the input minus the damped band and the low part. Callers read low, band
// or high after each call.
void Svf::Process(double v0) {
  const double v3 = v0 - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  low = v2;
  band = v1;
  high = v0 - k_ * v1 - v2;
}

// Spreads a unit downward step at the wrap over one sample on each side. After the wrap it returns
// 2t - t^2 - 1 on t normalised by dt, and before the wrap t^2 + 2t + 1; elsewhere it returns 0.
// For example, phase dt/2 gives -0.25.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

// A ramp from -1 to 1 with the PolyBLEP removed at the drop back to -1, which cuts aliasing.
double Saw(double phase, double dt) {
  return 2 * phase - 1 - PolyBlep(phase, dt);
}

// High while phase is below duty. One PolyBLEP smooths the rise at phase 0, and a second one,
// shifted by duty, smooths the fall. With duty 0.3 the raw wave averages -0.4, so 0.4 is added.
double Pulse(double phase, double dt, double duty) {
  double v = phase < duty ? 1 : -1;
  v += PolyBlep(phase, dt);
  v -= PolyBlep(std::fmod(phase + 1 - duty, 1.0), dt);
  return v - (2 * duty - 1);  // no DC whatever the duty
}

// A sine whose frequency falls from 158 Hz towards 48 Hz with a 35 ms time constant. Phase is
// integrated from that frequency so the sweep stays continuous. A 2 ms attack prevents an onset
// click, and a 4 ms falling ramp adds a short transient. Like every voice here, it stops after
// 0.32 s or at the buffer's end.
void Kick(Buffer& out, double rate, double at, double amp) {
  const std::size_t start = Sample(at, rate), n = Sample(0.32, rate);
  double phase = 0;
  for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
    const double t = i / rate;
    const double f = 48 + 110 * std::exp(-t / 0.035);
    phase += f / rate;
    const double env = std::exp(-t / 0.11) * std::min(1.0, t / 0.002);
    const double click = t < 0.004 ? (1 - t / 0.004) * 0.5 : 0;
    out[start + i] += amp * (std::sin(2 * M_PI * phase) * env + click);
  }
}

// The body is two sines (185 Hz, and 330 Hz at half level) decaying over 45 ms. The rattle is
// band- and high-passed noise decaying over 75 ms. The seed makes the noise repeat exactly on each
// render.
void Snare(Buffer& out, double rate, double at, double amp, std::uint32_t seed) {
  const std::size_t start = Sample(at, rate), n = Sample(0.25, rate);
  Noise noise(seed);
  Svf filter;
  filter.Set(3200, 0.8, rate);
  double p1 = 0, p2 = 0;
  for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
    const double t = i / rate;
    p1 += 185 / rate;
    p2 += 330 / rate;
    filter.Process(noise.Next());
    const double body =
        (std::sin(2 * M_PI * p1) + 0.5 * std::sin(2 * M_PI * p2)) * std::exp(-t / 0.045);
    const double rattle = (filter.band * 1.6 + filter.high * 0.5) * std::exp(-t / 0.075);
    out[start + i] += amp * (0.55 * body + rattle) * std::min(1.0, t / 0.001);
  }
}

// The voice lasts six decay time constants, by which point exp(-6) leaves about 0.25% of the
// start; decay 0.05 therefore renders 0.3 s of high-passed noise.
void HiHat(Buffer& out, double rate, double at, double amp, double decay, std::uint32_t seed) {
  const std::size_t start = Sample(at, rate), n = Sample(decay * 6, rate);
  Noise noise(seed);
  Svf filter;
  filter.Set(7000, 0.7, rate);
  for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
    const double t = i / rate;
    filter.Process(noise.Next());
    out[start + i] += amp * filter.high * std::exp(-t / decay);
  }
}

// Noise high-passed at 4.5 kHz, plus four square waves taken from the sign of sines at the listed
// frequencies. Each square is ±0.25, so together they stay within ±1. The metallic part fades with
// a 0.12 s time constant and the whole with 0.45 s, over 1.6 s.
void Crash(Buffer& out, double rate, double at, double amp, std::uint32_t seed) {
  const std::size_t start = Sample(at, rate), n = Sample(1.6, rate);
  Noise noise(seed);
  Svf filter;
  filter.Set(4500, 0.6, rate);
  const double partials[] = {3271, 4127, 5333, 6581};
  for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
    const double t = i / rate;
    filter.Process(noise.Next());
    double metal = 0;
    for (double f : partials) metal += std::sin(2 * M_PI * f * t) > 0 ? 0.25 : -0.25;
    out[start + i] += amp * (filter.high + 0.25 * metal * std::exp(-t / 0.12)) *
                      std::exp(-t / 0.45) * std::min(1.0, t / 0.002);
  }
}

// A saw through a low-pass whose cutoff starts at 1650 Hz and falls towards 250 Hz over about 70
// ms, with Set called every sample. A sine sub shares the saw's phase. The level decays from 1 to
// 0.55. After length a 15 ms release runs, and the 60 ms tail beyond length lets it fall to
// exp(-4), about 2%.
void Bass(Buffer& out, double rate, double at, double length, double note, double amp) {
  const double f = MidiFrequency(note);
  const std::size_t start = Sample(at, rate), n = Sample(length + 0.06, rate);
  Svf filter;
  double phase = 0;
  for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
    const double t = i / rate;
    phase = std::fmod(phase + f / rate, 1.0);
    filter.Set(250 + 1400 * std::exp(-t / 0.07), 1.4, rate);
    filter.Process(Saw(phase, f / rate));
    const double sub = std::sin(2 * M_PI * phase);
    const double release = t > length ? std::exp(-(t - length) / 0.015) : 1.0;
    const double env = std::min(1.0, t / 0.004) * (0.55 + 0.45 * std::exp(-t / 0.18)) * release;
    out[start + i] += amp * env * (0.7 * filter.low + 0.6 * sub);
  }
}

// Two pulses, the second 0.3% sharp and at a different duty, so they beat slowly. Vibrato starts
// at 0.14 s and reaches ±0.18 semitone over 0.2 s at 5.6 Hz. It is turned into a frequency ratio
// with pow(2, v/12). The sound sustains at 0.75 and releases over 30 ms within the 80 ms tail.
void Lead(Buffer& out, double rate, double at, double length, double note, double amp) {
  const double f0 = MidiFrequency(note);
  const std::size_t start = Sample(at, rate), n = Sample(length + 0.08, rate);
  Svf filter;
  filter.Set(2600, 0.9, rate);
  double phase = 0, phase2 = 0;
  for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
    const double t = i / rate;
    const double vibrato =
        t > 0.14 ? 0.18 * std::min(1.0, (t - 0.14) / 0.2) * std::sin(2 * M_PI * 5.6 * t) : 0;
    const double f = f0 * std::pow(2.0, vibrato / 12);
    phase = std::fmod(phase + f / rate, 1.0);
    phase2 = std::fmod(phase2 + f * 1.003 / rate, 1.0);
    filter.Process(0.6 * Pulse(phase, f / rate, 0.3) + 0.4 * Pulse(phase2, f / rate, 0.5));
    const double release = t > length ? std::exp(-(t - length) / 0.03) : 1.0;
    const double env = std::min(1.0, t / 0.008) * (0.75 + 0.25 * std::exp(-t / 0.12)) * release;
    out[start + i] += amp * env * filter.low;
  }
}

// Two-operator FM: a modulator at ratio × f bends a sine carrier's phase. The index decays faster
// (length/4) than the level (length × 0.3), so the tone starts bright and turns purer. Nothing
// renders past length, where the level has fallen to exp(-1/0.3), about 3.6%.
void Bell(Buffer& out, double rate, double at, double length, double note, double amp, double ratio,
          double index) {
  const double f = MidiFrequency(note);
  const std::size_t start = Sample(at, rate), n = Sample(length, rate);
  for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
    const double t = i / rate;
    const double modIndex = index * std::exp(-t / (length * 0.25));
    const double mod = std::sin(2 * M_PI * f * ratio * t) * modIndex;
    const double env = std::min(1.0, t / 0.002) * std::exp(-t / (length * 0.3));
    out[start + i] += amp * env * std::sin(2 * M_PI * f * t + mod);
  }
}

void EPiano(Buffer& out, double rate, double at, double length, double note, double amp) {
  const double f = MidiFrequency(note);
  const std::size_t start = Sample(at, rate), n = Sample(length + 0.15, rate);
  for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
    const double t = i / rate;
    const double mod = std::sin(2 * M_PI * f * t) * (0.25 + 1.4 * std::exp(-t / 0.05));
    const double release = t > length ? std::exp(-(t - length) / 0.05) : 1.0;
    const double env = std::min(1.0, t / 0.003) * std::exp(-t / 0.5) * release;
    out[start + i] += amp * env * std::sin(2 * M_PI * f * t + mod);
  }
}

// Two saws detuned to 0.997 and 1.004 × f, the second starting at phase 0.37 so the two don't
// begin aligned. They pass through a fixed 1100 Hz low-pass, with a 0.25 s linear attack and a
// 0.12 s release in a 0.4 s tail.
void Pad(Buffer& out, double rate, double at, double length, double note, double amp) {
  const double f = MidiFrequency(note);
  const std::size_t start = Sample(at, rate), n = Sample(length + 0.4, rate);
  Svf filter;
  filter.Set(1100, 0.7, rate);
  double p1 = 0, p2 = 0.37;
  for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
    const double t = i / rate;
    p1 = std::fmod(p1 + f * 0.997 / rate, 1.0);
    p2 = std::fmod(p2 + f * 1.004 / rate, 1.0);
    filter.Process(Saw(p1, f / rate) + Saw(p2, f / rate));
    const double release = t > length ? std::exp(-(t - length) / 0.12) : 1.0;
    const double env = std::min(1.0, t / 0.25) * release;
    out[start + i] += amp * env * filter.low;
  }
}

// Six parallel feedback combs, averaged, then three all-passes in series. Lengths are samples at
// 44100 Hz scaled to the rate, so at 22050 Hz the first comb is 558 samples. roomSize is the comb
// feedback gain, and echoes decay only while it stays below 1. The result is wet only and the same
// length as the input, so any tail past the end is lost.
Buffer Reverb(const Buffer& in, double rate, double roomSize, double damping) {
  const double scale = rate / 44100.0;
  const int combLengths[] = {1116, 1188, 1277, 1356, 1422, 1491};
  const int allpassLengths[] = {556, 441, 341};
  Buffer out(in.size(), 0.0);
  for (int length : combLengths) {
    std::vector<double> line(std::size_t(length * scale), 0.0);
    std::size_t pos = 0;
    double store = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
      const double y = line[pos];
      // A one-pole low-pass in the feedback path: damping 0 passes the delayed sample unchanged,
      // while values near 1 keep mostly the old value and darken each pass.
      store = y * (1 - damping) + store * damping;
      line[pos] = in[i] + store * roomSize;
      out[i] += y / 6;
      pos = (pos + 1) % line.size();
    }
  }
  for (int length : allpassLengths) {
    std::vector<double> line(std::size_t(length * scale), 0.0);
    std::size_t pos = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double buffered = line[pos];
      const double input = out[i];
      // Schroeder all-pass with gain 0.5: it smears the phase while leaving the overall spectrum
      // flat.
      out[i] = buffered - input * 0.5;
      line[pos] = input + buffered * 0.5;
      pos = (pos + 1) % line.size();
    }
  }
  return out;
}

// The dry copy keeps every repeat delayed from the original rather than from earlier echoes.
// Repeat r lands at r × delay with gain^r, so gain 0.5 and 3 repeats give 0.5, 0.25 and 0.125.
// Echoes past the end are dropped.
void Echo(Buffer& buffer, double rate, double delay, double gain, int repeats) {
  const std::size_t d = Sample(delay, rate);
  const Buffer dry = buffer;
  double g = gain;
  for (int r = 1; r <= repeats; ++r, g *= gain) {
    for (std::size_t i = 0; i + d * r < buffer.size(); ++i) buffer[i + d * r] += dry[i] * g;
  }
}

// Only the overlap is mixed: a longer `from` is cut off, and a shorter one leaves the rest of
// `into` untouched.
void Mix(Buffer& into, const Buffer& from, double gain) {
  for (std::size_t i = 0; i < into.size() && i < from.size(); ++i) into[i] += from[i] * gain;
}

void RemoveDc(Buffer& buffer, double rate) {
  // One-pole high-pass at 20 Hz.
  const double r = 1 - 2 * M_PI * 20 / rate;
  // At 22050 Hz r is about 0.9943. y subtracts the previous input, which removes any constant, and
  // leaks its own past by r.
  double x1 = 0, y1 = 0;
  for (double& v : buffer) {
    const double y = v - x1 + r * y1;
    x1 = v;
    y1 = y;
    v = y;
  }
}

void Normalise(Buffer& buffer, double peak) {
  double max = 0;
  for (double v : buffer) max = std::max(max, std::abs(v));
  // A silent buffer is left as it is, because dividing by zero would fill it with NaN.
  if (max == 0) return;
  for (double& v : buffer) v *= peak / max;
}

void FadeEdges(Buffer& buffer, double rate, double fadeIn, double fadeOut) {
  const std::size_t in = Sample(fadeIn, rate), out = Sample(fadeOut, rate);
  // Linear fade-in, so sample 0 becomes silent. The tail loop counts back from the end, so the
  // very last sample gets weight 0. On a short buffer the two fades can overlap, and both then
  // apply.
  for (std::size_t i = 0; i < in && i < buffer.size(); ++i) buffer[i] *= double(i) / in;
  for (std::size_t i = 0; i < out && i < buffer.size(); ++i) {
    // A raised-cosine tail sounds gentler than a straight line.
    const double x = double(i) / out;
    buffer[buffer.size() - 1 - i] *= 0.5 - 0.5 * std::cos(M_PI * x);
  }
}

// Clamps to ±1 first. For 8-bit, -1, 0 and 1 become 1, 128 and 255. Otherwise 1 becomes 32767 and
// -1 becomes -32767, written low byte first. Any bit size other than 8 gives 16-bit samples.
std::vector<std::uint8_t> ToPcm(const Buffer& buffer, int bitsPerSample) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(buffer.size() * (bitsPerSample / 8));
  for (double v : buffer) {
    v = std::clamp(v, -1.0, 1.0);
    if (bitsPerSample == 8) {
      bytes.push_back(std::uint8_t(std::clamp(std::lround(128 + v * 127), 0l, 255l)));
    } else {
      const auto s = std::int16_t(std::clamp(std::lround(v * 32767), -32768l, 32767l));
      bytes.push_back(std::uint8_t(s & 0xFF));
      bytes.push_back(std::uint8_t((s >> 8) & 0xFF));
    }
  }
  return bytes;
}

}  // namespace assetgen
