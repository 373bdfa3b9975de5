// The stereo block kernel's body, built once per instruction set: each including
// source defines ECHO_KERNEL_ENTRY (the name of its entry points) and
// ECHO_KERNEL_LANES (how many doubles its widest register holds) first, and
// ECHO_KERNEL_SHORT_CHAIN where the saturator's chain is to be shortened
// (Stages::shortChain).
//
// It runs the echo's stages (EchoStages.h) with the left and right lines in the two
// lanes of one register, in the per-sample path's order for each line, so that the
// baseline build gives that path's output bit for bit. Builds with fused multiply-add
// may round less often, take the oscillators' sines two registers to a division
// (lfoSines), and the AVX-512 build sums one product of the clip from other terms
// (Stages::shortChain); nothing else differs. Everything here has internal
// linkage and calls no library function.

#include "effect/dsp/LevelMeter.h"
#include "effect/dsp/StereoEchoBlock.h"

#include <emmintrin.h>
#include <type_traits>
#include <utility>

#ifndef ECHO_KERNEL_ENTRY
#error "define ECHO_KERNEL_ENTRY before including the kernel body"
#endif

namespace
{
// The builds for each instruction set are made from this one source with different
// code-generation flags. An inline function with external linkage that two builds
// instantiate alike (a stage over v2d from a shared header) is one symbol to the
// linker, which keeps one build's code for all of them: AVX-512 instructions on the
// baseline path. So every stage here is instantiated with ThisBuild, a type of this
// source's own, which gives each instantiation internal linkage.
struct ThisBuild
{
#ifdef ECHO_KERNEL_SHORT_CHAIN
    static constexpr bool shortChain = true;
#endif
};
using S = dsp::Stages<ThisBuild>;

using echokernel::v2d;
// The ring's indices and the whole part of a read position: 64-bit where the build
// converts doubles to 64-bit integers in one operation (AVX-512DQ), so that an index
// reaches an address without widening; 32-bit elsewhere. A position lies within the
// ring, where both are exact.
#if defined(__AVX512DQ__) && defined(__AVX512VL__)
typedef long long Index;
#else
typedef int Index;
#endif
typedef Index Whole __attribute__ ((vector_size (2 * sizeof (Index))));
typedef double vNd __attribute__ ((vector_size (8 * ECHO_KERNEL_LANES)));
typedef long long vNl __attribute__ ((vector_size (8 * ECHO_KERNEL_LANES)));

constexpr int lanesN = ECHO_KERNEL_LANES;

using echokernel::chunkFrames;
static_assert (2 * chunkFrames + 2 * lanesN <= (int) (sizeof (echokernel::PhasesAhead::pairs) / sizeof (double)),
               "the phases ahead have no room for a chunk and its padding");

// A register's worth of doubles from memory and back, wherever they are aligned.
template <typename V>
inline V loadLanes (const double* p)
{
    V v;
    __builtin_memcpy (&v, p, sizeof v);
    return v;
}

template <typename V>
inline void storeLanes (double* p, V v)
{
    __builtin_memcpy (p, &v, sizeof v);
}

// Two registers of the oscillators' sines. The builds held to the per-sample path
// within rounding take both quotients from one division: the oscillators' passes wait
// on the divider, which takes as long per lane at any width. The baseline divides
// each, as that path does.
inline void lfoSines (vNd a, vNd b, vNd& sineA, vNd& sineB)
{
#if defined(__FMA__)
    vNd numeratorA, denominatorA, numeratorB, denominatorB;
    S::lfoSineTerms (a, numeratorA, denominatorA);
    S::lfoSineTerms (b, numeratorB, denominatorB);
    const vNd reciprocal = 1.0 / (denominatorA * denominatorB);
    sineA = (numeratorA * denominatorB) * reciprocal;
    sineB = (numeratorB * denominatorA) * reciprocal;
#else
    sineA = S::lfoSine (a);
    sineB = S::lfoSine (b);
#endif
}

// The modulation of both lines, a chunk of frames at a time ahead of the audio. The
// oscillators' phases are running sums and stay sequential; their sines run across
// frames in the widest registers. LFO 2 and LFO 4 step with the factor 1, so their
// sums for the next chunk run in the same loop as the sums of LFO 1 and LFO 3 for this
// one, two pairs of chains side by side. The last chunk's sums run beside those of LFO 2
// and LFO 4 for the next block's first chunk, as long as this block's first (hosts keep
// their block size), which wait in the lanes (PhasesAhead) and serve that block if its
// oscillators start where these stop.
class Modulation
{
public:
    Modulation (echokernel::Lanes& l, int numFrames)
        : lanes (l),
          settings (l.lfo[0]),
          lfo (l.lfoState[0]),
          p24 (l.ahead.pairs),
          firstChunk (numFrames < chunkFrames ? numFrames : chunkFrames)
    {
        if (aheadHolds())
        {
            lfo.phase[1] = p24[2 * firstChunk - 2];
            lfo.phase[3] = p24[2 * firstChunk - 1];
            pad (p24, firstChunk);
        }
        else
            step (0, firstChunk, false);
        lanes.ahead.frames = 0;
    }

    // The next n frames' modulation; rest is how many frames of the block follow them.
    void next (int n, int rest, double* left, double* right)
    {
        const int padded = roundUp (n);

        // The sines of LFO 2 and LFO 4 set the factors of LFO 1 and LFO 3. The phases
        // and factors are kept in pairs, LFO 1 (or 2) then LFO 3 (or 4) for each frame.
        const vNd bend = alternate (0.1 * settings.depth[1], 0.075 * settings.depth[3]);
        for (int k = 0; k < 2 * padded; k += 2 * lanesN)
        {
            vNd sineA, sineB;
            lfoSines (loadLanes<vNd> (p24 + k), loadLanes<vNd> (p24 + k + lanesN), sineA, sineB);
            storeLanes (f13 + k, S::lfoFactor (bend, sineA));
            storeLanes (f13 + k + lanesN, S::lfoFactor (bend, sineB));
        }
        if (rest > 0)
            step (n, rest < chunkFrames ? rest : chunkFrames, false);
        else
            step (n, firstChunk, true);

        // m = 0.35 depth3 s3 + depth1 s1: the weighted sines of each pair, summed.
        const vNd weight = alternate (settings.depth[0], 0.35 * settings.depth[2]);
        vNl markers = {};
        for (int k = 0; k < 2 * padded; k += 2 * lanesN)
        {
            vNd sine0, sine1;
            lfoSines (loadLanes<vNd> (p13 + k), loadLanes<vNd> (p13 + k + lanesN), sine0, sine1);
            const vNd w0 = weight * sine0;
            const vNd w1 = weight * sine1;
            const vNd m = everyOtherLane<1> (w0, w1) + everyOtherLane<0> (w0, w1);
            storeLanes (left + k / 2, m);
            // The right line takes the left line's modulation; a value that is not
            // finite moves nothing.
            storeLanes (right + k / 2, S::finiteOrZero (m));
            markers |= (m == dsp::noModulation);
        }

        // Where the left line's modulation is the marker, the right line runs its own.
        if (__builtin_expect (S::anyLane (markers), 0))
            for (int i = 0; i < n; ++i)
                if (left[i] == dsp::noModulation)
                    right[i] = S::lfoModulation (lanes.lfo[1], lanes.lfoState[1]);
    }

private:
    // Frames come a register's worth at a time, and whole pairs of registers of
    // phase pairs.
    static int roundUp (int n) { return (n + lanesN - 1) / lanesN * lanesN; }

    static vNd alternate (double even, double odd)
    {
        vNd v;
        for (int k = 0; k < lanesN; ++k)
            v[k] = (k & 1) ? odd : even;
        return v;
    }

    // Every other lane of a and then of b, from lane `first` (0 or 1) on. The lanes are
    // spelled out from a sequence: clang checks a shuffle's width even in a branch that
    // `if constexpr` discards.
    template <int first, int... k>
    static vNd everyOtherLane (vNd a, vNd b, std::integer_sequence<int, k...>)
    {
        return __builtin_shufflevector (a, b, (first + 2 * k)...);
    }

    template <int first>
    static vNd everyOtherLane (vNd a, vNd b)
    {
        return everyOtherLane<first> (a, b, std::make_integer_sequence<int, lanesN> {});
    }

    // Whether the pairs summed ahead at the end of the last block serve this one's
    // first chunk: as many, from where the oscillators stand, with their steps.
    bool aheadHolds() const
    {
        const echokernel::PhasesAhead& ahead = lanes.ahead;
        const v2d from = { lfo.phase[1], lfo.phase[3] };
        const v2d increment = { settings.increment[1], settings.increment[3] };
        return ahead.frames >= firstChunk && __builtin_memcmp (&ahead.from, &from, sizeof from) == 0
               && __builtin_memcmp (&ahead.step, &increment, sizeof increment) == 0;
    }

    // LFO 1 and LFO 3 for n13 frames of this chunk, beside LFO 2 and LFO 4 for n24
    // frames of the next one (of the first one, alone, at the start of the block;
    // ahead: of the next block's first, which leaves the oscillators' state where
    // this block ends).
    // A phase wraps about once a cycle, thousands of frames apart: the chunk looks
    // for a wrap in every frame only when one of its phases may reach the top.
    void step (int n13, int n24, bool ahead)
    {
        const v2d ab = { lfo.phase[0], lfo.phase[2] };
        const v2d cd = { lfo.phase[1], lfo.phase[3] };
        const v2d increment13 = { settings.increment[0], settings.increment[2] };
        const v2d increment24 = { settings.increment[1], settings.increment[3] };

        // The furthest each phase can move: its steps' magnitudes summed, which is
        // not a number or infinite where a step is.
        vNd moves = {};
        const vNd increments = alternate (increment13[0], increment13[1]);
        for (int k = 0; k < 2 * roundUp (n13); k += lanesN)
        {
            const vNd move = increments * loadLanes<vNd> (f13 + k);
            moves += S::magnitudeOf (move);
        }
        v2d reach13 = {};
        for (int k = 0; k < lanesN; ++k)
            reach13[k & 1] += moves[k];
        const v2d reach24 = v2d { (double) n24, (double) n24 } * S::magnitudeOf (increment24);
        if (staysBelowTop (ab, reach13) && staysBelowTop (cd, reach24))
            advance<false> (ab, cd, increment13, increment24, n13, n24);
        else
            advance<true> (ab, cd, increment13, increment24, n13, n24);
        pad (p13, n13);
        pad (p24, n24);
        if (ahead)
        {
            lanes.ahead.frames = n24;
            lanes.ahead.from = cd;
            lanes.ahead.step = increment24;
            lfo.phase[1] = cd[0];
            lfo.phase[3] = cd[1];
        }
    }

    // Whether phases that move by at most reach stay at or below the top of the cycle,
    // with room for the rounding of the steps' sums.
    static bool staysBelowTop (v2d phase, v2d reach)
    {
        const v2d magnitude = S::magnitudeOf (phase);
        const v2d highest = phase + reach + 1.0e-9 * (1.0 + magnitude + reach);
        return highest[0] <= 2.0 && highest[1] <= 2.0;
    }

    template <bool wrapping>
    static v2d advancePhase (v2d phase, v2d step)
    {
        return wrapping ? S::lfoAdvance (phase, step) : phase + step;
    }

    template <bool wrapping>
    void advance (v2d ab, v2d cd, v2d increment13, v2d increment24, int n13, int n24)
    {
        int i = 0;
        for (; i < n13 && i < n24; ++i)
        {
            ab = advancePhase<wrapping> (ab, S::apart (increment13 * loadLanes<v2d> (f13 + 2 * i)));
            cd = advancePhase<wrapping> (cd, increment24);
            storeLanes (p13 + 2 * i, ab);
            storeLanes (p24 + 2 * i, cd);
        }
        for (; i < n13; ++i)
            storeLanes (p13 + 2 * i,
                        ab = advancePhase<wrapping> (ab, S::apart (increment13 * loadLanes<v2d> (f13 + 2 * i))));
        for (; i < n24; ++i)
            storeLanes (p24 + 2 * i, cd = advancePhase<wrapping> (cd, increment24));
        lfo = { { ab[0], cd[0], ab[1], cd[1] } };
    }

    // The pairs past the end of a chunk hold a phase of 0, whose sine is 0: a whole
    // register pair's worth of them, which the arrays have room for.
    static void pad (double* pairs, int n)
    {
        storeLanes (pairs + 2 * n, vNd {});
        storeLanes (pairs + 2 * n + lanesN, vNd {});
    }

    echokernel::Lanes& lanes;
    const dsp::LfoSettings<double>& settings;
    dsp::LfoState<double>& lfo;
    double* const p24;
    const int firstChunk;
    alignas (64) double p13[2 * chunkFrames + 2 * lanesN];
    alignas (64) double f13[2 * chunkFrames + 2 * lanesN];
};

// A chunk may run staged: a frame's read readsAhead frames before its saturation, its
// front (the input, the feedback of the read before and the write path up to the
// saturation) frontAhead frames before, and its back (the write into the ring and the
// mix) stagesBehind frames after. From a read to the saturation it feeds, through the
// front of the next frame, runs a chain of some hundred cycles: a read two frames
// ahead has it done by the time the saturation's own chain needs it. The reads
// run ahead of the writes, and must stay stagedReadLag frames behind the write
// position: the newer of the two samples a read takes must be at least that many
// frames old.
constexpr int readsAhead = 2, frontAhead = 1, stagesBehind = 1;
constexpr int stagedReadLag = readsAhead + stagesBehind + 1;

// Whether every read of the next n frames stays stagedReadLag frames or more behind
// the write, from readPosition on: the read position glides toward its target by a fraction readK of the
// way, so it never falls below both where it starts and the lowest target ahead.
// The margin of one frame covers the glide's rounding.
inline bool readsStayBehind (const dsp::EchoSettings<v2d>& echo, v2d readPosition, const double* modL,
                             const double* modR, int n)
{
    constexpr double lowest = stagedReadLag + 1.0;
    bool ok = true;
    for (int lane = 0; lane < 2; ++lane)
        ok = ok && echo.readK[lane] >= 0.0 && echo.readK[lane] <= 1.0 && readPosition[lane] >= lowest
             && echo.maxReadPosition[lane] >= lowest;
    if (! ok)
        return false;

    // A target that is not a number clamps to 0, and fails here too. The oscillators
    // fill the arrays to a whole number of registers, the lanes past n with no
    // modulation.
    const double floorL = lowest - echo.delaySamples[0], floorR = lowest - echo.delaySamples[1];
    vNl above = ~vNl {};
    for (int i = 0; i < n; i += lanesN)
        above &= (loadLanes<vNd> (modL + i) >= floorL) & (loadLanes<vNd> (modR + i) >= floorR);
    return ! S::anyLane (~above);
}

// A meter's sum and count for the block, kept in locals (in registers where they
// fit): the frames are summed in the per-sample path's order, one at a time, and the
// meter steps where its period ends. The step is out of line, and takes the sum by
// value, so that nothing of the block's locals escapes to it.
inline int framesToStep (const LevelMeter& meter)
{
    return meter.period - meter.count > 0 ? meter.period - meter.count : 1;
}

__attribute__ ((noinline, cold)) double stepMeter (LevelMeter& meter, double sum)
{
    meter.sum = sum;
    meter.count = meter.period;
    meter.update();
    return meter.sum;
}

// Whether a smoother has come to rest: its next step gives its state again, bit for
// bit. It then stays so for as long as its target and coefficient do, at its target
// or a step short of it, where the step rounds away; a run of frames may leave the
// step out.
template <typename V, typename K>
inline bool smootherAtRest (V s, V target, K k)
{
    V next = s;
    S::smooth (next, target, k);
    if constexpr (std::is_same_v<V, double>)
    {
        unsigned long long before, after;
        __builtin_memcpy (&before, &s, sizeof s);
        __builtin_memcpy (&after, &next, sizeof next);
        return before == after && s == s;
    }
    else
    {
        typedef long long Bits __attribute__ ((vector_size (sizeof (V))));
        return ! S::anyLane (((Bits) next != (Bits) s) | (s != s));
    }
}

// A frame's two samples, in the first lanes of a register. The baseline build keeps
// them in a whole register of 16 bytes, any lanes after them 0: its pairs of floats in
// vectors of 8 bytes cost it moves and shuffles that the wider builds don't pay, and
// they run faster with a vector of the two alone (measured).
#if defined(__AVX__)
constexpr int frameSampleBytes = 0;
#else
constexpr int frameSampleBytes = 16;
#endif

template <typename Sample>
struct FrameSamplesOf
{
    static constexpr int bytes = frameSampleBytes > 0 ? frameSampleBytes : 2 * (int) sizeof (Sample);
    typedef Sample Type __attribute__ ((vector_size (bytes)));
};
template <typename Sample>
using FrameSamples = typename FrameSamplesOf<Sample>::Type;

// What a frame in and a frame out show on their meters, the input's in lane 0 and the
// output's in lane 1: each the larger magnitude of its pair, at the sample type, as
// the per-sample path takes it. The two pairs go through one register together.
template <typename Sample>
inline v2d frameLevels (FrameSamples<Sample> in, FrameSamples<Sample> out)
{
    typedef Sample Pair __attribute__ ((vector_size (2 * sizeof (Sample))));
    typedef Sample Quad __attribute__ ((vector_size (4 * sizeof (Sample))));
    typedef long long QuadBits __attribute__ ((vector_size (4 * sizeof (Sample))));
    // in0 out0 in1 out1, their magnitudes, then the larger of each line's two.
    constexpr int next = sizeof (FrameSamples<Sample>) / sizeof (Sample);
    const Quad both = __builtin_shufflevector (in, out, 0, next, 1, next + 1);
    // Spelled out here, not S::magnitudeOf: a quad of doubles is wider than the
    // baseline build's registers, and no function may take or return it there.
    const Quad magnitudes = (Quad) ((QuadBits) both & ~(QuadBits) -Quad {});
    const Pair first = __builtin_shufflevector (magnitudes, magnitudes, 0, 1);
    const Pair second = __builtin_shufflevector (magnitudes, magnitudes, 2, 3);
    return __builtin_convertvector(first < second ? second : first, v2d);
}

// A meter's frame counted: where its period ends, it steps with the sum so far.
inline void countMeter (LevelMeter& meter, v2d& sums, int lane, int& left)
{
    if (__builtin_expect (--left == 0, 0))
    {
        sums[lane] = stepMeter (meter, sums[lane]);
        left = framesToStep (meter);
    }
}

template <typename Sample, bool stereoIn, bool saturationOn>
void runBlock (echokernel::Lanes& lanes, Sample* ch0, Sample* ch1, int numFrames)
{
    // The settings are read where they are kept: the loop takes most of them straight
    // from memory into an operation, and a copy would only move them to the stack
    // first. No store to a ring or a channel may reach the states, so that those on
    // the loop's chains stay in registers: the line's state and the saturator's are
    // locals for the block. The saturator's recurrence is the loop's longest chain,
    // and a state kept in memory puts a store and a load on it every frame. The rest
    // of the character's state, whose chains are short, stays where it is kept: as
    // locals too they crowd the registers and the compiler spills them to the stack
    // instead. It is reached only through `voice` (restrict), which the rings and
    // channels never are.
    const dsp::EchoSettings<v2d>& echo = lanes.echo;
    const dsp::CharacterSettings<v2d>& character = lanes.character;
    const v2d wet = lanes.wet, dry = lanes.dry;
    const double gainTarget = lanes.gainTarget, gainK = lanes.gainK;
    dsp::EchoState<v2d> line = lanes.echoState;
    dsp::CharacterState<v2d>& __restrict voice = lanes.characterState;
    // A few states hold the same value twice, as one stage's output and the next
    // stage's last input. Said so here, they are one value to the compiler, kept in
    // one register (or one memory slot) instead of two.
    voice.feedbackLowShelf.x1 = voice.feedbackHighShelf.y1;
    voice.saturation.previous = voice.saturation.postShelf.y1;
    line.offsetShelf.x1 = line.lastRead;
    dsp::SaturationState<v2d> saturation = voice.saturation;
    double gain = lanes.gain;
    LevelMeter& inputMeter = *lanes.inputMeter;
    LevelMeter& outputMeter = *lanes.outputMeter;
    // The meters' sums, the input's in lane 0 and the output's in lane 1: a frame's two
    // levels come as a pair, and a frame that isn't there adds a level of 0, which
    // changes no sum (a sum of magnitudes is never -0).
    v2d meterSums = { inputMeter.sum, outputMeter.sum };
    int inputLeft = framesToStep (inputMeter), outputLeft = framesToStep (outputMeter);

    // The two rings have one length and their write positions move together (the
    // kernel takes the lines only so): one head and one mask serve both.
    double* const samplesL = lanes.ring[0].samples;
    double* const samplesR = lanes.ring[1].samples;
    const Index mask = lanes.ring[0].mask;
    // The write position as the reads see it (the frame's own sample written), and
    // where the writes are: the same, except while a chunk runs staged.
    Index head = lanes.ring[0].writeIndex;
    Index write = head;

    alignas (64) double modL[chunkFrames + 8];
    alignas (64) double modR[chunkFrames + 8];

    // What one stage of a frame hands to a later one.
    alignas (64) v2d dryIn[chunkFrames];         // the input, for the mix
    alignas (64) v2d saturating[chunkFrames];    // the saturation's input, past its pre-shelf
    alignas (64) v2d toWrite[chunkFrames];       // the write path's signal ahead of the low-pass
    alignas (64) v2d echoOut[chunkFrames];       // the line's output, for the mix
    alignas (64) v2d lastReads[chunkFrames + 1]; // the read before each frame, fed back

    Sample* out0 = ch0;
    Sample* out1 = ch1;

    // A frame runs in five stages. Run in this order they are the per-sample path's
    // frame; each stage keeps its own states, so its frames stay in order however the
    // stages of neighbouring frames interleave.

    using SamplePair = FrameSamples<Sample>;

    // The input, the feedback and the write path up to the saturation's loop; the
    // input's pair, for its meter.
    const auto writeFront = [&](int i) __attribute__ ((always_inline))
    {
        const Sample s0 = out0[i];
        const Sample s1 = stereoIn ? out1[i] : s0;
        const v2d x = v2d { (double) s0, (double) s1 };
        dryIn[i] = x;

        const v2d fed = S::characterFeedback (character, voice, S::echoFeedback (echo, lastReads[i]));
        const v2d front = S::characterWriteFront<saturationOn> (character, voice, saturation,
                                                                fed + S::finiteOrZero (x));
        (saturationOn ? saturating : toWrite)[i] = front;
        return SamplePair { s0, s1 };
    };

    // The saturator, the one long chain of operations from frame to frame.
    const auto saturate = [&](int i) __attribute__ ((always_inline))
    {
        if constexpr (saturationOn)
            toWrite[i] = S::saturator (character.saturation, saturation, saturating[i]);
        else
            (void) i;
    };

    // The low-pass and tone gain, and the write into the rings. steady: the tone gain
    // has come to rest (smootherAtRest).
    const auto writeBack = [&](int i, auto steady) __attribute__ ((always_inline))
    {
        const v2d written = S::characterWriteBack<decltype (steady)::value> (character, voice, toWrite[i]);
        write = (write + 1) & mask;
        S::ringStore (samplesL, mask, write, written[0]);
        S::ringStore (samplesR, mask, write, written[1]);
    };

    // The read behind the write, gliding toward the modulated delay, and the offset shelf.
    const auto read = [&](int i) __attribute__ ((always_inline))
    {
        head = (head + 1) & mask;

        const v2d position = S::glide (echo, line, v2d { modL[i], modR[i] });
        const Whole whole = __builtin_convertvector(position, Whole);
        const v2d pairL = S::ringPair (samplesL, (head - whole[0] - 1) & mask);
        const v2d pairR = S::ringPair (samplesR, (head - whole[1] - 1) & mask);
        const v2d a = __builtin_shufflevector (pairL, pairR, 0, 2);
        const v2d b = __builtin_shufflevector (pairL, pairR, 1, 3);
        const v2d y = S::interpolate (echo, line, a, b, position - __builtin_convertvector(whole, v2d));
        echoOut[i] = S::characterOutput (character, y);
        lastReads[i + 1] = line.lastRead;
    };

    // The module: equal-power mix, the smoothed output gain; the output's pair, for
    // its meter. steady: the output gain has come to rest.
    const auto mixOut = [&](int i, auto steady) __attribute__ ((always_inline))
    {
        const v2d mixed = S::mix<Sample> (wet, echoOut[i], dry, dryIn[i]);
        const double g = decltype (steady)::value ? gain : S::smooth (gain, gainTarget, gainK);
        SamplePair out;
        // Float blocks in a whole register: applyGain's rounding to float, straight
        // into the register's first two floats (the two after them 0).
        if constexpr (sizeof (SamplePair) == 16 && std::is_same_v<Sample, float>)
            out = (SamplePair) _mm_cvtpd_ps ((__m128d) (mixed * g));
        else
        {
            const v2d o = S::applyGain<Sample> (mixed, g);
            out = SamplePair { (Sample) o[0], (Sample) o[1] };
        }
        out0[i] = out[0];
        out1[i] = out[1];
        return out;
    };

    // The levels of a frame in and a frame out into the meters. counted: the frames
    // count (in, out: each where it is there); else a run of frames that the caller
    // has made sure ends before either meter's period does, and takes off the counts
    // itself.
    const auto meter = [&](SamplePair in, SamplePair out, auto counted, bool countIn, bool countOut)
        __attribute__ ((always_inline))
    {
        meterSums += frameLevels<Sample> (in, out);
        if constexpr (decltype (counted)::value)
        {
            if (countIn)
                countMeter (inputMeter, meterSums, 0, inputLeft);
            if (countOut)
                countMeter (outputMeter, meterSums, 1, outputLeft);
        }
    };

    Modulation oscillators (lanes, numFrames);
    for (int start = 0; start < numFrames; start += chunkFrames)
    {
        const int n = numFrames - start < chunkFrames ? numFrames - start : chunkFrames;
        const int rest = numFrames - start - n;
        oscillators.next (n, rest, modL, modR);
        out0 = ch0 + start;
        out1 = ch1 + start;
        lastReads[0] = line.lastRead;

        if (readsStayBehind (echo, line.readPosition, modL, modR, n))
        {
            // Staged: the reads and fronts of the frames ahead and the back of the one
            // before run beside the saturation of this one, so that the work that
            // doesn't wait for the saturation's chain fills the time it takes. The
            // reads run ahead of the writes by at most stagedReadLag frames, which
            // readsStayBehind has checked the delay allows.
            // The first and last frames check which of their stages exist.
            const auto stagesAt = [&](int i, auto bounded, auto counted, auto steady) __attribute__ ((always_inline))
            {
                const auto within = [&] (int k) { return ! decltype (bounded)::value || (k >= 0 && k < n); };
                SamplePair in {}, out {};
                if (within (i + frontAhead))
                    in = writeFront (i + frontAhead);
                if (within (i + readsAhead))
                    read (i + readsAhead);
                if (within (i))
                    saturate (i);
                if (within (i - stagesBehind))
                {
                    writeBack (i - stagesBehind, steady);
                    out = mixOut (i - stagesBehind, steady);
                }
                meter (in, out, counted, within (i + frontAhead), within (i - stagesBehind));
            };
            // Where both gains have come to rest, as they do a second or so after a
            // knob last moved them, the chunk leaves out their steps.
            const auto runStaged = [&](auto steady) __attribute__ ((always_inline))
            {
                int i = -readsAhead;
                for (; i < stagesBehind && i < n + stagesBehind; ++i)
                    stagesAt (i, std::true_type {}, std::true_type {}, steady);
                // Each frame between adds one level to each meter. The frames up to the
                // next end of either meter's period skip the counts; the frame where it
                // ends counts, and steps the meter.
                while (i < n - readsAhead)
                {
                    const int untilStep = (inputLeft < outputLeft ? inputLeft : outputLeft) - 1;
                    const int skipped = n - readsAhead - i < untilStep ? n - readsAhead - i : untilStep;
                    for (const int end = i + skipped; i < end; ++i)
                        stagesAt (i, std::false_type {}, std::false_type {}, steady);
                    inputLeft -= skipped;
                    outputLeft -= skipped;
                    if (i < n - readsAhead)
                        stagesAt (i++, std::false_type {}, std::true_type {}, steady);
                }
                for (; i < n + stagesBehind; ++i)
                    stagesAt (i, std::true_type {}, std::true_type {}, steady);
            };
            if (smootherAtRest (voice.toneGain, character.toneGainTarget, character.toneGainK)
                && smootherAtRest (gain, gainTarget, gainK))
                runStaged (std::true_type {});
            else
                runStaged (std::false_type {});
        }
        else
        {
            for (int i = 0; i < n; ++i)
            {
                const SamplePair in = writeFront (i);
                saturate (i);
                writeBack (i, std::false_type {});
                read (i);
                meter (in, mixOut (i, std::false_type {}), std::true_type {}, true, true);
            }
        }
    }

    lanes.echoState = line;
    voice.saturation = saturation;
    lanes.ring[0].writeIndex = (int) write;
    lanes.ring[1].writeIndex = (int) write;
    lanes.gain = gain;
    // What the block summed goes back to the meters, to go on with in the next one.
    inputMeter.sum = meterSums[0];
    inputMeter.count = inputMeter.period - inputLeft;
    outputMeter.sum = meterSums[1];
    outputMeter.count = outputMeter.period - outputLeft;
}

template <typename Sample>
void runLayout (echokernel::Lanes& lanes, Sample* ch0, Sample* ch1, int numFrames)
{
    using Run = void (*) (echokernel::Lanes&, Sample*, Sample*, int);
    static constexpr Run runs[2][2] = { { runBlock<Sample, false, false>, runBlock<Sample, false, true> },
                                        { runBlock<Sample, true, false>, runBlock<Sample, true, true> } };
    runs[lanes.stereoIn][lanes.saturationOn](lanes, ch0, ch1, numFrames);
}
} // namespace

namespace echokernel
{
void ECHO_KERNEL_ENTRY (Lanes& lanes, float* ch0, float* ch1, int numFrames)
{
    runLayout (lanes, ch0, ch1, numFrames);
}
void ECHO_KERNEL_ENTRY (Lanes& lanes, double* ch0, double* ch1, int numFrames)
{
    runLayout (lanes, ch0, ch1, numFrames);
}
} // namespace echokernel
