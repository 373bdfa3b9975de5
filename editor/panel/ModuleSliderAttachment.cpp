/*
 * Binds a knob and its optional floating label to a parameter: ticks pull the value in without
 * notifying, while knob moves and label edits push it out through the host.
 */
#include "editor/panel/ModuleSliderAttachment.h"

#include "framework/ModuleParam.h"

#include <cmath>

ModuleSliderAttachment::ModuleSliderAttachment (ModuleParam* paramToUse, LabeledSlider* sliderToUse,
                                                LabelForControl* floatingLabel)
    : ModuleListeningAttachment (paramToUse, sliderToUse), label (floatingLabel)
{
    // The cast picks the Label listener base, since this class also listens to the slider.
    setListening (floatingLabel, static_cast<juce::Label::Listener*> (this), true);
}

ModuleSliderAttachment::~ModuleSliderAttachment()
{
    // The safe pointer gives null once the label is gone.
    setListening (label.getComponent(), static_cast<juce::Label::Listener*> (this), false);
}

void ModuleSliderAttachment::onTimer()
{
    auto* s = control.getComponent();
    if (s == nullptr || param == nullptr)
        return;

    // Enablement is copied only when it differs; right-click editing follows it, allowed only
    // while enabled and configured.
    if (param->enabled != s->isEnabled())
    {
        s->setEnabled (param->enabled);
        s->setEditOnRightClick (param->enabled && s->isEditOnRightClickConfigured());
    }

    // A value that moved the knob came from elsewhere (host, preset): show it.
    const double before = s->getValue();
    // No notification is sent, so this pull does not echo through sliderValueChanged back to the
    // host.
    s->setValue (param->getValue(), juce::dontSendNotification);
    const double after = s->getValue();
    if (! (before == after))
        s->startShowingFloatingLabel();

    showValueIn (label.getComponent());
}

void ModuleSliderAttachment::sliderValueChanged (juce::Slider* s)
{
    if (param == nullptr || s == nullptr)
        return;

    param->setValueNotifyingHost (s->getValue());

    // The label reads the value reached now, not the one of the last refresh.
    showValueIn (label.getComponent());
    if (auto* own = control.getComponent())
        own->startShowingFloatingLabel();
}

void ModuleSliderAttachment::labelTextChanged (juce::Label* l)
{
    auto* s = control.getComponent();
    if (param == nullptr || s == nullptr || l == nullptr)
        return;

    // A synchronous notification runs sliderValueChanged at once, which writes the parameter and
    // refreshes the label.
    if (const auto typed = takeTypedValue (*l))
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
