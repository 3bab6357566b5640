// Boxes around the user's own acts and a box's end, beside the waiting of Foreground.h.
#pragma once

#include "WinTypes.h"

// The window no longer waits to be shown: it ended hidden.
void StopWaiting(HWND hwnd);

// For the time of an answer to the user's own act that leaves another program in front (files
// dropped from it): the program counts as in front, so that the answer shows, and comes forward
// with the window that took the act where the system lets it.
class AnsweringTheUser {
public:
    explicit AnsweringTheUser(HWND window);
    ~AnsweringTheUser();
    AnsweringTheUser(const AnsweringTheUser&) = delete;
    AnsweringTheUser& operator=(const AnsweringTheUser&) = delete;
};
