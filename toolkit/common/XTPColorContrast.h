// The contrast corrections in the scaled colour space, shared by the colour table and its tests.
#pragma once

struct XTPScaledColor {
    float r, g, b;
};

// The point of b's ray (from black, or from white when inverted) that lies t from a: the nearer
// of the two, or the nearest point of the ray when none lies that far.
XTPScaledColor XTPEnsureContrastPoint(XTPScaledColor a, XTPScaledColor b, float t, bool inverted);
