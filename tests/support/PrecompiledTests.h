// What nearly every test file parses, precompiled once per test program.
#pragma once

#include "WinTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
