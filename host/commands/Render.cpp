// tarnello-host render: plays a WAV file, or the built-in demo phrase, through the
// plug-in and writes the result as 32-bit float WAV.
//
//   tarnello-host render [--in IN.wav] --out OUT.wav [--rate HZ] [--block N] [--tempo BPM]
//                        [--set NAME=VALUE]... [--state FILE] [--save-state FILE] [--bypass]
//                        [--bundle PATH]
//
// This file holds the command line and the audio files; the plug-in is reached
// through a RenderTarget: the built bundle, driven by the stand-in host.

#include "host/commands/Commands.h"
#include "host/commands/NumberText.h"
#include "host/commands/RenderFiles.h"
#include "host/commands/RenderTarget.h"
#include "host/runtime/RuntimeObjects.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
// The rate of the demo phrase when --rate is not given; with --in, the file's own rate is used
// instead.
constexpr double demoRate = 48000.0;
// The bounds for --rate and for an input file's rate.
constexpr double lowestRate = 44100.0; // the plug-in passes lower rates through unprocessed
constexpr double highestRate = 384000.0;
constexpr int defaultBlockSize = 512;
constexpr int largestBlockSize = 65536;
// 2^28 = 268435456 samples per channel, about 5592 seconds at 48000 Hz, which also fits the int
// sample count of a buffer.
constexpr juce::int64 longestInput = (juce::int64) 1 << 28; // samples per channel
// Exit code 2 is for anything raised as BadInput; 1 is for a plug-in that cannot be loaded or
// prepared.
constexpr int exitBadInput = 2;
constexpr int exitFailure = 1;

// Printed after the unknown-option and missing-output errors, and alone for --help or -h.
const char* const usage =
    "usage: tarnello-host render [--in IN.wav] --out OUT.wav [--rate HZ] [--block N] [--tempo BPM]\n"
    "                            [--set NAME=VALUE]... [--state FILE] [--save-state FILE] [--bypass]\n"
    "                            [--bundle PATH]\n";

using tarnello::render::argumentFile;
using tarnello::render::BadInput;
using tarnello::render::hzText;
using tarnello::render::isSameFile;
using tarnello::render::PendingFile;
using Audio = tarnello::render::WavAudio;

// hasIn chooses between the input file and the demo phrase. hasRate only matters when it is
// compared with the file's rate.
struct RenderOptions : tarnello::render::InstanceOptions
{
    juce::File in, out;
    bool hasIn = false, hasOut = false;
    double rate = demoRate;
    bool hasRate = false;
    int blockSize = defaultBlockSize;
    double tempo = tarnello::host::kSessionTempo;
    bool bypass = false;
};

using tarnello::host::parseNumber;

// Options that take accepts are handled there, and the rest here; anything else throws. Only after
// all options are read are they checked against each other and the output paths checked.
RenderOptions parseArguments (const juce::StringArray& args)
{
    RenderOptions o;

    tarnello::render::readOptions (args, [&o] (const juce::String& option, const auto& value) {
        if (o.take (option, value))
            return;
        if (option == "--in")
        {
            o.in = argumentFile (value());
            o.hasIn = true;
        }
        else if (option == "--out")
        {
            o.out = argumentFile (value());
            o.hasOut = true;
        }
        else if (option == "--rate")
        {
            const auto text = value();
            // Whole Hz only, e.g. "44100.5" is refused, and so is "22050" for being below
            // lowestRate.
            if (! parseNumber (text, o.rate) || o.rate != std::floor (o.rate) || o.rate < lowestRate
                || o.rate > highestRate)
                throw BadInput { "--rate takes a whole number of Hz from 44100 to 384000, not \"" + text + "\"" };
            o.hasRate = true;
        }
        else if (option == "--block")
        {
            const auto text = value();
            double n = 0.0;
            // The range is checked in double before the cast, so the int conversion cannot
            // overflow.
            if (! parseNumber (text, n) || n != std::floor (n) || n < 1 || n > largestBlockSize)
                throw BadInput { "--block takes a whole number of samples from 1 to 65536, not \"" + text + "\"" };
            o.blockSize = (int) n;
        }
        else if (option == "--tempo")
        {
            const auto text = value();
            // The range is (0, 999], so 0 is refused and 999 is accepted.
            if (! parseNumber (text, o.tempo) || o.tempo <= 0.0 || o.tempo > 999.0)
                throw BadInput { "--tempo takes beats per minute above 0 and up to 999, not \"" + text + "\"" };
        }
        else if (option == "--bypass")
        {
            o.bypass = true;
        }
        else
        {
            throw BadInput { "unknown option \"" + option + "\"\n" + usage };
        }
    });

    // Checked after the whole loop, so --out may appear anywhere on the line.
    if (! o.hasOut)
        throw BadInput { juce::String ("--out is required\n") + usage };

    // The same file under another name, through a link, is still the same file.
    if (o.hasIn && isSameFile (o.in, o.out))
        throw BadInput { "--out would overwrite the input " + o.in.getFullPathName() };
    // --state is read before --out is written, so the two may not be the same file.
    if (o.hasState && isSameFile (o.state, o.out))
        throw BadInput { "--out would overwrite the state file " + o.state.getFullPathName() };
    // The saved state must not replace the rendered audio or the input file.
    if (o.hasSaveState && (isSameFile (o.saveState, o.out) || (o.hasIn && isSameFile (o.saveState, o.in))))
        throw BadInput { "--save-state must name a file of its own" };

    // Each output that was given must not be an existing folder or non-regular file, and its
    // folder must exist.
    for (const auto& [file, given, option] :
         { std::make_tuple (o.out, o.hasOut, "--out"), std::make_tuple (o.saveState, o.hasSaveState, "--save-state") })
    {
        if (! given)
            continue;
        tarnello::render::checkOutputPath (file, option);
    }

    return o;
}

//==============================================================================
// A few seconds of short plucked notes, alternating between the sides, then
// silence for the echoes to ring out.
Audio makeDemoPhrase (double sampleRate)
{
    // Start time in seconds, pitch in Hz and the gains for the left and right channels.
    struct Note
    {
        double start, frequency, left, right;
    };
    const Note notes[] = { { 0.00, 440.00, 1.0, 0.5 }, { 0.25, 523.25, 0.5, 1.0 }, { 0.50, 659.26, 1.0, 0.5 },
                           { 0.75, 587.33, 0.5, 1.0 }, { 1.00, 783.99, 1.0, 0.5 }, { 1.25, 659.26, 0.5, 1.0 },
                           { 1.50, 523.25, 1.0, 0.5 }, { 1.75, 440.00, 0.7, 0.7 } };
    // 200 ms notes with a 2 ms attack and a 40 ms decay, faded out over their last 10 ms. The last
    // note ends at 1.95 s, so about 4 s of silence follows.
    constexpr double noteLength = 0.2, attack = 0.002, decay = 0.04, fade = 0.01, totalSeconds = 6.0;

    Audio audio;
    audio.sampleRate = sampleRate;
    // E.g. 6 s at 48000 Hz is 288000 samples.
    audio.buffer.setSize (2, (int) std::lround (totalSeconds * sampleRate));
    audio.buffer.clear();

    for (const auto& note : notes)
    {
        // E.g. the note at 0.25 s at 48000 Hz starts at sample 12000 and lasts 9600 samples.
        const int first = (int) std::lround (note.start * sampleRate);
        const int length = (int) std::lround (noteLength * sampleRate);
        for (int i = 0; i < length && first + i < audio.buffer.getNumSamples(); ++i)
        {
            const double t = i / sampleRate;
            const double w = juce::MathConstants<double>::twoPi * note.frequency * t;
            // At t = 0 the envelope is 0, so each note starts without a click; it rises with the
            // attack time constant and falls with the decay one.
            double env = (1.0 - std::exp (-t / attack)) * std::exp (-t / decay);
            // A raised cosine over the last 10 ms: the factor is 1 at t = 0.19 s and reaches 0 at
            // 0.2 s, so each note ends at silence.
            if (t > noteLength - fade)
                env *= 0.5 + 0.5 * std::cos (juce::MathConstants<double>::pi * (t - (noteLength - fade)) / fade);
            // A fundamental with its 2nd and 3rd harmonics. The magnitude is at most 0.4 × (1 +
            // 0.4 + 0.15) = 0.62, before the channel gains.
            const double s = 0.4 * env * (std::sin (w) + 0.4 * std::sin (2.0 * w) + 0.15 * std::sin (3.0 * w));
            audio.buffer.addSample (0, first + i, (float) (s * note.left));
            audio.buffer.addSample (1, first + i, (float) (s * note.right));
        }
    }

    return audio;
}

// The peak across all channels in dBFS, e.g. 0.5 gives -6.0. Speed is the audio length over wall
// time, e.g. 6 s rendered in 0.5 s is 12x; an elapsed time of zero reports 0x.
juce::String summaryLine (const juce::AudioBuffer<float>& out, double sampleRate, double seconds)
{
    float peak = 0.0f;
    for (int ch = 0; ch < out.getNumChannels(); ++ch)
        peak = std::max (peak, out.getMagnitude (ch, 0, out.getNumSamples()));

    const double duration = out.getNumSamples() / sampleRate;
    const auto peakText = peak > 0.0f ? juce::String (20.0 * std::log10 ((double) peak), 1) : juce::String ("-inf");
    const double speed = seconds > 0.0 ? duration / seconds : 0.0;

    return juce::String (duration, 2) + " s, " + juce::String (juce::roundToInt (sampleRate)) + " Hz, "
           + juce::String (out.getNumChannels()) + " channels, peak " + peakText + " dBFS, "
           + juce::String (juce::roundToInt (speed)) + "x real time";
}

// Every input is read and checked before the plug-in is loaded. The plug-in is configured in this
// order: layout, prepare, state, settings, bypass. Both outputs are written before either is
// committed.
int render (const juce::StringArray& args)
{
    const auto options = parseArguments (args);

    Audio input;
    if (options.hasIn)
    {
        input = tarnello::render::readWav (options.in, lowestRate, highestRate, longestInput);
        if (input.truncation.isNotEmpty())
            std::cerr << "tarnello-host render: warning: " << input.truncation << std::endl;
        // An explicit --rate must match the file's rate, since the audio is passed through at its
        // own rate.
        if (options.hasRate && options.rate != input.sampleRate)
            throw BadInput { options.in.getFullPathName() + " is at " + hzText (input.sampleRate) + ", not "
                             + hzText (options.rate) + "; nothing is resampled" };
    }
    else
    {
        // A demo render runs at --rate, or at demoRate when --rate is not given.
        input = makeDemoPhrase (options.rate);
    }

    // Read before any output file exists or the plug-in is loaded, so a bad state file fails
    // early.
    juce::MemoryBlock stateChunk;
    if (options.hasState)
        stateChunk = tarnello::render::readSmallFile (options.state, tarnello::render::largestStateFile, "state file");

    // Made now, so that a run that fails or is killed from here on removes them.
    PendingFile outFile (options.out);
    std::unique_ptr<PendingFile> stateFile;
    if (options.hasSaveState)
        stateFile = std::make_unique<PendingFile> (options.saveState);

    std::string loadError;
    auto target = createBundleRenderTarget (options.bundle, loadError);
    if (target == nullptr)
    {
        std::cerr << "tarnello-host render: " << loadError << std::endl;
        return exitFailure;
    }

    // A file gives 1 or 2 input channels and the demo gives 2; the output is always stereo.
    const int numInputs = input.buffer.getNumChannels();
    constexpr int numOutputs = 2;
    if (auto error = target->setLayout (numInputs, numOutputs); error.isNotEmpty())
        throw BadInput { error };
    // A layout the plug-in refuses is reported as bad input (exit 2); a failure to prepare gives
    // exit 1.
    if (auto error = target->prepare (input.sampleRate, options.blockSize, options.tempo); error.isNotEmpty())
    {
        std::cerr << "tarnello-host render: the plug-in could not be created: " << error << std::endl;
        return exitFailure;
    }

    // The state goes in before any --set, so each --set value is applied after it.
    if (options.hasState)
        if (auto error = target->loadState (stateChunk); error.isNotEmpty())
            throw BadInput { options.state.getFullPathName() + ": " + error };

    for (const auto& [name, value] : options.settings)
        if (auto error = target->setParameter (name, value); error.isNotEmpty())
            throw BadInput { "--set " + name + "=" + value + ": " + error };

    if (options.bypass)
        if (auto error = target->setBypass (true); error.isNotEmpty())
            throw BadInput { "--bypass: " + error };

    const int total = input.buffer.getNumSamples();
    juce::AudioBuffer<float> output (numOutputs, total);
    // At least two channels, so a mono input still has room for the stereo output.
    juce::AudioBuffer<float> block (juce::jmax (numInputs, numOutputs), options.blockSize);

    const auto started = std::chrono::steady_clock::now();
    for (int start = 0; start < total; start += options.blockSize)
    {
        // The last block may be shorter, e.g. 288000 samples in blocks of 512 make 562 full blocks
        // and one of 256.
        const int n = juce::jmin (options.blockSize, total - start);
        // avoidReallocating is true, so shrinking for the last block keeps the existing storage.
        block.setSize (block.getNumChannels(), n, false, false, true);
        // Cleared every block, so with mono input the second channel goes into the plug-in silent,
        // not holding the last block's output.
        block.clear();
        for (int ch = 0; ch < numInputs; ++ch)
            block.copyFrom (ch, 0, input.buffer, ch, start, n);
        // The block's first sample position in the whole render is passed along with the block.
        target->process (block, start);
        for (int ch = 0; ch < numOutputs; ++ch)
            output.copyFrom (ch, start, block, ch, 0, n);
    }
    // The time covers only the processing loop, not file reading or writing.
    const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();

    // If writing the state fails here, neither target is touched and the destructors remove both
    // temporaries.
    tarnello::render::writeWav (outFile, output, input.sampleRate);
    if (stateFile != nullptr)
        tarnello::render::writeData (*stateFile, target->saveState());

    outFile.commit();
    if (stateFile != nullptr)
        stateFile->commit();

    std::cout << summaryLine (output, input.sampleRate, seconds) << std::endl;
    return 0;
}
} // namespace

// --help and -h are answered before the signal handlers and JUCE are set up. Only BadInput is
// turned into an exit code here.
int runRender (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 0; i < argc; ++i)
    {
        // JUCE's text classes trust their UTF-8 and read past the end of a broken sequence.
        const auto length = std::strlen (argv[i]);
        // JUCE takes lengths as int, so a longer argument is refused before the cast.
        if (length > (size_t) std::numeric_limits<int>::max()
            || ! juce::CharPointer_UTF8::isValidString (argv[i], (int) length))
        {
            std::cerr << "tarnello-host render: argument " << i << " is not valid UTF-8 text" << std::endl;
            return exitBadInput;
        }
        args.add (juce::String::fromUTF8 (argv[i], (int) length));
    }
    // Called with the subcommand's own name first, or with its arguments alone.
    if (! args.isEmpty() && args[0] == "render")
        args.remove (0);

    // --help or -h anywhere among the arguments wins over everything else.
    if (args.contains ("--help") || args.contains ("-h"))
    {
        std::cout << usage;
        return 0;
    }

    // Installed before render makes its first PendingFile, so each temporary file is known to the
    // handler from the start.
    tarnello::render::removePendingFilesOnSignals();
    // Kept alive until after render returns, so it outlives the plug-in target made inside it.
    juce::ScopedJuceInitialiser_GUI juceInit;
    try
    {
        return render (args);
    }
    catch (const BadInput& e)
    {
        std::cerr << "tarnello-host render: " << e.message << std::endl;
        return exitBadInput;
    }
}
