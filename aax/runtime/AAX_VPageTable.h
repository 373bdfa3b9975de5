// Proxy of one host page table. Every operation answers -20009 when the host
// table lacks the version that carries it.
#pragma once

#include "aax/component/ACFPtr.h"
#include "aax/runtime/AAX_IPageTable.h"

// Implements AAX_IPageTable over up to two host interfaces, one for page mapping and one for
// parameter name variations.
class AAX_VPageTable : public AAX_IPageTable
{
public:
    // A null page-table unknown leaves both versions missing.
    explicit AAX_VPageTable (IACFUnknown* pageTableUnknown);
    ~AAX_VPageTable() override;

    // Not copyable, so the two host interfaces are released once, together with this object.
    AAX_VPageTable (const AAX_VPageTable&) = delete;
    AAX_VPageTable& operator= (const AAX_VPageTable&) = delete;

    AAX_Result Clear() override;
    AAX_Result Empty (AAX_CBoolean* outEmpty) const override;
    AAX_Result GetNumPages (int32_t* outNumPages) const override;
    AAX_Result InsertPage (int32_t page) override;
    AAX_Result RemovePage (int32_t page) override;
    AAX_Result GetNumMappedParameterIDs (int32_t page, int32_t* outNumParameterIDs) const override;
    AAX_Result ClearMappedParameter (int32_t page, int32_t slot) override;
    AAX_Result GetMappedParameterID (int32_t page, int32_t slot, AAX_IString* outParameterID) const override;
    AAX_Result MapParameterID (AAX_CParamID parameterID, int32_t page, int32_t slot) override;
    AAX_Result GetNumParametersWithNameVariations (int32_t* outNumParameters) const override;
    AAX_Result GetNameVariationParameterIDAtIndex (int32_t index, AAX_IString* outParameterID) const override;
    AAX_Result GetNumNameVariationsForParameter (AAX_CParamID parameterID, int32_t* outNumVariations) const override;
    AAX_Result GetParameterNameVariationAtIndex (AAX_CParamID parameterID, int32_t index, AAX_IString* outName,
                                                 int32_t* outLength) const override;
    AAX_Result GetParameterNameVariationOfLength (AAX_CParamID parameterID, int32_t length,
                                                  AAX_IString* outName) const override;
    // The two clear operations differ in scope: one clears every parameter's name variations, the
    // other only those of parameterID.
    AAX_Result ClearParameterNameVariations() override;
    AAX_Result ClearNameVariationsForParameter (AAX_CParamID parameterID) override;
    AAX_Result SetParameterNameVariation (AAX_CParamID parameterID, const AAX_IString& name, int32_t length) override;

    // Tests only mPageTableV1, so true says nothing about the name-variation methods, which depend
    // on mPageTableV2.
    bool HasPageTable() const noexcept { return static_cast<bool> (mPageTableV1); }

private:
    // Carries the page and slot operations, from Clear through MapParameterID.
    ACFPtr<IAAXPageTableV1> mPageTableV1;
    // Carries the name-variation operations; empty when the host table does not offer that
    // version.
    ACFPtr<IAAXPageTableV2> mPageTableV2;
};
