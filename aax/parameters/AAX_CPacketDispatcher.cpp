/*
 * Implements the packet buffer, the re-entrant lock and the dispatcher that turns parameter
 * changes into packets for the host. AddPacket creates at most one packet per field and files a
 * cloned handler under the parameter id. MarkPacketsDirty flags every packet filed under an id,
 * and PostDirtyPackets lets each handler fill its dirty packet and posts it through the controller
 * given to Initialize. Initialize, Clear, AddPacket, MarkPacketsDirty and PostDirtyPackets lock
 * the same owner-aware mutex, so a handler running inside PostDirtyPackets can call back into the
 * dispatcher on its own thread without deadlocking.
 */
#include "aax/parameters/AAX_CPacketDispatcher.h"

#include "aax/effect/AAX_IEffectParameters.h"
#include "aax/parameters/AAX_IParameter.h"
#include "aax/runtime/AAX_IController.h"

#include <stdexcept>

void* AAX_CPacket::SPacketData::Get (size_t size)
{
    // SetPayload always asks for sizeof of a type, which is never zero, so only a direct caller
    // can reach this throw.
    if (size == 0)
        throw std::out_of_range ("AAX_CPacket::SPacketData::Get: empty packet");
    // Growing pads with zeros and may move the buffer, so a pointer returned by an earlier Get
    // must not be kept.
    mData.resize (size, 0);
    return mData.data();
}

AAX_COwnerAwareMutex::ScopedLock::ScopedLock (AAX_COwnerAwareMutex& mutex) : mMutex (mutex)
{
    const auto self = std::this_thread::get_id();
    // Re-entry: PostDirtyPackets holds the lock and a handler calls MarkPacketsDirty; the inner
    // lock sees its own thread as owner, returns with mLocked false, and its destructor leaves the
    // outer hold in place.
    if (mMutex.mOwner.load() == self)
        return;
    mMutex.mMutex.lock();
    // The owner is written only after the mutex is held, so another thread never finds its own id
    // here and blocks on the mutex instead.
    mMutex.mOwner.store (self);
    mLocked = true;
}

AAX_COwnerAwareMutex::ScopedLock::~ScopedLock()
{
    if (! mLocked)
        return;
    // Only the lock that actually took the mutex releases it; the owner is reset to the no-thread
    // id before unlocking, so no thread id matches it afterwards.
    if (mMutex.mOwner.load() == std::this_thread::get_id())
    {
        mMutex.mOwner.store (std::thread::id());
        mMutex.mMutex.unlock();
    }
}

AAX_CPacketDispatcher::~AAX_CPacketDispatcher()
{
    Clear();
}

void AAX_CPacketDispatcher::Initialize (AAX_IController* controller, AAX_IEffectParameters* effectParameters)
{
    const AAX_COwnerAwareMutex::ScopedLock lock (mLock);
    mController = controller;
    mEffectParameters = effectParameters;
}

void AAX_CPacketDispatcher::Clear()
{
    const AAX_COwnerAwareMutex::ScopedLock lock (mLock);
    mHandlersByID.clear();
    mPacketsByField.clear();
}

AAX_Result AAX_CPacketDispatcher::AddPacket (AAX_CParamID parameterID, AAX_CFieldIndex fieldIndex,
                                             const AAX_IPacketHandler& handler)
{
    if (parameterID == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    const AAX_COwnerAwareMutex::ScopedLock lock (mLock);
    // operator[] inserts an empty slot for a new field; every id registered to that field then
    // shares the one packet made here.
    auto& packet = mPacketsByField[fieldIndex];
    if (packet == nullptr)
        packet = std::make_unique<AAX_CPacket> (fieldIndex);

    // The multimap keeps duplicates, so one id can feed several fields; the map node keeps the
    // packet at a fixed address while the raw pointer is in use, and the clone lets the caller's
    // handler, such as RegisterPacket's temporary, go away.
    mHandlersByID.emplace (parameterID, Entry { packet.get(), std::unique_ptr<AAX_IPacketHandler> (handler.Clone()) });
    return AAX_SUCCESS;
}

AAX_Result AAX_CPacketDispatcher::RegisterPacket (AAX_CParamID parameterID, AAX_CFieldIndex fieldIndex)
{
    return AddPacket (parameterID, fieldIndex,
                      AAX_CPacketHandler<AAX_CPacketDispatcher> (this,
                                                                 &AAX_CPacketDispatcher::GenerateSingleValuePacket));
}

AAX_Result AAX_CPacketDispatcher::MarkPacketsDirty (AAX_CParamID parameterID)
{
    if (parameterID == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    const AAX_COwnerAwareMutex::ScopedLock lock (mLock);
    // An id with no entries gives an empty range: nothing is marked and the call still succeeds.
    const auto range = mHandlersByID.equal_range (parameterID);
    for (auto entry = range.first; entry != range.second; ++entry)
        entry->second.packet->SetDirty (true);
    return AAX_SUCCESS;
}

AAX_Result AAX_CPacketDispatcher::PostDirtyPackets()
{
    const AAX_COwnerAwareMutex::ScopedLock lock (mLock);

    AAX_Result result = AAX_SUCCESS;
    // Ids are visited in std::string order; if ids "a" and "b" both feed field 3, "a" posts the
    // packet and clears its flag, so "b" skips it.
    for (auto& [parameterID, entry] : mHandlersByID)
    {
        AAX_CPacket& packet = *entry.packet;
        if (! packet.IsDirty())
            continue;

        // Starts as a failure, so a handler that throws leaves nothing to post.
        AAX_Result generated = AAX_ERROR_NULL_OBJECT;
        try
        {
            generated = entry.handler->Call (parameterID.c_str(), packet);
        }
        catch (...)
        {
            // A handler that throws counts as one that failed; nothing leaves for the host.
        }

        // A handler that fails leaves result untouched; only a post overwrites it, so an earlier
        // failed post is masked by a later successful one.
        if (generated == AAX_SUCCESS)
            result = mController != nullptr
                         ? mController->PostPacket (packet.GetID(), packet.Data().Data(), packet.GetSize())
                         : AAX_ERROR_NULL_OBJECT;
        // Cleared even when generation or posting failed, so that packet waits for the next
        // MarkPacketsDirty.
        packet.SetDirty (false);
    }
    return result;
}

AAX_Result AAX_CPacketDispatcher::GenerateSingleValuePacket (AAX_CParamID parameterID, AAX_CPacket& packet)
{
    if (mEffectParameters == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    AAX_IParameter* parameter = nullptr;
    // Reads through the non-const GetParameter of the effect object given to Initialize; that
    // pointer is read here without taking the lock.
    if (mEffectParameters->GetParameter (parameterID, &parameter) != AAX_SUCCESS || parameter == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    bool boolValue = false;
    float floatValue = 0.0f;
    int32_t intValue = 0;
    double doubleValue = 0.0;

    // The first getter that succeeds picks the payload type, so a parameter answering several gets
    // the earliest: true read as bool becomes the 4-byte int32 1.
    if (parameter->GetValueAsBool (&boolValue))
        packet.SetPayload<int32_t> (boolValue ? 1 : 0);
    else if (parameter->GetValueAsFloat (&floatValue))
        packet.SetPayload (floatValue);
    else if (parameter->GetValueAsInt32 (&intValue))
        packet.SetPayload (intValue);
    else if (parameter->GetValueAsDouble (&doubleValue))
        packet.SetPayload (doubleValue);
    else
        return AAX_ERROR_NULL_OBJECT;
    return AAX_SUCCESS;
}
