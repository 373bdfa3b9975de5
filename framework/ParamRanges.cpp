/*
 * Maps a real value between start and end to a normalized 0..1 position and back, through curved
 * segments. Segments are added in order, each starting where the previous one ended. toNormalized
 * raises a segment's proportion to its curve and fromNormalized raises it to the inverse, so
 * within a segment each undoes the other. Values past the last segment fall back to a straight
 * line over the whole range.
 */
#include "framework/ParamRanges.h"

#include <cmath>
#include <utility>

namespace
{
// Clamps into [lo, hi]; NaN goes to lo so that no NaN ever leaves a conversion.
double clampInto (double lo, double hi, double v)
{
    // A descending range still clamps.
    if (hi < lo)
        std::swap (lo, hi);
    // NaN fails this test and goes to lo.
    if (! (v >= lo))
        return lo;
    return v > hi ? hi : v;
}

// A non-positive exponent would turn the curve into a division by zero.
double safeExponent (double curve)
{
    return (curve > 0.0 && std::isfinite (curve)) ? curve : 1.0;
}
} // namespace

ParamRanges::ParamRanges (double rangeStart, double rangeEnd) : start (rangeStart), end (rangeEnd) {}

void ParamRanges::addRange (double x1, double y1, double curve)
{
    Segment s;
    // The first segment starts at (0, start), so the segments chain without gaps.
    s.x0 = segments.isEmpty() ? 0.0 : segments.getReference (segments.size() - 1).x1;
    s.y0 = segments.isEmpty() ? start : segments.getReference (segments.size() - 1).y1;
    s.x1 = x1;
    s.y1 = y1;
    s.curve = curve;
    segments.add (s);
}

double ParamRanges::toNormalized (double realValue) const
{
    const double v = clampInto (start, end, realValue);

    for (const auto& s : segments)
    {
        // The first segment whose end reaches v. With start 0, end 1000, and segments to (0.5,
        // 100) and (1, 1000), both with curve 1, a value of 550 is halfway through the second
        // segment and gives 0.75.
        if (s.y1 >= v)
        {
            const double width = s.y1 - s.y0;
            // A flat segment maps all its values to its start.
            if (width == 0.0)
                return clampInto (0.0, 1.0, s.x0);

            const double proportion = clampInto (0.0, 1.0, (v - s.y0) / width);
            return clampInto (0.0, 1.0, s.x0 + (s.x1 - s.x0) * std::pow (proportion, safeExponent (s.curve)));
        }
    }

    if (end == start)
        return 0.0;

    return clampInto (0.0, 1.0, (v - start) / (end - start));
}

double ParamRanges::fromNormalized (double normalized) const
{
    const double n = clampInto (0.0, 1.0, normalized);

    for (const auto& s : segments)
    {
        if (s.x1 >= n)
        {
            const double width = s.x1 - s.x0;
            if (width == 0.0)
                return s.y0;

            const double proportion = clampInto (0.0, 1.0, (n - s.x0) / width);
            // With curve 2 over x 0..1 and y 0..100, 0.25 gives 0.25 to the power 0.5 = 0.5, so
            // 50, and toNormalized(50) gives back 0.25.
            return s.y0 + (s.y1 - s.y0) * std::pow (proportion, 1.0 / safeExponent (s.curve));
        }
    }

    return start + (end - start) * n;
}
