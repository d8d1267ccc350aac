// Synthesises every sound effect and the music loop into WAV files. Deterministic: the same
// build writes the same bytes. Usage: plinkora_soundgen OUTPUT_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// One rate serves the synthesis, the filters and the WAV header, so pitch and length stay right
// when it is changed here.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
using Buffer = std::vector<float>;

// Small deterministic noise source.
struct Noise {
    // Xorshift state. It must not start at zero: shifting and xoring zero gives zero again, and
    // Next would return -1 every time.
    std::uint32_t s = 0x12345678u;
    float Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Dividing by 2^31 maps the 32-bit state onto 0..2, and subtracting 1 centres it, so
        // results lie within -1..1.
        return static_cast<float>(s) / 2147483648.0f - 1.0f;
    }
};

// The cast drops the fraction: 0.002 s is 88.2 samples and becomes 88.
int Samples(double seconds) { return static_cast<int>(seconds * kRate); }

// Attack / decay envelope: linear rise, exponential fall reaching ~-60 dB at `length`.
float Env(double t, double attack, double length) {
    if (t < 0 || t > length) {
        return 0.0f;
    }
    if (t < attack) {
        return static_cast<float>(t / attack);
    }
    // k runs from 0 at the end of the attack to 1 at `length`; halfway, the gain is about 0.032 *
    // 0.975 = 0.031. The 1e-6 floor keeps the division defined when the attack takes up the whole
    // length.
    double k = (t - attack) / std::max(1e-6, length - attack);
    return static_cast<float>(std::exp(-6.9 * k) * (1.0 - k * 0.05));
}

// A voice: frequency sweeps exponentially from f0 to f1 over its length.
void AddTone(Buffer& b, double start, double length, double f0, double f1, float gain, double attack,
             const std::function<float(double)>& wave) {
    // Phase is counted in cycles and summed sample by sample. Taking f * t instead would give the
    // wrong pitch during a sweep, because f itself changes with t.
    double phase = 0.0;
    int first = Samples(start);
    int n = Samples(length);
    // The buffer only grows, and new samples start silent, so voices can be added in any order and
    // overlap without one cutting another short.
    if (static_cast<int>(b.size()) < first + n) {
        b.resize(static_cast<std::size_t>(first + n), 0.0f);
    }
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        // Equal times give equal frequency ratios: a sweep from 300 to 1200 Hz passes 600 Hz at
        // the halfway point, not 750. Both frequencies must be above zero; equal ones hold a
        // steady pitch.
        double f = f0 * std::pow(f1 / f0, t / length);
        phase += f / kRate;
        // Only the fraction of the phase reaches `wave`, so the wave shapes can count on 0 <= p <
        // 1. Voices are summed, and the total may pass 1.0 here because Normalise scales it down
        // before it is written.
        b[static_cast<std::size_t>(first + i)] += gain * Env(t, attack, length) * wave(phase - std::floor(phase));
    }
}

float Sine(double p) { return static_cast<float>(std::sin(2 * kPi * p)); }
// Rises from -1 at p = 0 to 1 at p = 0.5 and falls back to -1. It starts at its lowest point
// rather than at zero, so the attack of Env is what keeps the onset from jumping.
float Triangle(double p) { return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p); }
// tanh flattens the sine's peaks towards a square without hard corners. The top level is tanh(3) *
// 0.8, about 0.8.
float SoftSquare(double p) { return static_cast<float>(std::tanh(3.0 * std::sin(2 * kPi * p)) * 0.8); }

// FM bell: carrier with an inharmonic modulator that fades faster than the tone.
void AddBell(Buffer& b, double start, double length, double f, float gain) {
    int first = Samples(start);
    int n = Samples(length);
    if (static_cast<int>(b.size()) < first + n) {
        b.resize(static_cast<std::size_t>(first + n), 0.0f);
    }
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        // The modulation depth sets how many overtones are heard. It falls from 2.5 to about 0.12
        // after half a second, so the strike is bright and the tail is close to a pure sine.
        double index = 2.5 * std::exp(-t * 6.0);
        // The pitch is constant, so the phase can come straight from t and needs no running sum as
        // in AddTone. The 3.5 ratio puts the sidebands off the harmonics of f, which gives the
        // metallic colour.
        double mod = std::sin(2 * kPi * f * 3.5 * t) * index;
        b[static_cast<std::size_t>(first + i)] +=
            gain * Env(t, 0.002, length) * static_cast<float>(std::sin(2 * kPi * f * t + mod));
    }
}

// Each call takes its own seed and starts its own generator, so a burst sounds the same whatever
// was added before it. The seed must be nonzero.
void AddNoise(Buffer& b, double start, double length, float gain, double attack, double cutoff, std::uint32_t seed) {
    Noise noise{seed};
    int first = Samples(start);
    int n = Samples(length);
    if (static_cast<int>(b.size()) < first + n) {
        b.resize(static_cast<std::size_t>(first + n), 0.0f);
    }
    // `a` is the share of the gap to the input that is closed on each sample. At 3000 Hz it is 1 -
    // exp(-0.427), about 0.35; a higher cutoff brings it nearer to 1 and lets more treble through.
    double a = 1.0 - std::exp(-2 * kPi * cutoff / kRate);  // one-pole low-pass
    double y = 0.0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        y += a * (noise.Next() - y);
        b[static_cast<std::size_t>(first + i)] += gain * Env(t, attack, length) * static_cast<float>(y);
    }
}

// Filters the whole buffer in place with the same one-pole step as AddNoise. It affects what has
// been mixed so far, so voices added after the call keep their full treble.
void LowPass(Buffer& b, double cutoff) {
    double a = 1.0 - std::exp(-2 * kPi * cutoff / kRate);
    double y = 0.0;
    for (float& s : b) {
        y += a * (s - y);
        s = static_cast<float>(y);
    }
}

// Short fades at both ends so no clip starts or stops with a click.
void Fade(Buffer& b, double in = 0.002, double out = 0.01) {
    // A clip shorter than a fade limits the fade to its own length. An empty one gives zero, and
    // then neither loop runs nor divides.
    int ni = std::min<int>(Samples(in), static_cast<int>(b.size()));
    int no = std::min<int>(Samples(out), static_cast<int>(b.size()));
    for (int i = 0; i < ni; ++i) {
        b[static_cast<std::size_t>(i)] *= static_cast<float>(i) / ni;
    }
    for (int i = 0; i < no; ++i) {
        // Counts back from the last sample, which is multiplied by 0 and so ends the clip on exact
        // silence.
        b[b.size() - 1 - static_cast<std::size_t>(i)] *= static_cast<float>(i) / no;
    }
}

// Every effect shares one loudness; no clip peaks above -1 dBFS.
void Normalise(Buffer& b, double rmsDb) {
    double sum = 0.0;
    int active = 0;
    float peak = 0.0f;
    for (float s : b) {
        peak = std::max(peak, std::fabs(s));
    }
    for (float s : b) {
        // Samples at or below 5% of the peak are left out of the average. Otherwise a long quiet
        // tail would lower the RMS and make that clip be turned up more than a short one.
        if (std::fabs(s) > peak * 0.05f) {
            sum += static_cast<double>(s) * s;
            ++active;
        }
    }
    // A silent or empty buffer has no level to scale from, and leaving here avoids dividing by
    // zero below.
    if (active == 0 || peak <= 0.0f) {
        return;
    }
    double rms = std::sqrt(sum / active);
    double gain = std::pow(10.0, rmsDb / 20.0) / rms;
    const double ceiling = std::pow(10.0, -1.0 / 20.0);
    // The ceiling wins over the loudness target. At -16 dB the target RMS is about 0.158 and the
    // ceiling about 0.891, so a clip whose peak is more than 5.6 times its RMS ends up quieter
    // than the rest.
    gain = std::min(gain, ceiling / peak);
    for (float& s : b) {
        s = static_cast<float>(s * gain);
    }
}

bool WriteWav(const std::filesystem::path& path, const Buffer& b) {
    std::ofstream out(path, std::ios::binary);
    // Numbers are written in the machine's own byte order, which matches the little-endian fields
    // of WAV on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    std::uint32_t bytes = static_cast<std::uint32_t>(b.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size covers what follows it: 4 bytes of "WAVE", 24 of format chunk and 8 of data
    // header make 36, plus the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    // Bytes per second, then bytes per frame and bits per sample. All three follow from 16-bit
    // mono and must change together with the sample type.
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (float s : b) {
        // The clamp comes before the conversion so that an over-range sample saturates instead of
        // wrapping round. Full scale is 32767 on both sides.
        auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        u16(static_cast<std::uint16_t>(v));
    }
    // A stream that failed to open ignores the writes and stays failed, so one test here covers
    // opening and writing.
    return static_cast<bool>(out);
}

// Equal temperament with note 69 at 440 Hz: 12 steps up doubles it, so 81 gives 880 Hz.
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// `name` becomes the output file name without its extension, and `make` mixes the sound into the
// empty buffer that main hands it.
struct Effect {
    const char* name;
    std::function<void(Buffer&)> make;
};

// Each recipe gives times in seconds and relative gains; main sets the final level, so gains only
// balance the voices within one clip. Order matters around LowPass: skillBall filters its sweep
// first and then adds a bell that stays bright.
std::vector<Effect> Effects() {
    return {
        {"addBall50", [](Buffer& b) { for (int k = 0; k < 4; ++k) AddBell(b, k * 0.06, 0.35, Midi(72 + k * 4), 0.5f); }},
        {"addBallTouch", [](Buffer& b) { AddBell(b, 0, 0.18, Midi(84), 0.6f); AddTone(b, 0, 0.08, 900, 1500, 0.3f, 0.002, Sine); }},
        {"ballCollect", [](Buffer& b) { AddTone(b, 0, 0.35, 300, 1200, 0.6f, 0.02, Triangle); AddNoise(b, 0, 0.3, 0.15f, 0.05, 3000, 7); }},
        {"boom", [](Buffer& b) { AddTone(b, 0, 0.6, 120, 38, 0.9f, 0.003, Sine); AddNoise(b, 0, 0.5, 0.6f, 0.002, 900, 11); }},
        {"boxPopup", [](Buffer& b) { AddTone(b, 0, 0.2, 400, 800, 0.5f, 0.005, Triangle); AddBell(b, 0.08, 0.3, Midi(79), 0.4f); }},
        {"brickArray", [](Buffer& b) { for (int k = 0; k < 3; ++k) AddTone(b, k * 0.05, 0.08, 500 + k * 80, 420 + k * 80, 0.5f, 0.001, Triangle); }},
        {"brickBlast", [](Buffer& b) { AddNoise(b, 0, 0.35, 0.8f, 0.001, 2500, 13); AddTone(b, 0, 0.25, 300, 90, 0.5f, 0.002, Sine); }},
        {"brickDown", [](Buffer& b) { AddTone(b, 0, 0.16, 220, 140, 0.7f, 0.002, Sine); AddNoise(b, 0, 0.06, 0.2f, 0.001, 1500, 17); }},
        {"brickExplosion", [](Buffer& b) { AddTone(b, 0, 0.12, 1400, 500, 0.6f, 0.001, Triangle); AddNoise(b, 0, 0.15, 0.4f, 0.001, 5000, 19); }},
        {"brickImpact", [](Buffer& b) { AddTone(b, 0, 0.07, 700, 520, 0.8f, 0.0008, Triangle); AddNoise(b, 0, 0.02, 0.25f, 0.0005, 4000, 23); LowPass(b, 5000); }},
        {"brickImpact_useSkill", [](Buffer& b) { AddTone(b, 0, 0.09, 900, 650, 0.7f, 0.0008, Triangle); AddBell(b, 0, 0.12, Midi(88), 0.3f); }},
        {"buffTouch", [](Buffer& b) { AddBell(b, 0, 0.2, Midi(81), 0.6f); }},
        {"button", [](Buffer& b) { AddTone(b, 0, 0.05, 1800, 1200, 0.6f, 0.0008, Sine); LowPass(b, 6000); }},
        {"chestOpen", [](Buffer& b) { AddNoise(b, 0, 0.2, 0.4f, 0.01, 1200, 29); for (int k = 0; k < 3; ++k) AddBell(b, 0.12 + k * 0.08, 0.5, Midi(76 + k * 5), 0.45f); }},
        {"complete", [](Buffer& b) { const int n[] = {72, 76, 79, 84}; for (int k = 0; k < 4; ++k) AddBell(b, k * 0.12, 0.9, Midi(n[k]), 0.45f); }},
        {"death", [](Buffer& b) { AddTone(b, 0, 0.9, 330, 110, 0.6f, 0.01, SoftSquare); LowPass(b, 1800); }},
        {"dynamite", [](Buffer& b) { AddNoise(b, 0, 0.25, 0.4f, 0.05, 6000, 31); AddTone(b, 0.2, 0.6, 100, 35, 0.9f, 0.002, Sine); AddNoise(b, 0.2, 0.5, 0.6f, 0.002, 800, 37); }},
        {"energyGathering", [](Buffer& b) { AddTone(b, 0, 0.3, 500, 1400, 0.5f, 0.02, Sine); AddBell(b, 0.22, 0.3, Midi(91), 0.3f); }},
        {"exclamation", [](Buffer& b) { AddBell(b, 0, 0.4, Midi(84), 0.5f); AddBell(b, 0.1, 0.5, Midi(91), 0.4f); }},
        {"failed", [](Buffer& b) { const int n[] = {67, 63, 60}; for (int k = 0; k < 3; ++k) AddTone(b, k * 0.22, 0.5, Midi(n[k]), Midi(n[k]) * 0.98, 0.5f, 0.01, Triangle); }},
        {"gemFull", [](Buffer& b) { for (int k = 0; k < 5; ++k) AddBell(b, k * 0.05, 0.4, Midi(84 + k * 2), 0.35f); }},
        {"gemstoneLanding", [](Buffer& b) { AddBell(b, 0, 0.3, Midi(88), 0.6f); }},
        {"guardianBrick", [](Buffer& b) { AddTone(b, 0, 0.25, 180, 260, 0.6f, 0.005, SoftSquare); LowPass(b, 2500); }},
        {"ItemLanding", [](Buffer& b) { AddTone(b, 0, 0.12, 600, 400, 0.6f, 0.001, Triangle); AddBell(b, 0.02, 0.25, Midi(79), 0.35f); }},
        {"laserScatter", [](Buffer& b) { AddTone(b, 0, 0.22, 2400, 300, 0.5f, 0.001, SoftSquare); LowPass(b, 7000); }},
        {"levelClearRewardGage", [](Buffer& b) { AddTone(b, 0, 0.6, 300, 900, 0.5f, 0.05, Triangle); }},
        {"lightning", [](Buffer& b) { AddNoise(b, 0, 0.4, 0.8f, 0.001, 7000, 41); AddTone(b, 0, 0.3, 1500, 200, 0.3f, 0.001, SoftSquare); }},
        {"lumoraLogo", [](Buffer& b) { const int n[] = {60, 67, 72, 76}; for (int k = 0; k < 4; ++k) AddBell(b, k * 0.15, 1.4, Midi(n[k]), 0.4f); }},
        {"popup_open", [](Buffer& b) { AddTone(b, 0, 0.15, 500, 900, 0.5f, 0.005, Sine); }},
        {"removeHp", [](Buffer& b) { AddTone(b, 0, 0.1, 800, 600, 0.6f, 0.001, Triangle); }},
        {"rewardPopup", [](Buffer& b) { const int n[] = {76, 79, 83, 88}; for (int k = 0; k < 4; ++k) AddBell(b, k * 0.07, 0.6, Midi(n[k]), 0.4f); }},
        {"skillBall", [](Buffer& b) { AddTone(b, 0, 0.4, 200, 1600, 0.5f, 0.01, SoftSquare); LowPass(b, 4000); AddBell(b, 0.3, 0.4, Midi(93), 0.3f); }},
        {"starLanding", [](Buffer& b) { AddTone(b, 0, 0.1, 300, 200, 0.5f, 0.001, Sine); AddBell(b, 0, 0.6, Midi(86), 0.5f); }},
        {"starPoint", [](Buffer& b) { AddBell(b, 0, 0.45, Midi(91), 0.5f); AddBell(b, 0.06, 0.45, Midi(95), 0.35f); }},
        {"startPopup", [](Buffer& b) { AddTone(b, 0, 0.18, 350, 700, 0.5f, 0.005, Triangle); AddBell(b, 0.1, 0.4, Midi(84), 0.35f); }},
        {"titleNeonLight", [](Buffer& b) { AddNoise(b, 0, 0.5, 0.15f, 0.05, 3000, 43); AddTone(b, 0, 0.5, 120, 120, 0.4f, 0.05, SoftSquare); LowPass(b, 1500); }},
        {"warning", [](Buffer& b) { for (int k = 0; k < 2; ++k) AddTone(b, k * 0.25, 0.2, 880, 880, 0.5f, 0.01, SoftSquare); LowPass(b, 3000); }},
    };
}

// A calm loop at 100 BPM: 16 bars of pad, bass, arpeggio and soft drums. Every note ends inside
// the loop, so it repeats without a seam.
Buffer Music() {
    // At 0.6 s a beat, 16 bars of 4 beats last 38.4 s. The four chords take one bar each and go
    // round four times.
    const double beat = 60.0 / 100.0;
    const int bars = 16;
    Buffer b(static_cast<std::size_t>(Samples(bars * 4 * beat)), 0.0f);
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};  // Am F C G
    for (int bar = 0; bar < bars; ++bar) {
        const int* c = chords[bar % 4];
        double t0 = bar * 4 * beat;
        for (int k = 0; k < 3; ++k) {
            AddTone(b, t0, 4 * beat - 0.05, Midi(c[k]), Midi(c[k]), 0.10f, 0.4, Triangle);
        }
        // The bass plays the chord's root an octave down for two beats, then its top note two
        // octaves down. The 0.05 s cut from each note leaves a gap before the next.
        AddTone(b, t0, 2 * beat - 0.05, Midi(c[0] - 12), Midi(c[0] - 12), 0.22f, 0.01, Sine);
        AddTone(b, t0 + 2 * beat, 2 * beat - 0.05, Midi(c[2] - 24), Midi(c[2] - 24), 0.2f, 0.01, Sine);
        for (int step = 0; step < 8; ++step) {
            // step * 2 % 3 picks chord notes 0, 2, 1 in turn, and steps 3 to 5 go up another
            // octave. Over the first chord that gives 69, 76, 72, 81, 88, 84, 69, 76.
            int note = c[(step * 2) % 3] + 12 + ((step / 3) % 2) * 12;
            AddBell(b, t0 + step * beat / 2, beat / 2 - 0.02, Midi(note), 0.05f);
        }
        for (int q = 0; q < 4; ++q) {
            double t = t0 + q * beat;
            // The low drum falls on beats one and three, and the noise tick on the off-beat after
            // every beat. Its seed differs for each tick, so the ticks are not exact copies.
            if (q % 2 == 0) {
                AddTone(b, t, 0.25, 110, 45, 0.35f, 0.002, Sine);
            }
            AddNoise(b, t + beat / 2, 0.05, 0.05f, 0.001, 8000, static_cast<std::uint32_t>(53 + bar * 4 + q));
        }
    }
    // Holds the loop to its exact length, since any extra sample would delay the repeat.
    b.resize(static_cast<std::size_t>(Samples(bars * 4 * beat)));
    LowPass(b, 6000);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: plinkora_soundgen OUTPUT_DIR\n");
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    // An error is not reported here; if the folder cannot be used, the first WriteWav fails and
    // ends the run.
    std::filesystem::create_directories(dir, ec);
    for (const auto& e : Effects()) {
        Buffer b;
        e.make(b);
        // Adds 441 silent samples after the last voice. Fade comes next, and Normalise last so
        // that it measures the clip in its final shape.
        b.resize(b.size() + static_cast<std::size_t>(Samples(0.01)), 0.0f);
        Fade(b);
        Normalise(b, -16.0);
        if (!WriteWav(dir / (std::string(e.name) + ".wav"), b)) {
            std::fprintf(stderr, "plinkora_soundgen: cannot write %s\n", e.name);
            return 1;
        }
    }
    Buffer music = Music();
    // Music skips the padding and the fades, which would leave a dip at the point where it
    // repeats. Its target is 6 dB below the effects, so they stand out over it.
    Normalise(music, -22.0);
    if (!WriteWav(dir / "bgm.wav", music)) {
        std::fprintf(stderr, "plinkora_soundgen: cannot write bgm\n");
        return 1;
    }
    return 0;
}
