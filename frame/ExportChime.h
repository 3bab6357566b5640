// The program folder's export chime "done.wav", made at build time.
#pragma once

#include "WinTypes.h"

#include <vector>

// A short two-tone chime: 16-bit PCM mono RIFF/WAVE bytes.
constexpr int kChimeSampleRate = 22050;
constexpr int kChimeMilliseconds = 700;
std::vector<BYTE> MakeChimeWave();
