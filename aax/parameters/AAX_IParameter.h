// The plug-in's parameter interfaces: a value snapshot, the taper and display
// delegates of a typed parameter, and the parameter itself. The host never sees
// these; it reaches parameters by id through the effect-parameters object.
#pragma once

#include "aax/parameters/AAX_CString.h"
#include "aax/results/AAX_Errors.h"

#include "aax/acf/AAXRuntimeInterfaces.h"

// Declared only; this header uses it through pointers.
class AAX_IAutomationDelegate;

// Parameter types: 0 is discrete, 1 continuous.
enum AAX_EParameterTypeValue : AAX_EParameterType
{
    // The parameter's constructor turns discrete into 2 default steps and continuous into 128.
    AAX_eParameterType_Discrete = 0,
    AAX_eParameterType_Continuous = 1,
};

// Orientation codes for the host's display, stored and returned unchanged.
enum AAX_EParameterOrientationValue : AAX_EParameterOrientation
{
    AAX_eParameterOrientation_Default = 0,
    AAX_eParameterOrientation_Inverted = 0x13,
};

// Longest identifier, terminating zero included.
constexpr int eParemeterDefaultMaxIdentifierSize = 32;

// A detached copy of one parameter's identifier and value, as CloneValue returns. Each typed read
// reports whether that type is supported and was written.
class AAX_IParameterValue
{
public:
    virtual ~AAX_IParameterValue() = default;

    // The float snapshot's Clone allocates with new, leaving the copy to the caller.
    virtual AAX_IParameterValue* Clone() const = 0;
    virtual AAX_CParamID Identifier() const = 0;
    virtual bool GetValueAsBool (bool* outValue) const = 0;
    virtual bool GetValueAsInt32 (int32_t* outValue) const = 0;
    virtual bool GetValueAsFloat (float* outValue) const = 0;
    virtual bool GetValueAsDouble (double* outValue) const = 0;
    virtual bool GetValueAsString (AAX_IString* outValue) const = 0;
};

// Maps between the normalized value (0 to 1) and the real value.
template <typename T>
class AAX_ITaperDelegate
{
public:
    virtual ~AAX_ITaperDelegate() = default;

    // The parameter keeps its own clone, so the delegate passed in stays with the caller.
    virtual AAX_ITaperDelegate* Clone() const = 0;
    virtual T GetMaximumValue() const = 0;
    virtual T GetMinimumValue() const = 0;
    // Used to fit a new default into range.
    virtual T ConstrainRealValue (T value) const = 0;
    // The parameter applies these as a pair: it stores NormalizedToReal of a position and reports
    // RealToNormalized of the stored value.
    virtual T NormalizedToReal (double normalizedValue) const = 0;
    virtual double RealToNormalized (T realValue) const = 0;
};

// Turns a real value into text and back.
template <typename T>
class AAX_IDisplayDelegate
{
public:
    virtual ~AAX_IDisplayDelegate() = default;

    virtual AAX_IDisplayDelegate* Clone() const = 0;
    // Return whether text was produced; the parameter's range check is separate.
    virtual bool ValueToString (T value, AAX_CString* outString) const = 0;
    virtual bool ValueToString (T value, int32_t maxNumChars, AAX_CString* outString) const = 0;
    // Returns whether the text parsed; callers write nothing when it fails.
    virtual bool StringToValue (const AAX_CString& valueString, T* outValue) const = 0;
};

// A parameter as the effect sees it. Names and steps are local, while value writes may become
// requests to the host through its automation delegate.
class AAX_IParameter
{
public:
    virtual ~AAX_IParameter() = default;

    virtual AAX_IParameterValue* CloneValue() const = 0;
    virtual AAX_CParamID Identifier() const = 0;
    virtual void SetName (const AAX_CString& name) = 0;
    virtual const AAX_CString& Name() const = 0;
    virtual void AddShortenedName (const AAX_CString& name) = 0;
    virtual const AAX_CString& ShortenedName (int32_t length) const = 0;
    virtual void ClearShortenedNames() = 0;
    virtual bool Automatable() const = 0;
    // Unregisters from the previous delegate before registering with the new one.
    virtual void SetAutomationDelegate (AAX_IAutomationDelegate* automationDelegate) = 0;
    virtual void Touch() = 0;
    virtual void Release() = 0;
    // A request: with an automation delegate the value changes only when the host answers through
    // UpdateNormalizedValue.
    virtual void SetNormalizedValue (double normalizedValue) = 0;
    virtual double GetNormalizedValue() const = 0;
    virtual void SetNormalizedDefaultValue (double normalizedDefault) = 0;
    virtual double GetNormalizedDefaultValue() const = 0;
    virtual void SetToDefaultValue() = 0;
    virtual void SetNumberOfSteps (uint32_t numSteps) = 0;
    virtual uint32_t GetNumberOfSteps() const = 0;
    // The current position rounded to the nearest of GetNumberOfSteps evenly spaced steps, step 0
    // being position 0 and the last being 1.
    virtual uint32_t GetStepValue() const = 0;
    virtual double GetNormalizedValueFromStep (uint32_t step) const = 0;
    virtual uint32_t GetStepValueFromNormalizedValue (double normalizedValue) const = 0;
    virtual void SetStepValue (uint32_t step) = 0;
    virtual bool GetValueString (AAX_CString* outValueString) const = 0;
    virtual bool GetValueString (int32_t maxNumChars, AAX_CString* outValueString) const = 0;
    // Each conversion returns false when the type is not supported or nothing is written.
    virtual bool GetNormalizedValueFromBool (bool value, double* outNormalizedValue) const = 0;
    virtual bool GetNormalizedValueFromInt32 (int32_t value, double* outNormalizedValue) const = 0;
    virtual bool GetNormalizedValueFromFloat (float value, double* outNormalizedValue) const = 0;
    virtual bool GetNormalizedValueFromDouble (double value, double* outNormalizedValue) const = 0;
    virtual bool GetNormalizedValueFromString (const AAX_CString& valueString, double* outNormalizedValue) const = 0;
    virtual bool GetBoolFromNormalizedValue (double normalizedValue, bool* outValue) const = 0;
    virtual bool GetInt32FromNormalizedValue (double normalizedValue, int32_t* outValue) const = 0;
    virtual bool GetFloatFromNormalizedValue (double normalizedValue, float* outValue) const = 0;
    virtual bool GetDoubleFromNormalizedValue (double normalizedValue, double* outValue) const = 0;
    virtual bool GetStringFromNormalizedValue (double normalizedValue, AAX_CString& outValueString) const = 0;
    virtual bool GetStringFromNormalizedValue (double normalizedValue, int32_t maxNumChars,
                                               AAX_CString& outValueString) const = 0;
    virtual bool SetValueFromString (const AAX_CString& valueString) = 0;
    virtual bool GetValueAsBool (bool* outValue) const = 0;
    virtual bool GetValueAsInt32 (int32_t* outValue) const = 0;
    virtual bool GetValueAsFloat (float* outValue) const = 0;
    virtual bool GetValueAsDouble (double* outValue) const = 0;
    virtual bool GetValueAsString (AAX_IString* outValue) const = 0;
    // Setters return whether the value form was accepted, not whether the host applied it.
    virtual bool SetValueWithBool (bool value) = 0;
    virtual bool SetValueWithInt32 (int32_t value) = 0;
    virtual bool SetValueWithFloat (float value) = 0;
    virtual bool SetValueWithDouble (double value) = 0;
    virtual bool SetValueWithString (const AAX_IString& value) = 0;
    virtual void SetType (AAX_EParameterType type) = 0;
    virtual AAX_EParameterType GetType() const = 0;
    virtual void SetOrientation (AAX_EParameterOrientation orientation) = 0;
    virtual AAX_EParameterOrientation GetOrientation() const = 0;
    // With preserveValue the real value is kept; otherwise the normalized position is kept.
    virtual void SetTaperDelegate (AAX_ITaperDelegate<float>& taperDelegate, bool preserveValue) = 0;
    // After a swap the host is sent the current position so it can redraw the text.
    virtual void SetDisplayDelegate (AAX_IDisplayDelegate<float>& displayDelegate) = 0;
    // The host's confirmed value: the only operation that writes the current value.
    virtual void UpdateNormalizedValue (double normalizedValue) = 0;
};
