// The view's thin progress strip, as the tone-mapping bodies drive it.
#pragma once

class IProgressStrip {
public:
    virtual ~IProgressStrip() = default;
    virtual void SetPercent(int percent) = 0;  // 0 to 100; redraws at once
    virtual void SetStatusText(const char* text) = 0;
};
