#pragma once

// Every step of the echo's arithmetic, written once over the lane type: a double for
// the per-sample classes, a GCC vector of two or four doubles for the block kernel
// (the left line in lane 0, the right line in lane 1). Each stage keeps its states in
// a small struct whose fields are all lanes, and reads its settings from a struct of
// its own, of Relaxed<double> where a parameter thread may write them (the per-sample
// classes) or of lanes where the kernel keeps its own copy. Every struct lists its
// fields once, in forEachField, which walks any number of structs of its kind in step
// whatever their lane type, so that a struct moves between the two paths lane by lane.
//
// The stages are the members of Stages<Build>. The per-sample classes use PlainStages;
// each build of the block kernel names a type of its own (StereoEchoKernelBody.h).

#include <type_traits>

namespace dsp
{
// External modulation equal to this (the smallest positive normal double) means
// "none": the line runs its own oscillators.
constexpr double noModulation = 2.2250738585072014e-308;

template <typename T>
struct OnePoleCoefficients
{
    T a1 {}, b0 { 1.0 }, b1 {};

    template <typename F, typename... S>
    static constexpr void forEachField (F&& f, S&... s)
    {
        f (s.a1...);
        f (s.b0...);
        f (s.b1...);
    }
};

template <typename V>
struct OnePoleState
{
    V x1, y1;

    template <typename F, typename... S>
    static constexpr void forEachField (F&& f, S&... s)
    {
        f (s.x1...);
        f (s.y1...);
    }
};

template <typename T>
struct TwoPolesCoefficients
{
    T a1 {}, a2 {}, b0 { 1.0 }, b1 {}, b2 {};

    template <typename F, typename... S>
    static constexpr void forEachField (F&& f, S&... s)
    {
        f (s.a1...);
        f (s.a2...);
        f (s.b0...);
        f (s.b1...);
        f (s.b2...);
    }
};

// Direct form I: previous inputs and outputs. The transposed form keeps its two
// states s1 and s2 in x1 and x2.
template <typename V>
struct TwoPolesState
{
    V x1, x2, y1, y2;

    template <typename F, typename... S>
    static constexpr void forEachField (F&& f, S&... s)
    {
        f (s.x1...);
        f (s.x2...);
        f (s.y1...);
        f (s.y2...);
    }
};

template <typename T>
struct SaturationSettings
{
    T inputGain { 1.0 }, outputGain { 1.0 };
    // The smoothers' coefficients k, and what each keeps of its state per step, 1 - k.
    T kMemory {}, kEnvelope {}, kDc {};
    T keepMemory { 1.0 }, keepEnvelope { 1.0 }, keepDc { 1.0 };
    OnePoleCoefficients<T> preShelf, postShelf;
    // The pre-shelf with the input gain in its numerator, as a character's write path
    // runs it: a multiplication fewer per sample.
    OnePoleCoefficients<T> preShelfDriven;

    template <typename F, typename... S>
    static constexpr void forEachField (F&& f, S&... s)
    {
        f (s.inputGain...);
        f (s.outputGain...);
        f (s.kMemory...);
        f (s.kEnvelope...);
        f (s.kDc...);
        f (s.keepMemory...);
        f (s.keepEnvelope...);
        f (s.keepDc...);
        OnePoleCoefficients<T>::forEachField (f, s.preShelf...);
        OnePoleCoefficients<T>::forEachField (f, s.postShelf...);
        OnePoleCoefficients<T>::forEachField (f, s.preShelfDriven...);
    }
};

template <typename V>
struct SaturationState
{
    V memorySmoothed, envelope, dc, previous, memory;
    OnePoleState<V> preShelf, postShelf;

    template <typename F, typename... S>
    static constexpr void forEachField (F&& f, S&... s)
    {
        f (s.memorySmoothed...);
        f (s.envelope...);
        f (s.dc...);
        f (s.previous...);
        f (s.memory...);
        OnePoleState<V>::forEachField (f, s.preShelf...);
        OnePoleState<V>::forEachField (f, s.postShelf...);
    }
};

template <typename T>
struct CharacterSettings
{
    // The feedback path's gain is in the low shelf's numerator, where the path runs
    // it; feedbackGain says what it is.
    OnePoleCoefficients<T> feedbackHighShelf, feedbackLowShelf;
    T feedbackGain { 1.0 };
    TwoPolesCoefficients<T> peaking, lowCut, lowPass;
    SaturationSettings<T> saturation;
    T toneGainTarget { 1.0 }, toneGainK { 0.1 }, outputGain { 1.0 };
    // The low-pass with the saturation's output gain in its numerator (while the
    // saturation is on), as the write path runs it.
    TwoPolesCoefficients<T> writeLowPass;

    template <typename F, typename... S>
    static constexpr void forEachField (F&& f, S&... s)
    {
        OnePoleCoefficients<T>::forEachField (f, s.feedbackHighShelf...);
        OnePoleCoefficients<T>::forEachField (f, s.feedbackLowShelf...);
        f (s.feedbackGain...);
        TwoPolesCoefficients<T>::forEachField (f, s.peaking...);
        TwoPolesCoefficients<T>::forEachField (f, s.lowCut...);
        TwoPolesCoefficients<T>::forEachField (f, s.lowPass...);
        SaturationSettings<T>::forEachField (f, s.saturation...);
        f (s.toneGainTarget...);
        f (s.toneGainK...);
        f (s.outputGain...);
        TwoPolesCoefficients<T>::forEachField (f, s.writeLowPass...);
    }
};

template <typename V>
struct CharacterState
{
    OnePoleState<V> feedbackHighShelf, feedbackLowShelf;
    TwoPolesState<V> peaking, lowCut, lowPass;
    SaturationState<V> saturation;
    V toneGain; // starts at 0, so that the write path fades in

    template <typename F, typename... S>
    static constexpr void forEachField (F&& f, S&... s)
    {
        OnePoleState<V>::forEachField (f, s.feedbackHighShelf...);
        OnePoleState<V>::forEachField (f, s.feedbackLowShelf...);
        TwoPolesState<V>::forEachField (f, s.peaking...);
        TwoPolesState<V>::forEachField (f, s.lowCut...);
        TwoPolesState<V>::forEachField (f, s.lowPass...);
        SaturationState<V>::forEachField (f, s.saturation...);
        f (s.toneGain...);
    }
};

template <typename T>
struct EchoSettings
{
    T feedbackGain { 0.3 }, delaySamples { -1.0 }, readK { 0.1 }, maxReadPosition {};
    OnePoleCoefficients<T> offsetShelf;

    template <typename F, typename... S>
    static constexpr void forEachField (F&& f, S&... s)
    {
        f (s.feedbackGain...);
        f (s.delaySamples...);
        f (s.readK...);
        f (s.maxReadPosition...);
        OnePoleCoefficients<T>::forEachField (f, s.offsetShelf...);
    }
};

template <typename V>
struct EchoState
{
    V lastRead, readPosition, modulation;
    OnePoleState<V> offsetShelf;

    template <typename F, typename... S>
    static constexpr void forEachField (F&& f, S&... s)
    {
        f (s.lastRead...);
        f (s.readPosition...);
        f (s.modulation...);
        OnePoleState<V>::forEachField (f, s.offsetShelf...);
    }
};

// The four modulation oscillators of a line, LFO 1 to LFO 4; one cycle spans 4.
template <typename T>
struct LfoSettings
{
    T increment[4], depth[4];

    template <typename F, typename... S>
    static constexpr void forEachField (F&& f, S&... s)
    {
        for (int k = 0; k < 4; ++k)
            f (s.increment[k]...);
        for (int k = 0; k < 4; ++k)
            f (s.depth[k]...);
    }
};

template <typename V>
struct LfoState
{
    V phase[4];

    template <typename F, typename... S>
    static constexpr void forEachField (F&& f, S&... s)
    {
        for (int k = 0; k < 4; ++k)
            f (s.phase[k]...);
    }
};

// Whether forEachField names every field of a struct: the fields it names fill the
// struct of doubles. A field added to a struct and not to its list fails the build.
template <template <typename> class S>
constexpr bool listsEveryField()
{
    S<double> s {};
    int named = 0;
    S<double>::forEachField ([&named] (double&) { ++named; }, s);
    return named * sizeof (double) == sizeof (S<double>);
}

static_assert (listsEveryField<OnePoleCoefficients>() && listsEveryField<OnePoleState>()
                   && listsEveryField<TwoPolesCoefficients>() && listsEveryField<TwoPolesState>()
                   && listsEveryField<SaturationSettings>() && listsEveryField<SaturationState>()
                   && listsEveryField<CharacterSettings>() && listsEveryField<CharacterState>()
                   && listsEveryField<EchoSettings>() && listsEveryField<EchoState>() && listsEveryField<LfoSettings>()
                   && listsEveryField<LfoState>(),
               "a stage struct's forEachField leaves a field out");

// A line's ring, a power of two long, and where the last sample went. The storage
// holds one sample more, past the end, which always equals the first: a copy kept by
// every write to index 0, so that the pair of samples from the last index on reads
// straight on without wrapping.
struct Ring
{
    double* samples = nullptr;
    int mask = 0, writeIndex = 0;
};

typedef double DoublePair __attribute__ ((vector_size (16)));

// Whether a build runs the saturator with its chain shortened by work beside it
// (Build::shortChain): a gain only where the loop waits on that chain and has the
// registers and ports to spare for more operations.
template <typename Build, typename = void>
struct ShortChainOf : std::false_type
{
};
template <typename Build>
struct ShortChainOf<Build, std::void_t<decltype (Build::shortChain)>> : std::bool_constant<Build::shortChain>
{
};

template <typename Build>
struct Stages
{
    static constexpr bool shortChain = ShortChainOf<Build>::value;

    // A product kept out of a fused multiply-add: where the other operand of the sum
    // is the one a loop waits for (the saturation's, an oscillator's phase), a plain
    // add is done in half the time of a fused one on the processors we measure (two
    // cycles against four). Nothing changes in a build that doesn't fuse.
    template <typename V>
    static V apart (V product)
    {
#if defined(__x86_64__)
        __asm__("" : "+x"(product));
#endif
        return product;
    }

    template <typename Mask>
    static bool anyLane (Mask m)
    {
        bool any = false;
        if constexpr (std::is_same_v<Mask, bool>)
            any = m;
        else
            for (int k = 0; k < (int) (sizeof (m) / sizeof (m[0])); ++k)
                any |= m[k] != 0;
        return any;
    }

    // |x|, the sign bit cleared: one operation, where a comparison and a choice take
    // three.
    template <typename V>
    static V magnitudeOf (V x)
    {
        if constexpr (std::is_same_v<V, double>)
            return __builtin_fabs (x);
        else
        {
            typedef long long Bits __attribute__ ((vector_size (sizeof (V))));
            return (V) ((Bits) x & ~(Bits) -V {});
        }
    }

    // A sample that is not finite would circulate in the loop for ever; it enters as silence.
    template <typename V>
    static V finiteOrZero (V x)
    {
        return (x - x) == 0.0 ? x : V {};
    }
    // One-pole smoother: s moves toward the target by the fraction k.
    template <typename V, typename T, typename K>
    static V smooth (V& s, const T& target, const K& k)
    {
        return s = s + ((target - s) * k);
    }
    // The same step as a weighted sum, keep = 1 - k: where the target is what a loop
    // waits for, it passes through one multiply-add instead of a subtraction, a
    // multiplication and an addition; the kept part is ready before it.
    template <typename V, typename K>
    static V smoothKept (V& s, V target, const K& k, const K& keep)
    {
        return s = apart (keep * s) + (k * target);
    }

    // First-order section in direct form I. inputLast: x is what a loop waits for, so
    // the terms of the last input and output are summed first, and x joins them last,
    // in one multiply-add.
    template <bool inputLast = false, typename V, typename C>
    static V onePole (const OnePoleCoefficients<C>& c, OnePoleState<V>& s, V x)
    {
        V y;
        if constexpr (inputLast)
            y = (c.b0 * x) + apart ((c.b1 * s.x1) - (c.a1 * s.y1));
        else
            y = ((c.b0 * x) + (c.b1 * s.x1)) - (c.a1 * s.y1);
        s = { x, y };
        return y;
    }

    template <typename V, typename C>
    static V twoPoles (const TwoPolesCoefficients<C>& c, TwoPolesState<V>& s, V x)
    {
        const V y = ((((c.b0 * x) + (c.b1 * s.x1)) + (c.b2 * s.x2)) - (c.a1 * s.y1)) - (c.a2 * s.y2);
        s = { x, s.x1, y, s.y1 };
        return y;
    }

    // The same without the b2 term, for a design whose b2 is always 0; x2 is left as it is.
    template <typename V, typename C>
    static V twoPolesNoB2 (const TwoPolesCoefficients<C>& c, TwoPolesState<V>& s, V x)
    {
        const V y = (((c.b0 * x) + (c.b1 * s.x1)) - (c.a1 * s.y1)) - (c.a2 * s.y2);
        s.x1 = x;
        s.y2 = s.y1;
        s.y1 = y;
        return y;
    }

    template <typename V, typename C>
    static V twoPolesTransposed (const TwoPolesCoefficients<C>& c, TwoPolesState<V>& s, V x)
    {
        const V y = (c.b0 * x) + s.x1;
        s.x1 = ((c.b1 * x) - (c.a1 * y)) + s.x2;
        s.x2 = (c.b2 * x) - (c.a2 * y);
        return y;
    }

    // The saturation's clip curve, c(z) = clipLinear z + z / (clipSquare z² + clipOffset):
    // a straight line under a rational soft knee, with slope clipLinear + 1 / clipOffset
    // (about 0.97) at 0. The three constants are the sound's; the other two follow
    // from them. clipKnee is where the curve's slope falls to 0, and clipLimit the
    // curve's value there: beyond the knee the clip holds the limit, so that it meets
    // it without a step or a kink and never turns back.
    static constexpr double clipLinear = 0.1071000671, clipSquare = 0.37011709966, clipOffset = 1.1605589854;
    static constexpr double clipLimit = 0.9892335545547122, clipKnee = 2.9208486;

    template <typename V>
    static V clip (V z)
    {
        return clipped (z, apart (z * clipLinear) + (z / (((clipSquare * z) * z) + clipOffset)), V {});
    }

    // offset + clip (z), the offset and the straight part summed while the division
    // runs, so that the quotient is the last term; squareZ is clipSquare z.
    template <typename V>
    static V offsetClip (V offset, V z, V squareZ)
    {
        return clipped (z, (offset + (z * clipLinear)) + (z / ((squareZ * z) + clipOffset)), offset);
    }

    // offset + the clip's limit beyond the knee, the curve within it. The curve is
    // odd: one test on the magnitude, the limit taking z's sign.
    template <typename V>
    static V clipped (V z, V curve, V offset)
    {
        if constexpr (std::is_same_v<V, double>)
            return __builtin_fabs (z) > clipKnee ? offset + __builtin_copysign (clipLimit, z) : curve;
        else
        {
            typedef long long Bits __attribute__ ((vector_size (sizeof (V))));
            const Bits sign = (Bits) -V {}; // -0: the sign bit alone
            const V magnitude = magnitudeOf (z);
            const V limit = (V) (((Bits) z & sign) | (Bits) (V {} + clipLimit));
            return magnitude > clipKnee ? offset + limit : curve;
        }
    }

    // The saturation's input gain and pre-shelf, in one: the gain is in the
    // numerator of preShelfDriven.
    template <typename V, typename C>
    static V saturationInput (const SaturationSettings<C>& c, SaturationState<V>& s, V x)
    {
        return onePole (c.preShelfDriven, s.preShelf, x);
    }

    // The saturator of the write path (characterWrite) from its pre-shelf on, short
    // of its output gain, which the low-pass after it applies (writeLowPass). It sits
    // in the echo's feedback loop, and its own recurrence (the previous output through
    // the envelope, the memory through the clip) is the longest chain of operations
    // from sample to sample: it is written so that the chain passes the fewest steps.
    template <typename V, typename C>
    static V saturator (const SaturationSettings<C>& c, SaturationState<V>& s, V pre)
    {
        const V envelope = smoothKept (s.envelope, s.previous * s.previous, c.kEnvelope, c.keepEnvelope);
        // The memory is 0.75 times its smoother's state: where the build fuses, taken
        // from that state here so that the product joins the subtraction; elsewhere
        // the memory kept is that very product. 0.4 prev env + 0.15 env, the
        // envelope taken once.
#if defined(__FMA__)
        const V held = pre - (0.75 * s.memorySmoothed);
#else
        const V held = pre - s.memory;
#endif
        const V z = held - (envelope * ((0.4 * s.previous) + 0.15));
        V v;
        if constexpr (shortChain)
        {
            // The clip's clipSquare z, summed from the terms of z beside it rather
            // than from z: the division's denominator then waits one step less.
            const V squareHeld = apart (clipSquare * pre) - ((0.75 * clipSquare) * s.memorySmoothed);
            const V squareZ = squareHeld - (envelope * (((0.4 * clipSquare) * s.previous) + (0.15 * clipSquare)));
            v = offsetClip (0.85 * s.memory, z, squareZ);
        }
        else
            v = offsetClip (0.85 * s.memory, z, clipSquare * z);
        s.memory = 0.75 * smoothKept (s.memorySmoothed, v, c.kMemory, c.keepMemory);
        const V post = s.previous = onePole<true> (c.postShelf, s.postShelf, v);
        return post - smoothKept (s.dc, post, c.kDc, c.keepDc);
    }

    // The character's feedback path: two shelves, the drive's gain in the low one.
    template <typename V, typename C>
    static V characterFeedback (const CharacterSettings<C>& c, CharacterState<V>& s, V x)
    {
        const V high = onePole (c.feedbackHighShelf, s.feedbackHighShelf, x);
        return onePole (c.feedbackLowShelf, s.feedbackLowShelf, high);
    }

    // The character's write path in three steps: the peaking filter, the low cut and
    // the saturation's input; the saturator; the low-pass and tone gain. The
    // saturation's state comes apart from the rest of the character's, so that a
    // caller may keep it where it likes (the block kernel: in registers).
    template <bool saturationOn, typename V, typename C>
    static V characterWriteFront (const CharacterSettings<C>& c, CharacterState<V>& s, SaturationState<V>& sat, V x)
    {
        const V lowCut = twoPolesTransposed (c.lowCut, s.lowCut, twoPoles (c.peaking, s.peaking, x));
        return saturationOn ? saturationInput (c.saturation, sat, lowCut) : lowCut;
    }

    // toneAtRest: the tone gain has come to rest, where its smoother's step changes
    // nothing, and the step is left out.
    template <bool toneAtRest = false, typename V, typename C>
    static V characterWriteBack (const CharacterSettings<C>& c, CharacterState<V>& s, V x)
    {
        const V y = twoPolesNoB2 (c.writeLowPass, s.lowPass, x);
        return y * (toneAtRest ? s.toneGain : smooth (s.toneGain, c.toneGainTarget, c.toneGainK));
    }

    template <bool saturationOn, typename V, typename C>
    static V characterWrite (const CharacterSettings<C>& c, CharacterState<V>& s, V x)
    {
        const V front = characterWriteFront<saturationOn> (c, s, s.saturation, x);
        return characterWriteBack (c, s, saturationOn ? saturator (c.saturation, s.saturation, front) : front);
    }

    template <typename V, typename C>
    static V characterOutput (const CharacterSettings<C>& c, V x)
    {
        return x * c.outputGain;
    }
    // What the line feeds back: its last read at the feedback gain.
    template <typename V, typename C>
    static V echoFeedback (const EchoSettings<C>& e, const EchoState<V>& s)
    {
        return echoFeedback (e, s.lastRead);
    }
    template <typename V, typename C>
    static V echoFeedback (const EchoSettings<C>& e, V lastRead)
    {
        return lastRead * e.feedbackGain;
    }

    // The write at index 0 also renews the guard copy past the ring's end. The index
    // comes as wide as an address, whatever width the caller counts in.
    static void ringStore (double* samples, long long mask, long long index, double x)
    {
        samples[index] = x;
        if (__builtin_expect (index == 0, 0))
            samples[mask + 1] = x;
    }

    static void ringWrite (const Ring& ring, int& writeIndex, double x)
    {
        writeIndex = (writeIndex + 1) & ring.mask;
        ringStore (ring.samples, ring.mask, writeIndex, x);
    }

    // The sample at index and the one after it (the guard copy after the last).
    template <typename Index>
    static DoublePair ringPair (const double* samples, Index index)
    {
        DoublePair pair;
        __builtin_memcpy (&pair, samples + index, sizeof pair);
        return pair;
    }

    static DoublePair ringPair (const Ring& ring, int index)
    {
        return ringPair (ring.samples, index);
    }

    // The read position glides toward the modulated delay, and never leaves the ring.
    template <typename V, typename C>
    static V glide (const EchoSettings<C>& e, EchoState<V>& s, V modulation)
    {
        const V maxRead = e.maxReadPosition;
        V target = (s.modulation = modulation) + e.delaySamples;
        target = target > 0.0 ? target : V {};
        return smooth (s.readPosition, target < maxRead ? target : maxRead, e.readK);
    }

    // Between the two samples read (a the older), then the offset shelf.
    template <typename V, typename C>
    static V interpolate (const EchoSettings<C>& e, EchoState<V>& s, V a, V b, V fraction)
    {
        s.lastRead = b + ((a - b) * fraction);
        return onePole (e.offsetShelf, s.offsetShelf, s.lastRead);
    }

    // The oscillators' sine over a cycle of 4: t = 2 (2 - |p|) p, then
    // t (t² + 27) / (9 t² + 27). 2 (2 - |p|) is taken as 4 - 2 |p|, the same number
    // (doubling is exact), in one multiply-add where the build fuses.
    template <typename V>
    static V lfoSine (V p)
    {
        V numerator, denominator;
        lfoSineTerms (p, numerator, denominator);
        return numerator / denominator;
    }
    template <typename V>
    static void lfoSineTerms (V p, V& numerator, V& denominator)
    {
        const V t = (4.0 - (2.0 * magnitudeOf (p))) * p;
        numerator = t * ((t * t) + 27.0);
        denominator = ((9.0 * t) * t) + 27.0;
    }

    // A phase a step on, wrapped at the top only. The wrap comes once a cycle; as a
    // branch it stays off the phase's chain.
    template <typename V>
    static V lfoAdvance (V phase, V step)
    {
        const V p = phase + step;
        return __builtin_expect (anyLane (p > 2.0), 0) ? (p > 2.0 ? p - 4.0 : p) : p;
    }

    // LFO 1 and LFO 3 run faster or slower with the sines of LFO 2 and LFO 4.
    template <typename V, typename B>
    static V lfoFactor (B bend, V sine)
    {
        return 1.0 + (bend * sine);
    }
    template <typename V>
    static V lfoStep (V& phase, V step)
    {
        return lfoSine (phase = lfoAdvance (phase, step));
    }

    // One sample of a line's own modulation, in samples.
    template <typename V, typename C>
    static V lfoModulation (const LfoSettings<C>& c, LfoState<V>& s)
    {
        const V s2 = lfoStep (s.phase[1], V (c.increment[1]));
        const V s1 = lfoStep (s.phase[0], c.increment[0] * lfoFactor (0.1 * c.depth[1], s2));
        const V s4 = lfoStep (s.phase[3], V (c.increment[3]));
        const V s3 = lfoStep (s.phase[2], c.increment[2] * lfoFactor (0.075 * c.depth[3], s4));
        return ((0.35 * c.depth[2]) * s3) + (c.depth[0] * s1);
    }

    // A value rounded to the block's sample type, in its own lane type.
    template <typename Sample, typename V>
    static V toSample (V x)
    {
        typedef float F __attribute__ ((vector_size (sizeof (V) / 2)));
        if constexpr (std::is_same_v<Sample, double>)
            return x;
        else if constexpr (std::is_same_v<V, double>)
            return (double) (float) x;
        else
            return __builtin_convertvector(__builtin_convertvector(x, F), V);
    }

    // The module's equal-power mix of the echo and the dry input, and its output gain.
    template <typename Sample, typename V, typename G>
    static V mix (G wet, V echo, G dry, V input)
    {
        return toSample<Sample> ((wet * echo) + (dry * input));
    }
    template <typename Sample, typename V>
    static V applyGain (V mixed, double gain)
    {
        return toSample<Sample> (mixed * gain);
    }

    static double magnitude (double x)
    {
        return __builtin_fabs (x);
    }
    static float magnitude (float x)
    {
        return __builtin_fabsf (x);
    }
    // What a stereo frame shows on a meter: the larger magnitude, at the sample type.
    template <typename Sample>
    static double level (Sample a, Sample b)
    {
        return (double) (magnitude (a) < magnitude (b) ? magnitude (b) : magnitude (a));
    }
    template <typename Meter>
    static void meter (Meter& m, double level)
    {
        m.sum += level;
        if (__builtin_expect (++m.count >= m.period, 0))
            m.update();
    }
};

struct PlainBuild
{
};
using PlainStages = Stages<PlainBuild>;
} // namespace dsp
