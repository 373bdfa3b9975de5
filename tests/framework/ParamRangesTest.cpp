/*
 * Checks that ParamRanges maps between a normalised value in [0, 1] and a real value through a
 * chain of curved segments, in both directions and consistently. Most tests use the fake module's
 * delay curve of three segments from 0 to 4000. Others build small ranges by hand with addRange.
 * Besides exact points, the tests cover the straight line used without segments or above the last
 * one, and clamping of out-of-range, infinite and NaN input. They also cover segments or ranges of
 * zero width, or with a curve of zero or below, which must still give finite results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "framework/ParamRanges.h"
#include "tests/support/FakeModule.h"

namespace
{
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// The fake returns a raw pointer; wrapping it here gives each test sole ownership and frees the
// curve when the test ends.
std::unique_ptr<ParamRanges> delayCurve()
{
    return std::unique_ptr<ParamRanges> (tarnello::test::makeFakeTimeRanges());
}

// One expected pair of values; every pair in the table is checked in both directions.
struct Point
{
    double normalized;
    double real;
};

// Both directions agree on every segment, at its ends and inside it.
const Point delayPoints[] = {
    { 0.0, 0.0 },    { 0.25, 500.0 * std::pow (0.5, 1.0 / 0.7) },
    { 0.5, 500.0 },  { 0.6, 500.0 + 500.0 * std::pow (0.5, 1.0 / 0.8) },
    { 0.7, 1000.0 }, { 0.85, 1000.0 + 3000.0 * std::pow (0.5, 1.0 / 0.8) },
    { 1.0, 4000.0 },
};
} // namespace

TEST (ParamRanges, ChainsSegmentsFromStart)
{
    auto r = delayCurve();
    // The curve has three segments: 0 to 500 up to 0.5, 500 to 1000 up to 0.7, and 1000 to 4000 up
    // to 1, as the point table assumes.
    ASSERT_EQ (r->segments.size(), 3);
    const auto& first = r->segments.getReference (0);
    const auto& second = r->segments.getReference (1);
    EXPECT_DOUBLE_EQ (first.x0, 0.0);
    EXPECT_DOUBLE_EQ (first.y0, 0.0);
    // The second segment begins where the first ends, at (0.5, 500), so each segment starts from
    // the end of the one before it.
    EXPECT_DOUBLE_EQ (second.x0, 0.5);
    EXPECT_DOUBLE_EQ (second.y0, 500.0);
    EXPECT_DOUBLE_EQ (second.curve, 0.8);
}

TEST (ParamRanges, MapsTheDelayCurveBothWays)
{
    auto r = delayCurve();
    for (const auto& p : delayPoints)
    {
        SCOPED_TRACE (testing::Message() << "n=" << p.normalized << " v=" << p.real);
        // The table assumes real = y0 + (y1 − y0) · t^(1/curve), with t the position inside the
        // segment. For example, 0.25 is halfway through the first segment, which gives 500 ·
        // 0.5^(1/0.7), about 186. The real side gets the looser tolerance because its values reach
        // 4000.
        EXPECT_NEAR (r->fromNormalized (p.normalized), p.real, 1e-9);
        EXPECT_NEAR (r->toNormalized (p.real), p.normalized, 1e-12);
    }
}

TEST (ParamRanges, RealValueRoundTripsThroughNormalized)
{
    auto r = delayCurve();
    // These values lie inside every segment and just either side of the joint at 500; each must
    // come back within 1e-9 after both mappings.
    for (double v : { 0.5, 3.0, 99.9, 240.0, 499.0, 501.0, 999.0, 1234.5, 3999.0 })
        EXPECT_NEAR (r->fromNormalized (r->toNormalized (v)), v, 1e-9) << v;
}

TEST (ParamRanges, WithoutSegmentsIsLinearBetweenStartAndEnd)
{
    ParamRanges r (10.0, 20.0);
    EXPECT_DOUBLE_EQ (r.fromNormalized (0.0), 10.0);
    // With no segments the mapping is a straight line: 10 + 0.25 · (20 − 10) = 12.5.
    EXPECT_DOUBLE_EQ (r.fromNormalized (0.25), 12.5);
    EXPECT_DOUBLE_EQ (r.fromNormalized (1.0), 20.0);
    EXPECT_DOUBLE_EQ (r.toNormalized (15.0), 0.5);
    EXPECT_DOUBLE_EQ (r.toNormalized (20.0), 1.0);
}

TEST (ParamRanges, AboveTheLastSegmentFallsBackToTheStraightLine)
{
    ParamRanges r (0.0, 1000.0);
    // One segment covers the range up to 0.5 and 500. Nothing covers the rest, so 750 is mapped by
    // the straight line from 0 to 1000.
    r.addRange (0.5, 500.0, 0.5);
    EXPECT_DOUBLE_EQ (r.toNormalized (750.0), 0.75);
    EXPECT_DOUBLE_EQ (r.fromNormalized (0.75), 750.0);
    EXPECT_DOUBLE_EQ (r.toNormalized (500.0), 0.5); // an exact y1 stays on its own segment
}

TEST (ParamRanges, ClampsInputsOutsideTheRange)
{
    auto r = delayCurve();
    struct Case
    {
        double real;
        double normalized;
    };

    // A value below start would take the power of a negative number.
    const Case toNormalized[] = { { -1.0, 0.0 },       { -5.0, 0.0 },   { -infinity, 0.0 },
                                  { notANumber, 0.0 }, { 5000.0, 1.0 }, { infinity, 1.0 } };
    // NaN, negative infinity and values below the start land on 0; values past the end and
    // infinity land on 1. The reverse direction is clamped in the same way.
    for (const auto& c : toNormalized)
        EXPECT_DOUBLE_EQ (r->toNormalized (c.real), c.normalized) << c.real;

    const Case fromNormalized[] = {
        { 0.0, -0.5 }, { 0.0, notANumber }, { 0.0, -infinity }, { 4000.0, 1.5 }, { 4000.0, infinity }
    };
    for (const auto& c : fromNormalized)
        EXPECT_DOUBLE_EQ (r->fromNormalized (c.normalized), c.real) << c.normalized;
}

TEST (ParamRanges, SurvivesZeroWidthSegmentsAndRanges)
{
    // This range has three segments. The first runs from 0 to 0.5 and stays at 0. The second jumps
    // from 0 to 60 at 0.5 with no normalised width. The third rises from 60 to 100 over the upper
    // half.
    ParamRanges flat (0.0, 100.0);
    flat.addRange (0.5, 0.0, 1.0);  // no real width
    flat.addRange (0.5, 60.0, 1.0); // no normalised width
    flat.addRange (1.0, 100.0, 1.0);

    for (double v : { 0.0, 30.0, 60.0, 80.0, 100.0 })
    {
        const double n = flat.toNormalized (v);
        EXPECT_TRUE (std::isfinite (n)) << v;
        EXPECT_GE (n, 0.0);
        EXPECT_LE (n, 1.0);
    }
    for (double n : { 0.0, 0.25, 0.5, 0.75, 1.0 })
        EXPECT_TRUE (std::isfinite (flat.fromNormalized (n))) << n;
    // 0.25 lies in the flat first segment, so it gives 0. 0.75 is halfway through the last
    // segment, so with curve 1 it gives 60 + 40 · 0.5 = 80.
    EXPECT_DOUBLE_EQ (flat.fromNormalized (0.25), 0.0);
    EXPECT_DOUBLE_EQ (flat.fromNormalized (0.75), 80.0);

    // When a range's start equals its end, every real value maps to 0 and every normalised value
    // maps to 5.
    ParamRanges point (5.0, 5.0);
    EXPECT_DOUBLE_EQ (point.toNormalized (5.0), 0.0);
    EXPECT_DOUBLE_EQ (point.toNormalized (7.0), 0.0);
    EXPECT_DOUBLE_EQ (point.fromNormalized (0.3), 5.0);
}

TEST (ParamRanges, NonPositiveCurveStaysFinite)
{
    // One segment has a curve of 0 and the other a negative curve; the test requires only that the
    // results stay finite.
    ParamRanges r (0.0, 100.0);
    r.addRange (0.5, 50.0, 0.0);
    r.addRange (1.0, 100.0, -2.0);
    for (double n : { 0.0, 0.1, 0.5, 0.9, 1.0 })
        EXPECT_TRUE (std::isfinite (r.fromNormalized (n))) << n;
    for (double v : { 0.0, 10.0, 50.0, 90.0, 100.0 })
        EXPECT_TRUE (std::isfinite (r.toNormalized (v))) << v;
}
