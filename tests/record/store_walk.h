// Forwards to the shared store helpers for the tests that still include this header; remove it
// once they include "support/store_helpers.h" themselves.
#pragma once

#include "support/store_helpers.h"

namespace vellum {
namespace store_walk = test_support;
} // namespace vellum
