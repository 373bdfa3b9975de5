#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <sys/types.h>

// Writes a user's file (a preset group, the settings) so that it is either replaced
// whole or left byte for byte as it was: the bytes go to a temporary file beside the
// target, every write, the fsync and the close are checked, and only then is the
// temporary file renamed over the target. On any failure the temporary file is removed
// and the caller gets the reason.
//
// JUCE's own swap (TemporaryFile with a FileOutputStream, as XmlElement::writeTo and
// PropertiesFile use it) misses a full disk: strace shows write() returning a short
// count (4096 of 6862 bytes on a nearly full tmpfs), which FileOutputStream only treats
// as a failure when it is -1; flush() drops the short count, the fsync succeeds, and
// the truncated file is renamed over the good one. It also leaves "name_temp<hex>" files
// with the target's extension, which the preset store would list as groups.
namespace AtomicFileWriter
{
// The system calls the writer goes through; tests put failing ones in their place.
class Io
{
public:
    virtual ~Io() = default;
    virtual int open (const char* path, int flags, mode_t mode);
    virtual ssize_t write (int fd, const void* data, std::size_t size);
    virtual int fsync (int fd);
    virtual int close (int fd);
    virtual int rename (const char* from, const char* to);
    // Makes `to` a second name of `from`, failing with EEXIST when `to` is taken.
    virtual int link (const char* from, const char* to);
};

// Replaces `target` with the bytes. A target that is a link is written through to the
// file it leads to, found as the file system finds it (the link stays a link); a
// read-only target, a link that leads nowhere or to anything but a regular file, and a
// folder are refused. The file keeps its permission bits; a new one gets 0644 less
// the umask, as JUCE makes files.
juce::Result replace (const juce::File& target, const void* data, std::size_t size);
juce::Result replace (const juce::File& target, const juce::String& utf8Text);

// Writes a new file, failing when `target` already exists, so that two writers that
// picked the same name never overwrite each other.
juce::Result create (const juce::File& target, const juce::String& utf8Text);

// Whether a file name is one the writer gives its temporary files: hidden, and never
// with the target's extension, so that no folder listing takes one for a target.
bool isTemporaryName (const juce::String& fileName);

// Sends every write of this process through `io` while it lives.
class ScopedIoForTesting
{
public:
    explicit ScopedIoForTesting (Io& replacement);
    ~ScopedIoForTesting();

private:
    Io* previous;
};
} // namespace AtomicFileWriter
