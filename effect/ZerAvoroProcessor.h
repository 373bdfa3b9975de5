#pragma once

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <functional>
#include <memory>

#include "effect/dsp/LevelMeter.h"
#include "effect/dsp/StereoEchoKernel.h"
#include "framework/ModuleIntParam.h"
#include "framework/ModuleProcessor.h"
#include "framework/Relaxed.h"

class DelayEcho;

// "Qel Delay": the stereo echo module of the product. Two echo lines (left and
// right), equal-power dry/wet mix, a smoothed output gain and two level meters.
//
// parameterChanged runs on whichever thread sets a parameter (message, host
// automation, or the audio thread when a synced "Time" follows the tempo). It only
// marks which settings the change touches; the audio thread derives them from the
// parameters' values at the start of the next block (takeSettings). So each block
// runs both lines, the mix and the gain on one whole set, and no change is lost,
// whichever threads make changes and whenever they land.
class ZerAvoroProcessor : public ModuleProcessor
{
public:
    static constexpr const char* moduleTypeId = "zeravoro";
    static constexpr int numNotes = 21;

    // "Low Cut" moves the high-pass of the echoes' write path from its lowest corner.
    static constexpr double lowCutOffHz = 20.0;
    static constexpr double lowCutOnHz = 90.0;
    // Cut-off of the output gain's smoother.
    static constexpr double outputGainHz = 6.0;

    explicit ZerAvoroProcessor (DovrethProcessor* owner);
    ~ZerAvoroProcessor() override;

    void parameterChanged (ModuleParam* param) override;
    void setPlayDetails (int numInputs, int numOutputs, double sampleRate, int blockSize) override;
    void prepareToPlay (double sampleRate, int blockSize) override;
    void processBlock (juce::dsp::AudioBlock<float>* block, int numSamples, double bpm) override;
    void processBlock (juce::dsp::AudioBlock<double>* block, int numSamples, double bpm) override;
    // The panel, made by the creator the product installs (the editor is built above
    // the effect); null without one.
    ModuleEditor* createEditor (std::shared_ptr<ModuleProcessor> self, RackEditor* rack) override;
    using EditorCreator = std::function<ModuleEditor*(std::shared_ptr<ModuleProcessor>, RackEditor*)>;
    void setEditorCreator (EditorCreator creator) { editorCreator = std::move (creator); }
    // 1: the output meter; any other index: the input meter. 0 to 1.
    float getMeterValue (int index) override;

    // A "Time Note" choice: its text and the fraction of a whole note it stands for.
    struct Note
    {
        const char* name;
        double value;
    };
    static const Note notes[numNotes];

    // The choices' texts and values, in the form the choice parameter takes them.
    static const juce::StringArray& noteNames();
    static const juce::Array<double>& noteValues();
    // Length in ms of a note value at a tempo, on the "Time" range: a tempo of 0
    // gives the longest time, 4000 ms.
    static double noteTimeMs (double noteValue, double bpm);

    ModuleFloatParam* modulation = nullptr;
    ModuleBoolParam* drive = nullptr;
    ModuleFloatParam* mix = nullptr;
    ModuleFloatParam* time = nullptr;
    ModuleEnumValParam* timeNote = nullptr;
    ModuleEnumParam* delaySync = nullptr;
    ModuleFloatParam* output = nullptr;
    ModuleFloatParam* feedback = nullptr;
    ModuleFloatParam* tone = nullptr;
    ModuleFloatParam* lrOffset = nullptr;
    ModuleBoolParam* lowCut = nullptr;

    // Beats per minute; -1 until the first block or change sets it.
    Relaxed<double> tempo { -1.0 };
    Relaxed<int> numIns { 1 };
    Relaxed<int> numOuts { 1 };
    Relaxed<double> sampleRate { 44100.0 };
    Relaxed<int> blockSize { 512 };

    // The mix and output gain the blocks run with, and the gain's smoothed state: the
    // audio thread's own, taken at the start of a block, or set while no block runs.
    StereoEchoKernel::Mix blockMix { 1.0, 1.0, 1.0, 1.0, 1.0, 0.1 };
    double outputGain = 0.0; // starts silent so the output fades in

    std::unique_ptr<DelayEcho> leftLine;
    std::unique_ptr<DelayEcho> rightLine;

    LevelMeter inputMeter;
    LevelMeter outputMeter;

    // The block kernel that runs both lines in the stereo layouts. prepareToPlay
    // chooses the fastest this processor runs unless another was asked for here;
    // perSample keeps the lines' own sample-by-sample path. Call while no block runs.
    void setKernelVariant (StereoEchoKernel::Variant variant);
    StereoEchoKernel::Variant getKernelVariant() const { return kernel.getVariant(); }

    // A test's way into the audio thread's taking of a block's settings: reached at
    // each step below, so that a test can make a change exactly there, as another
    // thread may at any moment. Unset in the product.
    enum class SettingsStep
    {
        betweenLines, // the left line has the block's settings, the right line not yet
        taken         // the block has its settings and runs next
    };
    struct SettingsSeam
    {
        void (*reach) (void* context, SettingsStep step) = nullptr;
        void* context = nullptr;
    };
    SettingsSeam settingsSeam;

private:
    template <typename Sample>
    void process (juce::dsp::AudioBlock<Sample>& block, int numSamples, double bpm);

    enum class Layout
    {
        mono,
        monoToStereo, // channel 0 feeds both lines and both dry paths
        stereo
    };
    // The block sample by sample, where the kernel doesn't run it (mono, or a block
    // it hands back). Out of line: the kernel's path doesn't pay for its registers.
    template <typename Sample>
    __attribute__ ((noinline)) void processSamples (Sample* ch0, Sample* ch1, int n, Layout layout);

    // Derives what the changes marked since the last block touch, from the parameters'
    // values now. The audio thread, at the start of a block, or while no block runs.
    void takeSettings();
    void reachSeam (SettingsStep step)
    {
        if (settingsSeam.reach != nullptr)
            settingsSeam.reach (settingsSeam.context, step);
    }

    bool isSynced() const;
    void followTempo (double bpm);
    void selectNearestNote();
    void applyNoteTime();

    EditorCreator editorCreator;

    // One bit for each group of settings a change has touched since a block last took
    // them. Set with release after the parameter's value is stored, taken with acquire.
    std::atomic<unsigned> changedSettings { 0 };

    StereoEchoKernel kernel;
    bool kernelChosen = false;

    JUCE_DECLARE_NON_COPYABLE (ZerAvoroProcessor)
};
