/*
 * Declares the integer parameter and the choice kinds built on it: a choice whose value is an
 * index into its texts, an on/off choice of two texts and a choice that pairs each text with a
 * number.
 */
#pragma once

#include "framework/ModuleFloatParam.h"

class ModuleIntParam : public ModuleFloatParam
{
public:
    ModuleIntParam (Listener* listener, const juce::String& name, double defaultValue, double minimum, double maximum,
                    double step, const juce::String& unit);
};

// A choice: the value is the index into `choices`.
class ModuleEnumParam : public ModuleIntParam
{
public:
    // The range is 0 to the number of choices minus one, with a step of 1.
    ModuleEnumParam (Listener* paramListener, const juce::String& paramName, const juce::StringArray& choiceTexts);

    juce::String getDisplayValue() override;
    juce::String getValueAsString() override;
    juce::String getValueAsStringFor (double realValue) override;

    // Read with the stored value as index; the text getters return an empty string for an index
    // outside it.
    juce::StringArray choices;
};

// Choice 0 holds the off text and choice 1 the on text, so the stored value is 0 or 1.
class ModuleBoolParam : public ModuleEnumParam
{
public:
    ModuleBoolParam (Listener* paramListener, const juce::String& paramName, const juce::String& offText,
                     const juce::String& onText);
};

// A choice that carries one number per choice, such as a note value.
class ModuleEnumValParam : public ModuleEnumParam
{
public:
    ModuleEnumValParam (Listener* paramListener, const juce::String& paramName, const juce::StringArray& choiceTexts,
                        const juce::Array<double>& choiceValues);

    // One number per choice, at the same index as its text.
    juce::Array<double> values;
};
