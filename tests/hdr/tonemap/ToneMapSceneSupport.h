// The fixed synthetic scene of the tone-mapping tests, small HDR images made from formulas, and the
// paths of the stored fixture and reference images.
#pragma once

#include "hdr/CHDRIFIle.h"

#include <functional>
#include <string>
#include <vector>

constexpr int kSceneWidth = 96;
constexpr int kSceneHeight = 64;

// Sky with a sun, a dark room with a bright window, coloured patches, a grey ramp over four decades
// and two black pixels. Built from +, -, x, / and square roots only, so every machine makes the
// same bytes.
void MakeToneMapScene(CHDRIFIle& hdr);
// The same scene as an 8-bit photograph (rows top-down, R G B), for the single-image bodies.
std::vector<BYTE> MakeToneMapScenePhoto();

// An image of width x height whose linear colour at (x, y) comes from rgb (before the decoder's
// factor of 179).
void MakeHdr(CHDRIFIle& hdr, int width, int height,
             const std::function<void(int x, int y, float rgb[3])>& colour);

// tests/data, or what ZELIM_TEST_DATA names.
std::string TestDataPath(const std::string& name);
// Set ZELIM_UPDATE_GOLDEN=1 to rewrite the stored scene and reference images.
bool UpdatingGoldenFiles();
