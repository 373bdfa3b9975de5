/*
 * Builds a module's panel from a layout tree and keeps it in step with the module. generateGui
 * walks the tree once, in document order: buildElement turns each element into a control, label,
 * sub-panel, shape, image or prop set. finishControl then adds the control to the owned list, the
 * id map and a container, and binds it to a parameter through an attachment. Prop sets are stored
 * as they are met and supply the inherited attributes of later elements. On each tick, onTimer
 * feeds every meter, and pushes parameter values into the attachments only when the module has
 * raised needsRefresh.
 */
#include "editor/panel/ModuleEditorFromXml.h"

#include "editor/DovrethEditor.h"
#include "editor/panel/IContactControl.h"
#include "editor/panel/ImageControl.h"
#include "editor/panel/LabelForControl.h"
#include "editor/panel/MeterControl.h"
#include "editor/panel/ModuleControlAttachment.h"
#include "editor/panel/ModuleIContactAttachment.h"
#include "editor/panel/ModuleISwitchAttachment.h"
#include "editor/panel/ModuleImageAttachment.h"
#include "editor/panel/ModuleLabelAttachment.h"
#include "editor/panel/ModuleMenuAttachment.h"
#include "editor/panel/ModulePanelAttachment.h"
#include "editor/panel/ModuleSliderAttachment.h"
#include "editor/panel/ModuleSwitchAttachment.h"
#include "editor/panel/SwitchControl.h"
#include "framework/ModuleIntParam.h"
#include "framework/ModuleParam.h"
#include "framework/ModuleProcessor.h"
#include "ui/HelpTextVisor.h"
#include "ui/IKnobControl.h"
#include "ui/ISwitchControl.h"
#include "ui/Imaged.h"
#include "ui/ImagedDrawing.h"
#include "ui/KnobControl.h"
#include "ui/MenuControl.h"
#include "ui/PanelControl.h"
#include "ui/RectShapeDrawer.h"
#include "ui/StringToRect.h"

#include <cmath>

namespace
{
// Drag distance, in pixels, for a slider's whole range at speed 1; setSpeed divides it by the
// speed.
constexpr int dragSensitivityPixels = 250;
// Height of the strip along the panel's top that resized() makes the drag area.
constexpr int gripHeight = 30;
// More states than this is no switch a panel can draw; it keeps a strip's frames tall enough to see.
constexpr int maxSwitchStates = 256;
// Upper bound for a shape's border width and corner size.
constexpr int maxShapeBorder = 4096;
// 65536: the bound for positions and the half-size of the square that areaOf keeps areas within.
constexpr int maxExtent = 1 << 16;

// A speed of 0 or less (or not a number) would divide by zero or turn the knob backwards.
double usableSpeed (double speed)
{
    // Only a finite, positive speed passes; 0, a negative value, NaN and infinity all read as 1.
    return std::isfinite (speed) && speed > 0.0 ? speed : 1.0;
}

// Sets both drag modes from one speed: plain drag distance, and the velocity mode reached by
// holding ctrl, alt or command.
void setSpeed (juce::Slider& slider, double speed)
{
    // A speed of 2 gives 250 / 2 = 125 pixels for the whole range; a speed of 0.0001 would give
    // 2.5 million pixels, so the clamp below keeps it at one million.
    speed = usableSpeed (speed);
    // At least one pixel for the whole range; at most what an int holds comfortably.
    const auto pixels = juce::jlimit (1.0f, 1.0e6f, (float) dragSensitivityPixels / (float) speed);
    slider.setMouseDragSensitivity ((int) pixels);
    // Velocity sensitivity grows with the speed (speed 2 gives 0.2), with a threshold of 1 pixel
    // and an offset of 0.1.
    slider.setVelocityModeParameters (speed * 0.1, 1, 0.1, true, juce::ModifierKeys::ctrlAltCommandModifiers);
}

// Common start for both knob kinds: a rotary slider dragged vertically, with no text box. The
// builders then set the speed from the layout, replacing the default of 1.
void setUpKnobSlider (juce::Slider& slider)
{
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setSpeed (slider, 1.0);
}

// One number in the text, such as "0.5", snaps to steps of that size. Two or more, such as "0,
// 0.25, 1", snap to those values only. Text that yields no number leaves the slider unsnapped.
void setSnap (LabeledSlider& slider, const juce::String& text)
{
    const auto values = stringToDoubleArray (text);
    if (values.size() == 1)
        slider.setSnapInterval (values[0]);
    else if (values.size() >= 2)
        slider.setSnapList (values);
}

// The slider takes the parameter's normalisable range and name. Double-click, or a single click
// with alt held, returns it to the parameter's default.
void setRangeAndDefault (juce::Slider& slider, const ModuleParam& param)
{
    slider.setNormalisableRange (param.range);
    slider.setDoubleClickReturnValue (true, param.defaultValue, juce::ModifierKeys::altModifier);
    slider.setName (param.name);
}

// Places and sizes are kept to an area the renderer can take at any scale (it works
// in fixed point); a panel shows far less of it.
int limitedCoordinate (int value)
{
    // A value of 100000 becomes 65536, and -100000 becomes -65536.
    return juce::jlimit (-maxExtent, maxExtent, value);
}

int positionOf (const LayoutAttributes& a, const char* name)
{
    return limitedCoordinate (a.integer (name));
}

// Clips the area to the square from -65536 to 65536 on both axes. An area lying wholly outside the
// square comes back empty.
juce::Rectangle<int> areaOf (const LayoutAttributes& a, const char* name)
{
    return a.rectangle (name).getIntersection ({ -maxExtent, -maxExtent, 2 * maxExtent, 2 * maxExtent });
}

// 180 degrees gives pi; 510 gives about 8.90.
float degreesToRadians (int degrees)
{
    return (float) degrees * 3.1415927f / 180.0f;
}

// "left" and "right" are the only alignments that take effect; any other text, the default
// "centred" included, centres the text.
juce::Justification justificationFor (const juce::String& align)
{
    if (align == "left")
        return juce::Justification::left;
    if (align == "right")
        return juce::Justification::right;
    return juce::Justification::centred;
}

// "medium", "bold" and "italic" choose a typeface or a style; every other style falls through to
// the plain font.
juce::Font fontFor (const juce::String& style, float height)
{
    if (style == "medium")
        return juce::Font ("GuiMedium", height, juce::Font::plain);
    if (style == "bold")
        return juce::Font ("Gui", height, juce::Font::bold);
    if (style == "italic")
        return juce::Font ("Gui", height, juce::Font::italic);
    return juce::Font ("Gui", height, juce::Font::plain);
}
} // namespace

// Keeps the pointer to the layout tree and reads it only in generateGui, so the tree must still
// exist when the panel is built.
ModuleEditorFromXml::ModuleEditorFromXml (std::shared_ptr<ModuleProcessor> moduleToShow, RackEditor* rackEditor,
                                          const juce::ValueTree* layoutTree)
    : ModuleEditor (std::move (moduleToShow), rackEditor), layout (layoutTree)
{
    // The first tick pushes every parameter's value into its control.
    if (auto m = getModule())
        m->needsRefresh.store (true, std::memory_order_relaxed);
}

ModuleEditorFromXml::~ModuleEditorFromXml()
{
    // The meters point into controls, which the base destructor deletes after this body runs; they
    // are dropped first so that none dangles, even briefly.
    meters.clear();
    backgroundImage.reset();
    props.clear();
}

// An attribute reader for an element, given the prop set that the element names. Only readers made
// here can fall back to a prop set; the others read the element's own attributes.
LayoutAttributes ModuleEditorFromXml::attributesOf (const juce::ValueTree& element)
{
    return LayoutAttributes (element, getProps (element), readObserver ? &readObserver : nullptr);
}

juce::ValueTree ModuleEditorFromXml::getProps (const juce::ValueTree& element)
{
    // The prop attribute is read from the element alone, since a prop set cannot itself name
    // another.
    const LayoutAttributes own (element, {}, readObserver ? &readObserver : nullptr);
    if (! own.has ("prop"))
        return {};
    // Only prop elements already built are found. A prop must come before the elements that use
    // it, and a later prop with the same name replaces it for the elements after it.
    if (const auto* set = props.find (own.text ("prop")))
        return *set;
    return {};
}

void ModuleEditorFromXml::addToControlsMap (const juce::ValueTree& element, Control* control)
{
    const LayoutAttributes a (element, {}, readObserver ? &readObserver : nullptr);
    // Only elements with an id can be found through findControl.
    if (a.has ("id"))
        controlsById.insert (a.text ("id"), control);
}

Control* ModuleEditorFromXml::findControl (const juce::String& id)
{
    // Unknown ids give null.
    const auto* found = controlsById.find (id);
    return found != nullptr ? *found : nullptr;
}

ModuleParam* ModuleEditorFromXml::paramOf (const juce::ValueTree& element, ModuleProcessor& m)
{
    const LayoutAttributes a (element, {}, readObserver ? &readObserver : nullptr);
    // Null when the module has no parameter of that name; every caller then leaves the element out
    // or builds it unbound.
    return m.getParam (a.text ("param"));
}

Imaged* ModuleEditorFromXml::makeImage (const juce::String& path)
{
    // Each call loads and owns a new image, even when a path repeats.
    return images.add (new Imaged (this, path));
}

HelpTextVisor* ModuleEditorFromXml::findHelpVisor() const
{
    // The main editor's visor comes first. Failing that, the search climbs from the nearest
    // ancestor and returns the first visor found among each ancestor's children.
    if (auto* mainEditor = findParentComponentOfClass<DovrethEditor>())
        return mainEditor->getHelpTextVisor();
    // Outside the main editor (a stand-alone view of the panel), a help strip that
    // stands beside it or above it.
    for (auto* ancestor = getParentComponent(); ancestor != nullptr; ancestor = ancestor->getParentComponent())
        for (auto* child : ancestor->getChildren())
            if (auto* visor = dynamic_cast<HelpTextVisor*> (child))
                return visor;
    return nullptr;
}

// The shared tail of every builder. `reads` says whether to read the element's help text and hit
// area. `attach` is called once, after the control is owned and mapped, and returns the binding or
// null. Its lambdas capture the builder's locals by reference, which is only sound because the
// call happens before the builder returns.
void ModuleEditorFromXml::finishControl (Control* control, juce::Component& component, const juce::ValueTree& element,
                                         juce::Component* container, int reads,
                                         const std::function<ModuleControlAttachment*()>& attach)
{
    if ((reads & readsHelp) != 0)
    {
        const LayoutAttributes a (element, {}, readObserver ? &readObserver : nullptr);
        control->setHelpText (a.text ("help"));
    }
    if ((reads & readsHitArea) != 0)
        setControlHit (control, element);

    // From here on the panel owns the control and deletes it in ModuleEditor's destructor, before
    // the attachments.
    controls.add (control);
    addToControlsMap (element, control);
    if (attach)
        if (auto* attachment = attach())
            attachments.add (attachment);
    // The bounds are applied before the component goes into its container.
    control->applyControlBounds();
    component.setVisible (true);
    container->addAndMakeVisible (component);
}

// With a null container this builds the whole panel. With a sub-panel it builds only that
// sub-panel's children, which createPanel relies on.
void ModuleEditorFromXml::generateGui (juce::Component* container)
{
    auto m = getModule();
    if (m == nullptr)
        return;
    // Looked up once and handed to every control made after this.
    if (helpVisor == nullptr)
        helpVisor = findHelpVisor();

    // A container that matches no recorded sub-panel builds nothing.
    if (container != nullptr)
    {
        // A sub-panel of this panel: its own element's children, inside it.
        for (const auto& [panel, element] : panelElements)
            if (panel == container)
                buildChildren (element, container, *m);
        return;
    }

    // The panel is built once; a second build would stack a second set of controls.
    if (built)
        return;
    built = true;

    // Without a layout, an empty tree is built: no background setting and no children.
    const auto root = layout != nullptr ? *layout : juce::ValueTree();
    const LayoutAttributes a (root, {}, readObserver ? &readObserver : nullptr);
    // An image attribute takes precedence over a background colour; paint() draws whichever was
    // set.
    if (a.has ("image"))
        backgroundImage = std::make_unique<Imaged> (this, a.text ("image"));
    else if (a.has ("background"))
        backgroundColour = a.colour ("background");

    // Children are built in document order; this order fixes prop lookups, meter indices and the
    // order in which shapes are drawn.
    buildChildren (root, this, *m);

    afterGuiGenerated();
    // Only now, once: a sub-panel's build must not use up the refresh that the
    // controls after it need for their first values.
    onTimer();
}

void ModuleEditorFromXml::buildChildren (const juce::ValueTree& root, juce::Component* container, ModuleProcessor& m)
{
    // Depth-first: a sub-panel's own children are built through createPanel before its next
    // sibling.
    for (const auto& child : root)
        buildElement (child, container, m);
}

void ModuleEditorFromXml::buildElement (const juce::ValueTree& element, juce::Component* container, ModuleProcessor& m)
{
    // Unknown element types are skipped silently.
    const auto type = element.getType();
    if (type == juce::Identifier ("control"))
        createControl (element, container, m);
    else if (type == juce::Identifier ("label"))
        createLabel (element, container, false);
    else if (type == juce::Identifier ("caption"))
        createLabel (element, container, true);
    else if (type == juce::Identifier ("panel"))
        createPanel (element, container, m);
    else if (type == juce::Identifier ("shape"))
        createShape (element);
    else if (type == juce::Identifier ("image"))
        createImage (element, container, m);
    else if (type == juce::Identifier ("prop"))
    {
        const LayoutAttributes a (element, {}, readObserver ? &readObserver : nullptr);
        // Stores the prop element itself under its name, for getProps to hand to later elements.
        props.insertOrAssign (a.text ("name"), element);
    }
}

void ModuleEditorFromXml::createControl (const juce::ValueTree& element, juce::Component* container, ModuleProcessor& m)
{
    const LayoutAttributes a (element, {}, readObserver ? &readObserver : nullptr);
    // "knob" finds its own parameter inside createKnob; the other types listed below share the
    // parameter lookup here, and any other type is ignored.
    const auto type = a.text ("type");
    if (type == "knob")
    {
        createKnob (element, container);
        return;
    }
    if (type != "iKnob" && type != "iSwitch" && type != "iContact" && type != "menu" && type != "switch")
        return;

    // A control bound to nothing would write into nothing: leave it out.
    auto* param = paramOf (element, m);
    if (param == nullptr)
        return;

    if (type == "iKnob")
        createIKnob (element, container, *param);
    else if (type == "iSwitch")
        createISwitch (element, container, *param);
    else if (type == "iContact")
        createIContact (element, container, *param);
    else if (type == "menu")
        createMenu (element, container, *param);
    else
        createSwitch (element, container, *param, m);
}

// Knob drawn from an image strip: the frame count, image, speed and snap may come from a prop set,
// while the place comes from the element.
void ModuleEditorFromXml::createIKnob (const juce::ValueTree& element, juce::Component* container, ModuleParam& param)
{
    const auto a = attributesOf (element);
    auto* image = makeImage (a.inheritedText ("image"));
    const auto frames = a.inheritedInteger ("frames", 1);
    auto* knob = new IKnobControl (positionOf (a, "x"), positionOf (a, "y"), frames, image, helpVisor);

    setUpKnobSlider (*knob);
    setSpeed (*knob, a.inheritedReal ("speed", 1.0));
    setSnap (*knob, a.inheritedText ("snap"));
    setRangeAndDefault (*knob, param);

    finishControl (knob, *knob, element, container, readsHelpAndHitArea, [&] {
        // The label rectangle {-1, -1, 0, 0} passed as the control's bounds is the one that
        // setFloatingLabelForSlider uses to place a label whose x is -1.
        auto* label = setFloatingLabelForSlider (knob, element, { -1, -1, 0, 0 });
        return new ModuleSliderAttachment (&param, knob, label);
    });
}

// One state per whole step of the parameter's range.
void ModuleEditorFromXml::createISwitch (const juce::ValueTree& element, juce::Component* container, ModuleParam& param)
{
    const auto a = attributesOf (element);
    const auto span = param.range.end - param.range.start;
    // A range of 0..3 gives a span of 3 and 4 states; a span of 1000 is held to 256; an infinite
    // or NaN span gives 1 state.
    const int states = std::isfinite (span) ? juce::jlimit (1, maxSwitchStates, (int) span + 1) : 1;
    auto* image = makeImage (a.inheritedText ("image"));
    const int x = positionOf (a, "x"), y = positionOf (a, "y");
    auto* control = new ISwitchControl (x, y, states, image, helpVisor);
    control->setNumberOfStates (states);
    control->setHandCursor (a.inheritedBoolean ("hand", false));

    finishControl (control, *control, element, container, readsHelpAndHitArea,
                   [&] { return new ModuleISwitchAttachment (&param, control); });
}

void ModuleEditorFromXml::createIContact (const juce::ValueTree& element, juce::Component* container,
                                          ModuleParam& param)
{
    const auto a = attributesOf (element);
    auto* image = makeImage (a.inheritedText ("image"));
    const int x = positionOf (a, "x"), y = positionOf (a, "y");
    auto* control = new IContactControl (x, y, image, helpVisor);
    // The step and its limit come from the element or its prop set, defaulting to 1 and true.
    control->increment = a.inheritedReal ("increment", 1.0);
    control->limited = a.inheritedBoolean ("limited", true);

    finishControl (control, *control, element, container, readsHelpAndHitArea,
                   [&] { return new ModuleIContactAttachment (&param, control); });
}

void ModuleEditorFromXml::createMenu (const juce::ValueTree& element, juce::Component* container, ModuleParam& param)
{
    const auto a = attributesOf (element);
    auto* menu = new MenuControl (areaOf (a, "bounds"), helpVisor);
    // Only a choice parameter gives the menu a title and items; other parameter kinds get neither
    // here.
    if (auto* choice = dynamic_cast<ModuleEnumParam*> (&param))
    {
        menu->setTitle (choice->name);
        menu->setItems (choice->choices);
    }
    finishControl (menu, *menu, element, container, readsHelp, [&] { return new ModuleMenuAttachment (&param, menu); });
}

void ModuleEditorFromXml::createSwitch (const juce::ValueTree& element, juce::Component* container, ModuleParam& param,
                                        ModuleProcessor& m)
{
    // Switch drawn by the panel rather than from an image. Each colour keeps the button's own
    // value unless the element or its prop set gives one.
    const auto a = attributesOf (element);
    auto* button = new SwitchControl (areaOf (a, "bounds"), helpVisor);
    button->setHandCursor (a.inheritedBoolean ("hand", false));
    // A look-and-feel name that the module does not know leaves the default in place.
    if (a.hasInherited ("laf"))
        if (auto* laf = m.getLookAndFeel (a.inheritedText ("laf")))
            button->setLookAndFeel (laf);
    button->thumbOnColour = a.inheritedColour ("thumbOnColor", button->thumbOnColour);
    button->thumbOffColour = a.inheritedColour ("thumbOffColor", button->thumbOffColour);
    button->borderOnColour = a.inheritedColour ("borderOnColor", button->borderOnColour);
    button->borderOffColour = a.inheritedColour ("borderOffColor", button->borderOffColour);
    button->bgOnColour = a.inheritedColour ("bgOnColor", button->bgOnColour);
    button->bgOffColour = a.inheritedColour ("bgOffColor", button->bgOffColour);

    finishControl (button, *button, element, container, readsHelpAndHitArea,
                   [&] { return new ModuleSwitchAttachment (&param, button); });
}

void ModuleEditorFromXml::createPanel (const juce::ValueTree& element, juce::Component* container, ModuleProcessor& m)
{
    // A sub-panel is shown by its parameter; without one it would never show.
    auto* param = paramOf (element, m);
    if (param == nullptr)
        return;

    const LayoutAttributes a (element, {}, readObserver ? &readObserver : nullptr);
    auto* panel = new PanelControl();
    panel->setControlBounds (areaOf (a, "bounds"));
    // The background colour fills both colour fields, with a fixed default when the element sets
    // none.
    panel->colour = panel->fillColour = a.colour ("background", juce::Colour (0xff212121));
    finishControl (panel, *panel, element, container, readsNothingMore,
                   [&] { return new ModulePanelAttachment (param, panel); });

    // Recorded before the call below, so that generateGui (panel) can find the element whose
    // children belong inside this panel.
    panelElements.emplace_back (panel, element);
    generateGui (panel);
}

// Only "rect" shapes are made. They are not components: the panel draws them in paint(), in the
// order they were built, beneath its controls.
void ModuleEditorFromXml::createShape (const juce::ValueTree& element)
{
    const auto a = attributesOf (element);
    if (a.text ("type") != "rect")
        return;

    auto* shape = new RectShapeDrawer();
    shape->rectangle = areaOf (a, "bounds");
    if (a.hasInherited ("fillColor"))
    {
        shape->useFillColour = true;
        shape->fillColour = a.inheritedColour ("fillColor");
    }
    if (a.hasInherited ("gradient"))
    {
        // A gradient replaces the plain fill, even one that does not read.
        shape->useFillColour = false;
        juce::StringArray parts;
        // Three comma-separated parts, the direction followed by the start and end colours; double
        // quotes keep a comma inside a part. Fewer parts, or a direction other than "h" or "v",
        // leave the shape with neither fill nor gradient.
        parts.addTokens (a.inheritedText ("gradient"), ",", "\"");
        const auto& r = shape->rectangle;
        if (parts.size() >= 3)
        {
            const auto direction = parts[0].trim();
            const auto from = LayoutAttributes::toColour (parts[1]);
            const auto to = LayoutAttributes::toColour (parts[2]);
            if (direction == "h")
            {
                // A horizontal gradient runs from the rectangle's left edge to its right edge; a
                // vertical one, below, runs from its top to its bottom.
                shape->gradient = juce::ColourGradient (from, (float) r.getX(), 0.0f, to, (float) r.getRight(), 0.0f,
                                                        false);
                shape->useGradient = true;
            }
            else if (direction == "v")
            {
                shape->gradient = juce::ColourGradient (from, 0.0f, (float) r.getY(), to, 0.0f, (float) r.getBottom(),
                                                        false);
                shape->useGradient = true;
            }
        }
    }
    // A border wider than any panel draws nothing more, only slower.
    shape->borderWidth = juce::jlimit (0, maxShapeBorder, a.inheritedInteger ("border", 0));
    shape->borderColour = a.inheritedColour ("borderColor", juce::Colour (0xff777777));
    // The corner size is held to the same bound as the border.
    shape->cornerSize = juce::jlimit (0, maxShapeBorder, a.inheritedInteger ("cornerSize", 0));
    shapes.add (shape);
}

// Framed image shown in one of three ways: as a meter fed each tick, bound to a parameter, or
// fixed at one frame.
void ModuleEditorFromXml::createImage (const juce::ValueTree& element, juce::Component* container, ModuleProcessor& m)
{
    const auto a = attributesOf (element);
    auto* image = makeImage (a.inheritedText ("image"));
    // Frame counts below 1 are raised to 1, which the frame division below needs.
    const auto frames = juce::jmax (1, a.inheritedInteger ("frames", 1));
    const auto isMeter = a.inheritedBoolean ("meter", false);
    const int x = positionOf (a, "x"), y = positionOf (a, "y");
    auto* display = new ImageControl (x, y, frames, image, helpVisor);
    finishControl (display, *display, element, container, readsHelp, [&]() -> ModuleControlAttachment* {
        // Meters take no binding; an image whose parameter is missing from the module is still
        // shown, only unbound.
        if (isMeter || ! a.has ("param"))
            return nullptr;
        auto* param = m.getParam (a.text ("param"));
        return param != nullptr ? new ModuleImageAttachment (param, display) : nullptr;
    });

    if (isMeter)
    {
        // The meter's place in this list is the index at which refreshControls asks the module for
        // its value.
        meters.push_back (display);
        return;
    }
    const auto first = a.integer ("setFrame");
    // With 5 frames and setFrame 2, the display gets 2 / 4 = 0.5; a single frame always gets 0.
    display->setNormalized (frames > 1 ? (float) first / (float) (frames - 1) : 0.0f);
}

// Slider-based knob drawn by its look-and-feel. Unlike the image knob it takes its bounds,
// colours, style and rotary sweep from the layout, and finds its own parameter.
void ModuleEditorFromXml::createKnob (const juce::ValueTree& element, juce::Component* container)
{
    auto m = getModule();
    if (m == nullptr)
        return;
    auto* param = paramOf (element, *m);
    if (param == nullptr)
        return;

    const auto a = attributesOf (element);
    auto* knob = new KnobControl();
    knob->setControlBounds (areaOf (a, "bounds"));
    knob->setHelpTextVisor (helpVisor);
    setUpKnobSlider (*knob);
    setRangeAndDefault (*knob, *param);

    if (a.hasInherited ("laf"))
        if (auto* laf = m->getLookAndFeel (a.inheritedText ("laf")))
            knob->setLookAndFeel (laf);
    const auto style = a.inheritedText ("style");
    // Only "verticalBar" and "hozirontalBar" change the style; any other value keeps the rotary
    // knob.
    const auto sliderStyle = style == "verticalBar"     ? juce::Slider::LinearBarVertical
                             : style == "hozirontalBar" ? juce::Slider::LinearBar
                                                        : juce::Slider::RotaryVerticalDrag;
    // The style is set only when it changes, so that the rotary default set above is not applied
    // twice.
    if (sliderStyle != knob->getSliderStyle())
        knob->setSliderStyle (sliderStyle);
    setSnap (*knob, a.inheritedText ("snap"));
    knob->trackFillColour = a.inheritedColour ("trackFillColor", knob->trackFillColour);
    knob->trackBgColour = a.inheritedColour ("trackBgColor", knob->trackBgColour);
    knob->knobBorderColour = a.inheritedColour ("knobBorderColor", knob->knobBorderColour);
    knob->knobColour = a.inheritedColour ("knobColor", knob->knobColour);
    knob->pointerColour = a.inheritedColour ("pointerColor", knob->pointerColour);
    knob->shadowColour = a.inheritedColour ("shadowColor", knob->shadowColour);
    setSpeed (*knob, a.inheritedReal ("speed", 1.0));

    auto start = degreesToRadians (a.inheritedInteger ("startAngle", 210));
    auto end = degreesToRadians (a.inheritedInteger ("endAngle", 510));
    // The slider takes angles from 0 up to (not including) 4 pi, in either order: a
    // sweep that runs backwards turns the knob the other way.
    const auto limit = 4.0f * juce::MathConstants<float>::pi;
    // The defaults of 210 and 510 degrees give about 3.67 and 8.90 radians, both under 4 pi, about
    // 12.57. An end angle of 800 degrees gives about 13.96 and sends both angles back to their
    // defaults.
    if (! (start >= 0.0f && start < limit && end >= 0.0f && end < limit))
    {
        start = degreesToRadians (210);
        end = degreesToRadians (510);
    }
    knob->setRotaryParameters (start, end, true);
    // Where the track fill begins, as a proportion of the slider's length. On a linear 0..10
    // range, fillTrackStart 5 gives 0.5; a value outside the range is first brought back within
    // it.
    const auto fillStart = a.inheritedReal ("fillTrackStart", param->range.start);
    if (std::isfinite (fillStart))
        knob->trackFillStart = knob->valueToProportionOfLength (
            juce::jlimit (param->range.start, param->range.end, fillStart));

    finishControl (knob, *knob, element, container, readsHelpAndHitArea, [&] {
        auto* label = setFloatingLabelForSlider (knob, element, knob->getControlBounds());
        return new ModuleSliderAttachment (param, knob, label);
    });
}

// Makes either a label that shows a parameter's value, which needs the parameter and may be
// edited, or a caption with fixed text, which needs no parameter and is never editable.
void ModuleEditorFromXml::createLabel (const juce::ValueTree& element, juce::Component* container, bool caption)
{
    auto m = getModule();
    if (m == nullptr)
        return;
    const auto a = attributesOf (element);
    const auto bounds = areaOf (a, "bounds");
    ModuleParam* param = nullptr;
    if (! caption)
    {
        param = paramOf (element, *m);
        if (param == nullptr)
            return;
    }
    // Each of these may come from the element or its prop set, with the defaults shown.
    const auto editable = a.inheritedBoolean ("editable", true);
    const auto colour = a.inheritedColour ("color", juce::Colour (0xfff8f8f8));
    const auto align = a.inheritedText ("align", "centred");
    const auto fontSize = a.inheritedReal ("fontSize", 14.0);
    const auto style = a.inheritedText ("style", "plain");

    auto* label = new LabelForControl (bounds, editable && ! caption, false);
    if (a.hasInherited ("rotate"))
    {
        // An angle beyond a float's reach is no rotation.
        const auto radians = (float) a.inheritedReal ("rotate") * 3.1415927f / 180.0f;
        if (std::isfinite (radians))
            label->setTransform (
                juce::AffineTransform::rotation (radians, (float) bounds.getX(), (float) bounds.getY()));
    }
    label->setColour (juce::Label::textColourId, colour);
    // The background and outline are drawn only while the text is edited, in the fixed colour used
    // then.
    label->setColour (juce::Label::backgroundColourId, juce::Colour (0x00ffffff));
    label->setColour (juce::Label::outlineColourId, juce::Colour (0x00ffffff));
    label->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xffffffff));
    label->setColour (juce::Label::outlineWhenEditingColourId, juce::Colour (0xffffffff));
    label->setJustificationType (justificationFor (align));
    // A font has a visible, finite height.
    const auto height = std::isfinite (fontSize) ? juce::jlimit (1.0f, 512.0f, (float) fontSize) : 14.0f;
    label->setFont (fontFor (style, height));

    if (caption)
        label->setText (a.text ("text"), juce::dontSendNotification);

    finishControl (label, *label, element, container, readsNothingMore, [&]() -> ModuleControlAttachment* {
        return caption ? nullptr : new ModuleLabelAttachment (param, label);
    });
}

// A hit circle takes precedence over a hit rectangle; with neither, the control keeps its own hit
// area.
void ModuleEditorFromXml::setControlHit (Control* control, const juce::ValueTree& element)
{
    const LayoutAttributes a (element, {}, readObserver ? &readObserver : nullptr);
    if (a.has ("hitCircle"))
    {
        juce::StringArray parts;
        parts.addTokens (a.text ("hitCircle"), ",", "\"");
        const auto number = [&parts] (int i) {
            // Missing parts read as 0, so "10,20" passes 10, 20 and 0; each number is held within
            // the coordinate bound.
            return i < parts.size() ? limitedCoordinate (parseLayoutInt (parts[i])) : 0;
        };
        control->setHitCircle (number (0), number (1), number (2));
    }
    else if (a.has ("hitRectangle"))
    {
        control->setHitRectangle (areaOf (a, "hitRectangle"));
    }
}

// Gives the slider a floating value label when the element has a "label" area; otherwise returns
// null and the attachment gets no label.
LabelForControl* ModuleEditorFromXml::setFloatingLabelForSlider (LabeledSlider* slider, const juce::ValueTree& element,
                                                                 juce::Rectangle<int> controlBounds)
{
    const LayoutAttributes a (element, {}, readObserver ? &readObserver : nullptr);
    if (! a.has ("label"))
        return nullptr;

    const auto editable = a.boolean ("labelEdit", true);
    auto r = areaOf (a, "label");
    // An x of -1 centres the label under the control and uses y as the gap below it. Control
    // bounds {10, 20, 40, 40} with label {-1, 5, 30, 12} put the label at x 10 + 20 - 15 = 15 and
    // y 20 + 40 + 5 = 65.
    if (r.getX() == -1)
        r.setPosition (controlBounds.getX() + controlBounds.getWidth() / 2 - r.getWidth() / 2,
                       controlBounds.getY() + controlBounds.getHeight() + r.getY());

    auto* label = new LabelForControl (r, editable, true);
    slider->setFloatingLabel (label);
    slider->setEditOnRightClickConfigured (editable);
    label->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xffffffff));
    label->setColour (juce::Label::outlineWhenEditingColourId, juce::Colour (0xffffffff));
    // Owned as a control, so resized() re-applies its bounds and the base destructor deletes it.
    controls.add (label);
    label->applyControlBounds();
    // The label lives on the panel itself so it is never clipped by a sub-panel;
    // the slider shows and hides it.
    addChildComponent (label);
    return label;
}

bool ModuleEditorFromXml::takeRefresh (ModuleProcessor& m)
{
    // Cleared before the push, so that a change landing during the push raises it again;
    // acquiring, so that the values the module changed before raising it are seen.
    return m.needsRefresh.exchange (false, std::memory_order_acquire);
}

void ModuleEditorFromXml::refreshControls (ModuleProcessor& m, bool changed)
{
    // Meters are fed on every tick, whether or not a refresh is due; meter i reads the module's
    // meter value i.
    for (size_t i = 0; i < meters.size(); ++i)
        meters[i]->setNormalized (m.getMeterValue ((int) i));
    // Parameter values are pushed into the controls only after the module has raised needsRefresh,
    // which the constructor sets so that the first tick pushes them all.
    if (changed)
        for (auto* attachment : attachments)
            attachment->onTimer();
}

void ModuleEditorFromXml::onTimer()
{
    if (auto m = getModule())
        refreshControls (*m, takeRefresh (*m));
}

// Turns the floating value labels of the slider attachments on or off; other attachments are
// skipped.
void ModuleEditorFromXml::setShowControlValues (bool show)
{
    for (auto* attachment : attachments)
    {
        auto* sliderAttachment = dynamic_cast<ModuleSliderAttachment*> (attachment);
        if (sliderAttachment == nullptr)
            continue;
        auto* slider = sliderAttachment->getSlider();
        if (slider == nullptr)
            continue;
        slider->setLabelEnabled (show);
        auto* label = slider->getFloatingLabel();
        if (show || label == nullptr)
            continue;
        // When hiding, the slider's timer is stopped and a label that is showing fades out over
        // the slider's hide delay. The proxy fades in its place, so the label itself can be hidden
        // at once.
        slider->stopTimer();
        if (label->isShowing() && slider->getHideDelay() > 0)
            juce::Desktop::getInstance().getAnimator().animateComponent (label, label->getBounds(), 0.0f,
                                                                         slider->getHideDelay(), true, 1.0, 1.0);
        label->setVisible (false);
    }
}

void ModuleEditorFromXml::paint (juce::Graphics& g)
{
    // Children paint after this, so the background and the shapes always sit beneath the controls.
    if (backgroundImage != nullptr)
    {
        g.setOpacity (1.0f);
        drawAtLogicalSize (g, *backgroundImage, {});
    }
    else
    {
        g.fillAll (backgroundColour);
    }
    for (auto* shape : shapes)
        shape->draw (g);
}

void ModuleEditorFromXml::resized()
{
    // The drag grip is the full-width strip along the top, 30 pixels high.
    dragArea = { 0, 0, getWidth(), gripHeight };
    // Every control, floating labels included, re-applies its own stored bounds.
    for (auto* control : controls)
        control->applyControlBounds();
}
