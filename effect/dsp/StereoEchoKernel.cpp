/*
 * Picks and dispatches the stereo echo's block kernel. It checks which instruction-set variants
 * the processor runs and copies the two lines' settings and states into the kernel's two-lane
 * structs. process runs a block only while canRun holds: it reads settings when they have changed
 * or when it is taking the lines, and moves their states in once. It then holds them across blocks
 * until handBack copies them out. prepare must come before process.
 */
#include "effect/dsp/StereoEchoKernel.h"

#include "effect/dsp/DelayEcho.h"
#include "effect/dsp/DezorCharacter.h"
#include "effect/dsp/LevelMeter.h"

using echokernel::v2d;

namespace
{
// The kernel's structs and the lines' are the same stage structs, every field a lane:
// a lane of a vector in the kernel's, a double or a Relaxed<double> in the lines'.
double laneOf (double x, int)
{
    return x;
}
double laneOf (const Relaxed<double>& x, int)
{
    return x.load();
}
double laneOf (v2d x, int lane)
{
    return x[lane];
}
void setLane (double& x, int, double value)
{
    x = value;
}
void setLane (v2d& x, int lane, double value)
{
    x[lane] = value;
}

// One lane of a struct into another of its kind, field by field; a struct of doubles
// or of Relaxed values has one lane.
template <template <typename> class S, typename To, typename From>
void copyLane (S<To>& to, const S<From>& from, int lane)
{
    // A v2d field gives or takes one lane. A double or Relaxed field ignores the lane index.
    const auto copy = [lane] (auto& field, const auto& source) { setLane (field, lane, laneOf (source, lane)); };
    S<To>::forEachField (copy, to, from);
}
} // namespace

bool StereoEchoKernel::isSupported (Variant v)
{
#if defined(__x86_64__) && defined(__GNUC__)
    // Both wider builds need FMA. The AVX-512 build also relies on DQ and VL for its 64-bit index
    // conversions.
    const bool fma = __builtin_cpu_supports ("fma");
    switch (v)
    {
        case Variant::perSample:
        case Variant::baseline: return true;
        case Variant::avx2: return fma && __builtin_cpu_supports ("avx2");
        case Variant::avx512:
            return fma && __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512dq")
                   && __builtin_cpu_supports ("avx512vl");
    }
    return false;
#else
    return v == Variant::perSample;
#endif
}

StereoEchoKernel::Variant StereoEchoKernel::fastest()
{
    // The widest variant is tried first. On x86-64 baseline always passes, so perSample comes back
    // only on other targets.
    for (auto v : { Variant::avx512, Variant::avx2, Variant::baseline })
        if (isSupported (v))
            return v;
    return Variant::perSample;
}

const char* StereoEchoKernel::getName (Variant v)
{
    switch (v)
    {
        case Variant::perSample: return "per-sample";
        case Variant::baseline: return "baseline";
        case Variant::avx2: return "avx2";
        case Variant::avx512: return "avx512";
    }
    return "?";
}

void StereoEchoKernel::prepare (Variant v, DelayEcho& left, DelayEcho& right)
{
    // Held states go back into the old lines before the new ones replace them.
    handBack();
    // An unsupported request falls back: avx512 on an AVX2-only processor stores avx2.
    variant.store (static_cast<int> (isSupported (v) ? v : fastest()));
    lines[0] = &left;
    lines[1] = &right;
    for (int lane = 0; lane < 2; ++lane)
    {
        characterIndex[lane] = lines[lane]->getCurrentCharacter();
        // The cast yields null when the character is not a DezorCharacter, and canRun then refuses
        // every block.
        characters[lane] = dynamic_cast<DezorCharacter*> (&lines[lane]->getCharacter (characterIndex[lane]));
    }
}

bool StereoEchoKernel::canRun() const
{
    // lines[0] is null until prepare runs, and lines[1] is set with it.
    if (getVariant() == Variant::perSample || lines[0] == nullptr)
        return false;
    for (int lane = 0; lane < 2; ++lane)
        if (characters[lane] == nullptr || lines[lane]->isSilenced()
            || lines[lane]->getCurrentCharacter() != characterIndex[lane])
            return false;
    // The kernel moves both rings with one head: it takes them only in step. Once it
    // holds them, they stay so.
    const dsp::Ring& left = lines[0]->getRing();
    const dsp::Ring& right = lines[1]->getRing();
    // While holding, the rings in lanes are the live copies and the lines' write indices don't
    // move, so this check applies only when taking the lines.
    if (! holding && (left.mask != right.mask || left.writeIndex != right.writeIndex))
        return false;
    // Each block runs one saturation form for both lanes, taken from lane 0.
    return characters[0]->isSaturationOn() == characters[1]->isSaturationOn();
}

void StereoEchoKernel::readSettings()
{
    for (int lane = 0; lane < 2; ++lane)
    {
        copyLane (lanes.echo, lines[lane]->getSettings(), lane);
        copyLane (lanes.character, characters[lane]->getSettings(), lane);
        copyLane (lanes.lfo[lane], lines[lane]->getLfoSettings(), lane);
    }
    lanes.saturationOn = characters[0]->isSaturationOn();
    changed = false;
}

void StereoEchoKernel::moveStates (bool toKernel)
{
    const auto move = [toKernel] (auto& kernelSide, auto& lineSide, int lane) {
        if (toKernel)
            copyLane (kernelSide, lineSide, lane);
        else
            copyLane (lineSide, kernelSide, lane);
    };
    for (int lane = 0; lane < 2; ++lane)
    {
        move (lanes.echoState, lines[lane]->getState(), lane);
        move (lanes.characterState, characters[lane]->getState(), lane);
        move (lanes.lfoState[lane], lines[lane]->getLfoState(), lane);
        // The ring goes as it is: only its write position moves.
        if (toKernel)
            lanes.ring[lane] = lines[lane]->getRing();
        else
            lines[lane]->getRing() = lanes.ring[lane];
    }
    // While this is true, the lines' own states are stale until handBack.
    holding = toKernel;
}

void StereoEchoKernel::handBack()
{
    if (holding)
        moveStates (false);
}

template <typename Sample>
bool StereoEchoKernel::process (const Mix& mix, double& outputGain, LevelMeter& inputMeter, LevelMeter& outputMeter,
                                Sample* ch0, Sample* ch1, int numFrames, bool stereoIn)
{
    // On a refusal the states are handed back first, so the caller's per-sample path carries on
    // from the kernel's last frame.
    if (numFrames <= 0 || ! canRun())
    {
        handBack();
        return false;
    }

    // Taking the lines always re-reads their settings, even without settingsChanged.
    if (changed || ! holding)
        readSettings();
    if (! holding)
        moveStates (true);

    lanes.wet = v2d { mix.wetL, mix.wetR };
    lanes.dry = v2d { mix.dryL, mix.dryR };
    lanes.gainTarget = mix.gainTarget;
    lanes.gainK = mix.gainK;

    // The smoothed gain goes in and is read back after the run, so its smoothing carries across
    // blocks.
    lanes.gain = outputGain;
    lanes.inputMeter = &inputMeter;
    lanes.outputMeter = &outputMeter;
    lanes.stereoIn = stereoIn;
    switch (getVariant())
    {
        case Variant::avx512: echokernel::runAvx512 (lanes, ch0, ch1, numFrames); break;
        case Variant::avx2: echokernel::runAvx2 (lanes, ch0, ch1, numFrames); break;
        case Variant::baseline:
        // canRun refuses perSample, so that case only keeps the switch complete.
        case Variant::perSample: echokernel::runBaseline (lanes, ch0, ch1, numFrames); break;
    }
    outputGain = lanes.gain;
    return true;
}

// The template is defined only here, so its float and double forms are instantiated explicitly.
template bool StereoEchoKernel::process (const Mix&, double&, LevelMeter&, LevelMeter&, float*, float*, int, bool);
template bool StereoEchoKernel::process (const Mix&, double&, LevelMeter&, LevelMeter&, double*, double*, int, bool);
