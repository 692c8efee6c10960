/*
 * Builds the game's sound effects from sines and noise and writes them as WAV files. Each recipe
 * creates a Buffer of fixed length, lets Partial, Glide, Note and Noise add their layers into it,
 * and passes it to Finish, which sets the final loudness. Synthesize chooses the recipe for a
 * kind, FileName gives its file name, and WriteWav stores the samples. The noise and the random
 * layers use fixed seeds, so repeated runs of one build give the same sounds.
 */
#include "platform/audio/SfxSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>

namespace rs {

namespace {

constexpr double kTau = 6.283185307179586;
constexpr double kRate = SfxSynth::kSampleRate;

// The mono mix that the layers add into. At turns seconds into a sample index and limits it to the
// buffer, so a layer that starts early or runs past the end is cut instead of writing outside.
struct Buffer {
  std::vector<float> s;
  explicit Buffer(double seconds) : s(static_cast<size_t>(seconds * kRate), 0.0f) {}
  size_t At(double t) const { return std::min(s.size(), static_cast<size_t>(std::max(0.0, t) * kRate)); }
};

// `seconds` is a time constant, not a length: after that time the level has dropped to about 37
// percent, after twice that to about 14.
double Decay(double t, double seconds) { return std::exp(-t / seconds); }

// A bell-like partial: a sine with a sharp attack and an exponential tail.
void Partial(Buffer& b, double start, double freq, double amp, double decay, double length) {
  const size_t from = b.At(start);
  const size_t to = b.At(start + length);
  for (size_t i = from; i < to; ++i) {
    const double t = static_cast<double>(i - from) / kRate;
    // The 3 ms ramp keeps the start from clicking.
    const double attack = std::min(1.0, t / 0.003);
    b.s[i] += static_cast<float>(amp * attack * Decay(t, decay) * std::sin(kTau * freq * t));
  }
}

// A sine whose frequency glides exponentially from f0 to f1, with a gentle envelope.
void Glide(Buffer& b, double start, double length, double f0, double f1, double amp, double harmonics) {
  const size_t from = b.At(start);
  const size_t to = b.At(start + length);
  double phase = 0.0;
  for (size_t i = from; i < to; ++i) {
    const double t = static_cast<double>(i - from) / kRate;
    const double u = t / length;
    // Equal times give equal musical intervals, so halfway through a glide from 110 to 45 Hz the
    // frequency is about 70 Hz, not 77.5. Both frequencies have to be above zero.
    const double f = f0 * std::pow(f1 / f0, u);
    // The phase is summed sample by sample because the frequency changes; computing it as
    // frequency times time would bend the pitch wrongly.
    phase += kTau * f / kRate;
    const double env = std::min(1.0, t / 0.01) * std::pow(1.0 - u, 1.5);
    const double tone = std::sin(phase) + harmonics * std::sin(2.0 * phase) * 0.5 + harmonics * std::sin(3.0 * phase) * 0.25;
    b.s[i] += static_cast<float>(amp * env * tone);
  }
}

// A soft square-ish note (odd harmonics) with vibrato, for the jingles.
void Note(Buffer& b, double start, double length, double freq, double amp, double vibrato) {
  const size_t from = b.At(start);
  const size_t to = b.At(start + length);
  double phase = 0.0;
  for (size_t i = from; i < to; ++i) {
    const double t = static_cast<double>(i - from) / kRate;
    // The vibrato swings 5.5 times a second and fades in over 0.15 s, so a note starts on pitch. A
    // depth of 0.02 on 329.63 Hz moves it by about 6.6 Hz each way.
    const double f = freq * (1.0 + vibrato * std::sin(kTau * 5.5 * t) * std::min(1.0, t / 0.15));
    phase += kTau * f / kRate;
    // The note rises in 10 ms, falls in its last 60 ms, and starts at full strength before
    // settling towards three quarters of it.
    const double env = std::min(1.0, t / 0.01) * std::min(1.0, (length - t) / 0.06) * (0.75 + 0.25 * Decay(t, 0.2));
    const double tone = std::sin(phase) + std::sin(3.0 * phase) / 5.0 + std::sin(5.0 * phase) / 12.0;
    b.s[i] += static_cast<float>(amp * env * tone);
  }
}

// Noise through a one-pole band (low-passed at `low`, high-passed at `high`), shaped by `env`.
template <class Env>
void Noise(Buffer& b, double start, double length, uint32_t seed, double lowHz, double highHz, Env env) {
  // Every call starts its own generator, so layers given the same seed would carry identical
  // noise.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> white(-1.0, 1.0);
  const size_t from = b.At(start);
  const size_t to = b.At(start + length);
  double lp = 0.0;
  double hpState = 0.0;
  for (size_t i = from; i < to; ++i) {
    const double t = static_cast<double>(i - from) / kRate;
    const double u = t / length;
    // lowHz is the cutoff of the low-pass and highHz that of the high-pass, so lowHz is normally
    // the larger of the two, as in 6000 and 800.
    const double aLow = 1.0 - std::exp(-kTau * lowHz / kRate);
    const double aHigh = 1.0 - std::exp(-kTau * highHz / kRate);
    lp += aLow * (white(rng) - lp);
    hpState += aHigh * (lp - hpState);
    // hpState follows the slow part of the signal, and subtracting it leaves the band between the
    // two cutoffs.
    b.s[i] += static_cast<float>((lp - hpState) * env(t, u));
  }
}

// Scales the mix so that its loudest sample is at `peak` before the fades, which makes the
// amplitudes in a recipe matter only relative to each other. A mix that reaches 1.7 is halved for
// a peak of 0.85. The samples are moved out, so the buffer is not to be used afterwards.
std::vector<float> Finish(Buffer& b, double peak = 0.85) {
  float max = 0.0f;
  for (float v : b.s) max = std::max(max, std::abs(v));
  // A silent buffer gets a gain of 0 instead of a division by zero.
  const float gain = max > 0.0f ? static_cast<float>(peak) / max : 0.0f;
  // The fades last 4 ms but at most a quarter of the sound each, so they cannot overlap. They
  // bring the first and last sample to zero, which prevents clicks.
  const size_t fade = std::min(b.s.size() / 4, static_cast<size_t>(0.004 * kRate));
  for (size_t i = 0; i < b.s.size(); ++i) {
    float edge = 1.0f;
    if (i < fade) edge = static_cast<float>(i) / static_cast<float>(fade);
    if (b.s.size() - i <= fade) edge = std::min(edge, static_cast<float>(b.s.size() - 1 - i) / static_cast<float>(fade));
    b.s[i] *= gain * edge;
  }
  return std::move(b.s);
}

std::vector<float> Coin() {
  Buffer b(0.55);
  Partial(b, 0.0, 987.77, 0.5, 0.05, 0.08);   // B5, a short first strike
  Partial(b, 0.07, 1318.51, 0.7, 0.16, 0.48);  // E6, the ring
  // This partial and the next lie at about two and three times the ring's frequency and die away
  // sooner, so the tone softens as it fades.
  Partial(b, 0.07, 2637.02, 0.18, 0.08, 0.48);
  Partial(b, 0.07, 3955.5, 0.06, 0.04, 0.3);
  return Finish(b);
}

std::vector<float> Pop() {
  Buffer b(0.18);
  Glide(b, 0.0, 0.12, 1100.0, 380.0, 0.8, 0.3);
  Noise(b, 0.0, 0.02, 7, 6000.0, 800.0, [](double, double u) { return 0.6 * (1.0 - u); });
  Partial(b, 0.0, 1560.0, 0.15, 0.02, 0.08);
  return Finish(b, 0.8);
}

std::vector<float> Whoosh() {
  Buffer b(0.42);
  // The squared sine is zero at both ends and largest in the middle, so the noise swells and then
  // recedes.
  Noise(b, 0.0, 0.42, 11, 3500.0, 400.0, [](double, double u) { return std::sin(u * 3.14159) * std::sin(u * 3.14159); });
  Glide(b, 0.0, 0.3, 260.0, 820.0, 0.35, 0.2);
  return Finish(b, 0.75);
}

std::vector<float> Thud() {
  Buffer b(0.3);
  Glide(b, 0.0, 0.28, 110.0, 45.0, 1.0, 0.4);
  Noise(b, 0.0, 0.06, 13, 900.0, 60.0, [](double t, double) { return 1.5 * Decay(t, 0.015); });
  return Finish(b, 0.9);
}

std::vector<float> Clunk() {
  Buffer b(0.5);
  // Inharmonic partials of a wooden chest lid with a metal latch.
  Partial(b, 0.0, 196.0, 0.8, 0.07, 0.4);
  Partial(b, 0.0, 311.0, 0.5, 0.05, 0.4);
  Partial(b, 0.0, 523.0, 0.3, 0.04, 0.3);
  Partial(b, 0.045, 1480.0, 0.25, 0.06, 0.3);  // the latch
  Partial(b, 0.045, 2210.0, 0.12, 0.04, 0.3);
  Noise(b, 0.0, 0.05, 17, 2500.0, 100.0, [](double t, double) { return 1.2 * Decay(t, 0.01); });
  return Finish(b, 0.88);
}

std::vector<float> Fanfare() {
  Buffer b(1.35);
  const double notes[] = {523.25, 659.25, 783.99};  // C5 E5 G5
  // Notes start 0.11 s apart but last 0.14 s, so each overlaps the next by 0.03 s. The held chord
  // enters at 0.33 s, where a fourth note would have started.
  for (int i = 0; i < 3; ++i) Note(b, i * 0.11, 0.14, notes[i], 0.45, 0.0);
  Note(b, 0.33, 0.95, 1046.5, 0.5, 0.006);  // C6, held
  Note(b, 0.33, 0.95, 783.99, 0.22, 0.006);
  Note(b, 0.33, 0.95, 659.25, 0.18, 0.006);
  Partial(b, 0.33, 2093.0, 0.12, 0.3, 0.9);
  return Finish(b, 0.8);
}

// The seed chooses the pitches, onsets, strengths and decays of the shards, so three seeds give
// three different breaks from one recipe. The latest shard ends by 0.71 s, inside the 0.75 s
// buffer.
std::vector<float> Glass(uint32_t seed) {
  Buffer b(0.75);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> freq(2200.0, 8800.0);
  std::uniform_real_distribution<double> onset(0.0, 0.16);
  std::uniform_real_distribution<double> amp(0.08, 0.3);
  std::uniform_real_distribution<double> decay(0.02, 0.12);
  Noise(b, 0.0, 0.09, seed + 1, 12000.0, 2500.0, [](double t, double) { return 1.4 * Decay(t, 0.025); });
  for (int i = 0; i < 26; ++i) Partial(b, onset(rng), freq(rng), amp(rng), decay(rng), 0.55);
  // Small shards settling a moment later.
  for (int i = 0; i < 8; ++i) Partial(b, 0.2 + onset(rng) * 2.0, freq(rng), amp(rng) * 0.4, 0.02, 0.1);
  return Finish(b, 0.8);
}

std::vector<float> LoseJingle() {
  Buffer b(1.55);
  const double notes[] = {392.0, 369.99, 349.23};  // G4 F#4 F4, sliding down
  for (int i = 0; i < 3; ++i) Note(b, i * 0.3, 0.3, notes[i], 0.5, 0.0);
  Note(b, 0.9, 0.62, 329.63, 0.55, 0.02);  // E4 with a sad wobble
  return Finish(b, 0.78);
}

std::vector<float> Zip() {
  Buffer b(0.42);
  Glide(b, 0.0, 0.38, 380.0, 2400.0, 0.6, 0.6);
  Glide(b, 0.03, 0.35, 570.0, 3600.0, 0.25, 0.2);
  // The factor 4u(1 - u) peaks at 1 in the middle, so the hiss reaches 0.25 at most.
  Noise(b, 0.0, 0.38, 19, 8000.0, 1500.0, [](double, double u) { return 0.25 * u * (1.0 - u) * 4.0; });
  return Finish(b, 0.75);
}

std::vector<float> Sizzle() {
  Buffer b(1.05);
  Noise(b, 0.0, 1.05, 23, 9000.0, 2500.0, [](double t, double u) {
    // The level flutters between 0.2 and 1 thirteen times a second, under a 50 ms fade-in and a
    // steady fade-out.
    return (0.6 + 0.4 * std::sin(kTau * 13.0 * t)) * std::min(1.0, t / 0.05) * (1.0 - u);
  });
  // Crackles: sparse pops of bubbling lava.
  std::mt19937 rng(29);
  std::uniform_real_distribution<double> when(0.0, 0.85);
  for (int i = 0; i < 18; ++i) {
    // The seed changes with i so that the crackles differ from one another.
    Noise(b, when(rng), 0.012, 31 + i, 5000.0, 700.0, [](double t, double) { return 2.2 * Decay(t, 0.003); });
  }
  Glide(b, 0.0, 0.5, 180.0, 90.0, 0.25, 0.5);
  return Finish(b, 0.75);
}

// Writes the lowest byte first, whatever the machine's own byte order: 0x1234 in two bytes goes
// out as 34 12.
void PutLe(std::ofstream& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

// A new kind needs an entry here as well as a case in FileName and in Synthesize. The three lists
// are kept separately.
const std::vector<SfxKind>& SfxSynth::All() {
  static const std::vector<SfxKind> all{SfxKind::CoinHit,     SfxKind::StackItemPickedUp, SfxKind::Jump,
                                        SfxKind::WallHit,     SfxKind::ChestHit,          SfxKind::EndHit,
                                        SfxKind::GlassBreak1, SfxKind::GlassBreak2,       SfxKind::GlassBreak3,
                                        SfxKind::PlayerLost,  SfxKind::SpeedBoost,        SfxKind::LavaHit};
  return all;
}

const char* SfxSynth::FileName(SfxKind kind) {
  switch (kind) {
    case SfxKind::CoinHit: return "coin_hit.wav";
    case SfxKind::StackItemPickedUp: return "stack_item_picked_up.wav";
    case SfxKind::Jump: return "jump.wav";
    case SfxKind::WallHit: return "wall_hit.wav";
    case SfxKind::ChestHit: return "chest_hit.wav";
    case SfxKind::EndHit: return "end_hit.wav";
    case SfxKind::GlassBreak1: return "glass_break_1.wav";
    case SfxKind::GlassBreak2: return "glass_break_2.wav";
    case SfxKind::GlassBreak3: return "glass_break_3.wav";
    case SfxKind::PlayerLost: return "player_lost.wav";
    case SfxKind::SpeedBoost: return "speed_boost.wav";
    case SfxKind::LavaHit: return "lava_hit.wav";
  }
  // Reached only by a value outside the listed kinds; Synthesize answers such a value with an
  // empty sound.
  return "unknown.wav";
}

std::vector<float> SfxSynth::Synthesize(SfxKind kind) {
  switch (kind) {
    case SfxKind::CoinHit: return Coin();
    case SfxKind::StackItemPickedUp: return Pop();
    case SfxKind::Jump: return Whoosh();
    case SfxKind::WallHit: return Thud();
    case SfxKind::ChestHit: return Clunk();
    case SfxKind::EndHit: return Fanfare();
    case SfxKind::GlassBreak1: return Glass(101);
    case SfxKind::GlassBreak2: return Glass(202);
    case SfxKind::GlassBreak3: return Glass(303);
    case SfxKind::PlayerLost: return LoseJingle();
    case SfxKind::SpeedBoost: return Zip();
    case SfxKind::LavaHit: return Sizzle();
  }
  return {};
}

// Writes 16-bit mono and replaces an existing file. The sizes come before the samples in the
// header, so they are worked out from the sample count first.
bool SfxSynth::WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate,
                        std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
  // data header make 36. With 1000 samples the data is 2000 bytes and this field is 2036.
  PutLe(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, 1, 2);  // mono
  PutLe(out, static_cast<uint32_t>(sampleRate), 4);
  // Bytes per second, which is the rate times the 2 bytes of one mono frame.
  PutLe(out, static_cast<uint32_t>(sampleRate * 2), 4);
  PutLe(out, 2, 2);
  PutLe(out, 16, 2);
  out.write("data", 4);
  PutLe(out, dataBytes, 4);
  for (float v : samples) {
    // Clamping comes before the conversion because a value beyond the 16-bit range would not
    // survive the cast. Full scale maps to 32767 and -32767.
    const auto q = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    PutLe(out, static_cast<uint16_t>(q), 2);
  }
  // Closing flushes what is still buffered, so the check comes after it and also catches a disk
  // that filled up at the end.
  out.close();
  if (!out) {
    error = "failed writing " + path;
    return false;
  }
  return true;
}

}  // namespace rs
