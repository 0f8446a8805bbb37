#pragma once
// A table header that reaches up into the coach: the layering check must refuse it.
#include "coach/advisor.h"
