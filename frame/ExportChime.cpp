// The export chime: two decaying tones as 16-bit PCM mono RIFF/WAVE bytes.
#include "frame/ExportChime.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

namespace {

// Lowest byte first, as RIFF requires, whatever the machine's own byte order: 22050 is written as
// 22 56 00 00 in hex.
void PutU32(std::vector<BYTE>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(BYTE(v >> (8 * i)));
}

void PutU16(std::vector<BYTE>& out, uint16_t v)
{
    out.push_back(BYTE(v));
    out.push_back(BYTE(v >> 8));
}

// Copies exactly four characters without the terminator, so a tag must be padded to four, like
// "fmt " with its space.
void PutTag(std::vector<BYTE>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

std::vector<BYTE> MakeChimeWave()
{
    // 22050 * 700 / 1000 gives 15435 samples. Multiplying first keeps the division from losing a
    // fraction.
    const int count = kChimeSampleRate * kChimeMilliseconds / 1000;
    // Two bell-like tones a fifth apart, the second a little later; each decays on its own.
    struct Tone {
        // Frequency is in hertz and start in seconds; decay is the time in seconds in which the
        // tone falls to 1/e of its level.
        double frequency, start, decay, level;
    };
    const Tone tones[] = {{880.0, 0.0, 0.16, 0.42}, {1318.5, 0.12, 0.2, 0.36}};
    const double fadeOut = 0.03;
    std::vector<BYTE> out;
    out.reserve(44 + size_t(count) * 2);
    PutTag(out, "RIFF");
    // The size counts everything after this field: 36 header bytes and 30870 data bytes make
    // 30906.
    PutU32(out, uint32_t(36 + count * 2));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, kChimeSampleRate);
    PutU32(out, kChimeSampleRate * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, uint32_t(count * 2));
    for (int i = 0; i < count; ++i) {
        const double t = i / double(kChimeSampleRate);
        double s = 0;
        for (const Tone& tone : tones) {
            const double local = t - tone.start;
            // The second tone starts at 0.12 s and adds nothing to the samples before that.
            if (local < 0)
                continue;
            // A 4 ms ramp, about 88 samples, keeps the tone from starting with a click.
            const double attack = std::min(1.0, local / 0.004);
            const double envelope = attack * std::exp(-local / tone.decay);
            const double phase = 2 * kPi * tone.frequency * local;
            // The second sine is one octave up at 18 percent and makes the tone brighter.
            s += tone.level * envelope * (std::sin(phase) + 0.18 * std::sin(2 * phase));
        }
        s *= std::clamp((count - 1 - i) / (fadeOut * kChimeSampleRate), 0.0, 1.0);  // the last sample is 0
        // The signed sample keeps its bit pattern when cast to unsigned, so PutU16 can write it.
        PutU16(out, uint16_t(int16_t(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0))));
    }
    return out;
}

