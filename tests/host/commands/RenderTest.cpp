// `tarnello-host render`, run as the built program: the demo phrase, files in and
// out, parameters by name, state chunks, and every kind of bad input.

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/HostRun.h"
#include "tests/support/TestEnvironment.h"

namespace
{
using Result = tarnello::test::ProgramResult;

// Returns the folder in which every render here runs and writes its files, the "render" child of
// the test's private home. The lambda runs once, on the first call, so the folder is created once
// and each later call returns the same path.
juce::File workFolder()
{
    // A function-local static: C++ runs this initialiser once, even when several threads call at
    // the same time.
    static const juce::File folder = [] {
        auto f = juce::File (tarnello::test::privateHome().string()).getChildFile ("render");
        f.createDirectory();
        return f;
    }();
    return folder;
}

// tarnello-host render started in the work folder, its output going to files.
class RenderProcess : public tarnello::test::HostProcess
{
public:
    // Prepends the command with withCommand and hands HostProcess the work folder's full path. Any
    // relative path in `args`, such as "x.wav", therefore means a file in workFolder().
    explicit RenderProcess (const std::vector<std::string>& args)
        : HostProcess (withCommand (args), workFolder().getFullPathName().toStdString())
    {
    }

private:
    // For example { "--out", "a.wav" } becomes { "render", "--out", "a.wav" }. Each argument stays
    // its own element, so names with spaces need no quoting.
    static std::vector<std::string> withCommand (const std::vector<std::string>& args)
    {
        std::vector<std::string> all { "render" };
        all.insert (all.end(), args.begin(), args.end());
        return all;
    }
};

// Starts the host and returns what finish() gives back: the exit status and the program's standard
// output and standard error as `status`, `out` and `err`.
Result render (const std::vector<std::string>& args)
{
    return RenderProcess (args).finish();
}

// Writes a test WAV into the work folder: silence with a 0.5 impulse every 4410 samples on each
// channel. At 44100 Hz that is ten clicks a second, so effects that need a signal get one. `bits`
// is 24 unless a test asks otherwise.
void writeWav (const juce::String& name, int channels, double rate, int numSamples, int bits = 24)
{
    juce::AudioBuffer<float> buffer (channels, numSamples);
    buffer.clear();
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < numSamples; i += 4410)
            buffer.setSample (ch, i, 0.5f);

    auto file = workFolder().getChildFile (name);
    // JUCE's FileOutputStream writes after the end of an existing file, so an older file of the
    // same name would otherwise be kept in front of the new audio.
    file.deleteFile();
    juce::WavAudioFormat wav;
    // The writer owns the stream and finishes the file when it is destroyed at the end of this
    // function. A reader opened before then may see an incomplete header.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), rate, (unsigned int) channels, bits, {}, 0));
    ASSERT_NE (writer, nullptr);
    writer->writeFromAudioSampleBuffer (buffer, 0, numSamples);
}

// What readWav found. Every field starts at zero, so a file that could not be read shows up as 0
// channels, 0 bits and an empty buffer instead of an error.
struct Wav
{
    int channels = 0, bits = 0;
    double rate = 0;
    bool isFloat = false;
    juce::AudioBuffer<float> buffer;
};

// Decodes a WAV from the work folder into floats, whatever its sample format. Tests compare sample
// values directly, so the exact decoded value matters, for example 16-bit 32767 gives 32767/32768.
Wav readWav (const juce::String& name)
{
    Wav w;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new juce::FileInputStream (workFolder().getChildFile (name)), true));
    // Covers a missing file and one that is not a WAV. Both return the all-zero Wav.
    if (reader == nullptr)
        return w;
    w.channels = (int) reader->numChannels;
    w.bits = (int) reader->bitsPerSample;
    w.rate = reader->sampleRate;
    w.isFloat = reader->usesFloatingPointData;
    w.buffer.setSize (w.channels, (int) reader->lengthInSamples);
    // The two `true` arguments fill the left and right channels from the file when it has fewer
    // channels than the buffer. Here the buffer has exactly the file's channel count.
    reader->read (&w.buffer, 0, (int) reader->lengthInSamples, 0, true, true);
    return w;
}

// Reads a state chunk written with --save-state and returns a copy of the first element under
// <slots>, the one module whose attributes the tests inspect. Returns null if the file cannot be
// read, the chunk holds no XML, there is no <slots>, or <slots> is empty.
std::unique_ptr<juce::XmlElement> moduleOfState (const juce::String& name)
{
    juce::MemoryBlock chunk;
    if (! workFolder().getChildFile (name).loadFileAsData (chunk))
        return nullptr;
    auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    if (xml == nullptr || xml->getChildByName ("slots") == nullptr
        || xml->getChildByName ("slots")->getFirstChildElement() == nullptr)
        return nullptr;
    // The element is copied because `xml` owns the parsed tree and frees it when this function
    // returns.
    return std::make_unique<juce::XmlElement> (*xml->getChildByName ("slots")->getFirstChildElement());
}

// RMS of one channel between two times given in seconds.
double rmsOf (const juce::AudioBuffer<float>& b, int channel, double fromSeconds, double toSeconds, double rate)
{
    // Seconds become sample indices and the end is clamped to the buffer's length, so a window
    // past the end is cut short and never reads beyond it. For example, 2.1 to 2.6 s at 48000 Hz
    // is samples 100800 to 124800, 24000 samples.
    const int from = (int) (fromSeconds * rate), to = std::min (b.getNumSamples(), (int) (toSeconds * rate));
    return b.getRMSLevel (channel, from, std::max (0, to - from));
}

// A WAV file byte by byte, so that a test can write what no encoder would.
struct RawWav
{
    // The format tag written in the fmt chunk. It is ignored when `extensible` is set, because
    // 0xFFFE is written in its place.
    uint16_t tag = 1;
    uint32_t channels = 1; // beyond 16 bits only as far as the field holds
    uint32_t rate = 48000;
    uint16_t bits = 16;
    int blockAlign = -1; // -1: channels times the bytes a sample takes
    // Writes the 40-byte extensible fmt chunk, carrying `subFormat` and the 16-byte sub-format
    // field, in place of the plain 16-byte one.
    bool extensible = false;
    uint16_t subFormat = 1;
    // When false, the sub-format field gets the second byte table below, so the file names a
    // sub-format the tests expect the host to call "a format of its own".
    bool standardSubFormat = true;
    // Clear these to leave out the fmt or data chunk, for files that are not WAVs or hold no
    // audio.
    bool withFormat = true, withData = true;
    std::vector<uint8_t> data;
    int64_t claimedDataBytes = -1; // -1: what `data` holds

    // Builds the file in memory: RIFF header, then an optional fmt chunk, then an optional data
    // chunk. Every field is written exactly as given, even values no encoder would produce, such
    // as 0 channels or a data size larger than the bytes that follow.
    juce::MemoryBlock bytes() const
    {
        juce::MemoryOutputStream out;
        // JUCE's OutputStream writes shorts and ints little-endian, as WAV requires. u16 keeps
        // only the low 16 bits, so `channels` above 65535 wrap.
        auto u16 = [&] (uint32_t v) { out.writeShort ((short) (uint16_t) v); };
        auto u32 = [&] (uint32_t v) { out.writeInt ((int) v); };
        // For example 2 channels of 16 bits give 2 × 2 = 4 bytes a frame. 12 bits round up to 2
        // bytes, since (12 + 7) / 8 = 2.
        const uint32_t align = blockAlign >= 0 ? (uint32_t) blockAlign : channels * (uint32_t) ((bits + 7) / 8);
        out.write ("RIFF", 4);
        u32 (0); // patched below
        out.write ("WAVE", 4);
        if (withFormat)
        {
            out.write ("fmt ", 4);
            u32 (extensible ? 40 : 16);
            u16 (extensible ? 0xFFFE : tag);
            u16 (channels);
            u32 (rate);
            // The byte-rate field is rate times block align, for example 48000 × 2 = 96000 for
            // 16-bit mono.
            u32 (rate * align);
            u16 (align);
            u16 (bits);
            if (extensible)
            {
                // Extension size 22, then valid bits per sample (set equal to `bits`), a zero
                // channel mask and the two-byte sub-format.
                u16 (22);
                u16 (bits);
                u32 (0);
                u16 (subFormat);
                // These 14 bytes follow the two `subFormat` bytes to fill the 16-byte sub-format
                // field. `other` replaces them when standardSubFormat is false.
                const uint8_t tail[14] = { 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71 };
                const uint8_t other[14] = { 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                                            0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E };
                out.write (standardSubFormat ? tail : other, sizeof (tail));
            }
        }
        if (withData)
        {
            out.write ("data", 4);
            // A claimed size may exceed what follows. That is how the truncation test makes a file
            // claim far more audio than it holds.
            u32 (claimedDataBytes >= 0 ? (uint32_t) claimedDataBytes : (uint32_t) data.size());
            out.write (data.data(), data.size());
        }
        auto block = out.getMemoryBlock();
        // The RIFF size counts everything after its own eight bytes ("RIFF" and the size). It is
        // known only once every chunk is written, so the placeholder at offset 4 is filled in
        // here.
        const uint32_t riff = (uint32_t) block.getSize() - 8;
        std::memcpy (static_cast<char*> (block.getData()) + 4, &riff, 4);
        return block;
    }

    // Writes bytes() over any file of that name in the work folder.
    void save (const juce::String& name) const
    {
        const auto b = bytes();
        workFolder().getChildFile (name).replaceWithData (b.getData(), b.getSize());
    }
};

// Little-endian bytes of each value, `width` bytes apiece.
std::vector<uint8_t> samples (std::initializer_list<int64_t> values, int width)
{
    std::vector<uint8_t> bytes;
    // Casting to uint64_t keeps two's complement bits before shifting, so negative values come out
    // right. For example -32768 with width 2 gives 0x00, 0x80, and 0x7FF0 gives 0xF0, 0x7F.
    for (const auto v : values)
        for (int i = 0; i < width; ++i)
            bytes.push_back ((uint8_t) (((uint64_t) v >> (8 * i)) & 0xFF));
    return bytes;
}

// Appends the raw bytes of each float or double in the machine's own byte order, which is what the
// IEEE float WAV formats store on a little-endian machine.
template <typename Float>
std::vector<uint8_t> floatSamples (std::initializer_list<Float> values)
{
    std::vector<uint8_t> bytes;
    for (const auto v : values)
    {
        uint8_t raw[sizeof (Float)];
        std::memcpy (raw, &v, sizeof (Float));
        bytes.insert (bytes.end(), raw, raw + sizeof (Float));
    }
    return bytes;
}

// The pattern the tests use to recognise a temporary file left while writing an output: a hidden
// name that contains "_temp".
bool isHiddenTemporary (const juce::File& f)
{
    return f.getFileName().startsWith (".") && f.getFileName().contains ("_temp");
}

// Counts such files directly in the work folder. Subfolders are not searched.
int hiddenTemporaries()
{
    int n = 0;
    for (const auto& f : workFolder().findChildFiles (juce::File::findFiles, false, "*"))
        n += isHiddenTemporary (f) ? 1 : 0;
    return n;
}

bool isKind (const juce::File& f, mode_t kind)
{
    struct stat st
    {
    };
    // lstat describes a symbolic link itself, not its target, so a link still counts as S_IFLNK.
    // Masking with S_IFMT leaves only the file-type bits.
    return ::lstat (f.getFullPathName().toRawUTF8(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}
} // namespace

// With no --in the host renders its own demo phrase. One summary line goes to standard output and
// the audio to the file.
TEST (Render, TheDemoPhraseRendersToAStereoFloatFileWithASummaryLine)
{
    const auto r = render ({ "--out", "demo.wav" });
    ASSERT_EQ (r.status, 0) << r.err;

    // "6.00 s, 48000 Hz, 2 channels, peak -7.0 dBFS, 190x real time"
    const juce::String line (r.out);
    // The peak is negative dBFS here, so the prefix ends in "-".
    EXPECT_TRUE (line.startsWith ("6.00 s, 48000 Hz, 2 channels, peak -")) << r.out;
    const auto peak =
        line.fromFirstOccurrenceOf ("peak ", false, false).upToFirstOccurrenceOf (" dBFS, ", false, false);
    // Only digits, sign and a point, with exactly one digit after the point, as in "-7.0".
    EXPECT_TRUE (peak.containsOnly ("-0123456789.") && peak.fromFirstOccurrenceOf (".", false, false).length() == 1)
        << r.out;
    // The remaining text, such as "190x real time\n", must be a whole positive number before "x".
    // getIntValue reads the digits before the "x".
    const auto speed = line.fromFirstOccurrenceOf (" dBFS, ", false, false);
    EXPECT_TRUE (speed.endsWith ("x real time\n")
                 && speed.upToFirstOccurrenceOf ("x", false, false).containsOnly ("0123456789")
                 && speed.getIntValue() > 0)
        << r.out;

    // The demo is written as 32-bit float stereo, six seconds at the default 48000 Hz: 288000
    // frames.
    const auto w = readWav ("demo.wav");
    EXPECT_EQ (w.channels, 2);
    EXPECT_EQ (w.rate, 48000.0);
    EXPECT_EQ (w.bits, 32);
    EXPECT_TRUE (w.isFloat);
    EXPECT_EQ (w.buffer.getNumSamples(), 6 * 48000);
    // Echoes ring on after the notes end at 2 s, and die away before the end.
    EXPECT_GT (rmsOf (w.buffer, 0, 2.1, 2.6, 48000), 1e-3);
    EXPECT_GT (rmsOf (w.buffer, 1, 2.1, 2.6, 48000), 1e-3);
    // The last half second must be under a tenth of the RMS measured between 2.1 and 2.6 s, so the
    // echoes have decayed well before the file ends.
    EXPECT_LT (rmsOf (w.buffer, 0, 5.5, 6.0, 48000), rmsOf (w.buffer, 0, 2.1, 2.6, 48000) * 0.1);
}

// Non-default --rate, --block and --tempo must change the render, and --set must reach parameters
// that depend on the tempo.
TEST (Render, RateBlockAndTempoShapeTheDemo)
{
    const auto r = render ({ "--out", "fast.wav", "--rate", "96000", "--block", "64", "--tempo", "90", "--set",
                             "Delay Sync=Sync", "--set", "Time Note=1/4", "--save-state", "fast.state" });
    ASSERT_EQ (r.status, 0) << r.err;
    EXPECT_NE (r.out.find ("6.00 s, 96000 Hz, 2 channels"), std::string::npos) << r.out;
    EXPECT_EQ (readWav ("fast.wav").rate, 96000.0);

    // Parameter names with spaces are stored with underscores, so "Delay Sync" is "Delay_Sync".
    // Choice parameters are stored as their index, so "Sync" is 1 and "1/4" is 13. At 90 bpm a
    // quarter note lasts 60000 / 90 = 666.7 ms.
    auto module = moduleOfState ("fast.state");
    ASSERT_NE (module, nullptr);
    EXPECT_EQ (module->getStringAttribute ("Delay_Sync"), "1");
    EXPECT_EQ (module->getStringAttribute ("Time_Note"), "13");
    EXPECT_EQ (module->getStringAttribute ("Time"), "667"); // "1/4" at 90 bpm
}

TEST (Render, AMonoFilePlaysIntoStereoAtItsOwnRate)
{
    // Two seconds of mono at 44100 Hz. The output must keep that rate and length instead of the
    // default 48000 Hz.
    writeWav ("mono.wav", 1, 44100.0, 44100 * 2);
    auto r = render ({ "--in", "mono.wav", "--out", "mono-out.wav", "--set", "Mix=100" });
    ASSERT_EQ (r.status, 0) << r.err;
    EXPECT_NE (r.out.find ("2.00 s, 44100 Hz, 2 channels"), std::string::npos) << r.out;

    auto w = readWav ("mono-out.wav");
    ASSERT_EQ (w.channels, 2);
    EXPECT_EQ (w.rate, 44100.0);
    ASSERT_EQ (w.buffer.getNumSamples(), 44100 * 2);
    // Mix=100 plays only the effect, so a nonzero right channel shows the mono input reached the
    // second output.
    EXPECT_GT (w.buffer.getRMSLevel (1, 0, w.buffer.getNumSamples()), 1e-3);
    // ASSERT stops at the first differing sample and reports its index, instead of failing 88200
    // times.
    for (int i = 0; i < w.buffer.getNumSamples(); ++i)
        ASSERT_EQ (w.buffer.getSample (0, i), w.buffer.getSample (1, i)) << i;

    // "LR Offset" needs the two outputs, which a mono input still has.
    r = render ({ "--in", "mono.wav", "--out", "mono-offset.wav", "--set", "Mix=100", "--set", "LR Offset=20ms" });
    ASSERT_EQ (r.status, 0) << r.err;
    w = readWav ("mono-offset.wav");
    bool differ = false;
    // The loop stops at the first sample where the channels differ. A 20 ms offset has to produce
    // at least one such sample.
    for (int i = 0; i < w.buffer.getNumSamples() && ! differ; ++i)
        differ = w.buffer.getSample (0, i) != w.buffer.getSample (1, i);
    EXPECT_TRUE (differ);
}

// A saved state is loaded before any --set, and the --set options then apply from left to right.
// State values that no --set touches are kept.
TEST (Render, SettingsApplyInOrderAfterTheState)
{
    // Feedback 150 is later replaced, while Drive and Low Cut are only set here. Finding them in
    // b.state shows the state was loaded.
    auto r = render ({ "--out", "a.wav", "--set", "Feedback=150", "--set", "Drive=On", "--set", "Low Cut=on",
                       "--save-state", "a.state" });
    ASSERT_EQ (r.status, 0) << r.err;

    writeWav ("stereo.wav", 2, 48000.0, 48000);
    // Mix is set twice and the later 30 must win. Feedback's "20 %" overrides the loaded 150.
    r = render ({ "--in", "stereo.wav", "--out", "b.wav", "--state", "a.state", "--set", "Feedback=20 %", "--set",
                  "Mix=10", "--set", "Mix=30", "--save-state", "b.state" });
    ASSERT_EQ (r.status, 0) << r.err;

    auto module = moduleOfState ("b.state");
    ASSERT_NE (module, nullptr);
    EXPECT_EQ (module->getStringAttribute ("Feedback"), "20.0");
    EXPECT_EQ (module->getStringAttribute ("Mix"), "30.0");
    EXPECT_EQ (module->getStringAttribute ("Drive"), "1");
    EXPECT_EQ (module->getStringAttribute ("Low_Cut"), "1");
    // Checks only the first comma-separated entry of `attachments`, which the loaded state and the
    // settings must leave as it was.
    EXPECT_EQ (module->getStringAttribute ("attachments").upToFirstOccurrenceOf (",", false, false), "Modulation:0");
}

// Each --set value is saved and read back from the module's attribute, showing how the host parses
// numbers, units, case and spacing.
TEST (Render, AValueReadsWithOrWithoutItsOwnUnit)
{
    struct Case
    {
        const char* setting;
        const char* attribute;
        const char* stored;
    };
    // Choice values such as Time Note are matched to a choice's text first. "1" is a note's text
    // and gives 19, while "01" and "9" match no text and are read as indices.
    const Case cases[] = {
        { "Time=50", "Time", "50.0" },
        { "Time=50 ms", "Time", "50.0" },
        { "Time=50ms", "Time", "50.0" },
        { "Time= 50 MS ", "Time", "50.0" },
        { "Feedback=25%", "Feedback", "25.0" },
        { "Feedback=25 %", "Feedback", "25.0" },
        { "Mix=25", "Mix", "25.0" },
        { "Feedback=1e2", "Feedback", "100.0" },
        { "Feedback=+.5", "Feedback", "0.5" },
        { "Output=-6", "Output", "-6.0" },
        { "Tone=2.5 Tn", "Tone", "2.5" },
        { "Time Note=1/8 T", "Time_Note", "9" },
        { "Time Note=9", "Time_Note", "9" },
        { "Time Note=1", "Time_Note", "19" }, // the whole note's own text, not index 1
        { "Time Note=01", "Time_Note", "1" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.setting);
        // Every case reuses unit.wav and unit.state, so each check reads the state of its own run.
        const auto r = render ({ "--out", "unit.wav", "--set", c.setting, "--save-state", "unit.state" });
        ASSERT_EQ (r.status, 0) << r.err;
        const auto module = moduleOfState ("unit.state");
        ASSERT_NE (module, nullptr);
        EXPECT_EQ (module->getStringAttribute (c.attribute), c.stored);
    }
}

// The tempo is the transport's before any parameter is set, so switching to
// "Sync" picks the note nearest to "Time" at the tempo asked for.
TEST (Render, SyncPicksItsNoteAtTheTempoAskedFor)
{
    struct Case
    {
        const char* tempo;
        const char* note;
    };
    // At 60 bpm 1000 ms is one beat, a quarter note. At 90 bpm it is 1.5 beats of 666.7 ms, a
    // dotted quarter. At 120 bpm it is two beats of 500 ms, a half note.
    const Case cases[] = { { "60", "13" } /* 1/4 */, { "90", "14" } /* 1/4 D */, { "120", "16" } /* 1/2 */ };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tempo);
        const auto r = render ({ "--out", "sync.wav", "--tempo", c.tempo, "--set", "Time=1000", "--set",
                                 "Delay Sync=Sync", "--save-state", "sync.state" });
        ASSERT_EQ (r.status, 0) << r.err;
        const auto module = moduleOfState ("sync.state");
        ASSERT_NE (module, nullptr);
        EXPECT_EQ (module->getStringAttribute ("Time_Note"), c.note);
        EXPECT_EQ (module->getStringAttribute ("Time"), "1000");
    }

    // What is heard: one click after the delay time's glide has settled, its only
    // echo (wet only, no feedback) 1000 ms later.
    constexpr int rate = 48000, clickAt = 3 * rate;
    {
        // Five seconds of silence with a single full-scale click on both channels at 3 s, written
        // as 32-bit float so the click is exact.
        juce::AudioBuffer<float> click (2, 5 * rate);
        click.clear();
        click.setSample (0, clickAt, 1.0f);
        click.setSample (1, clickAt, 1.0f);
        auto file = workFolder().getChildFile ("click.wav");
        file.deleteFile();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (file), rate, 2, 32, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (click, 0, click.getNumSamples());
    }
    // At 60 bpm the chosen note is the quarter, 1000 ms. Feedback=0 leaves a single echo, and
    // Modulation=0 keeps the delay time from moving.
    const auto r = render ({ "--in", "click.wav", "--out", "click-out.wav", "--tempo", "60", "--set", "Time=1000",
                             "--set", "Delay Sync=Sync", "--set", "Mix=100", "--set", "Feedback=0", "--set",
                             "Modulation=0" });
    ASSERT_EQ (r.status, 0) << r.err;
    const auto w = readWav ("click-out.wav");
    ASSERT_EQ (w.buffer.getNumSamples(), 5 * rate);
    // The search starts at the click itself. Mix=100 removes the dry click, so the first sample
    // above 1e-3 is the echo. `onset` stays -1 if nothing crosses.
    int onset = -1;
    for (int i = clickAt; i < w.buffer.getNumSamples() && onset < 0; ++i)
        if (std::abs (w.buffer.getSample (0, i)) > 1e-3f)
            onset = i - clickAt;
    // 1000 ms at 48000 Hz is exactly 48000 samples, so the echo lands at sample 3 × 48000 + 48000
    // = 192000.
    EXPECT_EQ (onset, rate);
}

// Each kind of invalid argument must end with status 2, a message on standard error naming the
// problem, nothing on standard output, and no file created or changed.
TEST (Render, BadInputIsRefusedWithStatusTwoAndLeavesNoOutput)
{
    writeWav ("in44.wav", 2, 44100.0, 4410);
    writeWav ("in22.wav", 2, 22050.0, 2205);
    writeWav ("three.wav", 3, 48000.0, 4800);
    workFolder().getChildFile ("not-a-wav.wav").replaceWithText ("just some text, no audio");
    // The text is unreadable as a state chunk, so loading it must be refused as "not a Tarnello
    // state".
    workFolder().getChildFile ("corrupt.state").replaceWithText ("VC2!garbage that is no state at all");
    {
        // A well-formed chunk naming a module this plug-in doesn't have.
        juce::MemoryBlock chunk;
        // copyXmlToBinary produces the same chunk format that the host reads. Only the unknown
        // module tag is wrong.
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML ("<state><slots><unknown index=\"0\"/></slots></state>"),
                                               chunk);
        workFolder().getChildFile ("foreign.state").replaceWithData (chunk.getData(), chunk.getSize());
    }

    struct Case
    {
        std::vector<std::string> args;
        const char* says;
    };
    // Each case gives the arguments and text the error must contain. in44.wav with --rate 48000
    // must be refused, not resampled, and 22050 Hz falls outside the accepted rates.
    const std::vector<Case> cases {
        { { "--in", "in44.wav" }, "--out" },
        { { "--in", "missing.wav", "--out", "x.wav" }, "no input file" },
        { { "--in", "not-a-wav.wav", "--out", "x.wav" }, "not a WAV" },
        { { "--in", "three.wav", "--out", "x.wav" }, "3 channels" },
        { { "--in", "in22.wav", "--out", "x.wav" }, "22050" },
        { { "--in", "in44.wav", "--out", "x.wav", "--rate", "48000" }, "resampled" },
        { { "--in", "in44.wav", "--out", "in44.wav" }, "overwrite" },
        { { "--out", "x.wav", "--set", "Nope=1" }, "unknown parameter" },
        { { "--out", "x.wav", "--set", "Feedback=lots" }, "Feedback" },
        { { "--out", "x.wav", "--set", "Feedback=500" }, "0 to 200" },
        { { "--out", "x.wav", "--set", "Delay Sync=Maybe" }, "Time, Sync" },
        { { "--out", "x.wav", "--set", "Time Note=1/5" }, "1/64 T" },
        // Values read as the plug-in reads them: plain decimals, the parameter's own unit or none.
        { { "--out", "x.wav", "--set", "Mix=0x10" }, "\"0x10\" is no value for \"Mix\"" },
        { { "--out", "x.wav", "--set", "Time=50 dB" }, "\"50 dB\" is no value for \"Time\"" },
        { { "--out", "x.wav", "--set", "Time=50 ms ms" }, "0 to 4000" },
        { { "--out", "x.wav", "--set", "Mix=25%" }, "\"25%\" is no value for \"Mix\"" }, // "Mix" has no unit
        { { "--out", "x.wav", "--set", "Time=ms" }, "0 to 4000" },
        { { "--out", "x.wav", "--set", "Time=inf" }, "0 to 4000" },
        { { "--out", "x.wav", "--set", "Feedback=1e999" }, "0 to 200" },
        { { "--out", "x.wav", "--set", "Time Note=21" }, "index from 0 to 20" },
        { { "--out", "x.wav", "--set", "Drive=0.5" }, "Off, On" },
        { { "--out", "x.wav", "--set", "Drive=-1" }, "Off, On" },
        { { "--out", "x.wav", "--tempo", "0x3c" }, "--tempo" },
        { { "--out", "x.wav", "--rate", "0xBB80" }, "--rate" },
        { { "--out", "x.wav", "--block", "0x40" }, "--block" },
        { { "--out", "x.wav", "--set", "Feedback" }, "NAME=VALUE" },
        { { "--out", "x.wav", "--state", "corrupt.state" }, "not a Tarnello state" },
        { { "--out", "x.wav", "--state", "foreign.state" }, "no module" },
        { { "--out", "x.wav", "--state", "missing.state" }, "no state file" },
        { { "--out", "x.wav", "--block", "0" }, "--block" },
        { { "--out", "x.wav", "--tempo", "-3" }, "--tempo" },
        { { "--out", "x.wav", "--tempo", "nan" }, "--tempo" },
        { { "--out", "x.wav", "--rate", "22050" }, "--rate" },
        { { "--out", "x.wav", "--rate" }, "needs a value" },
        { { "--out", "x.wav", "--frobnicate" }, "unknown option" },
        { { "--out", "no-such-folder/x.wav" }, "no folder" },
        { { "--out", "x.wav", "--save-state", "x.wav" }, "--save-state" },
        { { "--out", "x.wav", "--set", "\xff=1" }, "UTF-8" },
        { { "--out", "x.wav", "--set", "Time=\xc3" }, "UTF-8" },
        { { "--out", "x\xf0\x9f.wav" }, "UTF-8" },
    };

    // A file already at the output path stays as it was.
    const auto existing = workFolder().getChildFile ("x.wav");
    // Each case starts from the same folder: x.wav reset to "keep me" and the entries listed
    // first, so nothing one case leaves can hide a change made by another.
    for (const auto& c : cases)
    {
        std::string line;
        for (const auto& a : c.args)
            line += a + " ";
        SCOPED_TRACE (line);

        existing.replaceWithText ("keep me");
        // Symbolic links are listed as entries, not followed, so a link the host created would be
        // counted too.
        const auto before = workFolder().findChildFiles (juce::File::findFilesAndDirectories, false, "*",
                                                         juce::File::FollowSymlinks::no);

        const auto r = render (c.args);
        EXPECT_EQ (r.status, 2);
        // `says` is a substring of the message, so the test holds whatever else the message adds
        // around it.
        EXPECT_NE (r.err.find (c.says), std::string::npos) << r.err;
        EXPECT_TRUE (r.out.empty()) << r.out;
        EXPECT_EQ (existing.loadFileAsString(), "keep me");
        const auto after = workFolder().findChildFiles (juce::File::findFilesAndDirectories, false, "*",
                                                        juce::File::FollowSymlinks::no);
        // Only the number of entries is compared. A leftover output or temporary file shows up as
        // one more entry.
        EXPECT_EQ (after.size(), before.size());
    }
    existing.deleteFile();
}

// An --out or --save-state path that is a symbolic link, a FIFO or a device is refused. The path
// keeps its kind and the file a link points to is not written.
TEST (Render, OutputsThatAreNoRegularFileAreRefusedAndKeptAsTheyAre)
{
    const auto folder = workFolder();
    const auto linkTarget = folder.getChildFile ("link-target.wav");
    linkTarget.replaceWithText ("keep me");
    const auto link = folder.getChildFile ("link.wav");
    link.deleteFile();
    // The link is relative, so it resolves within the work folder to link-target.wav.
    ASSERT_EQ (::symlink ("link-target.wav", link.getFullPathName().toRawUTF8()), 0);
    const auto fifo = folder.getChildFile ("pipe.wav");
    fifo.deleteFile();
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0644), 0);

    struct Case
    {
        std::vector<std::string> args;
        const char* says;
        juce::File kept;
        mode_t kind;
    };
    const std::vector<Case> cases {
        { { "--out", "link.wav" }, "symbolic link", link, S_IFLNK },
        { { "--out", "x.wav", "--save-state", "link.wav" }, "symbolic link", link, S_IFLNK },
        { { "--out", "pipe.wav" }, "FIFO", fifo, S_IFIFO },
        { { "--out", "/dev/null" }, "device", juce::File ("/dev/null"), S_IFCHR },
    };
    for (const auto& c : cases)
    {
        // Traces the output path and, for the --save-state case, its path too.
        SCOPED_TRACE (c.args[1] + " " + (c.args.size() > 2 ? c.args[3] : ""));
        const auto r = render (c.args);
        EXPECT_EQ (r.status, 2);
        EXPECT_NE (r.err.find (c.says), std::string::npos) << r.err;
        // lstat shows the link is still a link and the FIFO still a FIFO, not replaced by a
        // regular file.
        EXPECT_TRUE (isKind (c.kept, c.kind));
        EXPECT_EQ (linkTarget.loadFileAsString(), "keep me");
        // In the --save-state case the audio output is valid, but it still must not appear once
        // the state path is refused.
        EXPECT_FALSE (folder.getChildFile ("x.wav").exists());
        EXPECT_EQ (hiddenTemporaries(), 0);
    }
    link.deleteFile();
    fifo.deleteFile();
    linkTarget.deleteFile();
}

// The host must recognise an input under a second name, a symbolic link, a hard link or a path
// with "./", and refuse to write over it. The same applies to a state file given with --state.
TEST (Render, AnInputIsNeverOverwrittenUnderAnotherName)
{
    const auto folder = workFolder();
    writeWav ("real.wav", 2, 48000.0, 4800);
    const auto real = folder.getChildFile ("real.wav");
    juce::MemoryBlock original;
    ASSERT_TRUE (real.loadFileAsData (original));
    for (const char* name : { "soft.wav", "hard.wav" })
        folder.getChildFile (name).deleteFile();
    ASSERT_EQ (::symlink ("real.wav", folder.getChildFile ("soft.wav").getFullPathName().toRawUTF8()), 0);
    // A hard link is a second name for the same file. Only comparing files by identity, not by
    // name, catches hard.wav.
    ASSERT_EQ (
        ::link (real.getFullPathName().toRawUTF8(), folder.getChildFile ("hard.wav").getFullPathName().toRawUTF8()), 0);

    struct Case
    {
        std::vector<std::string> args;
        const char* says;
    };
    // In the fourth case soft.wav is read as a state and hard.wav named as output, and both reach
    // real.wav. In the last, the saved state would land on the input.
    const std::vector<Case> cases {
        { { "--in", "soft.wav", "--out", "real.wav" }, "overwrite the input" },
        { { "--in", "hard.wav", "--out", "real.wav" }, "overwrite the input" },
        { { "--in", "real.wav", "--out", "./real.wav" }, "overwrite the input" },
        { { "--state", "soft.wav", "--out", "hard.wav" }, "overwrite the state file" },
        { { "--in", "soft.wav", "--out", "x.wav", "--save-state", "hard.wav" }, "--save-state" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.args[1] + " -> " + c.args[3]);
        const auto r = render (c.args);
        EXPECT_EQ (r.status, 2);
        EXPECT_NE (r.err.find (c.says), std::string::npos) << r.err;
        juce::MemoryBlock now;
        ASSERT_TRUE (real.loadFileAsData (now));
        // The input's bytes are compared to those read before any run, so even a write of
        // identical length is caught.
        EXPECT_TRUE (now == original);
        EXPECT_EQ (hiddenTemporaries(), 0);
    }
    for (const char* name : { "soft.wav", "hard.wav", "real.wav" })
        folder.getChildFile (name).deleteFile();
}

// When a render is stopped by SIGTERM, SIGINT or SIGHUP, it must leave the old output untouched,
// write no state and remove its temporary files.
TEST (Render, AKilledRenderLeavesNoTemporaryFileAndTheOldOutput)
{
    const auto folder = workFolder();
    const auto out = folder.getChildFile ("killed.wav");
    const auto state = folder.getChildFile ("killed.state");

    for (const int signalNumber : { SIGTERM, SIGINT, SIGHUP })
    {
        SCOPED_TRACE (signalNumber);
        out.replaceWithText ("keep me");
        state.deleteFile();

        // One-sample blocks make the render slow enough to be caught in the middle.
        RenderProcess host ({ "--out", "killed.wav", "--block", "1", "--save-state", "killed.state" });
        ASSERT_TRUE (host.running());
        // Waits up to 30 s, polling every millisecond, until both temporary files exist: one for
        // the audio and one for the state. The signal then reaches a render in progress.
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + 30000.0;
        while (hiddenTemporaries() < 2 && juce::Time::getMillisecondCounterHiRes() < deadline)
            juce::Thread::sleep (1);
        ASSERT_EQ (hiddenTemporaries(), 2) << "no temporary files appeared";

        // The signal is sent only once both temporaries are seen, so the host is known to be
        // inside the render.
        host.signal (signalNumber);
        const auto r = host.finish();
        // The host exits with 128 plus the signal number, the status shells report for a process
        // ended by a signal. For SIGTERM, 15, that is 143.
        EXPECT_EQ (r.status, 128 + signalNumber) << r.err;
        EXPECT_EQ (hiddenTemporaries(), 0);
        EXPECT_EQ (out.loadFileAsString(), "keep me");
        EXPECT_FALSE (state.exists());
    }
    out.deleteFile();
}

// Inputs that are not regular files, and states beyond the size limit, are refused by their kind
// and size before any read. No writer ever opens in-pipe, so reading from it would block.
TEST (Render, InputsThatAreNoRegularFileOrTooLargeAreRefusedAtOnce)
{
    const auto folder = workFolder();
    const auto fifo = folder.getChildFile ("in-pipe");
    fifo.deleteFile();
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0644), 0);
    // A sparse file one byte beyond the largest state accepted.
    const auto huge = folder.getChildFile ("huge.state");
    {
        // ftruncate sets the length without writing data, so the 16 MiB plus one byte (16777217)
        // file takes almost no disk space.
        const int fd = ::open (huge.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE (fd, 0);
        ASSERT_EQ (::ftruncate (fd, 16 * 1024 * 1024 + 1), 0);
        ::close (fd);
    }
    folder.getChildFile ("a-folder").createDirectory();

    struct Case
    {
        std::vector<std::string> args;
        const char* says;
    };
    // 16777216 bytes is 16 MiB, so huge.state is one byte over the limit.
    const std::vector<Case> cases {
        { { "--out", "x.wav", "--state", "/dev/zero" }, "device" },
        { { "--out", "x.wav", "--state", "in-pipe" }, "FIFO" },
        { { "--out", "x.wav", "--state", "huge.state" }, "larger than 16777216 bytes" },
        { { "--out", "x.wav", "--state", "a-folder" }, "folder" },
        { { "--in", "in-pipe", "--out", "x.wav" }, "FIFO" },
        { { "--in", "/dev/zero", "--out", "x.wav" }, "device" },
        { { "--in", "a-folder", "--out", "x.wav" }, "folder" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.args[1] + " " + c.args[3]);
        // 20.0 is passed to finish for these runs.
        RenderProcess host (c.args);
        const auto r = host.finish (20.0);
        EXPECT_EQ (r.status, 2);
        EXPECT_NE (r.err.find (c.says), std::string::npos) << r.err;
        EXPECT_FALSE (folder.getChildFile ("x.wav").exists());
    }
    fifo.deleteFile();
    huge.deleteFile();
    folder.getChildFile ("a-folder").deleteRecursively();
}

// Each layout holds four mono samples at 48000 Hz. --bypass passes them through, so the decoded
// floats can be compared exactly.
TEST (Render, EveryWavLayoutThatHoldsAudioDecodesExactly)
{
    // Passed through with the plug-in bypassed, the first output channel is the input.
    struct Case
    {
        const char* name;
        RawWav wav;
        std::vector<float> expected;
    };
    // pcm and ieee build mono 48000 Hz files with format tag 1 or 3, the given bit depth and the
    // given sample bytes.
    auto pcm = [] (uint16_t bits, std::vector<uint8_t> data) {
        RawWav w;
        w.bits = bits;
        w.data = std::move (data);
        return w;
    };
    auto ieee = [] (uint16_t bits, std::vector<uint8_t> data) {
        RawWav w;
        w.tag = 3;
        w.bits = bits;
        w.data = std::move (data);
        return w;
    };
    // Copies the plain tag into subFormat, so the same samples are read through the extensible
    // header.
    auto extensible = [] (RawWav w) {
        w.extensible = true;
        w.subFormat = w.tag;
        return w;
    };

    // 8-bit WAV is unsigned with 0x80 as zero: 0xC0 is 64/128 = 0.5. 12- and 20-bit samples sit in
    // the top bits of 2- and 3-byte slots, so 0x200000 / 8388608 = 0.25. Floats pass through
    // unclipped: 1.5 and 2.0 come out as written.
    const std::vector<Case> cases {
        { "8-bit PCM", pcm (8, { 0x00, 0x80, 0xFF, 0xC0 }), { -1.0f, 0.0f, 127.0f / 128, 0.5f } },
        { "7-bit PCM", pcm (7, { 0x00, 0x80, 0xFE, 0xC0 }), { -1.0f, 0.0f, 126.0f / 128, 0.5f } },
        { "12-bit PCM", pcm (12, samples ({ -32768, 0, 0x7FF0, 0x4000 }, 2)), { -1.0f, 0.0f, 32752.0f / 32768, 0.5f } },
        { "16-bit PCM", pcm (16, samples ({ -32768, 0, 32767, -16384 }, 2)), { -1.0f, 0.0f, 32767.0f / 32768, -0.5f } },
        { "20-bit PCM",
          pcm (20, samples ({ -8388608, 0, 0x7FFFF0, 0x200000 }, 3)),
          { -1.0f, 0.0f, 8388592.0f / 8388608, 0.25f } },
        { "24-bit PCM",
          pcm (24, samples ({ -8388608, 0, 8388607, 4194304 }, 3)),
          { -1.0f, 0.0f, 8388607.0f / 8388608, 0.5f } },
        { "32-bit PCM", pcm (32, samples ({ INT32_MIN, 0, 0x40000000, -0x40000000 }, 4)), { -1.0f, 0.0f, 0.5f, -0.5f } },
        { "32-bit float", ieee (32, floatSamples<float> ({ -1.0f, 0.0f, 0.25f, 1.5f })), { -1.0f, 0.0f, 0.25f, 1.5f } },
        { "64-bit float", ieee (64, floatSamples<double> ({ -1.0, 0.0, 0.1, 2.0 })), { -1.0f, 0.0f, 0.1f, 2.0f } },
        { "extensible 24-bit PCM",
          extensible (pcm (24, samples ({ -8388608, 0, 8388607, 4194304 }, 3))),
          { -1.0f, 0.0f, 8388607.0f / 8388608, 0.5f } },
        { "extensible 64-bit float",
          extensible (ieee (64, floatSamples<double> ({ -1.0, 0.0, 0.1, 2.0 }))),
          { -1.0f, 0.0f, 0.1f, 2.0f } },
    };
    // Every case reuses layout.wav and layout-out.wav. save() replaces the input each time.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.wav.save ("layout.wav");
        const auto r = render ({ "--in", "layout.wav", "--out", "layout-out.wav", "--bypass" });
        ASSERT_EQ (r.status, 0) << r.err;
        // An empty standard error means no warning, such as truncation, for any valid layout.
        EXPECT_TRUE (r.err.empty()) << r.err;
        const auto w = readWav ("layout-out.wav");
        ASSERT_EQ (w.buffer.getNumSamples(), (int) c.expected.size());
        // EXPECT_EQ on floats asks for exact equality. Any scaling other than the one expected for
        // the bit depth fails.
        for (int i = 0; i < (int) c.expected.size(); ++i)
            EXPECT_EQ (w.buffer.getSample (0, i), c.expected[(size_t) i]) << i;
    }
}

// Valid WAV headers naming encodings the host cannot decode, or impossible layouts, must be
// refused with status 2 by a message naming the format, and no output.
TEST (Render, WavFilesItCannotDecodeAreRefusedByTheirFormat)
{
    // A valid 16-bit mono file of four samples at 48000 Hz. Each case then changes only the fields
    // it tests.
    auto base = [] {
        RawWav w;
        w.data = samples ({ 0, 1, 2, 3 }, 2);
        return w;
    };
    auto with = [&] (auto change) {
        auto w = base();
        change (w);
        return w;
    };

    struct Case
    {
        const char* name;
        RawWav wav;
        const char* says;
    };
    // For example 16-bit float has a float tag with 16 bits. Neither decoding that exists for 16
    // bits, so "16-bit floating-point" is expected.
    const std::vector<Case> cases {
        { "16-bit float", with ([] (RawWav& w) { w.tag = 3; }), "16-bit floating-point" },
        { "A-law", with ([] (RawWav& w) {
              w.tag = 6;
              w.bits = 8;
          }),
          "A-law" },
        { "ADPCM", with ([] (RawWav& w) {
              w.tag = 2;
              w.bits = 4;
              w.blockAlign = 256;
          }),
          "ADPCM" },
        { "MP3", with ([] (RawWav& w) {
              w.tag = 0x55;
              w.bits = 0;
              w.blockAlign = 1;
          }),
          "MPEG layer 3" },
        { "unknown tag", with ([] (RawWav& w) { w.tag = 0x1234; }), "format 0x1234" },
        { "extensible A-law", with ([] (RawWav& w) {
              w.extensible = true;
              w.subFormat = 6;
              w.bits = 8;
          }),
          "A-law" },
        { "extensible, own format", with ([] (RawWav& w) {
              w.extensible = true;
              w.standardSubFormat = false;
          }),
          "format of its own" },
        { "65535 channels", with ([] (RawWav& w) {
              // blockAlign is fixed at 2 so the header does not derive a block of 65535 × 2 bytes.
              // The channel count alone is what is refused.
              w.channels = 65535;
              w.blockAlign = 2;
          }),
          "65535 channels" },
        { "no channels", with ([] (RawWav& w) {
              w.channels = 0;
              w.blockAlign = 2;
          }),
          "0 channels" },
        { "12 bits in one byte", with ([] (RawWav& w) {
              // A 12-bit sample needs two bytes, so a one-byte block cannot hold it.
              w.bits = 12;
              w.blockAlign = 1;
          }),
          "12-bit PCM samples in 1-byte slots" },
        { "no format chunk", with ([] (RawWav& w) { w.withFormat = false; }), "not a WAV file" },
        { "no data chunk", with ([] (RawWav& w) { w.withData = false; }), "holds no audio" },
        { "not finite", with ([] (RawWav& w) {
              w.tag = 3;
              w.bits = 32;
              w.data = floatSamples<float> ({ 0.5f, std::numeric_limits<float>::quiet_NaN() });
          }),
          "not a finite number" },
    };
    // Each case overwrites bad-layout.wav. The absent x.wav shows the refusal came before any
    // output was written.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.wav.save ("bad-layout.wav");
        const auto r = render ({ "--in", "bad-layout.wav", "--out", "x.wav" });
        EXPECT_EQ (r.status, 2);
        EXPECT_NE (r.err.find (c.says), std::string::npos) << r.err;
        EXPECT_FALSE (workFolder().getChildFile ("x.wav").exists());
    }
}

// A data chunk shorter than its header says is read as far as it goes. The render succeeds, warns
// on standard error and states how many frames the file holds.
TEST (Render, ATruncatedWavRendersWhatItHoldsAndSaysSo)
{
    // Stereo 16-bit: four bytes a sample frame.
    RawWav claimsTooMuch;
    claimsTooMuch.channels = 2;
    // 38000 bytes of stereo 16-bit are 38000 / 4 = 9500 whole frames, the length the render must
    // produce.
    claimsTooMuch.data.assign (38000, 0x10);
    claimsTooMuch.claimedDataBytes = 0xFFFFFFF0; // about 6 hours at 48 kHz
    claimsTooMuch.save ("claims.wav");

    writeWav ("whole.wav", 2, 48000.0, 48000, 16);
    juce::MemoryBlock whole;
    ASSERT_TRUE (workFolder().getChildFile ("whole.wav").loadFileAsData (whole));
    // The header size is the file size minus the 48000 × 4 data bytes, so it assumes the data
    // chunk comes last.
    const size_t header = whole.getSize() - 48000 * 4;
    // Cut inside a frame: the partial frame is dropped.
    workFolder().getChildFile ("cut.wav").replaceWithData (whole.getData(), header + 1000 * 4 + 3);

    struct Case
    {
        const char* file;
        int heldFrames;
    };
    // claims.wav holds 9500 frames. cut.wav holds 1000 whole frames plus three bytes of a partial
    // frame, which must be dropped.
    for (const auto& c : { Case { "claims.wav", 38000 / 4 }, Case { "cut.wav", 1000 } })
    {
        SCOPED_TRACE (c.file);
        const auto r = render ({ "--in", c.file, "--out", "truncated-out.wav" });
        ASSERT_EQ (r.status, 0) << r.err;
        EXPECT_NE (r.err.find ("truncated"), std::string::npos) << r.err;
        EXPECT_NE (r.err.find ("holds " + std::to_string (c.heldFrames)), std::string::npos) << r.err;
        EXPECT_EQ (readWav ("truncated-out.wav").buffer.getNumSamples(), c.heldFrames);
    }
}

// A module with an empty `attachments` list loads as it is, and saving writes back its tag and
// values unchanged.
TEST (Render, AStateWithAnUnboundModuleLoadsUnbound)
{
    juce::MemoryBlock chunk;
    // Mix and Feedback are stored with one decimal place, as the host writes them, so the saved
    // state can be compared as text.
    juce::AudioProcessor::copyXmlToBinary (
        *juce::parseXML (
            "<state><slots><zeravoro index=\"0\" Mix=\"25.0\" Feedback=\"120.0\" attachments=\"\"/></slots></state>"),
        chunk);
    workFolder().getChildFile ("unbound.state").replaceWithData (chunk.getData(), chunk.getSize());

    const auto r = render ({ "--out", "unbound.wav", "--state", "unbound.state", "--save-state", "unbound-out.state" });
    ASSERT_EQ (r.status, 0) << r.err;
    auto module = moduleOfState ("unbound-out.state");
    ASSERT_NE (module, nullptr);
    EXPECT_EQ (module->getTagName(), "zeravoro");
    EXPECT_EQ (module->getStringAttribute ("Mix"), "25.0");
    EXPECT_EQ (module->getStringAttribute ("Feedback"), "120.0");
    // The attribute must still be present and empty, not dropped.
    EXPECT_TRUE (module->hasAttribute ("attachments"));
    EXPECT_EQ (module->getStringAttribute ("attachments"), "");
}
