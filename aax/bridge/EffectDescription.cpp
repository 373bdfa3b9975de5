/*
 * Registers the effect with the host by making a temporary product processor and reading from it
 * the names, category, meters, page-file resources and the main-bus configurations it accepts.
 * DescribeEffect sets the order. The wrapper type is set before the processor is made. Meters are
 * described before components, because each component carries the meter IDs. Last comes one
 * component per pair of input and output stem formats that both the host and the processor accept.
 * The host's support for each stem format is asked once and cached. The processor lives only
 * inside one inner scope, so it is destroyed before the effect is added to the collection.
 */
#include "aax/bridge/EffectDescription.h"

#include "aax/bridge/PluginCallbacks.h"
#include "aax/bridge/StemFormats.h"
#include "aax/bridge/TarnelloIdentity.h"

#include "aax/component/AAX_CHostServices.h"
#include "aax/description/AAX_VCollection.h"
#include "aax/description/AAX_VComponentDescriptor.h"
#include "aax/description/AAX_VDescriptionHost.h"
#include "aax/description/AAX_VEffectDescriptor.h"
#include "aax/description/AAX_VPropertyMap.h"

#include <juce_events/juce_events.h>

#include <map>
#include <set>
#include <vector>

namespace tarnello::aax
{
namespace
{
// The length limit passed to getName for meter names; meter types above kLastMeterType are clamped
// to it; aux output buses are read only at indices 1 to 15.
constexpr int kMaxMeterNameLength = 1024;
constexpr int kLastMeterType = 5;
constexpr int kMaxAuxOutputBus = 16;

// Sets the wrapper type for the processor made while it is alive, as a wrapper would.
class ScopedAAXWrapperType
{
public:
    // Saving the previous global value and restoring it in the destructor means description leaves
    // the wrapper type as it found it, even on an early return.
    ScopedAAXWrapperType() : mPrevious (juce::PluginHostType::jucePlugInClientCurrentWrapperType)
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_AAX;
    }
    ~ScopedAAXWrapperType() { juce::PluginHostType::jucePlugInClientCurrentWrapperType = mPrevious; }

    ScopedAAXWrapperType (const ScopedAAXWrapperType&) = delete;
    ScopedAAXWrapperType& operator= (const ScopedAAXWrapperType&) = delete;

private:
    juce::AudioProcessor::WrapperType mPrevious;
};

// The next-plugin type is AAX only while the factory runs. It is reset to Undefined on a normal
// return and also before rethrowing if the factory throws. An empty factory yields null without
// being called.
std::unique_ptr<juce::AudioProcessor> MakeTemporaryProcessor (const ProcessorFactory& makeProcessor)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_AAX);
    std::unique_ptr<juce::AudioProcessor> processor;
    try
    {
        processor.reset (makeProcessor ? makeProcessor() : nullptr);
    }
    catch (...)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        throw;
    }
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

// Which main formats the host can take, asked once per format.
class StemFormatSupport
{
public:
    explicit StemFormatSupport (AAX_VFeatureInfo* feature) : mFeature (feature) {}

    // Only the first query for a format reaches the host. DescribeComponents checks the same
    // formats for every input/output pair, so each format is asked about at most once.
    bool IsSupported (AAX_EStemFormat format)
    {
        const auto known = mAnswers.find (format);
        if (known != mAnswers.end())
            return known->second;
        const bool supported = Ask (format);
        mAnswers.emplace (format, supported);
        return supported;
    }

private:
    // The host's property map decides only when the feature reports ByProperty support and the map
    // exists and holds the key. In every other case, including a null feature, the answer falls
    // back to the classic-format range below.
    bool Ask (AAX_EStemFormat format) const
    {
        if (mFeature != nullptr)
        {
            int32_t level = 0;
            if (mFeature->SupportLevel (&level) == AAX_SUCCESS && level == AAX::kSupportLevel_ByProperty)
            {
                std::unique_ptr<AAX_VPropertyMap> properties (mFeature->AcquireProperties());
                if (properties != nullptr)
                {
                    // The host files first-order ambisonics under the second-order key.
                    const AAX_EStemFormat key = format == AAX::kStemFormat_Ambisonics1 ? AAX::kStemFormat_Ambisonics2
                                                                                       : format;
                    AAX_CPropertyValue value = 0;
                    if (properties->GetProperty (static_cast<uint32_t> (key), &value))
                        return value == AAX::kStemFormatSupportedValue;
                }
            }
        }
        // Fallback rule: formats up to kStemFormat_NewestClassic count as supported, and later
        // formats do not.
        return format <= AAX::kStemFormat_NewestClassic;
    }

    AAX_VFeatureInfo* mFeature;
    std::map<AAX_EStemFormat, bool> mAnswers;
};

// A side with no buses yields only None, so the nested loop in DescribeComponents runs once on
// that side. A processor without inputs therefore pairs None with each main output format.
std::vector<AAX_EStemFormat> CandidateFormats (const juce::AudioProcessor& processor, bool isInput)
{
    if (processor.getBusCount (isInput) == 0)
        return { AAX::kStemFormat_None };
    return { AAX::kMainStemFormats.begin(), AAX::kMainStemFormats.end() };
}

// A parameter counts as a meter when the upper 16 bits of its category match inputMeter's. IDs run
// upward from kMeterIDBase in parameter order, so the third meter found gets kMeterIDBase + 2. The
// meter type is the category's offset from inputMeter, clamped to 5. If no property map is made,
// the meter is still described without properties.
std::vector<AAX_CTypeID> DescribeMeters (AAX_VEffectDescriptor& effect, juce::AudioProcessor& processor)
{
    std::vector<AAX_CTypeID> meterIDs;
    for (auto* parameter : processor.getParameters())
    {
        // The meter group shares the upper half of the category with inputMeter.
        const auto category = static_cast<uint32_t> (parameter->getCategory());
        const auto firstMeter = static_cast<uint32_t> (juce::AudioProcessorParameter::inputMeter);
        if ((category & 0xFFFF0000u) != (firstMeter & 0xFFFF0000u))
            continue;

        const AAX_CTypeID meterID = kMeterIDBase + static_cast<AAX_CTypeID> (meterIDs.size());
        const int meterType = juce::jmin (static_cast<int> (category - firstMeter), kLastMeterType);
        AAX_VPropertyMap* properties = effect.NewPropertyMap();
        if (properties != nullptr)
        {
            properties->AddProperty (AAX::kProperty_MeterType, meterType);
            properties->AddProperty (AAX::kProperty_MeterOrientation, 1);
        }
        effect.AddMeterDescription (meterID, parameter->getName (kMaxMeterNameLength).toRawUTF8(), properties);
        meterIDs.push_back (meterID);
    }
    return meterIDs;
}

// Field indices 0 to 7 follow AlgorithmContext. Fields 6 and 7 take either real meters or a side
// chain, or else private-data placeholders, so every later index stays fixed whatever the
// processor offers.
void DescribeComponent (AAX_VEffectDescriptor& effect, const juce::AudioProcessor& processor,
                        const juce::AudioProcessor::BusesLayout& layout, AAX_EStemFormat inputFormat,
                        AAX_EStemFormat outputFormat, int32_t nativeID, int32_t offlineID,
                        const std::vector<AAX_CTypeID>& meterIDs)
{
    AAX_VComponentDescriptor* component = effect.NewComponentDescriptor();

    // Fields follow each other without gaps; placeholders stand in for unused ones.
    component->AddAudioIn (0);
    component->AddAudioOut (1);
    component->AddAudioBufferLength (2);
    // The bypass arrives as packets, each the size of one float.
    component->AddDataInPort (3, sizeof (float), AAX::kDataInPortType_Packets);
    // Field 4 is sized for the instance pointer and field 5 for the 4-byte prepared flag.
    // ResetFieldData fills both.
    component->AddPrivateData (4, 8, 0);
    component->AddPrivateData (5, 4, 0);
    if (! meterIDs.empty())
        component->AddMeters (6, meterIDs.data(), static_cast<uint32_t> (meterIDs.size()));
    else
        component->AddPrivateData (6, 8, 0);

    // A side chain is declared only when a second input bus exists and has exactly one channel.
    // Any other second bus leaves field 7 as a placeholder.
    const bool hasMonoSideChain = layout.inputBuses.size() > 1 && layout.inputBuses[1].size() == 1;
    if (hasMonoSideChain)
        component->AddSideChainIn (7);
    else
        component->AddPrivateData (7, 8, 0);

    // Bus 0 is the main output, so aux stems start at bus 1. A bus whose channel count has no stem
    // format, such as 11, is skipped. A missing bus object gives an empty stem name.
    for (int bus = 1; bus < juce::jmin (layout.outputBuses.size(), kMaxAuxOutputBus); ++bus)
    {
        const AAX_EStemFormat auxFormat = StemFormatForChannelCount (layout.outputBuses[bus].size());
        if (auxFormat == AAX::kStemFormat_None)
            continue;
        const auto* busObject = processor.getBus (false, bus);
        const juce::String name = busObject != nullptr ? busObject->getName() : juce::String();
        component->AddAuxOutputStem (0, auxFormat, name.toRawUTF8());
    }

    // If this map is null, the process procedure is registered with null properties.
    AAX_VPropertyMap* properties = component->NewPropertyMap();
    if (properties != nullptr)
    {
        properties->AddProperty (AAX::kProperty_ManufacturerID, static_cast<AAX_CPropertyValue> (kManufacturerID));
        properties->AddProperty (AAX::kProperty_ProductID, static_cast<AAX_CPropertyValue> (kProductID));
        properties->AddProperty (AAX::kProperty_Flag60, 1);
        properties->AddProperty (AAX::kProperty_InputStemFormat, inputFormat);
        properties->AddProperty (AAX::kProperty_OutputStemFormat, outputFormat);
        properties->AddProperty (AAX::kProperty_PlugInID_Native, nativeID);
        properties->AddProperty (AAX::kProperty_PlugInID_Offline, offlineID);
        properties->AddProperty (AAX::kProperty_Flag304, 1);
        properties->AddProperty (AAX::kProperty_Flag309, 1);
        if (hasMonoSideChain)
            properties->AddProperty (AAX::kProperty_SideChainMono, 1);
    }

    // A component is handed over only with its process procedure in place. Any
    // non-negative answer is a success: hosts may answer more than 0.
    const AAX_Result result = component->AddProcessProc_Native (&ProcessNative, properties);
    // Only a component whose process procedure was accepted is added to the effect. On failure the
    // component is not added.
    if (result >= 0)
    {
        effect.AddComponent (component);
        return;
    }
    // A host without the descriptor's interface gets a partial description by
    // design; only a refusal by the host itself is worth telling it about.
    if (result == AAX_ERROR_NULL_OBJECT || result == AAX_ERROR_UNIMPLEMENTED)
        return;
    AAX_CHostServices::Trace (
        AAX::kTracePriority_Critical,
        "Tarnello: the host refused the process procedure (%d); stem formats 0x%08X / 0x%08X not described",
        static_cast<int> (result), static_cast<unsigned> (inputFormat), static_cast<unsigned> (outputFormat));
}

// For each candidate pair the host supports, the main buses are set to that pair's channel sets
// and the processor is asked whether it accepts the layout. Accepted pairs get native and offline
// IDs. If a native ID repeats, the first pair keeps it, and later pairs are traced and skipped.
void DescribeComponents (AAX_VEffectDescriptor& effect, juce::AudioProcessor& processor,
                         AAX_VFeatureInfo* stemFormatFeature, const std::vector<AAX_CTypeID>& meterIDs)
{
    StemFormatSupport support (stemFormatFeature);
    std::set<int32_t> nativeIDs;
    const bool hasInputs = processor.getBusCount (true) > 0;
    const bool hasOutputs = processor.getBusCount (false) > 0;

    for (const AAX_EStemFormat inputFormat : CandidateFormats (processor, true))
    {
        for (const AAX_EStemFormat outputFormat : CandidateFormats (processor, false))
        {
            if (! support.IsSupported (inputFormat) || ! support.IsSupported (outputFormat))
                continue;

            const auto inputSet = ChannelSetForStemFormat (inputFormat);
            const auto outputSet = ChannelSetForStemFormat (outputFormat);
            // Starting from the processor's current layout keeps every non-main bus as it is.
            // DescribeComponent reads those buses to decide on the side chain and aux stems.
            auto layout = processor.getBusesLayout();
            // The main bus is replaced only on a side that has buses. A side without buses keeps
            // its empty list.
            if (hasInputs)
                layout.inputBuses.getReference (0) = inputSet;
            if (hasOutputs)
                layout.outputBuses.getReference (0) = outputSet;
            if (! processor.checkBusesLayoutSupported (layout))
                continue;

            const int32_t nativeID = processor.getAAXPluginIDForMainBusConfig (inputSet, outputSet, false);
            const int32_t offlineID = processor.getAAXPluginIDForMainBusConfig (inputSet, outputSet, true);
            // The host tells components apart by their native id.
            if (! nativeIDs.insert (nativeID).second)
            {
                AAX_CHostServices::Trace (
                    AAX::kTracePriority_Critical,
                    "Tarnello: plug-in type id 0x%08X repeats; stem formats 0x%08X / 0x%08X not described",
                    static_cast<unsigned> (nativeID), static_cast<unsigned> (inputFormat),
                    static_cast<unsigned> (outputFormat));
                continue;
            }
            DescribeComponent (effect, processor, layout, inputFormat, outputFormat, nativeID, offlineID, meterIDs);
        }
    }
}

// The product name comes first, then each alternate name not already present, so a duplicate of
// the product name is not added twice.
void DescribeNames (AAX_VEffectDescriptor& effect, const juce::AudioProcessor& processor)
{
    juce::StringArray names (kProductName);
    for (const auto& name : processor.getAlternateDisplayNames())
        names.addIfNotAlreadyThere (name);
    for (const auto& name : names)
        effect.AddName (name.toRawUTF8());
}

// Only processors that also derive from PageFileClient contribute resources, and empty strings are
// left out.
void DescribeResources (AAX_VEffectDescriptor& effect, const juce::AudioProcessor& processor)
{
    const auto* client = dynamic_cast<const PageFileClient*> (&processor);
    if (client == nullptr)
        return;
    const auto searchPath = client->getPageFileSearchPath();
    if (searchPath.isNotEmpty())
        effect.AddResourceInfo (AAX::kResourceType_PageFileSearchPath, searchPath.toRawUTF8());
    const auto fileName = client->getPageFileName();
    if (fileName.isNotEmpty())
        effect.AddResourceInfo (AAX::kResourceType_PageFile, fileName.toRawUTF8());
}
} // namespace

AAX_Result DescribeEffect (AAX_VCollection& collection, const ProcessorFactory& makeProcessor)
{
    // Keeps the JUCE library initialised for the whole description, including the processor's
    // construction and destruction.
    const juce::ScopedJuceInitialiser_GUI guiLibrary;
    const ScopedAAXWrapperType wrapperType;

    // stemFormatFeature stays null without a description host, and StemFormatSupport then falls
    // back on its own rule.
    std::unique_ptr<AAX_VFeatureInfo> stemFormatFeature;
    if (auto* descriptionHost = collection.DescriptionHost())
        stemFormatFeature.reset (descriptionHost->AcquireFeatureProperties (AAXATTR_ClientFeature_StemFormat));

    // On either null return below, nothing has been added to the collection.
    AAX_VEffectDescriptor* effect = collection.NewDescriptor();
    if (effect == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    {
        // The inner scope destroys the processor before the effect is handed to the collection.
        auto processor = MakeTemporaryProcessor (makeProcessor);
        // Nothing can be described without the processor; registering an empty effect would hide that.
        if (processor == nullptr)
            return AAX_ERROR_NULL_OBJECT;

        DescribeNames (*effect, *processor);
        effect->AddCategory (kEffectCategory);
        const auto meterIDs = DescribeMeters (*effect, *processor);
        DescribeResources (*effect, *processor);
        effect->AddProcPtr (reinterpret_cast<void*> (&CreateEffectGUI), AAX::kProcID_EffectGUI);
        effect->AddProcPtr (reinterpret_cast<void*> (&CreateEffectParameters), AAX::kProcID_EffectParameters);
        // This must follow DescribeMeters, because every component's field 6 refers to the meter
        // IDs gathered there.
        DescribeComponents (*effect, *processor, stemFormatFeature.get(), meterIDs);
    }

    // The effect is added only after a processor was made and all its parts were described.
    collection.AddEffect (kEffectID, effect);
    collection.SetManufacturerName (kManufacturerName);
    for (const char* packageName : kPackageNames)
        collection.AddPackageName (packageName);
    collection.SetPackageVersion (kPackageVersion);
    return AAX_SUCCESS;
}

// createPluginFilter is wrapped in a lambda so that it fits the ProcessorFactory signature.
AAX_Result DescribeProduct (AAX_VCollection& collection)
{
    return DescribeEffect (collection, [] { return createPluginFilter(); });
}
} // namespace tarnello::aax
