/*
 * Synthesises each game sound into a floating-point buffer, chosen by the entry's index, and turns
 * it into PCM at the entry's bit depth. Short effects are built sample by sample from sines,
 * pulses and filtered noise under exponential envelopes. The two tunes place notes on a grid of
 * eighths into separate instrument buffers, then mix them with a shared reverb send. Every noise
 * source and drum hit gets a fixed seed, and every sound passes through the same final steps in
 * SynthesiseSound.
 */
#include "Sounds.h"

#include <cmath>
#include <stdexcept>

#include "Synth.h"

namespace assetgen {
namespace {

// A bubble: a sine whose pitch rises quickly as it fades, with a soft wet onset.
Buffer Bloop(std::size_t n, double rate, double f0, double f1, double decay, std::uint32_t seed) {
  Buffer b(n, 0.0);
  Noise noise(seed);
  Svf filter;
  filter.Set(900, 2.5, rate);
  double phase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / rate;
    // Pitch glides from f0 toward f1 with a 50 ms time constant: for 380 to 980 Hz it is 380 + 600
    // * 0.63, about 759 Hz, at 50 ms. The phase counts cycles without wrapping, which the sine
    // tolerates.
    const double f = f0 + (f1 - f0) * (1 - std::exp(-t / 0.05));
    phase += f / rate;
    filter.Process(noise.Next());
    // A 4 ms linear attack, then decay with the given time constant; the noise band adds a
    // separate burst that dies in 12 ms.
    const double env = std::min(1.0, t / 0.004) * std::exp(-t / decay);
    const double wet = filter.band * std::exp(-t / 0.012) * 0.35;
    b[i] = env * (std::sin(2 * M_PI * phase) + 0.18 * std::sin(4 * M_PI * phase)) + wet;
  }
  return b;
}

Buffer Bloup2(std::size_t n, double rate) {
  // Two bubbles close together, the second smaller and higher.
  Buffer b = Bloop(n, rate, 380, 980, 0.045, 11);
  const Buffer second = Bloop(n, rate, 620, 1500, 0.03, 12);
  const std::size_t offset = std::size_t(0.055 * rate);
  // The second bubble starts 55 ms later, 1212 samples at 22050 Hz, and whatever of it falls past
  // n is dropped.
  for (std::size_t i = 0; i + offset < n; ++i) b[i + offset] += 0.55 * second[i];
  return b;
}

Buffer Cloc(std::size_t n, double rate) {
  // A tongue click: a short knock with a hollow resonance.
  Buffer b(n, 0.0);
  Noise noise(21);
  Svf filter;
  filter.Set(2400, 4, rate);
  double phase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / rate;
    // Pitch falls from 900 Hz at the onset toward 520 Hz with a 10 ms constant, under a 0.8 ms
    // attack, while the noise burst dies in about 4 ms.
    const double f = 520 + 380 * std::exp(-t / 0.01);
    phase += f / rate;
    filter.Process(noise.Next() * std::exp(-t / 0.004));
    b[i] = std::sin(2 * M_PI * phase) * std::exp(-t / 0.022) * std::min(1.0, t / 0.0008) +
           filter.band * 0.8;
  }
  return b;
}

Buffer SelectBlip(std::size_t n, double rate) {
  // Two clear notes a fifth apart.
  Buffer b(n, 0.0);
  double phase = 0;
  Svf filter;
  filter.Set(4000, 0.7, rate);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / rate;
    const double f = t < 0.045 ? MidiFrequency(81) : MidiFrequency(88);
    // The phase is kept in 0..1 and shared across the note change at 45 ms, so the waveform does
    // not jump there.
    phase = std::fmod(phase + f / rate, 1.0);
    filter.Process(0.5 * Pulse(phase, f / rate, 0.5) + 0.8 * std::sin(2 * M_PI * phase));
    // local restarts at 45 ms, so the second note gets its own 3 ms attack and a shorter 35 ms
    // decay.
    const double local = t < 0.045 ? t : t - 0.045;
    const double env = std::min(1.0, local / 0.003) * std::exp(-local / (t < 0.045 ? 0.05 : 0.035));
    b[i] = filter.low * env;
  }
  return b;
}

Buffer Clac(std::size_t n, double rate) {
  // A firm wooden clack with a chime that rings out in a small room.
  Buffer dry(n, 0.0);
  Noise noise(31);
  Svf filter;
  filter.Set(1700, 3, rate);
  double p1 = 0, p2 = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / rate;
    p1 += 1180 / rate;
    // The low partial starts at 280 Hz and settles to 140 Hz with a 20 ms constant; the 1180 Hz
    // partial and the noise burst make the knock.
    p2 += 140 * (1 + std::exp(-t / 0.02)) / rate;
    filter.Process(noise.Next() * std::exp(-t / 0.006));
    dry[i] = 0.7 * std::sin(2 * M_PI * p1) * std::exp(-t / 0.03) +
             0.8 * std::sin(2 * M_PI * p2) * std::exp(-t / 0.05) + 1.2 * filter.band;
  }
  Bell(dry, rate, 0.0, 0.7, 84, 0.35, 2.0, 1.5);
  Bell(dry, rate, 0.0, 0.7, 91, 0.2, 2.0, 1.2);
  // The reverb is taken from the dry sound with both bells already added, then mixed back into it
  // at 0.9.
  const Buffer wet = Reverb(dry, rate, 0.78, 0.4);
  Mix(dry, wet, 0.9);
  return dry;
}

Buffer ClacLeg(std::size_t n, double rate) {
  // A light wooden tick and its short echo.
  Buffer b(n, 0.0);
  Noise noise(41);
  Svf filter;
  filter.Set(3000, 5, rate);
  double phase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / rate;
    phase += 1750 / rate;
    filter.Process(noise.Next() * std::exp(-t / 0.003));
    b[i] =
        std::sin(2 * M_PI * phase) * std::exp(-t / 0.018) * std::min(1.0, t / 0.0005) + filter.band;
  }
  Echo(b, rate, 0.07, 0.3, 2);
  return b;
}

// The level-start tune: four bars of eighth notes at 160 beats a minute.
Buffer StartJingle(std::size_t n, double rate) {
  // At 160 beats a minute a quarter lasts 60 / 160 = 0.375 s, so an eighth is 0.1875 s; every time
  // below is a count of eighths times e.
  const double e = 0.1875;  // one eighth
  Buffer lead(n, 0.0), bass(n, 0.0), drums(n, 0.0), chords(n, 0.0);
  struct Note {
    double at, length;
    int midi;
  };
  const Note melody[] = {{0, 1, 72},  {1, 1, 76},  {2, 1, 79},  {3, 1, 84},  {4, 1, 83},
                         {5, 1, 79},  {6, 1, 81},  {7, 1, 83},  {8, 2, 84},  {10, 1, 81},
                         {11, 1, 84}, {12, 2, 86}, {14, 1, 83}, {15, 1, 86}, {16, 6, 84}};
  // Notes sound for 92% of their length (bass 90%) so repeated notes stay separate: {8, 2, 84}
  // starts at 1.5 s and lasts 0.345 s.
  for (const Note& m : melody) Lead(lead, rate, m.at * e, m.length * e * 0.92, m.midi, 0.5);
  Bell(lead, rate, 16 * e, 2.0, 96, 0.22, 3.5, 1.5);
  const Note bassLine[] = {{0, 2, 48},  {2, 2, 48},  {4, 2, 52},  {6, 2, 55}, {8, 2, 41},
                           {10, 2, 45}, {12, 2, 43}, {14, 2, 47}, {16, 6, 36}};
  for (const Note& b : bassLine) Bass(bass, rate, b.at * e, b.length * e * 0.9, b.midi, 0.55);
  const int chordNotes[3][3] = {{60, 64, 67}, {60, 65, 69}, {62, 67, 71}};
  for (int step = 0; step < 16; ++step) {
    // Steps 0-7 use the first triad, 8-11 the second and 12-15 the third; only odd steps, the
    // off-beats, play it.
    const int* chord = chordNotes[step < 8 ? 0 : step < 12 ? 1 : 2];
    if (step % 2 == 1) {
      for (int k = 0; k < 3; ++k) EPiano(chords, rate, step * e, e * 0.7, chord[k], 0.16);
    }
  }
  for (int k : {60, 64, 67, 72}) EPiano(chords, rate, 16 * e, 6 * e, k, 0.18);
  // A kick falls every fourth eighth from 0 and a snare every fourth from 2. The hi-hat plays on
  // every eighth, louder on odd ones. Each hit gets its own seed.
  for (int step = 0; step < 16; ++step) {
    if (step % 4 == 0) Kick(drums, rate, step * e, 0.9);
    if (step % 4 == 2) Snare(drums, rate, step * e, 0.55, 100 + step);
    HiHat(drums, rate, step * e, step % 2 ? 0.22 : 0.12, 0.025, 200 + step);
  }
  // A fill of four snares 0.75 eighth apart, at eighths 13, 13.75, 14.5 and 15.25, rising from 0.3
  // to 0.54.
  for (int k = 0; k < 4; ++k) Snare(drums, rate, (13 + k * 0.75) * e, 0.3 + 0.08 * k, 300 + k);
  Kick(drums, rate, 16 * e, 1.0);
  Crash(drums, rate, 16 * e, 0.5, 400);

  Buffer mix(n, 0.0);
  Mix(mix, lead, 1.0);
  Mix(mix, bass, 0.9);
  Mix(mix, chords, 1.0);
  Mix(mix, drums, 0.8);
  // Only lead and chords feed the reverb, so bass and drums stay dry.
  Buffer send = lead;
  Mix(send, chords, 1.0);
  Mix(mix, Reverb(send, rate, 0.8, 0.35), 0.45);
  FadeEdges(mix, rate, 0.002, 0.5);
  return mix;
}

Buffer DrumRoll(std::size_t n, double rate) {
  // A snare roll that swells, then a full hit with a cymbal.
  Buffer b(n, 0.0);
  double t = 0;
  int stroke = 0;
  // Strokes start 50 ms apart and close to 38 ms as t nears 1.02 s. Meanwhile the level swells
  // from 0.25 toward 0.85, and every odd stroke is 15% softer.
  while (t < 1.02) {
    const double swell = 0.25 + 0.6 * (t / 1.02);
    Snare(b, rate, t, swell * (stroke % 2 ? 0.85 : 1.0), 500 + stroke);
    t += 0.05 - 0.012 * (t / 1.02);
    ++stroke;
  }
  Kick(b, rate, 1.06, 1.4);
  Snare(b, rate, 1.06, 1.1, 999);
  Crash(b, rate, 1.06, 0.9, 998);
  FadeEdges(b, rate, 0.001, 0.12);
  return b;
}

Buffer Skip(std::size_t n, double rate) {
  // "Uh-oh": two soft falling notes.
  Buffer b(n, 0.0);
  double phase = 0;
  Svf filter;
  filter.Set(2200, 0.8, rate);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / rate;
    const bool second = t >= 0.11;
    const double local = second ? t - 0.11 : t;
    // The first note starts half a semitone sharp and settles onto 76 within about 20 ms. The
    // second, from 110 ms, slides from 72 down to 69 over 150 ms; the shared, wrapped phase keeps
    // the waveform continuous at the change.
    const double note =
        second ? 72 - 3 * std::min(1.0, local / 0.15) : 76 + 0.5 * std::exp(-local / 0.02);
    const double f = MidiFrequency(note);
    phase = std::fmod(phase + f / rate, 1.0);
    filter.Process(0.6 * Pulse(phase, f / rate, 0.35) + 0.6 * std::sin(2 * M_PI * phase));
    const double env = std::min(1.0, local / 0.006) * std::exp(-local / (second ? 0.09 : 0.06));
    b[i] = filter.low * env;
  }
  return b;
}

Buffer Wildeep(std::size_t n, double rate) {
  // A quick rising chirp.
  Buffer b(n, 0.0);
  double phase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / rate;
    // The frequency rises linearly over the whole buffer, from 1300 Hz at the start to just under
    // 2400 Hz at the last sample.
    const double f = 1300 + 1100 * (t / (n / rate));
    phase += f / rate;
    const double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.03);
    b[i] = env * (std::sin(2 * M_PI * phase) + 0.2 * std::sin(6 * M_PI * phase));
  }
  return b;
}

Buffer Loudzen(std::size_t n, double rate) {
  // A soft low gong.
  Buffer b(n, 0.0);
  Bell(b, rate, 0, double(n) / rate, 45, 0.6, 1.41, 2.5);
  Bell(b, rate, 0, double(n) / rate, 57, 0.25, 2.76, 1.5);
  FadeEdges(b, rate, 0.003, 0.3);
  return b;
}

// The title tune: sixteen bars at 107 beats a minute (one bar is 2.24 s): two bars of groove, a
// tune of eight bars, four bars of bridge and two of close, fading away.
Buffer TitleMusic(std::size_t n, double rate) {
  // An eighth of 0.28 s makes a quarter 0.56 s (60 / 0.56, about 107 beats a minute) and a bar
  // 2.24 s. A note at bar b, eighth k starts at b * 2.24 + k * 0.28 s: {9, 0, 6, 84} starts at
  // 20.16 s and sounds for 6 * 0.28 * 0.9 = 1.512 s.
  const double e = 0.28;  // one eighth
  const double bar = 8 * e;
  Buffer lead(n, 0.0), bass(n, 0.0), drums(n, 0.0), keys(n, 0.0), pad(n, 0.0);

  // Chords per bar (root for the bass, then the voicing).
  struct Chord {
    int root;
    int notes[3];
  };
  const Chord C{36, {60, 64, 67}}, Am{45, {57, 60, 64}}, F{41, {57, 60, 65}}, G{43, {59, 62, 67}},
      Em{40, {59, 64, 67}};
  // Bars 9 and 15 change chord half way.
  const Chord bars[16][2] = {{C, C},   {Am, Am}, {C, C}, {Am, Am}, {F, F}, {G, G},
                             {C, C},   {Am, Am}, {F, G}, {C, C},   {F, F}, {G, G},
                             {Em, Em}, {Am, Am}, {F, G}, {C, C}};
  for (int b = 0; b < 16; ++b) {
    for (int half = 0; half < 2; ++half) {
      const Chord& chord = bars[b][half];
      // Each half bar of four eighths takes its own chord; in bars with a single chord, both
      // halves repeat it.
      const double t0 = b * bar + half * 4 * e;
      // Bass: a bouncing line of root, octave and fifth.
      const int pattern[4] = {0, 12, 7, 12};
      for (int k = 0; k < 4; ++k) {
        // In the second half of bar 15 the bass plays only the root, held for four eighths.
        if (b == 15 && half == 1 && k > 0) break;
        const double length = (b == 15 && half == 1) ? 4 * e : e * 0.8;
        Bass(bass, rate, t0 + k * e, length, chord.root + pattern[k], k == 0 ? 0.6 : 0.45);
      }
      // Off-beat chord stabs.
      for (int k = 0; k < 4; ++k) {
        if (b == 15 && half == 1) break;
        // Stabs start one eighth after each bass note, and the pad holds the chord an octave up
        // for the half bar.
        for (int note : chord.notes) EPiano(keys, rate, t0 + k * e + e, e * 0.5, note, 0.08);
      }
      for (int note : chord.notes) Pad(pad, rate, t0, 4 * e * 0.98, note + 12, 0.05);
    }
  }
  // Final chord.
  for (int note : {60, 64, 67, 72}) EPiano(keys, rate, 15 * bar + 4 * e, 4 * e, note, 0.1);

  // Drums.
  for (int b = 0; b < 16; ++b) {
    const double t0 = b * bar;
    const bool last = b == 15;
    for (int k = 0; k < 8; ++k) {
      const double t = t0 + k * e;
      if (last && k >= 4) break;
      // A kick falls on eighths 0 and 4, plus 5 in odd bars. From bar 2 a quieter hat falls
      // between each pair of eighths, and bars 3, 7, 11 and 15 add a fill at eighth 7.5. Seeds
      // combine bar and eighth, so no two hits share one.
      if (k == 0 || k == 4 || (k == 5 && b % 2 == 1)) Kick(drums, rate, t, 0.8);
      if (k == 2 || k == 6) Snare(drums, rate, t, 0.38, 1000 + b * 8 + k);
      HiHat(drums, rate, t, k % 2 ? 0.2 : 0.11, 0.02, 2000 + b * 8 + k);
      if (b >= 2) HiHat(drums, rate, t + e / 2, 0.07, 0.015, 3000 + b * 8 + k);
    }
    if (b % 4 == 3) {
      HiHat(drums, rate, t0 + 7.5 * e, 0.15, 0.12, 4000 + b);
      Snare(drums, rate, t0 + 7.5 * e, 0.2, 4100 + b);
    }
    if (b == 2 || b == 10) Crash(drums, rate, t0, 0.16, 5000 + b);
  }
  Kick(drums, rate, 15 * bar + 4 * e, 0.8);
  Crash(drums, rate, 15 * bar + 4 * e, 0.14, 5100);

  // The tune, in eighths: bar, start, length, note.
  struct Note {
    int bar;
    double at, length;
    int midi;
  };
  const Note tune[] = {
      // A
      {2, 0, 1, 76},
      {2, 1, 1, 79},
      {2, 2, 2, 84},
      {2, 4, 1, 83},
      {2, 5, 1, 79},
      {2, 6, 2, 76},
      {3, 0, 2, 81},
      {3, 2, 1, 84},
      {3, 3, 1, 81},
      {3, 4, 3, 76},
      {4, 0, 1, 77},
      {4, 1, 1, 81},
      {4, 2, 2, 84},
      {4, 4, 1, 86},
      {4, 5, 1, 84},
      {4, 6, 2, 81},
      {5, 0, 3, 79},
      {5, 3, 1, 77},
      {5, 4, 1, 76},
      {5, 5, 1, 74},
      {5, 6, 2, 71},
      // A'
      {6, 0, 1, 76},
      {6, 1, 1, 79},
      {6, 2, 2, 84},
      {6, 4, 1, 83},
      {6, 5, 1, 79},
      {6, 6, 2, 76},
      {7, 0, 2, 81},
      {7, 2, 1, 84},
      {7, 3, 1, 81},
      {7, 4, 2, 88},
      {7, 6, 1, 86},
      {7, 7, 1, 84},
      {8, 0, 1, 81},
      {8, 1, 1, 84},
      {8, 2, 2, 89},
      {8, 4, 2, 86},
      {8, 6, 1, 83},
      {8, 7, 1, 79},
      {9, 0, 6, 84},
      // B
      {10, 0, 3, 81},
      {10, 3, 1, 79},
      {10, 4, 2, 77},
      {10, 6, 2, 81},
      {11, 0, 3, 83},
      {11, 3, 1, 81},
      {11, 4, 2, 79},
      {11, 6, 2, 83},
      {12, 0, 2, 79},
      {12, 2, 2, 76},
      {12, 4, 2, 83},
      {12, 6, 2, 79},
      {13, 0, 4, 81},
      {13, 4, 2, 84},
      {13, 6, 2, 88},
      // Close
      {14, 0, 2, 84},
      {14, 2, 1, 81},
      {14, 3, 1, 77},
      {14, 4, 2, 86},
      {14, 6, 1, 83},
      {14, 7, 1, 79},
      {15, 0, 8, 84},
  };
  for (const Note& m : tune) {
    Lead(lead, rate, m.bar * bar + m.at * e, m.length * e * 0.9, m.midi, 0.42);
  }
  // A bell answers the tune in the bridge, and a little arpeggio opens the piece.
  for (int b = 10; b < 14; ++b) {
    // Top note of the bar's first chord, two octaves up: bar 10 is F, so 65 + 24 = 89.
    Bell(keys, rate, b * bar + 7 * e, 1.0, bars[b][0].notes[2] + 24, 0.08);
  }
  const int opening[8] = {72, 76, 79, 84, 81, 76, 72, 69};
  for (int b = 0; b < 2; ++b) {
    for (int k = 0; k < 8; ++k) {
      Bell(keys, rate, b * bar + k * e, 0.6, opening[k] - (b == 1 && k >= 4 ? 0 : 0), 0.1, 4.0,
           1.2);
    }
  }
  Echo(lead, rate, 3 * e, 0.28, 3);

  Buffer mix(n, 0.0);
  Mix(mix, lead, 1.0);
  Mix(mix, bass, 0.85);
  Mix(mix, keys, 1.0);
  Mix(mix, pad, 1.0);
  Mix(mix, drums, 0.75);
  Buffer send = lead;
  Mix(send, keys, 1.0);
  Mix(send, pad, 1.0);
  Mix(mix, Reverb(send, rate, 0.82, 0.35), 0.4);
  // tanh soft-clips the whole mix: 0.1 becomes about 0.119, 1.0 becomes 0.834, and no sample
  // reaches 1.
  for (double& v : mix) v = std::tanh(v * 1.2);
  FadeEdges(mix, rate, 0.01, 3.0);
  return mix;
}

}  // namespace

std::vector<std::uint8_t> SynthesiseSound(const SoundEntry& entry) {
  // Sample count from the byte size: 22050 bytes at 16 bits give 11025 samples.
  const std::size_t n = std::size_t(entry.dataBytes / (entry.bits / 8));
  const double rate = entry.rate;
  Buffer b;
  switch (entry.index) {
    case 0:
      b = Bloup2(n, rate);
      break;
    case 1:
      b = Cloc(n, rate);
      break;
    case 2:
      b = SelectBlip(n, rate);
      break;
    case 3:
      b = Bloop(n, rate, 210, 620, 0.06, 13);
      break;
    case 4:
      b = Clac(n, rate);
      break;
    case 5:
      b = ClacLeg(n, rate);
      break;
    case 6:
      b = StartJingle(n, rate);
      break;
    case 7:
      b = DrumRoll(n, rate);
      break;
    case 8:
      b = Skip(n, rate);
      break;
    case 9:
      b = Wildeep(n, rate);
      break;
    case 10:
      b = Loudzen(n, rate);
      break;
    case 11:
      b = TitleMusic(n, rate);
      break;
    default:
      throw std::runtime_error("no sound for index " + std::to_string(entry.index));
  }
  // Whatever the recipe, each buffer gets the same finishing order: DC removal, a short fade at
  // both ends, Normalise with 0.92 for 8-bit entries and 0.85 otherwise, then conversion to PCM.
  RemoveDc(b, rate);
  FadeEdges(b, rate, 0.0005, 0.004);
  Normalise(b, entry.bits == 8 ? 0.92 : 0.85);
  return ToPcm(b, entry.bits);
}

}  // namespace assetgen
