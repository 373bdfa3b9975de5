// The plug-in's view of one of the host's page tables (control-surface layouts).
#pragma once

#include "aax/results/AAX_Errors.h"

#include "aax/acf/AAXRuntimeInterfaces.h"

// Abstract; AAX_VController's table-copy methods return it as an AAX_VPageTable that the caller
// owns, over a table the host has filled in.
class AAX_IPageTable
{
public:
    virtual ~AAX_IPageTable() = default;

    virtual AAX_Result Clear() = 0;
    virtual AAX_Result Empty (AAX_CBoolean* outEmpty) const = 0;
    virtual AAX_Result GetNumPages (int32_t* outNumPages) const = 0;
    virtual AAX_Result InsertPage (int32_t page) = 0;
    virtual AAX_Result RemovePage (int32_t page) = 0;
    // Mappings are addressed by page and slot as int32_t values; nothing in this interface bounds
    // them, so range handling rests with the implementation behind it.
    virtual AAX_Result GetNumMappedParameterIDs (int32_t page, int32_t* outNumParameterIDs) const = 0;
    virtual AAX_Result ClearMappedParameter (int32_t page, int32_t slot) = 0;
    virtual AAX_Result GetMappedParameterID (int32_t page, int32_t slot, AAX_IString* outParameterID) const = 0;
    virtual AAX_Result MapParameterID (AAX_CParamID parameterID, int32_t page, int32_t slot) = 0;
    virtual AAX_Result GetNumParametersWithNameVariations (int32_t* outNumParameters) const = 0;
    virtual AAX_Result GetNameVariationParameterIDAtIndex (int32_t index, AAX_IString* outParameterID) const = 0;
    virtual AAX_Result GetNumNameVariationsForParameter (AAX_CParamID parameterID, int32_t* outNumVariations) const = 0;
    // Returns a variation by position together with its length through outLength, while the method
    // below looks a variation up by that length instead.
    virtual AAX_Result GetParameterNameVariationAtIndex (AAX_CParamID parameterID, int32_t index, AAX_IString* outName,
                                                         int32_t* outLength) const = 0;
    virtual AAX_Result GetParameterNameVariationOfLength (AAX_CParamID parameterID, int32_t length,
                                                          AAX_IString* outName) const = 0;
    // Drops variations for every parameter, whereas the next method limits this to one parameter
    // ID.
    virtual AAX_Result ClearParameterNameVariations() = 0;
    virtual AAX_Result ClearNameVariationsForParameter (AAX_CParamID parameterID) = 0;
    virtual AAX_Result SetParameterNameVariation (AAX_CParamID parameterID, const AAX_IString& name,
                                                  int32_t length) = 0;
};
