// A share of a progress box's bar, handed to a run that drives a whole range of its own.
#pragma once

#include "platform/base/IProgressSink.h"

// Maps the run's range onto [from, to] of the outer sink's range; texts and Cancel pass through.
// One box can so follow a run made of several runs without its bar going back.
class ProgressShare : public IProgressSink {
public:
    ProgressShare(IProgressSink& outer, int from, int to);

    void SetRange(int lower, int upper) override;
    int SetPos(int position) override;
    void SetStatus(const char* text) override { m_outer.SetStatus(text); }
    void SetFileName(const char* text) override { m_outer.SetFileName(text); }
    BOOL CheckCancelButton() override { return m_outer.CheckCancelButton(); }

private:
    IProgressSink& m_outer;
    int m_from;
    int m_to;
    int m_lower = 0;
    int m_upper = 100;
    int m_position = 0;
};
