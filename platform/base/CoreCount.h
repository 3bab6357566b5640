// How many cores this process may run on.
#pragma once

// Honours the process's CPU affinity (taskset, job objects), never less than 1.
int AvailableCores();
