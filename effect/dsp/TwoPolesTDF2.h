#pragma once

#include "effect/dsp/TwoPolesDF1.h"

// Second-order section in transposed direct form II: the coefficients and fields of
// the direct form, with the two states s1 and s2 kept in x1 and x2.
class TwoPolesTDF2 final : public TwoPolesDF1
{
public:
    using TwoPolesDF1::TwoPolesDF1;

    double process (double x) override { return dsp::PlainStages::twoPolesTransposed (*this, state, x); }
};
