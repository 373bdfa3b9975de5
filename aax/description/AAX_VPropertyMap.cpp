/*
 * Wraps the host's property map, using version 1 for plain values, version 2 for ID arrays and
 * version 3 for pointer values; each version is present only if the host object answers for it.
 * Create makes a new map through the host factory, and Acquire wraps one the host already has.
 * Both then look for a description host, whose absence limits stem formats to the classic ones.
 * When version 3 is missing, the pointer properties that AddProcessProc reads are kept in
 * mLocalPointerProperties instead.
 */
#include "aax/description/AAX_VPropertyMap.h"

#include "aax/description/AAX_HostFactory.h"

#include <memory>

// AddPointerProperty keeps only these ids in the local table, and every other pointer id is
// refused when the host map lacks version 3.
const std::set<uint32_t> AAX_VPropertyMap::PointerPropertiesUsedByAddProcessProc { 36, 37, 38, 39, 40, 41, 42, 43 };

namespace
{
bool IsStemFormatProperty (uint32_t id) noexcept
{
    return id == AAX::kProperty_InputStemFormat || id == AAX::kProperty_OutputStemFormat;
}

// A host without a description host knows only the classic formats.
bool IsClassicStemFormat (AAX_CPropertyValue value) noexcept
{
    // For example, with no description host a value one above kStemFormat_NewestClassic is refused
    // unless it equals kStemFormat_Any or kStemFormat_None.
    return (value >= 0 && value <= AAX::kStemFormat_NewestClassic) || value == AAX::kStemFormat_Any
           || value == AAX::kStemFormat_None;
}
} // namespace

AAX_VPropertyMap* AAX_VPropertyMap::Create (IACFUnknown* hostUnknown)
{
    auto factory = AAX::QueryHostFactory (hostUnknown);
    if (! factory)
        return nullptr;

    std::unique_ptr<AAX_VPropertyMap> map (new AAX_VPropertyMap());
    map->mPropertyMapV1.create (factory.get(), AAXCompID_AAXPropertyMap, IID_IAAXPropertyMapV1);
    map->mPropertyMapV2.query (map->mPropertyMapV1.get(), IID_IAAXPropertyMapV2);
    map->mPropertyMapV3.query (map->mPropertyMapV1.get(), IID_IAAXPropertyMapV3);
    map->FindDescriptionHost (hostUnknown, factory.get());
    return map.release();
}

AAX_VPropertyMap* AAX_VPropertyMap::Acquire (IACFUnknown* propertyMapUnknown)
{
    std::unique_ptr<AAX_VPropertyMap> map (new AAX_VPropertyMap());
    map->mPropertyMapV1.query (propertyMapUnknown, IID_IAAXPropertyMapV1);
    map->mPropertyMapV2.query (propertyMapUnknown, IID_IAAXPropertyMapV2);
    map->mPropertyMapV3.query (propertyMapUnknown, IID_IAAXPropertyMapV3);
    // A wrapped map has no host or factory to ask, so only its own interfaces are tried.
    map->FindDescriptionHost (nullptr, nullptr);
    return map.release();
}

AAX_VPropertyMap::~AAX_VPropertyMap() = default;

void AAX_VPropertyMap::FindDescriptionHost (IACFUnknown* hostUnknown, IACFUnknown* factory)
{
    // Candidates are tried in this order, null ones are skipped, and the search stops at the first
    // that answers for a description host.
    IACFUnknown* const candidates[] = { hostUnknown, factory, mPropertyMapV1.get(), mPropertyMapV2.get(),
                                        mPropertyMapV3.get() };
    for (auto* candidate : candidates)
    {
        if (candidate == nullptr)
            continue;
        mDescriptionHost.query (candidate, IID_IAAXDescriptionHostV1);
        if (mDescriptionHost)
            return;
    }
}

AAX_CBoolean AAX_VPropertyMap::GetProperty (uint32_t id, AAX_CPropertyValue* outValue) const
{
    if (! mPropertyMapV1 || outValue == nullptr)
        return 0;
    // Any nonzero answer from the host is reduced to 1.
    return mPropertyMapV1->GetProperty (id, outValue) != 0 ? 1 : 0;
}

AAX_CBoolean AAX_VPropertyMap::GetPointerProperty (uint32_t id, const void** outValue) const
{
    if (outValue == nullptr)
        return 0;
    if (mPropertyMapV3)
        return mPropertyMapV3->GetPointerProperty (id, outValue) != 0 ? 1 : 0;

    // Without version 3, only ids stored by AddPointerProperty are found here.
    const auto found = mLocalPointerProperties.find (id);
    if (found == mLocalPointerProperties.end())
        return 0;
    *outValue = found->second;
    return 1;
}

AAX_Result AAX_VPropertyMap::AddProperty (uint32_t id, AAX_CPropertyValue value)
{
    // The stem-format check comes first, so an unsupported format is refused even when no host map
    // exists.
    if (IsStemFormatProperty (id) && ! mDescriptionHost && ! IsClassicStemFormat (value))
        return AAX_ERROR_PROPERTY_UNDEFINED;
    if (! mPropertyMapV1)
        return AAX_ERROR_NULL_OBJECT;
    return mPropertyMapV1->AddProperty (id, value);
}

AAX_Result AAX_VPropertyMap::AddPointerProperty (uint32_t id, const void* value)
{
    if (mPropertyMapV3)
        return mPropertyMapV3->AddPointerProperty (id, value);
    if (PointerPropertiesUsedByAddProcessProc.count (id) == 0)
        return AAX_ERROR_UNIMPLEMENTED;
    // A repeated id overwrites the earlier pointer. Only the pointer is kept, so what it points to
    // must stay alive while the map is used.
    mLocalPointerProperties[id] = value;
    return AAX_SUCCESS;
}

AAX_Result AAX_VPropertyMap::AddPointerProperty (uint32_t id, const char* value)
{
    return AddPointerProperty (id, static_cast<const void*> (value));
}

AAX_Result AAX_VPropertyMap::RemoveProperty (uint32_t id)
{
    // A pointer kept locally goes too, so that a removed procedure is never read back.
    mLocalPointerProperties.erase (id);
    if (! mPropertyMapV1)
        return AAX_ERROR_NULL_OBJECT;
    return mPropertyMapV1->RemoveProperty (id);
}

AAX_Result AAX_VPropertyMap::AddPropertyWithIDArray (uint32_t id, const acfUID* ids, uint32_t count)
{
    if (! mPropertyMapV2)
        return AAX_ERROR_UNIMPLEMENTED;
    return mPropertyMapV2->AddPropertyWithIDArray (id, ids, count);
}

AAX_CBoolean AAX_VPropertyMap::GetPropertyWithIDArray (uint32_t id, const acfUID** outIds, uint32_t* outCount) const
{
    if (! mPropertyMapV2 || outIds == nullptr || outCount == nullptr)
        return 0;
    return mPropertyMapV2->GetPropertyWithIDArray (id, outIds, outCount) != 0 ? 1 : 0;
}

IACFUnknown* AAX_VPropertyMap::GetIUnknown() const
{
    // Preference goes version 3, then 2, then 1. With none the map answers null, and
    // AAX_PropertyMapUnknown then passes null just as it does for no map.
    if (mPropertyMapV3)
        return mPropertyMapV3.get();
    if (mPropertyMapV2)
        return mPropertyMapV2.get();
    return mPropertyMapV1.get();
}
