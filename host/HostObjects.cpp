#include "host/HostObjects.h"

#include "host/StandInHost.h"

#include "aax/acf/AAXIDs.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <utility>

namespace tarnello::host
{
namespace
{
// A null C string becomes an empty string, so records and journal lines never hold a null.
std::string textOf (const char* text)
{
    return text != nullptr ? std::string (text) : std::string();
}

// Host objects hand out new objects as their unknown, one reference added.
template <class Object>
ACFRESULT handOut (Object* object, IACFUnknown** out)
{
    // The AddRef and Release bracket the query, so the caller receives the unknown with only the
    // reference QueryInterface adds for it; the query's result is returned unchanged.
    object->AddRef();
    void* raw = nullptr;
    const ACFRESULT result = object->QueryInterface (IID_IACFUnknown, &raw);
    object->Release();
    *out = static_cast<IACFUnknown*> (raw);
    return result;
}

// One counter serves every descriptor in the process and starts at 1, so each handed-out procedure
// id differs from the others across components and tests.
std::atomic<AAX_CTypeID> sNextProcID { 1 };

// Eight upper-case hex digits after "0x"; for example, 255 gives "0x000000FF". The 16-byte buffer
// holds those 10 characters and the terminator.
std::string hex (uint32_t value)
{
    char text[16];
    std::snprintf (text, sizeof (text), "0x%08X", value);
    return text;
}

// Both direct procedure calls: the call recorded under its own name, then the
// procedure kept, with its properties and a new id, unless the host is set to refuse it.
ACFRESULT addDirectProcessProc (StandInHost& host, const char* call, ProcessProcRecord proc, IACFUnknown* properties,
                                std::vector<ProcessProcRecord>& into, AAX_CTypeID* outProcID)
{
    // The snapshot and the id are taken before the configured answer is checked. A refused call
    // therefore still uses an id and still appears in the journal. For example, ids 1 and 2 go to
    // an accepted call and a refused one, and the next accepted call gets 3.
    proc.properties = HostPropertyMap::snapshotOf (properties);
    proc.procID = sNextProcID.fetch_add (1);
    host.recordDescriptionCall (call);
    const ACFRESULT answer = host.config().processProcResult;
    // On refusal nothing is appended and outProcID is left unwritten.
    if (ACFFAILED (answer))
        return answer;
    into.push_back (std::move (proc));
    if (outProcID != nullptr)
        *outProcID = into.back().procID;
    return answer;
}
} // namespace

//==============================================================================
ACFRESULT HostContext::QueryInterface (const acfIID& iid, void** outInterface)
{
    // Only the factory id is caught here: success with a null pointer and no reference taken.
    // Every other id, and a null out pointer, goes through the normal lookup.
    if (outInterface != nullptr && iid == IID_IACFComponentFactory && host().config().nullFactoryOnSuccess)
    {
        *outInterface = nullptr;
        return ACF_OK;
    }
    return HostObject::QueryInterface (iid, outInterface);
}

// All three interfaces are bases of this one object, so each returned pointer is this object seen
// through that base.
void* HostContext::findInterface (const acfIID& iid)
{
    if (iid == IID_IACFComponentFactory)
        return static_cast<IACFComponentFactory*> (this);
    if (iid == IID_IAAXDescriptionHostV1)
        return static_cast<IAAXDescriptionHostV1*> (this);
    if (iid == IID_IACFDefinition)
        return static_cast<IACFDefinition*> (this);
    return nullptr;
}

ACFRESULT HostContext::CreateInstance (const acfCLSID& componentID, IACFUnknown* outer, const acfIID& iid,
                                       void** outInterface)
{
    // The host owns the component table, so creation, and any configured creation failure, is
    // decided there.
    return host().createInstance (componentID, outer, iid, outInterface);
}

ACFRESULT HostContext::AcquireFeatureProperties (const acfUID& featureID, IACFUnknown** outFeatureInfo)
{
    // A null out pointer is rejected before anything is journaled.
    if (outFeatureInfo == nullptr)
        return ACF_E_POINTER;
    *outFeatureInfo = nullptr;
    // The call is journaled before the feature id is checked, so a refused acquisition still shows
    // in the journal.
    host().recordDescriptionCall ("AcquireFeatureProperties");
    // Only the stem-format feature can be acquired, and only while the configuration marks it
    // present.
    if (featureID != AAXATTR_ClientFeature_StemFormat || ! host().config().stemFormatFeature.present)
        return ACF_E_FAIL;
    // Each call returns a new feature-info object that reads the configuration when it is later
    // asked.
    return handOut (new HostFeatureInfo (host()), outFeatureInfo);
}

//==============================================================================
void* HostServices::findInterface (const acfIID& iid)
{
    // One V3 pointer answers all three version ids.
    if (iid == IID_IAAXHostServicesV1 || iid == IID_IAAXHostServicesV2 || iid == IID_IAAXHostServicesV3)
        return static_cast<IAAXHostServicesV3*> (this);
    return nullptr;
}

ACFRESULT HostServices::Trace (int32_t priority, const char* message)
{
    // Each of these three calls hands its arguments to the host's recorders and always answers
    // ACF_OK.
    host().recordTrace (priority, message);
    return ACF_OK;
}

ACFRESULT HostServices::StackTrace (int32_t traceLevel, int32_t stackTraceLevel, const char* message)
{
    host().recordStackTrace (traceLevel, stackTraceLevel, message);
    return ACF_OK;
}

ACFRESULT HostServices::HandleAssertFailure (const char* file, int32_t line, const char* note, int32_t type)
{
    host().recordAssert (file, line, note, type);
    return ACF_OK;
}

//==============================================================================
void* HostPropertyMap::findInterface (const acfIID& iid)
{
    if (iid == IID_IAAXPropertyMapV1 || iid == IID_IAAXPropertyMapV2 || iid == IID_IAAXPropertyMapV3)
        return static_cast<IAAXPropertyMapV3*> (this);
    return nullptr;
}

const HostPropertyMap* HostPropertyMap::from (IACFUnknown* unknown) noexcept
{
    // A null unknown, or one that is not this host's property map, gives null instead of a
    // failure.
    return dynamic_cast<const HostPropertyMap*> (unknown);
}

// The result is a copy. A null or foreign map gives an empty snapshot, so a recorded call never
// fails because of its properties argument.
PropertySnapshot HostPropertyMap::snapshotOf (IACFUnknown* unknown)
{
    if (const auto* map = from (unknown))
        return map->snapshot();
    return {};
}

// Only value properties are searched; pointer properties and id arrays are kept apart under the
// same ids.
AAX_CBoolean HostPropertyMap::GetProperty (uint32_t id, AAX_CPropertyValue* outValue) const
{
    const int32_t* value = mProperties.find (id);
    if (value == nullptr)
        return 0;
    // A null outValue lets a caller test only whether the id is present.
    if (outValue != nullptr)
        *outValue = *value;
    return 1;
}

ACFRESULT HostPropertyMap::AddProperty (uint32_t id, AAX_CPropertyValue value)
{
    // Only the plug-in's additions are journaled, with the id in decimal. put, which the host uses
    // for its own filling, is not.
    host().recordDescriptionCall ("AddProperty " + std::to_string (id));
    put (id, value);
    return ACF_OK;
}

// A repeated id keeps its first position. For example, adding 5=1, 7=2, then 5=3 leaves
// [(5,3),(7,2)].
void HostPropertyMap::put (uint32_t id, AAX_CPropertyValue value)
{
    for (auto& entry : mProperties.values)
        if (entry.first == id)
        {
            entry.second = value;
            return;
        }
    mProperties.values.emplace_back (id, value);
}

// The id is removed from values, pointers and id arrays together.
ACFRESULT HostPropertyMap::RemoveProperty (uint32_t id)
{
    auto& values = mProperties.values;
    auto& pointers = mProperties.pointers;
    const auto before = values.size() + pointers.size() + mProperties.idArrays.size();
    values.erase (std::remove_if (values.begin(), values.end(), [id] (const auto& e) { return e.first == id; }),
                  values.end());
    pointers.erase (std::remove_if (pointers.begin(), pointers.end(), [id] (const auto& e) { return e.first == id; }),
                    pointers.end());
    mProperties.idArrays.erase (id);
    // Succeeds if any of the three stores got smaller, and gives ACF_E_FAIL when the id was in
    // none of them.
    return before != values.size() + pointers.size() + mProperties.idArrays.size() ? ACF_OK : ACF_E_FAIL;
}

ACFRESULT HostPropertyMap::AddPropertyWithIDArray (uint32_t id, const acfUID* ids, uint32_t count)
{
    // A null array with a zero count is allowed and stores an empty array for the id.
    if (ids == nullptr && count > 0)
        return ACF_E_POINTER;
    // The ids are copied, so the caller's array need not outlive the call; a second call for the
    // same id replaces the array.
    mProperties.idArrays[id] = std::vector<acfUID> (ids, ids + count);
    return ACF_OK;
}

AAX_CBoolean HostPropertyMap::GetPropertyWithIDArray (uint32_t id, const acfUID** outIds, uint32_t* outCount) const
{
    const auto found = mProperties.idArrays.find (id);
    // Gives false unless the id is present and both out pointers are given.
    if (found == mProperties.idArrays.end() || outIds == nullptr || outCount == nullptr)
        return 0;
    *outIds = found->second.data();
    *outCount = static_cast<uint32_t> (found->second.size());
    return 1;
}

AAX_CBoolean HostPropertyMap::GetPointerProperty (uint32_t id, const void** outValue) const
{
    const void* const* value = mProperties.findPointer (id);
    if (value == nullptr)
        return 0;
    if (outValue != nullptr)
        *outValue = *value;
    return 1;
}

// Like put, a repeated id replaces the pointer in place; not journaled.
ACFRESULT HostPropertyMap::AddPointerProperty (uint32_t id, const void* value)
{
    for (auto& entry : mProperties.pointers)
        if (entry.first == id)
        {
            entry.second = value;
            return ACF_OK;
        }
    mProperties.pointers.emplace_back (id, value);
    return ACF_OK;
}

//==============================================================================
void* HostFeatureInfo::findInterface (const acfIID& iid)
{
    if (iid == IID_IAAXFeatureInfoV1)
        return static_cast<IAAXFeatureInfoV1*> (this);
    return nullptr;
}

ACFRESULT HostFeatureInfo::SupportLevel (int32_t* outLevel) const
{
    const auto& feature = host().config().stemFormatFeature;
    // The configuration is read on each call, so a test can change the answer between calls.
    if (outLevel == nullptr)
        return ACF_E_POINTER;
    // The level is written only when the configured result is a success; on failure *outLevel is
    // left as it was.
    if (ACFSUCCEEDED (feature.supportLevelResult))
        *outLevel = feature.supportLevel;
    return feature.supportLevelResult;
}

ACFRESULT HostFeatureInfo::AcquireProperties (IACFUnknown** outProperties)
{
    if (outProperties == nullptr)
        return ACF_E_POINTER;
    *outProperties = nullptr;
    const auto& feature = host().config().stemFormatFeature;
    // With hasProperties off, the caller gets ACF_E_FAIL and a null map.
    if (! feature.hasProperties)
        return ACF_E_FAIL;

    // Each call builds a new map. It is filled through put, so none of the host's own entries
    // reach the journal. Format codes become property ids through a cast to uint32_t.
    auto* map = new HostPropertyMap (host());
    for (const auto& [format, value] : feature.values)
        map->put (static_cast<uint32_t> (format), value);
    return handOut (map, outProperties);
}

//==============================================================================
void* HostComponentDescriptor::findInterface (const acfIID& iid)
{
    if (iid == IID_IAAXComponentDescriptorV1 || iid == IID_IAAXComponentDescriptorV2
        || iid == IID_IAAXComponentDescriptorV3)
        return static_cast<IAAXComponentDescriptorV3*> (this);
    return nullptr;
}

ACFRESULT HostComponentDescriptor::addField (const char* kind, AAX_CFieldIndex field, std::vector<int64_t> args,
                                             const char* text)
{
    // The journal line is the kind, then the field, then the numbers. For example, AddDataInPort
    // with field 3, packet size 64 and port type 2 gives "AddDataInPort 3 64 2". The name argument
    // goes only into the record.
    std::string call = std::string ("Add") + kind + " " + std::to_string (field);
    for (const auto arg : args)
        call += " " + std::to_string (arg);
    host().recordDescriptionCall (std::move (call));
    mRecord.fields.push_back ({ kind, field, std::move (args), textOf (text) });
    return ACF_OK;
}

ACFRESULT HostComponentDescriptor::Clear()
{
    // Not journaled. It drops every field and procedure recorded so far, including procedures
    // whose ids were already handed out.
    mRecord = {};
    ++mRecord.clears;
    return ACF_OK;
}

ACFRESULT HostComponentDescriptor::AddAudioIn (AAX_CFieldIndex field)
{
    return addField ("AudioIn", field);
}
ACFRESULT HostComponentDescriptor::AddAudioOut (AAX_CFieldIndex field)
{
    return addField ("AudioOut", field);
}
ACFRESULT HostComponentDescriptor::AddAudioBufferLength (AAX_CFieldIndex field)
{
    return addField ("AudioBufferLength", field);
}
ACFRESULT HostComponentDescriptor::AddSampleRate (AAX_CFieldIndex field)
{
    return addField ("SampleRate", field);
}
ACFRESULT HostComponentDescriptor::AddClock (AAX_CFieldIndex field)
{
    return addField ("Clock", field);
}
ACFRESULT HostComponentDescriptor::AddSideChainIn (AAX_CFieldIndex field)
{
    return addField ("SideChainIn", field);
}

ACFRESULT HostComponentDescriptor::AddDataInPort (AAX_CFieldIndex field, uint32_t packetSize, int32_t portType)
{
    return addField ("DataInPort", field, { packetSize, portType });
}

ACFRESULT HostComponentDescriptor::AddAuxOutputStem (AAX_CFieldIndex field, int32_t stemFormat, const char* name)
{
    return addField ("AuxOutputStem", field, { stemFormat }, name);
}

ACFRESULT HostComponentDescriptor::AddPrivateData (AAX_CFieldIndex field, int32_t dataSize, uint32_t options)
{
    return addField ("PrivateData", field, { dataSize, options });
}

ACFRESULT HostComponentDescriptor::AddDmaInstance (AAX_CFieldIndex field, int32_t dmaMode)
{
    return addField ("DmaInstance", field, { dmaMode });
}

ACFRESULT HostComponentDescriptor::AddMeters (AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, uint32_t meterCount)
{
    // A null array with a non-zero count is rejected before anything is journaled or recorded.
    if (meterIDs == nullptr && meterCount > 0)
        return ACF_E_POINTER;
    std::vector<int64_t> ids;
    // Each meter id becomes one numeric argument, in array order.
    for (uint32_t i = 0; i < meterCount; ++i)
        ids.push_back (meterIDs[i]);
    return addField ("Meters", field, std::move (ids));
}

ACFRESULT HostComponentDescriptor::AddMIDINode (AAX_CFieldIndex field, int32_t nodeType, const char* nodeName,
                                                uint32_t channelMask)
{
    return addField ("MIDINode", field, { nodeType, channelMask }, nodeName);
}

ACFRESULT HostComponentDescriptor::AddReservedField (AAX_CFieldIndex field, uint32_t fieldType)
{
    return addField ("ReservedField", field, { fieldType });
}

ACFRESULT HostComponentDescriptor::AddTemporaryData (AAX_CFieldIndex field, uint32_t dataElementSize)
{
    return addField ("TemporaryData", field, { dataElementSize });
}

ACFRESULT HostComponentDescriptor::AddProcessProc_Native (AAX_CProcessProc processProc, IACFUnknown* properties,
                                                          AAX_CInstanceInitProc instanceInitProc,
                                                          AAX_CBackgroundProc backgroundProc, AAX_CTypeID* outProcID)
{
    // Recorded as given, a null procedure included, so that a test sees what the plug-in passed.
    ProcessProcRecord proc;
    // The procedure pointers are stored as untyped addresses, only so they can be compared later.
    proc.native = true;
    proc.processProc = reinterpret_cast<const void*> (processProc);
    proc.instanceInitProc = reinterpret_cast<const void*> (instanceInitProc);
    proc.backgroundProc = reinterpret_cast<const void*> (backgroundProc);
    return addDirectProcessProc (host(), "AddProcessProc_Native", std::move (proc), properties, mRecord.processProcs,
                                 outProcID);
}

// The instance-init and background symbol names are unnamed parameters and are not recorded.
ACFRESULT HostComponentDescriptor::AddProcessProc_TI (const char* dllFileName, const char* processProcSymbol,
                                                      IACFUnknown* properties, const char*, const char*,
                                                      AAX_CTypeID* outProcID)
{
    ProcessProcRecord proc;
    proc.native = false;
    proc.dllFileName = textOf (dllFileName);
    proc.processProcSymbol = textOf (processProcSymbol);
    return addDirectProcessProc (host(), "AddProcessProc_TI", std::move (proc), properties, mRecord.processProcs,
                                 outProcID);
}

ACFRESULT HostComponentDescriptor::AddProcessProc (IACFUnknown* properties, AAX_CTypeID* outProcIDs,
                                                   int32_t procIDsSize)
{
    // Only this host's own property map is accepted; anything else is treated as a bad pointer.
    const auto* map = HostPropertyMap::from (properties);
    if (map == nullptr)
        return ACF_E_POINTER;

    std::vector<AAX_CTypeID> ids;
    const auto& snapshot = map->snapshot();
    // A procedure is recorded only when the map holds a native or offline plug-in id; otherwise
    // the list of ids stays empty.
    if (snapshot.find (AAX::kProperty_PlugInID_Native) != nullptr
        || snapshot.find (AAX::kProperty_PlugInID_Offline) != nullptr)
    {
        // A procedure property missing from the map gives a null pointer in the record.
        auto pointer = [&snapshot] (uint32_t id) {
            const void* const* p = snapshot.findPointer (id);
            return p != nullptr ? *p : nullptr;
        };
        ProcessProcRecord proc;
        proc.processProc = pointer (AAX::kProperty_NativeProcessProc);
        proc.instanceInitProc = pointer (AAX::kProperty_NativeInstanceInitProc);
        proc.backgroundProc = pointer (AAX::kProperty_NativeBackgroundProc);
        proc.properties = snapshot;
        // This path is neither journaled nor subject to processProcResult.
        proc.procID = sNextProcID.fetch_add (1);
        mRecord.processProcs.push_back (proc);
        ids.push_back (proc.procID);
    }
    if (outProcIDs != nullptr)
    {
        // The ids are written zero-terminated, so the array needs room for one more than the ids.
        // For example, one id needs procIDsSize 2; size 1 fails. The record has already been kept
        // by this point, so a failure here leaves it in place.
        if (static_cast<int64_t> (ids.size()) >= procIDsSize)
            return ACF_E_FAIL;
        std::copy (ids.begin(), ids.end(), outProcIDs);
        outProcIDs[ids.size()] = 0;
    }
    return ACF_OK;
}

//==============================================================================
void* HostEffectDescriptor::findInterface (const acfIID& iid)
{
    // One V2 pointer answers both version ids.
    if (iid == IID_IAAXEffectDescriptorV1 || iid == IID_IAAXEffectDescriptorV2)
        return static_cast<IAAXEffectDescriptorV2*> (this);
    return nullptr;
}

ACFRESULT HostEffectDescriptor::AddComponent (IACFUnknown* componentDescriptor)
{
    // Only a component descriptor from this host is accepted.
    const auto* component = dynamic_cast<const HostComponentDescriptor*> (componentDescriptor);
    if (component == nullptr)
        return ACF_E_POINTER;
    host().recordDescriptionCall ("AddComponent");
    // The component's record is copied as it stands now; later calls on that descriptor do not
    // show here.
    mRecord.components.push_back (component->record());
    return ACF_OK;
}

ACFRESULT HostEffectDescriptor::AddName (const char* name)
{
    host().recordDescriptionCall ("AddName " + textOf (name));
    mRecord.names.push_back (textOf (name));
    return ACF_OK;
}

ACFRESULT HostEffectDescriptor::AddCategory (uint32_t category)
{
    host().recordDescriptionCall ("AddCategory " + hex (category));
    mRecord.categories.push_back (category);
    return ACF_OK;
}

ACFRESULT HostEffectDescriptor::AddCategoryBypassParameter (uint32_t category, const char* parameterID)
{
    // Recorded but not journaled.
    mRecord.categoryBypassParameters.emplace_back (category, textOf (parameterID));
    return ACF_OK;
}

ACFRESULT HostEffectDescriptor::AddProcPtr (void* procPtr, int32_t procID)
{
    host().recordDescriptionCall ("AddProcPtr " + std::to_string (procID));
    mRecord.procPtrs.emplace_back (procPtr, procID);
    return ACF_OK;
}

ACFRESULT HostEffectDescriptor::SetProperties (IACFUnknown* properties)
{
    // Each call appends one snapshot, and nothing is journaled. A null or foreign map appends an
    // empty snapshot.
    mRecord.properties.push_back (HostPropertyMap::snapshotOf (properties));
    return ACF_OK;
}

ACFRESULT HostEffectDescriptor::AddResourceInfo (int32_t resourceType, const char* info)
{
    host().recordDescriptionCall ("AddResourceInfo " + std::to_string (resourceType) + " " + textOf (info));
    mRecord.resources.emplace_back (resourceType, textOf (info));
    return ACF_OK;
}

ACFRESULT HostEffectDescriptor::AddMeterDescription (AAX_CTypeID meterID, const char* meterName,
                                                     IACFUnknown* properties)
{
    host().recordDescriptionCall ("AddMeterDescription " + hex (meterID) + " " + textOf (meterName));
    mRecord.meters.push_back ({ meterID, textOf (meterName), HostPropertyMap::snapshotOf (properties) });
    return ACF_OK;
}

ACFRESULT HostEffectDescriptor::AddControlMIDINode (AAX_CTypeID, int32_t, const char*, uint32_t)
{
    // Only the count is kept; the node's arguments are ignored.
    ++mRecord.controlMIDINodes;
    return ACF_OK;
}

//==============================================================================
HostCollection::HostCollection (StandInHost& owner, std::shared_ptr<CollectionRecord> record)
    : HostObject (owner), mRecord (std::move (record))
{
}

void* HostCollection::findInterface (const acfIID& iid)
{
    // The collection answers both ids, so the plug-in definition the host hands out is this same
    // object.
    if (iid == IID_IAAXCollectionV1)
        return static_cast<IAAXCollectionV1*> (this);
    if (iid == IID_IACFPluginDefinition)
        return static_cast<IACFPluginDefinition*> (this);
    return nullptr;
}

ACFRESULT HostCollection::AddEffect (const char* effectID, IACFUnknown* effectDescriptor)
{
    const auto* effect = dynamic_cast<const HostEffectDescriptor*> (effectDescriptor);
    if (effect == nullptr)
        return ACF_E_POINTER;
    host().recordDescriptionCall ("AddEffect " + textOf (effectID));
    // The effect's record is copied, and the id is set only on the copy; the descriptor's own
    // record is not changed.
    EffectRecord record = effect->record();
    record.effectID = textOf (effectID);
    mRecord->effects.push_back (std::move (record));
    return ACF_OK;
}

ACFRESULT HostCollection::SetManufacturerName (const char* name)
{
    host().recordDescriptionCall ("SetManufacturerName " + textOf (name));
    mRecord->manufacturerName = textOf (name);
    return ACF_OK;
}

ACFRESULT HostCollection::AddPackageName (const char* name)
{
    host().recordDescriptionCall ("AddPackageName " + textOf (name));
    mRecord->packageNames.push_back (textOf (name));
    return ACF_OK;
}

ACFRESULT HostCollection::SetPackageVersion (uint32_t version)
{
    host().recordDescriptionCall ("SetPackageVersion " + hex (version));
    // The flag tells a recorded version of 0 apart from no version being set.
    mRecord->hasPackageVersion = true;
    mRecord->packageVersion = version;
    return ACF_OK;
}

ACFRESULT HostCollection::SetProperties (IACFUnknown* properties)
{
    // Appends a snapshot per call, without journaling, as the effect descriptor does.
    mRecord->properties.push_back (HostPropertyMap::snapshotOf (properties));
    return ACF_OK;
}

//==============================================================================
void registerDescriptionComponents (StandInHost& host)
{
    // Each factory builds a new object per creation. Host services creation is not journaled; the
    // others journal a "new ..." line before construction.
    host.registerComponent (AAXCompID_HostServices,
                            [] (StandInHost& h) -> IACFUnknown* { return (new HostServices (h))->asUnknown(); });
    host.registerComponent (AAXCompID_AAXCollection, [] (StandInHost& h) -> IACFUnknown* {
        h.recordDescriptionCall ("new Collection");
        // The collection writes into a record that newCollectionRecord creates and shares with the
        // host.
        return (new HostCollection (h, h.newCollectionRecord()))->asUnknown();
    });
    host.registerComponent (AAXCompID_AAXEffectDescriptor, [] (StandInHost& h) -> IACFUnknown* {
        h.recordDescriptionCall ("new EffectDescriptor");
        return (new HostEffectDescriptor (h))->asUnknown();
    });
    host.registerComponent (AAXCompID_AAXComponentDescriptor, [] (StandInHost& h) -> IACFUnknown* {
        h.recordDescriptionCall ("new ComponentDescriptor");
        return (new HostComponentDescriptor (h))->asUnknown();
    });
    host.registerComponent (AAXCompID_AAXPropertyMap, [] (StandInHost& h) -> IACFUnknown* {
        h.recordDescriptionCall ("new PropertyMap");
        return (new HostPropertyMap (h))->asUnknown();
    });
}
} // namespace tarnello::host
