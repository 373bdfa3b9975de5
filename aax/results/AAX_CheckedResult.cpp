/*
 * Stores a code through the constructor or assignment and calls Check at once, which throws
 * AAX::Exception::ResultError for any code outside the accepted set.
 */
#include "aax/results/AAX_CheckedResult.h"

#include "aax/component/AAX_CHostServices.h"
#include "aax/results/AAX_Exception.h"

#include "aax/acf/AAXDescriptionInterfaces.h"

AAX_CheckedResult::AAX_CheckedResult (AAX_Result result) : mCurrentResult (result)
{
    Check();
}

AAX_CheckedResult& AAX_CheckedResult::operator= (AAX_Result result)
{
    mCurrentResult = result;
    Check();
    return *this;
}

void AAX_CheckedResult::Check()
{
    if (mAcceptedResults.count (mCurrentResult) != 0)
        return;

    const AAX::Exception::ResultError error (mCurrentResult);
    mLastError = mCurrentResult;
    // Reset so that a caught object reports success again, while the failing code stays readable
    // through LastError.
    mCurrentResult = AAX_SUCCESS;
    AAX_CHostServices::Trace (AAX::kTracePriority_Important, "AAX_CheckedResult - throwing %s", error.What().c_str());
    throw error;
}
