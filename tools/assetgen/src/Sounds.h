#pragma once
// The sound library, synthesised: every sound is built from oscillators, noise and envelopes with
// fixed seeds, and rendered to the exact rate, sample size and byte length the game expects.
#include <cstdint>
#include <vector>

#include "Catalogue.h"

namespace assetgen {

// The data chunk bytes of the sound: unsigned 8-bit or signed 16-bit little-endian samples.
std::vector<std::uint8_t> SynthesiseSound(const SoundEntry& entry);

}  // namespace assetgen
