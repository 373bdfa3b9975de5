/*
 * Builds the integer, choice, on/off and valued-choice parameter kinds on top of the float
 * parameter. Each constructor sets its own kind flag and clears the one its base set. A choice
 * stores an index into its texts, so its range runs from 0 to the last index in steps of 1. An
 * on/off parameter is a two-text choice.
 */
#include "framework/ModuleIntParam.h"

#include <cmath>

ModuleIntParam::ModuleIntParam (Listener* paramListener, const juce::String& paramName, double defaultVal,
                                double minimum, double maximum, double step, const juce::String& unitLabel)
    : ModuleFloatParam (paramListener, paramName, defaultVal, minimum, maximum, step, unitLabel)
{
    // Forces whole-number text whatever the step, since the base constructor derived the decimals
    // from it.
    decimals.store (0, std::memory_order_relaxed);
    isFloat = false;
    isInt = true;
}

ModuleEnumParam::ModuleEnumParam (Listener* paramListener, const juce::String& paramName,
                                  const juce::StringArray& choiceTexts)
    : ModuleIntParam (paramListener, paramName, 0.0, 0.0, (double) (choiceTexts.size() - 1), 1.0, {}),
      choices (choiceTexts)
{
    isInt = false;
    isEnum = true;
}

juce::String ModuleEnumParam::getDisplayValue()
{
    return getValueAsString();
}

juce::String ModuleEnumParam::getValueAsString()
{
    const int i = (int) getValue();
    // A stored index with no text, such as 3 among three choices, shows as an empty string.
    return juce::isPositiveAndBelow (i, choices.size()) ? choices[i] : juce::String();
}

juce::String ModuleEnumParam::getValueAsStringFor (double realValue)
{
    const double legal = getLegalValueFor (realValue);
    // A NaN means setValue would store nothing, so the current value's text is what would remain.
    if (! std::isfinite (legal))
        return getValueAsString();
    const int i = (int) legal;
    return juce::isPositiveAndBelow (i, choices.size()) ? choices[i] : juce::String();
}

ModuleBoolParam::ModuleBoolParam (Listener* paramListener, const juce::String& paramName, const juce::String& offText,
                                  const juce::String& onText)
    : ModuleEnumParam (paramListener, paramName, juce::StringArray { offText, onText })
{
    // Keeps the choice behaviour but reports the kind as on/off.
    isEnum = false;
    isBool = true;
}

ModuleEnumValParam::ModuleEnumValParam (Listener* paramListener, const juce::String& paramName,
                                        const juce::StringArray& choiceTexts, const juce::Array<double>& choiceValues)
    : ModuleEnumParam (paramListener, paramName, choiceTexts), values (choiceValues)
{
}
