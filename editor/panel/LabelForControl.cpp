#include "editor/panel/LabelForControl.h"

#include "ui/CustomLookAndFeel.h"

namespace
{
// How much shorter than the field its typing font is at most, so that no glyph runs
// into the field's frame.
constexpr int editingFontClearance = 2;
} // namespace

LabelForControl::LabelForControl (juce::Rectangle<int> bounds, bool editable, bool shouldHideAfterEdit)
    : hideAfterEdit (shouldHideAfterEdit)
{
    controlBounds = bounds;

    setVisible (false);
    setJustificationType (juce::Justification::centred);
    setFont (juce::Font (CustomLookAndFeel::defaultTypefaceName, 18.0f, juce::Font::plain));
    // A single click opens the editor; leaving the field keeps what was typed.
    setEditable (editable, false, false);
}

void LabelForControl::applyControlBounds()
{
    setBounds (controlBounds);
}

void LabelForControl::editorShown (juce::TextEditor* textEditor)
{
    if (textEditor == nullptr)
        return;

    // A value label is as tall as its text: the field keeps its place and shows the text
    // whole, in a font small enough to stand clear of the field's frame, centred in the
    // field's full height rather than below the text editor's usual indents.
    const auto shown = getFont();
    const float roomy = (float) juce::jmax (1, getHeight() - editingFontClearance);
    if (shown.getHeight() > roomy)
        textEditor->applyFontToAllText (shown.withHeight (roomy));
    textEditor->setBorder ({});
    textEditor->setIndents (0, 0);
    textEditor->setJustification (juce::Justification::centred);
}

void LabelForControl::editorAboutToBeHidden (juce::TextEditor* textEditor)
{
    juce::Label::editorAboutToBeHidden (textEditor);

    if (hideAfterEdit)
        setVisible (false);
}
