/*
 * Binds a slider, and optionally a floating text label, to one module parameter. Timer ticks copy
 * the parameter into the slider without notifying, so nothing is written back. Slider moves write
 * the parameter and refresh the label. Typed label text goes through the slider with a synchronous
 * notification, so it reaches the parameter by the same path as a drag. Drag start and end bracket
 * the writes as a host change gesture.
 */
#include "editor/ModuleSliderAttachment.h"

#include "framework/ModuleParam.h"

#include <cmath>

ModuleSliderAttachment::ModuleSliderAttachment (ModuleParam* paramToUse, LabeledSlider* sliderToUse,
                                                LabelForControl* floatingLabel)
    : ModuleControlAttachment (paramToUse),
      slider (sliderToUse),
      label (floatingLabel)
{
    if (sliderToUse != nullptr)
        sliderToUse->addListener (this);
    if (floatingLabel != nullptr)
        floatingLabel->addListener (this);
}

ModuleSliderAttachment::~ModuleSliderAttachment()
{
    if (auto* s = slider.getComponent())
        s->removeListener (this);
    if (auto* l = label.getComponent())
        l->removeListener (this);
}

void ModuleSliderAttachment::onTimer()
{
    auto* s = slider.getComponent();
    if (s == nullptr || param == nullptr)
        return;

    // Enabled state and right-click editing are touched only when the parameter's enabled flag
    // differs from the slider's.
    if (param->enabled != s->isEnabled())
    {
        s->setEnabled (param->enabled);
        s->setEditOnRightClick (param->enabled && s->isEditOnRightClickConfigured());
    }

    // A value that moved the knob came from elsewhere (host, preset): show it.
    const double before = s->getValue();
    s->setValue (param->getValue(), juce::dontSendNotification);
    const double after = s->getValue();
    // Comparing the slider before and after, rather than against the parameter, ignores refreshes
    // that land on the same position.
    if (! (before == after))
        s->startShowingFloatingLabel();

    if (auto* l = label.getComponent())
        l->setText (param->getDisplayValue(), juce::dontSendNotification);
}

juce::Component* ModuleSliderAttachment::getControlComponent()
{
    return slider.getComponent();
}

void ModuleSliderAttachment::sliderValueChanged (juce::Slider* s)
{
    if (param == nullptr || s == nullptr)
        return;

    param->setValueNotifyingHost (s->getValue());

    // The label reads the value reached now, not the one of the last refresh.
    if (auto* l = label.getComponent())
        l->setText (param->getDisplayValue(), juce::dontSendNotification);
    if (auto* own = slider.getComponent())
        own->startShowingFloatingLabel();
}

void ModuleSliderAttachment::labelTextChanged (juce::Label* l)
{
    auto* s = slider.getComponent();
    if (param == nullptr || s == nullptr || l == nullptr)
        return;

    const auto typed = typedValue (l->getText(), *param);
    if (! typed)
    {
        l->setText (param->getDisplayValue(), juce::dontSendNotification);
        return;
    }

    // A synchronous notification calls sliderValueChanged at once, which writes the parameter and
    // updates the label.
    s->setValue (*typed, juce::sendNotificationSync);
}

void ModuleSliderAttachment::sliderDragStarted (juce::Slider*)
{
    if (param != nullptr)
        param->beginChangeGesture();
}

void ModuleSliderAttachment::sliderDragEnded (juce::Slider*)
{
    if (param != nullptr)
        param->endChangeGesture();
}
