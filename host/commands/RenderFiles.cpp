/*
 * Reads and checks the render command's input files, and writes its output files so that each
 * target appears only whole. An InputFile opens a regular file by descriptor. For WAV input,
 * readLayout walks its chunks into a WavLayout, and readWav decodes the samples frame by frame
 * with decodeSample into a float buffer. readSmallFile reads other inputs up to a byte limit. Each
 * output goes through a PendingFile: a temporary sibling that is created exclusively, registered
 * in a fixed table that the signal handler unlinks, filled by writeWav or writeData, and renamed
 * over the target by commit. removePendingFilesOnSignals must run before any PendingFile is made,
 * and every failure is raised as BadInput with a message for the user.
 */
#include "host/commands/RenderFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnello::render
{
namespace
{
juce::String pathOf (const juce::File& file)
{
    return file.getFullPathName();
}

// Describes a non-regular file for error messages; "a symbolic link" can only come from the lstat
// in checkOutputPath, since fstat and stat follow links.
juce::String kindOf (mode_t mode)
{
    if (S_ISDIR (mode))
        return "a folder";
    if (S_ISLNK (mode))
        return "a symbolic link";
    if (S_ISFIFO (mode))
        return "a FIFO";
    if (S_ISCHR (mode) || S_ISBLK (mode))
        return "a device";
    if (S_ISSOCK (mode))
        return "a socket";
    return "not a regular file";
}

// An open descriptor of a regular file, closed on every way out.
struct InputFile
{
    // Stays -1 until open succeeds; size is the length fstat reported at open time, and the file
    // may change after that.
    int fd = -1;
    juce::int64 size = 0;

    // missingMessage is used for ENOENT and ENOTDIR; any other open error is reported with its
    // strerror text.
    InputFile (const juce::File& file, const juce::String& missingMessage)
    {
        const auto path = pathOf (file);
        // Non-blocking, so that a FIFO is refused instead of waited on.
        fd = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
        {
            if (errno == ENOENT || errno == ENOTDIR)
                throw BadInput { missingMessage };
            throw BadInput { "cannot read " + path + ": " + juce::String (std::strerror (errno)) };
        }

        struct stat st
        {
        };
        if (::fstat (fd, &st) != 0)
        {
            ::close (fd);
            throw BadInput { "cannot read " + path };
        }
        // The descriptor is closed by hand here and on the fstat failure, because a throwing
        // constructor never runs the destructor.
        if (! S_ISREG (st.st_mode))
        {
            ::close (fd);
            throw BadInput { path + " is " + kindOf (st.st_mode) + "; only a regular file can be read" };
        }
        size = (juce::int64) st.st_size;
    }

    ~InputFile() { ::close (fd); }

    // Exactly `count` bytes at `offset`, or false.
    bool readAt (juce::int64 offset, void* destination, size_t count) const
    {
        // pread leaves the descriptor's offset alone, so readAt calls don't move the sequential
        // read() used by readSmallFile. Partial reads are continued and EINTR is retried; end of
        // file (0) or any error gives false.
        auto* out = static_cast<char*> (destination);
        while (count > 0)
        {
            const ssize_t n = ::pread (fd, out, count, (off_t) offset);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            out += n;
            offset += n;
            count -= (size_t) n;
        }
        return true;
    }

    JUCE_DECLARE_NON_COPYABLE (InputFile)
};

// These assemble little-endian values byte by byte, so the result does not depend on the host's
// byte order.
uint16_t le16 (const uint8_t* p)
{
    return (uint16_t) (p[0] | (p[1] << 8));
}
uint32_t le32 (const uint8_t* p)
{
    return (uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24);
}
uint64_t le64 (const uint8_t* p)
{
    return (uint64_t) le32 (p) | ((uint64_t) le32 (p + 4) << 32);
}

// The WAV format tags that can be decoded, plus the tag of the extensible format, whose real tag
// is stored inside the chunk.
constexpr uint16_t kPcm = 0x0001;
constexpr uint16_t kFloat = 0x0003;
constexpr uint16_t kExtensible = 0xFFFE;

// The tail that every standard sub-format id of an extensible format shares.
constexpr uint8_t kSubFormatTail[14] = { 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71 };

// Names a refused format in the error text; an unlisted tag is shown as four upper-case hex
// digits, e.g. tag 0x161 gives "format 0x0161".
juce::String formatName (uint16_t tag)
{
    switch (tag)
    {
        case 0x0002: return "Microsoft ADPCM";
        case 0x0006: return "A-law";
        case 0x0007: return "mu-law";
        case 0x0011: return "IMA ADPCM";
        case 0x0031: return "GSM 6.10";
        case 0x0050: return "MPEG";
        case 0x0055: return "MPEG layer 3";
        default: return "format 0x" + juce::String::toHexString ((int) tag).paddedLeft ('0', 4).toUpperCase();
    }
}

// dataOffset stays -1 until a data chunk is found; claimedBytes is the header's data size, which
// may exceed what the file holds.
struct WavLayout
{
    // After readLayout this is the decoded tag, with the extensible format already resolved to its
    // sub-format tag.
    uint16_t tag = 0;
    int channels = 0;
    uint32_t rate = 0;
    int bytesPerSample = 0; // the container
    int bits = 0;           // the valid bits in it
    juce::int64 dataOffset = -1;
    uint64_t claimedBytes = 0;
};

// Checks the RIFF or RF64 and WAVE header, then walks the chunks. It keeps the first fmt and the
// first data chunk, and for RF64 the data size from ds64.
WavLayout readLayout (const InputFile& in, const juce::String& name)
{
    const juce::String notWav = name + " is not a WAV file";
    uint8_t header[12];
    if (in.size < 12 || ! in.readAt (0, header, sizeof (header)))
        throw BadInput { notWav };
    const bool rf64 = std::memcmp (header, "RF64", 4) == 0;
    if (! (rf64 || std::memcmp (header, "RIFF", 4) == 0) || std::memcmp (header + 8, "WAVE", 4) != 0)
        throw BadInput { notWav };

    WavLayout layout;
    bool hasFormat = false;
    uint64_t ds64DataBytes = 0;
    uint8_t format[40] = {};
    uint32_t formatBytes = 0;

    // Walks while another 8-byte chunk header fits; a header that cannot be read ends the walk, as
    // if the file ended there.
    for (juce::int64 pos = 12; pos + 8 <= in.size;)
    {
        uint8_t chunk[8];
        if (! in.readAt (pos, chunk, sizeof (chunk)))
            break;
        const uint32_t size = le32 (chunk + 4);
        const juce::int64 body = pos + 8;

        // ds64 holds 64-bit sizes, with the data size at bytes 8 to 15. It is read when met, so it
        // only counts for a data chunk that comes after it.
        if (std::memcmp (chunk, "ds64", 4) == 0 && size >= 16)
        {
            uint8_t sizes[16];
            if (in.readAt (body, sizes, sizeof (sizes)))
                ds64DataBytes = le64 (sizes + 8);
        }
        else if (std::memcmp (chunk, "fmt ", 4) == 0 && ! hasFormat)
        {
            // Only the first 40 bytes are kept, which is the size of the extensible form; a body
            // shorter than the 16 basic bytes is damaged.
            formatBytes = std::min<uint32_t> (size, sizeof (format));
            if (formatBytes < 16 || ! in.readAt (body, format, formatBytes))
                throw BadInput { name + " has a damaged format chunk" };
            hasFormat = true;
        }
        else if (std::memcmp (chunk, "data", 4) == 0 && layout.dataOffset < 0)
        {
            layout.dataOffset = body;
            // In RF64 a data size of 0xFFFFFFFF means the real size is the one from ds64.
            layout.claimedBytes = (rf64 && size == 0xFFFFFFFFu) ? ds64DataBytes : size;
            // The walk stops once both chunks are known; if data comes before fmt, it goes on to
            // look for fmt.
            if (hasFormat)
                break;
        }

        // The data chunk is skipped by its claimed size, which can be 64-bit in RF64; every other
        // chunk is skipped by its 32-bit size.
        const uint64_t skip = (layout.dataOffset == body ? layout.claimedBytes : (uint64_t) size);
        if (skip > (uint64_t) (in.size - body))
            break; // the chunk runs past the end: nothing follows it
        // Chunk bodies are padded to an even length, e.g. a body of 7 bytes is followed by 1 pad
        // byte, so the next header is 16 bytes after pos.
        pos = body + (juce::int64) skip + (juce::int64) (skip & 1);
    }

    if (! hasFormat)
        throw BadInput { notWav + ": it has no format chunk" };

    // These are the fixed offsets of the basic fmt fields; the byte rate at offset 8 is not used.
    layout.tag = le16 (format);
    layout.channels = le16 (format + 2);
    layout.rate = le32 (format + 4);
    const int blockAlign = le16 (format + 12);
    layout.bits = le16 (format + 14);

    if (layout.tag == kExtensible)
    {
        // Only the 40-byte extensible form holds the sub-format id at offset 24.
        if (formatBytes < 40)
            throw BadInput { name + " has a damaged format chunk" };
        // Bytes 26 to 39 must match the shared tail; the first two bytes of the id, at offset 24,
        // are the tag that replaces the main one.
        if (std::memcmp (format + 26, kSubFormatTail, sizeof (kSubFormatTail)) != 0)
            throw BadInput {
                name + " holds audio in a format of its own; tarnello-host reads PCM and floating-point WAV files"
            };
        // The container size stands in the main field; fewer valid bits still decode.
        layout.tag = le16 (format + 24);
    }

    if (layout.tag != kPcm && layout.tag != kFloat)
        throw BadInput { name + " holds " + formatName (layout.tag)
                         + " audio; tarnello-host reads PCM and floating-point WAV files" };

    if (layout.channels < 1 || layout.channels > 2)
        throw BadInput { name + " has " + juce::String (layout.channels) + " channels; mono or stereo only" };

    // The sample slot size comes from the block alignment, e.g. stereo 24-bit has blockAlign 6,
    // which gives 3 bytes per sample; an alignment that does not divide evenly is refused.
    if (blockAlign <= 0 || blockAlign % layout.channels != 0)
        throw BadInput { name + " has a damaged format chunk" };
    layout.bytesPerSample = blockAlign / layout.channels;

    if (layout.tag == kFloat)
    {
        const bool decodable = (layout.bits == 32 && layout.bytesPerSample == 4)
                               || (layout.bits == 64 && layout.bytesPerSample == 8);
        if (! decodable)
            throw BadInput { name + " holds " + juce::String (layout.bits) + "-bit floating-point samples in "
                             + juce::String (layout.bytesPerSample)
                             + "-byte slots; floating point takes 32 or 64 bits" };
    }
    else
    {
        // A sample lies left-justified in the fewest whole bytes that hold it.
        const bool decodable = layout.bits >= 1 && layout.bytesPerSample <= 4
                               && (layout.bits + 7) / 8 == layout.bytesPerSample;
        if (! decodable)
            throw BadInput { name + " holds " + juce::String (layout.bits) + "-bit PCM samples in "
                             + juce::String (layout.bytesPerSample) + "-byte slots, which is no WAV layout" };
    }

    // Checked last, so a file that lacks both a data chunk and a usable format reports the format
    // problem.
    if (layout.dataOffset < 0)
        throw BadInput { name + " holds no audio" };
    return layout;
}

// One sample, whatever its container, as a float in -1..1 (floating point as it is).
float decodeSample (const uint8_t* p, const WavLayout& layout)
{
    // Floating-point values are returned unscaled, so values outside -1..1 pass through; 64-bit
    // values are narrowed to float.
    if (layout.tag == kFloat)
    {
        if (layout.bytesPerSample == 8)
        {
            const uint64_t bits = le64 (p);
            double d;
            std::memcpy (&d, &bits, sizeof (d));
            return (float) d;
        }
        const uint32_t bits = le32 (p);
        float f;
        std::memcpy (&f, &bits, sizeof (f));
        return f;
    }

    switch (layout.bytesPerSample)
    {
        // Each PCM slot is read at full width. Fewer valid bits, left-justified, scale the same
        // way. For 8-bit, 0 gives -1, 128 gives 0 and 255 gives 127/128.
        case 1: return (float) ((int) p[0] - 128) * (1.0f / 128.0f); // 8-bit PCM is unsigned
        case 2: return (float) (int16_t) le16 (p) * (1.0f / 32768.0f);
        case 3:
            // The three bytes are placed in the top 24 bits, then shifted back down with their
            // sign. For example, bytes 00 00 80 give -8388608, which decodes to -1.0.
            return (float) ((int32_t) ((uint32_t) p[0] << 8 | (uint32_t) p[1] << 16 | (uint32_t) p[2] << 24) >> 8)
                   * (1.0f / 8388608.0f);
        // Scaled in double, then narrowed to float.
        default: return (float) ((double) (int32_t) le32 (p) * (1.0 / 2147483648.0));
    }
}
} // namespace

// A whole rate prints without decimals and any other with two, e.g. 48000 gives "48000 Hz" and
// 44100.5 gives "44100.50 Hz".
juce::String hzText (double rate)
{
    return (rate == std::floor (rate) ? juce::String ((juce::int64) rate) : juce::String (rate, 2)) + " Hz";
}

// A path given on the command line is resolved against the current working directory.
juce::File argumentFile (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

// Splits at the first '=' and trims both sides, e.g. " mix = 0.5=x" gives ("mix", "0.5=x"). A
// missing '=' or one at the start is refused, but the value may be empty.
std::pair<juce::String, juce::String> parseSetting (const juce::String& text)
{
    const int equals = text.indexOfChar ('=');
    if (equals <= 0)
        throw BadInput { "--set takes NAME=VALUE, not \"" + text + "\"" };
    return { text.substring (0, equals).trim(), text.substring (equals + 1).trim() };
}

// lstat is used so that a symbolic link at the path is refused, not followed. A path that does not
// exist yet is accepted, as long as its folder exists.
void checkOutputPath (const juce::File& file, const juce::String& option)
{
    struct stat st
    {
    };
    if (::lstat (pathOf (file).toRawUTF8(), &st) == 0)
    {
        if (S_ISDIR (st.st_mode))
            throw BadInput { pathOf (file) + " is a folder" };
        if (! S_ISREG (st.st_mode))
            throw BadInput { option + " " + pathOf (file) + " is " + kindOf (st.st_mode)
                             + "; tarnello-host writes only to a regular file or a new path" };
    }
    if (! file.getParentDirectory().isDirectory())
        throw BadInput { "no folder " + file.getParentDirectory().getFullPathName() };
}

// Equal paths match at once. Otherwise stat follows links and compares device and inode. If either
// path cannot be stat'ed, for example because it does not exist yet, the two are taken as
// different files.
bool isSameFile (const juce::File& a, const juce::File& b)
{
    if (a == b)
        return true;
    struct stat sa
    {
    }, sb {};
    if (::stat (pathOf (a).toRawUTF8(), &sa) != 0 || ::stat (pathOf (b).toRawUTF8(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The size seen at open is checked first; the count is checked again while reading, so a file that
// grows past maxBytes is still refused.
juce::MemoryBlock readSmallFile (const juce::File& file, size_t maxBytes, const juce::String& what)
{
    const auto path = pathOf (file);
    const InputFile in (file, "no " + what + " " + path);
    const juce::String tooLarge = path + " is larger than " + juce::String ((juce::int64) maxBytes) + " bytes; no "
                                  + what + " is that large";
    if ((uint64_t) in.size > maxBytes)
        throw BadInput { tooLarge };

    // Read to the end, not to the size seen: the file may still be growing.
    juce::MemoryBlock data;
    // The file is read in 64 KiB pieces through the descriptor's own offset.
    std::vector<char> part (65536);
    for (;;)
    {
        const ssize_t n = ::read (in.fd, part.data(), part.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw BadInput { "cannot read " + path + ": " + juce::String (std::strerror (errno)) };
        if (n == 0)
            break;
        if (data.getSize() + (size_t) n > maxBytes)
            throw BadInput { tooLarge };
        data.append (part.data(), (size_t) n);
    }
    return data;
}

// Order of checks: the layout, then the sample rate, then the frame count and the length limit,
// then the samples themselves.
WavAudio readWav (const juce::File& file, double lowestRate, double highestRate, juce::int64 longest)
{
    const auto name = pathOf (file);
    const InputFile in (file, "no input file " + name);
    const auto layout = readLayout (in, name);

    if (! (layout.rate >= lowestRate && layout.rate <= highestRate))
        throw BadInput { name + " is at " + hzText (layout.rate) + "; the plug-in takes "
                         + juce::String ((juce::int64) lowestRate) + " to " + hzText (highestRate) };

    // Only whole frames that are both claimed and present are used. For example, stereo 16-bit has
    // 4-byte frames; a claim of 4000 bytes with 3002 bytes present gives 750 frames, and the odd 2
    // bytes are dropped.
    const auto frameBytes = (uint64_t) layout.bytesPerSample * (uint64_t) layout.channels;
    const auto heldBytes = (uint64_t) (in.size - layout.dataOffset);
    const auto usableBytes = std::min (layout.claimedBytes, heldBytes);
    const auto frames = (juce::int64) (usableBytes / frameBytes);

    WavAudio audio;
    audio.sampleRate = layout.rate;
    // A short file gives a warning text, not an error; the caller prints it and renders the frames
    // that are present.
    if (layout.claimedBytes > heldBytes)
        audio.truncation = name + " is truncated: its data chunk claims "
                           + juce::String ((juce::int64) (layout.claimedBytes / frameBytes))
                           + " samples, the file holds " + juce::String (frames) + "; only those are rendered";

    if (frames <= 0)
        throw BadInput { name + " holds no audio" };
    // The length limit also keeps the frame count small enough for the int buffer size below.
    if (frames > longest)
        throw BadInput { name + " is too long" };

    audio.buffer.setSize (layout.channels, (int) frames);
    // 16384 frames per read, e.g. 128 KiB for stereo 32-bit float.
    constexpr juce::int64 framesPerRead = 16384;
    std::vector<uint8_t> bytes ((size_t) (framesPerRead * (juce::int64) frameBytes));
    for (juce::int64 first = 0; first < frames; first += framesPerRead)
    {
        const auto count = std::min (framesPerRead, frames - first);
        if (! in.readAt (layout.dataOffset + first * (juce::int64) frameBytes, bytes.data(),
                         (size_t) count * frameBytes))
            throw BadInput { "cannot read the audio of " + name };

        for (int ch = 0; ch < layout.channels; ++ch)
        {
            auto* out = audio.buffer.getWritePointer (ch, (int) first);
            // Samples are interleaved: channel ch of frame i starts at i * frameBytes + ch *
            // bytesPerSample.
            const uint8_t* p = bytes.data() + ch * layout.bytesPerSample;
            for (juce::int64 i = 0; i < count; ++i, p += frameBytes)
            {
                const float sample = decodeSample (p, layout);
                // A NaN or infinite sample, which only floating-point input can hold, is refused
                // with its frame number and its channel counted from 1.
                if (! std::isfinite (sample))
                    throw BadInput { name + " holds a sample that is not a finite number, at "
                                     + juce::String (first + i) + " on channel " + juce::String (ch + 1) };
                out[i] = sample;
            }
        }
    }
    return audio;
}

//==============================================================================
namespace
{
// Paths the signal handler removes; plain pointers, as it may not allocate or lock.
std::atomic<const char*> pendingPaths[8] {};

// Does only atomic loads, unlink and raise, all of which may be called from a signal handler.
extern "C" void removePendingFilesAndDie (int signalNumber)
{
    for (auto& path : pendingPaths)
        if (const char* p = path.load())
            ::unlink (p);
    // The handler was reset: the signal, raised again, ends the process as it would have.
    ::raise (signalNumber);
}
} // namespace

// Covers SIGINT, SIGTERM and SIGHUP. SA_RESETHAND restores the default action before the handler
// runs, so the raise inside it ends the process.
void removePendingFilesOnSignals()
{
    struct sigaction action
    {
    };
    action.sa_handler = removePendingFilesAndDie;
    action.sa_flags = SA_RESETHAND;
    sigemptyset (&action.sa_mask);
    for (const int signalNumber : { SIGINT, SIGTERM, SIGHUP })
        ::sigaction (signalNumber, &action, nullptr);
}

// Tries names of the form ".<name>_temp<random hex><extension>" in the target's folder, so that
// commit's rename stays within one folder. There are up to 100 attempts, and O_EXCL means an
// existing file is never taken over.
PendingFile::PendingFile (const juce::File& targetFile) : target (targetFile)
{
    const auto folder = target.getParentDirectory();
    const auto stem = "." + target.getFileNameWithoutExtension() + "_temp";
    for (int attempt = 0; attempt < 100 && temporary == juce::File(); ++attempt)
    {
        const auto candidate = folder.getChildFile (
            stem + juce::String::toHexString (juce::Random::getSystemRandom().nextInt()) + target.getFileExtension());
        const auto path = pathOf (candidate);
        // A plain char copy of the path, because the signal handler can only read a raw pointer;
        // temporaryPath keeps it alive until the destructor.
        std::unique_ptr<char[]> next (new char[(size_t) path.getNumBytesAsUTF8() + 1]);
        path.copyToUTF8 (next.get(), (size_t) path.getNumBytesAsUTF8() + 1);

        // Known to the signal handler before it exists, so it never outlives a kill.
        if (slot >= 0)
            pendingPaths[slot].store (next.get());
        // The first free slot out of 8 is claimed once; if all are taken, slot stays -1 and this
        // temporary is not removed on a signal.
        for (int i = 0; i < (int) std::size (pendingPaths) && slot < 0; ++i)
        {
            const char* expected = nullptr;
            if (pendingPaths[i].compare_exchange_strong (expected, next.get()))
                slot = i;
        }
        // The slot already points at the new copy, so the signal handler is never left holding the
        // freed old one.
        temporaryPath = std::move (next);

        // Mode 0666 is reduced by the process umask.
        const int fd = ::open (temporaryPath.get(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
        {
            ::close (fd);
            temporary = candidate;
        }
        else if (errno != EEXIST)
        {
            // Any error other than a name clash ends the attempts. The slot is released first so
            // that the handler won't unlink a path this object no longer owns.
            const int error = errno;
            if (slot >= 0)
                pendingPaths[slot].store (nullptr);
            slot = -1;
            throw BadInput { "cannot write " + pathOf (target) + ": " + juce::String (std::strerror (error)) };
        }
    }
    // Reached only after 100 name clashes in a row.
    if (temporary == juce::File())
    {
        if (slot >= 0)
            pendingPaths[slot].store (nullptr);
        throw BadInput { "cannot write " + pathOf (target) };
    }
}

// After commit the temporary name no longer exists, so this unlink has nothing left to remove.
PendingFile::~PendingFile()
{
    // Removed before it is forgotten, so that no signal between the two leaves it.
    ::unlink (temporaryPath.get());
    if (slot >= 0)
        pendingPaths[slot].store (nullptr);
}

// rename within the same folder replaces an existing target in one step.
void PendingFile::commit()
{
    // One rename: the target is either the old file or the whole new one.
    if (std::rename (temporaryPath.get(), pathOf (target).toRawUTF8()) != 0)
        throw BadInput { "cannot write " + pathOf (target) + ": " + juce::String (std::strerror (errno)) };
}

// The samples are written into the temporary, never into the target; commit puts them in place
// later.
void writeWav (PendingFile& file, const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    const auto name = pathOf (file.getTarget());
    auto stream = std::make_unique<juce::FileOutputStream> (file.getTemporary());
    if (! stream->openedOk())
        throw BadInput { "cannot write " + name };

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) buffer.getNumChannels(), 32, {}, 0));
    if (writer == nullptr)
        throw BadInput { "cannot write a WAV file at " + hzText (sampleRate) };
    (void) stream.release(); // the writer owns it now

    // The flush result counts too, so a failed flush is reported as a failed write.
    const bool written = writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()) && writer->flush();
    // Destroying the writer closes the stream it owns before commit renames the file.
    writer.reset();
    if (! written)
        throw BadInput { "cannot write " + name };
}

void writeData (PendingFile& file, const juce::MemoryBlock& data)
{
    juce::FileOutputStream stream (file.getTemporary());
    bool written = stream.openedOk() && stream.write (data.getData(), data.getSize());
    if (written)
    {
        // The flush runs before the status is read, so a write error that only shows up when
        // flushing is still caught.
        stream.flush();
        written = stream.getStatus().wasOk();
    }
    if (! written)
        throw BadInput { "cannot write " + pathOf (file.getTarget()) };
}
} // namespace tarnello::render
