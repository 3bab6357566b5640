// One channel of the HLS-to-RGB conversion on a 0-360 scale.
#pragma once

float HueToRgbComponent(float m1, float m2, float hue);
