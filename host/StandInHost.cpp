/*
 * Plays the host side for a loaded bundle. It keeps a table of component creators that
 * createInstance consults, a reference-counted HostContext whose unknown is handed to the bundle,
 * and logs of what the plug-in reported. The constructor fills the table through
 * registerDescriptionComponents before it makes the context, and the host holds one reference on
 * the context from construction until destruction. Every record list sits behind one mutex. The
 * getters return copies, so a caller can read them while the plug-in keeps appending from another
 * thread.
 */
#include "host/StandInHost.h"

#include "host/HostObjects.h"

#include "aax/acf/AAXIDs.h"

#include <utility>

namespace tarnello::host
{
// True unless the configuration lists the interface among those the host leaves out.
bool hostAnswers (const StandInHost& host, const acfIID& iid)
{
    return host.config().omittedInterfaces.count (iid) == 0;
}

StandInHost::StandInHost (HostConfig config) : mConfig (std::move (config))
{
    registerDescriptionComponents (*this);
    mContext = new HostContext (*this);
    // This AddRef is the host's own reference, matched by the Release in the destructor.
    mContext->AddRef();
}

StandInHost::~StandInHost()
{
    mContext->Release();
}

IACFUnknown* StandInHost::unknown() const noexcept
{
    return mContext->asUnknown();
}

void StandInHost::registerComponent (const acfCLSID& componentID, Creator creator)
{
    // A second registration for the same id replaces the first creator.
    mCreators[componentID] = std::move (creator);
}

ACFRESULT StandInHost::createInstance (const acfCLSID& componentID, IACFUnknown* outer, const acfIID& iid,
                                       void** outInterface)
{
    // The out pointer is cleared before any other check, so every later early return leaves the
    // caller with null.
    if (outInterface == nullptr)
        return ACF_E_POINTER;
    *outInterface = nullptr;
    if (outer != nullptr)
        return ACF_E_FAIL; // the host's objects cannot be aggregated
    // Configured failures take precedence over a registered creator, so a known component can be
    // made to fail.
    if (mConfig.failingComponents.count (componentID) != 0)
        return ACF_E_FAIL;

    const auto creator = mCreators.find (componentID);
    if (creator == mCreators.end())
        return ACF_E_CLASSNOTREG;

    IACFUnknown* object = creator->second (*this);
    if (object == nullptr)
        return ACF_E_FAIL;

    // Holding a reference across the query frees the object when the query fails.
    object->AddRef();
    const ACFRESULT result = object->QueryInterface (iid, outInterface);
    object->Release();
    return result;
}

void StandInHost::recordTrace (int32_t priority, const char* message)
{
    const std::lock_guard<std::mutex> lock (mRecordLock);
    // A null message is stored as an empty string; the text is copied, so the caller's buffer may
    // go away afterwards.
    mTraces.push_back ({ priority, message != nullptr ? message : "" });
}

void StandInHost::recordAssert (const char* file, int32_t line, const char* note, int32_t type)
{
    const std::lock_guard<std::mutex> lock (mRecordLock);
    mAsserts.push_back ({ file != nullptr ? file : "", line, note != nullptr ? note : "", type });
}

void StandInHost::recordStackTrace (int32_t traceLevel, int32_t stackTraceLevel, const char* message)
{
    const std::lock_guard<std::mutex> lock (mRecordLock);
    mStackTraces.push_back ({ traceLevel, stackTraceLevel, message != nullptr ? message : "" });
}

std::vector<TraceRecord> StandInHost::traces() const
{
    const std::lock_guard<std::mutex> lock (mRecordLock);
    return mTraces;
}

std::vector<AssertRecord> StandInHost::asserts() const
{
    const std::lock_guard<std::mutex> lock (mRecordLock);
    return mAsserts;
}

std::vector<StackTraceRecord> StandInHost::stackTraces() const
{
    const std::lock_guard<std::mutex> lock (mRecordLock);
    return mStackTraces;
}

void StandInHost::clearRecords()
{
    const std::lock_guard<std::mutex> lock (mRecordLock);
    mTraces.clear();
    mAsserts.clear();
    mStackTraces.clear();
    // Collections and description calls are dropped too; a record still held through a shared
    // pointer elsewhere stays alive.
    mCollections.clear();
    mDescriptionCalls.clear();
}

void StandInHost::recordDescriptionCall (std::string call)
{
    const std::lock_guard<std::mutex> lock (mRecordLock);
    mDescriptionCalls.push_back (std::move (call));
}

std::vector<std::string> StandInHost::descriptionCalls() const
{
    const std::lock_guard<std::mutex> lock (mRecordLock);
    return mDescriptionCalls;
}

std::shared_ptr<CollectionRecord> StandInHost::newCollectionRecord()
{
    // The record is allocated outside the lock, because only the append needs it.
    auto record = std::make_shared<CollectionRecord>();
    const std::lock_guard<std::mutex> lock (mRecordLock);
    mCollections.push_back (record);
    return record;
}

std::vector<std::shared_ptr<CollectionRecord>> StandInHost::collections() const
{
    const std::lock_guard<std::mutex> lock (mRecordLock);
    return mCollections;
}

std::shared_ptr<CollectionRecord> StandInHost::lastCollection() const
{
    const std::lock_guard<std::mutex> lock (mRecordLock);
    // Null when no collection has been made yet or since clearRecords.
    return mCollections.empty() ? nullptr : mCollections.back();
}
} // namespace tarnello::host
