#include "effect/dsp/StereoEchoKernel.h"

#include "effect/dsp/DelayEcho.h"
#include "effect/dsp/DezorCharacter.h"
#include "effect/dsp/LevelMeter.h"

#include <cstring>

using echokernel::v2d;

namespace
{
// The kernel's structs and the lines' are the same stage structs, every field of one
// type: lanes in the kernel's, a double or a Relaxed<double> in the lines'. So a struct
// moves lane by lane, field after field, whatever it holds.
template <template <typename> class S>
constexpr size_t fieldsOf()
{
    constexpr size_t n = sizeof (S<double>) / sizeof (double);
    static_assert (sizeof (S<v2d>) == n * sizeof (v2d) && sizeof (S<Relaxed<double>>) == n * sizeof (double));
    return n;
}

void setLane (double& to, int, double x) { to = x; }
void setLane (v2d& to, int lane, double x) { to[lane] = x; }

// A line's settings into one lane of the kernel's (or into the kernel's own copy).
template <template <typename> class S, typename V>
void readLane (S<V>& to, const S<Relaxed<double>>& from, int lane)
{
    constexpr size_t n = fieldsOf<S>();
    const auto* fields = reinterpret_cast<const Relaxed<double>*> (&from);
    V lanes[n];
    std::memcpy (lanes, &to, sizeof lanes);
    for (size_t k = 0; k < n; ++k)
        setLane (lanes[k], lane, fields[k].load());
    std::memcpy (&to, lanes, sizeof lanes);
}

// A line's states into one lane of the kernel's, or back.
template <template <typename> class S>
void moveLane (S<v2d>& lanesOf, S<double>& line, int lane, bool toKernel)
{
    constexpr size_t n = fieldsOf<S>();
    v2d lanes[n];
    double one[n];
    std::memcpy (lanes, &lanesOf, sizeof lanes);
    std::memcpy (one, &line, sizeof one);
    for (size_t k = 0; k < n; ++k)
        if (toKernel)
            lanes[k][lane] = one[k];
        else
            one[k] = lanes[k][lane];
    std::memcpy (&lanesOf, lanes, sizeof lanes);
    std::memcpy (&line, one, sizeof one);
}
} // namespace

bool StereoEchoKernel::isSupported (Variant v)
{
#if defined(__x86_64__) && defined(__GNUC__)
    switch (v)
    {
        case Variant::perSample:
        case Variant::baseline:
            return true;
        case Variant::avx2:
            return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
        case Variant::avx512:
            return __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512dq")
                   && __builtin_cpu_supports ("avx512vl") && __builtin_cpu_supports ("fma");
    }
    return false;
#else
    return v == Variant::perSample;
#endif
}

StereoEchoKernel::Variant StereoEchoKernel::fastest()
{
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
    handBack();
    variant.store (static_cast<int> (isSupported (v) ? v : fastest()));
    lines[0] = &left;
    lines[1] = &right;
    for (int lane = 0; lane < 2; ++lane)
    {
        characterIndex[lane] = lines[lane]->getCurrentCharacter();
        characters[lane] = dynamic_cast<DezorCharacter*> (&lines[lane]->getCharacter (characterIndex[lane]));
    }
}

bool StereoEchoKernel::canRun() const
{
    if (getVariant() == Variant::perSample || lines[0] == nullptr)
        return false;
    for (int lane = 0; lane < 2; ++lane)
        if (characters[lane] == nullptr || lines[lane]->isSilenced()
            || lines[lane]->getCurrentCharacter() != characterIndex[lane])
            return false;
    return characters[0]->isSaturationOn() == characters[1]->isSaturationOn();
}

void StereoEchoKernel::readSettings (const Mix& mix)
{
    for (int lane = 0; lane < 2; ++lane)
    {
        readLane (lanes.echo, lines[lane]->getSettings(), lane);
        readLane (lanes.character, characters[lane]->getSettings(), lane);
        readLane (lanes.lfo[lane], lines[lane]->getLfoSettings(), lane);
    }
    lanes.saturationOn = characters[0]->isSaturationOn();
    lanes.wet = v2d { mix.wetL, mix.wetR };
    lanes.dry = v2d { mix.dryL, mix.dryR };
    lanes.gainTarget = mix.gainTarget;
    lanes.gainK = mix.gainK;
}

void StereoEchoKernel::moveStates (bool toKernel)
{
    // The oscillators' phases and the ring's write position go as they are.
    const auto move = [toKernel] (auto& kernelSide, auto& lineSide)
    {
        if (toKernel)
            kernelSide = lineSide;
        else
            lineSide = kernelSide;
    };
    for (int lane = 0; lane < 2; ++lane)
    {
        moveLane (lanes.echoState, lines[lane]->getState(), lane, toKernel);
        moveLane (lanes.characterState, characters[lane]->getState(), lane, toKernel);
        move (lanes.lfoState[lane], lines[lane]->getLfoState());
        move (lanes.ring[lane], lines[lane]->getRing());
    }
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
    if (numFrames <= 0 || ! canRun())
    {
        handBack();
        return false;
    }

    // The flag is taken before the settings are read, so that a change written
    // meanwhile raises it again for the next block.
    const bool flagged = changed.load (std::memory_order_relaxed) && changed.exchange (false, std::memory_order_acquire);
    if (flagged || ! holding)
        readSettings (mix);
    if (! holding)
        moveStates (true);

    lanes.gain = outputGain;
    lanes.inputMeter = &inputMeter;
    lanes.outputMeter = &outputMeter;
    lanes.stereoIn = stereoIn;
    switch (getVariant())
    {
        case Variant::avx512: echokernel::runAvx512 (lanes, ch0, ch1, numFrames); break;
        case Variant::avx2: echokernel::runAvx2 (lanes, ch0, ch1, numFrames); break;
        case Variant::baseline:
        case Variant::perSample: echokernel::runBaseline (lanes, ch0, ch1, numFrames); break;
    }
    outputGain = lanes.gain;
    return true;
}

template bool StereoEchoKernel::process (const Mix&, double&, LevelMeter&, LevelMeter&, float*, float*, int, bool);
template bool StereoEchoKernel::process (const Mix&, double&, LevelMeter&, LevelMeter&, double*, double*, int, bool);
