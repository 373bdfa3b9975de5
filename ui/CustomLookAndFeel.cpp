/*
 * Gives the plugin's widgets their look: a colour table set once in the constructor, fonts from
 * embedded typefaces, and custom painting for buttons, toggles, text fields, labels, menus, combo
 * boxes, bubbles, scrollbars and the text caret. Font requests made through namedFont carry
 * defaultTypefaceName, and getTypefaceForFont maps that name, and the GUI names, to the embedded
 * faces by style. If a face is missing from the build, the JUCE default face is used instead.
 * Colours are looked up per component with findColour, so a colour set on a component overrides
 * this table.
 */
#include "ui/CustomLookAndFeel.h"

#include "BinaryData.h"

namespace
{
// Returns null when the resource is missing or empty; getTypefaceForFont treats a null face as a
// reason to fall back.
juce::Typeface::Ptr embeddedTypeface (const char* resourceName)
{
    int size = 0;
    if (const auto* data = BinaryData::getNamedResource (resourceName, size); data != nullptr && size > 0)
        return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
    return nullptr;
}

// Splits on spaces, tabs, hyphens, underscores and commas, so "Semi-Bold" matches "Bold" but
// "Boldface" does not.
bool hasWholeWordIgnoringCase (const juce::String& text, const juce::String& word)
{
    juce::StringArray words;
    words.addTokens (text, " \t-_,", {});
    for (const auto& w : words)
        if (w.equalsIgnoreCase (word))
            return true;
    return false;
}

// Every font built here carries the default typeface name, which is what makes getTypefaceForFont
// choose an embedded face.
juce::Font namedFont (float height)
{
    return juce::Font (CustomLookAndFeel::defaultTypefaceName, height, juce::Font::plain);
}

// This is the fill for buttons that are hovered or pressed; it has the same value as
// buttonOnColourId in the constructor's table.
const juce::Colour buttonHighlightColour { 0xFFEFD29C };
const juce::Colour faintOutlineColour { 0x44000000 };
} // namespace

// Each of the four faces may come back null. This is only resolved at font lookup, so construction
// never fails over a missing face.
CustomLookAndFeel::CustomLookAndFeel()
    : regular (embeddedTypeface ("RobotoRegular_ttf")),
      italic (embeddedTypeface ("RobotoItalic_ttf")),
      medium (embeddedTypeface ("RobotoMedium_ttf")),
      bold (embeddedTypeface ("RobotoBold_ttf"))
{
    // Pairs of colour IDs and ARGB values that the loop below applies. A new entry in this table
    // is enough to restyle that colour everywhere this look-and-feel is used.
    const std::pair<int, juce::uint32> colourTable[] = {
        { juce::Label::backgroundColourId, 0xDD000000 },
        { juce::Label::textColourId, 0xFFCCCCCC },
        { juce::Label::outlineColourId, 0xFF000000 },
        { juce::PopupMenu::backgroundColourId, 0xF9F9F9F9 },
        { juce::PopupMenu::textColourId, 0xCC000000 },
        { juce::PopupMenu::headerTextColourId, 0xFF000000 },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xAA336699 },
        { juce::PopupMenu::highlightedTextColourId, 0xEEFFFFFF },
        { juce::AlertWindow::backgroundColourId, 0xCC333333 },
        { juce::AlertWindow::outlineColourId, 0xFF222222 },
        { juce::AlertWindow::textColourId, 0xDDFFFFFF },
        { juce::TextButton::buttonColourId, 0xFFCFB27C },
        { juce::TextButton::buttonOnColourId, 0xFFEFD29C },
        { juce::TextButton::textColourOffId, 0xFF252525 },
        { juce::TextButton::textColourOnId, 0xFF252525 },
        { juce::CaretComponent::caretColourId, 0xFF000000 },
        { juce::Label::textWhenEditingColourId, 0xFF222222 },
        { juce::Label::outlineWhenEditingColourId, 0x44FFFFFF },
        { juce::Label::backgroundWhenEditingColourId, 0xFFF5F5F5 },
        { juce::TextEditor::focusedOutlineColourId, 0xFFFFFFFF },
        { juce::TextEditor::backgroundColourId, 0xFFF5F5F5 },
        { juce::TextEditor::highlightColourId, 0xFF225588 },
        { juce::TextEditor::highlightedTextColourId, 0xFFFFFFFF },
        { juce::TextEditor::outlineColourId, 0x44FFFFFF },
        { juce::TextEditor::textColourId, 0xFF222222 },
        { juce::ComboBox::buttonColourId, 0x66FFFFFF },
        { juce::ComboBox::backgroundColourId, 0xFFF5F5F5 },
        { juce::ComboBox::outlineColourId, 0x44FFFFFF },
        { juce::ComboBox::textColourId, 0xFF222222 },
        { juce::ComboBox::arrowColourId, 0xCC000000 },
        { juce::ScrollBar::backgroundColourId, 0xFF000000 },
        { juce::ScrollBar::trackColourId, 0x3F000000 },
        { juce::ScrollBar::thumbColourId, 0x55999999 },
        { juce::TooltipWindow::textColourId, 0xFFCCCCCC },
        { juce::BubbleComponent::backgroundColourId, 0xF5171718 },
        { juce::BubbleComponent::outlineColourId, 0xFF000000 },
        { juce::ResizableWindow::backgroundColourId, 0xFF161616 },
    };

    for (const auto& [id, argb] : colourTable)
        setColour (id, juce::Colour (argb));
}

CustomLookAndFeel::~CustomLookAndFeel() = default;

//==============================================================================
juce::Typeface::Ptr CustomLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    const auto& typefaceName = font.getTypefaceName();
    juce::Typeface::Ptr chosen;

    // For the default and GUI names, a whole-word "Bold" wins over italic, so "Bold Italic" gets
    // the bold face. Italic and oblique need only appear somewhere in the style name. Any other
    // style gets the regular face.
    if (typefaceName == defaultTypefaceName || typefaceName == guiTypefaceName)
    {
        const auto& style = font.getTypefaceStyle();
        if (hasWholeWordIgnoringCase (style, "Bold"))
            chosen = bold;
        else if (style.containsIgnoreCase ("Italic") || style.containsIgnoreCase ("Oblique"))
            chosen = italic;
        else
            chosen = regular;
    }
    else if (typefaceName == guiMediumTypefaceName)
    {
        chosen = medium;
    }

    // A face missing from the build falls back to JUCE's own choice.
    return chosen != nullptr ? chosen : juce::LookAndFeel_V2::getTypefaceForFont (font);
}

juce::Font CustomLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // The font is 70% of the button's height, capped at 18: a 20-pixel button gets 14 and a
    // 30-pixel button gets 18.
    return namedFont (juce::jmin ((float) buttonHeight * 0.7f, 18.0f));
}

juce::Font CustomLookAndFeel::getAlertWindowTitleFont()
{
    return namedFont (15.0f);
}
juce::Font CustomLookAndFeel::getAlertWindowMessageFont()
{
    return namedFont (16.0f);
}
juce::Font CustomLookAndFeel::getPopupMenuFont()
{
    return namedFont (16.0f);
}
juce::Font CustomLookAndFeel::getSliderPopupFont (juce::Slider&)
{
    return namedFont (15.0f);
}
juce::Font CustomLookAndFeel::getLabelFont (juce::Label& label)
{
    // Returns the label's own font, so drawLabel uses whatever font the label was given rather
    // than an embedded default.
    return label.getFont();
}

//==============================================================================
float CustomLookAndFeel::buttonEdgeInset (bool connected, bool enabled, bool overOrDown) noexcept
{
    // The inset is in pixels per edge. A side joined to another button keeps the smallest inset so
    // neighbours nearly touch, and this takes precedence over the disabled inset. Hover or press
    // pulls the edge in more than the idle state does.
    if (connected)
        return 0.1f;
    if (! enabled)
        return 0.2f;
    return overOrDown ? 0.6f : 0.35f;
}

void CustomLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool over,
                                              bool down)
{
    const auto enabled = button.isEnabled();
    const auto overOrDown = over || down;
    // The colour JUCE passes in is ignored; the fill is either the highlight or the button's own
    // buttonColourId.
    const auto fill = overOrDown ? buttonHighlightColour : button.findColour (juce::TextButton::buttonColourId);

    auto area = button.getLocalBounds().toFloat();
    const auto left = buttonEdgeInset (button.isConnectedOnLeft(), enabled, overOrDown);
    const auto right = buttonEdgeInset (button.isConnectedOnRight(), enabled, overOrDown);
    const auto top = buttonEdgeInset (button.isConnectedOnTop(), enabled, overOrDown);
    const auto bottom = buttonEdgeInset (button.isConnectedOnBottom(), enabled, overOrDown);
    // Each edge moves in by its own inset. For a free, enabled, idle button 100 pixels wide, x
    // becomes 0.35 and the width 99.3.
    area = { area.getX() + left, area.getY() + top, area.getWidth() - left - right, area.getHeight() - top - bottom };

    g.setColour (fill);
    g.fillRoundedRectangle (area, 2.0f);
    g.setColour (faintOutlineColour);
    g.drawRoundedRectangle (area, 2.0f, 1.0f);
}

void CustomLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool over, bool down)
{
    const auto width = (float) button.getWidth();
    const auto height = (float) button.getHeight();
    // The text sits on the left and the tick box on the right. For a 100 by 20 toggle: font size
    // 15, tick width 16.5, text width (int)83.5 = 83, and the box starts at x 87 and y 1.75.
    const auto fontSize = juce::jmin (15.0f, height * 0.75f);
    const auto tickWidth = fontSize * 1.1f;
    const auto textWidth = (int) (width - 1.0f - tickWidth);
    const auto enabled = button.isEnabled();

    g.setColour (button.findColour (juce::ToggleButton::textColourId).withMultipliedAlpha (enabled ? 1.0f : 0.5f));
    g.setFont (namedFont (fontSize));
    g.drawFittedText (button.getButtonText(), 5, 0, textWidth, button.getHeight(), juce::Justification::centredLeft,
                      10);

    drawTickBox (g, button, (float) textWidth + 4.0f, (height - tickWidth) * 0.5f, tickWidth, tickWidth,
                 button.getToggleState(), enabled, over, down);
}

void CustomLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                                     bool ticked, bool isEnabled, bool, bool)
{
    // The circle is 70% of the box width and centred vertically. It starts at the box's left edge,
    // so it is not centred horizontally.
    const auto diameter = w * 0.7f;
    const auto top = y + (h - diameter) * 0.5f;

    g.setColour (component.findColour (juce::ToggleButton::textColourId).withAlpha ((juce::uint8) 0xBF));
    g.drawEllipse (x, top, diameter, diameter, 2.0f);

    if (ticked)
    {
        // The filled dot sits 2 pixels inside the ring. The two unused flags do not change the
        // drawing.
        g.setColour (component.findColour (isEnabled ? juce::ToggleButton::tickColourId
                                                     : juce::ToggleButton::tickDisabledColourId));
        g.fillEllipse (x + 2.0f, top + 2.0f, diameter - 4.0f, diameter - 4.0f);
    }
}

//==============================================================================
namespace
{
// Caret that shifts 2 pixels to the left when a character follows it. If the focus owner is not a
// TextEditor, the cast gives null and the caret is never shifted.
class CaretBeforeGlyph : public juce::CaretComponent
{
public:
    explicit CaretBeforeGlyph (juce::Component* keyFocusOwner)
        : juce::CaretComponent (keyFocusOwner), field (dynamic_cast<juce::TextEditor*> (keyFocusOwner))
    {
    }

    void setCaretPosition (const juce::Rectangle<int>& characterArea) override
    {
        // Before the glyph that follows; after the last one there is none, and the caret
        // stays after the text.
        constexpr int width = 2; // the text editor's own caret width
        // With the text "abc" and the caret at 1, a glyph follows and the caret moves left. At
        // position 3 nothing follows, so the caret stays where JUCE put it.
        const bool glyphFollows = field != nullptr && field->getCaretPosition() < field->getTotalNumChars();
        juce::CaretComponent::setCaretPosition (characterArea.translated (glyphFollows ? -width : 0, 0));
    }

private:
    juce::TextEditor* field;
};
} // namespace

juce::CaretComponent* CustomLookAndFeel::createCaretComponent (juce::Component* keyFocusOwner)
{
    // Each call builds a new caret for the given focus owner.
    return new CaretBeforeGlyph (keyFocusOwner);
}

void CustomLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // The rounded fill leaves the corners unpainted, so the editor is marked non-opaque and
    // whatever is behind it shows through there.
    editor.setOpaque (false);
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (1.0f, 1.0f, (float) width - 2.0f, (float) height - 2.0f, 2.0f);
}

void CustomLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    if (! editor.isEnabled())
        return;

    // A focused, editable field gets a 2-pixel outline inset by 2. A read-only or unfocused field
    // gets a 1-pixel outline inset by 1, and a disabled field gets none.
    if (editor.hasKeyboardFocus (true) && ! editor.isReadOnly())
    {
        g.setColour (editor.findColour (juce::TextEditor::focusedOutlineColourId));
        g.drawRoundedRectangle (2.0f, 2.0f, (float) width - 4.0f, (float) height - 4.0f, 2.0f, 2.0f);
    }
    else
    {
        g.setColour (editor.findColour (juce::TextEditor::outlineColourId));
        g.drawRoundedRectangle (1.0f, 1.0f, (float) width - 2.0f, (float) height - 2.0f, 2.0f, 1.0f);
    }
}

void CustomLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto bounds = label.getLocalBounds();
    g.setColour (label.findColour (juce::Label::backgroundColourId));
    g.fillRoundedRectangle (bounds.toFloat(), 6.0f);

    // While the label is being edited, only the background and, if enabled, an outline are drawn;
    // its text is not painted here. When not editing, a disabled label's text is drawn at half
    // alpha.
    if (label.isBeingEdited())
    {
        if (label.isEnabled())
        {
            g.setColour (label.findColour (juce::Label::outlineColourId));
            g.drawRect (bounds.toFloat(), 1.0f);
        }
        return;
    }

    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (label.isEnabled() ? 1.0f : 0.5f));
    g.setFont (getLabelFont (label));
    g.drawFittedText (label.getText(), label.getBorderSize().subtractedFrom (bounds), label.getJustificationType(), 1,
                      label.getMinimumHorizontalScale());
}

juce::Label* CustomLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* box = juce::LookAndFeel_V2::createSliderTextBox (slider);
    // Following JUCE's setEditable order, the box cannot be edited with a single click, can be
    // edited with a double click, and keeps its changes when it loses focus.
    box->setEditable (false, true, false);
    return box;
}

//==============================================================================
void CustomLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // The whole menu area is filled with rounded corners and then outlined in the faint outline
    // colour.
    const juce::Rectangle<float> area (0.0f, 0.0f, (float) width, (float) height);
    g.setColour (findColour (juce::PopupMenu::backgroundColourId));
    g.fillRoundedRectangle (area, 2.0f);
    g.setColour (faintOutlineColour);
    g.drawRoundedRectangle (area, 2.0f, 1.0f);
}

void CustomLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                    const juce::String& sectionName)
{
    // The header is the menu font made bold at 17 pixels. It is placed 12 pixels in from the left,
    // is 16 pixels narrower than the area, and sits at the bottom left of the upper 80% of the
    // row.
    g.setFont (getPopupMenuFont().boldened().withHeight (17.0f));
    g.setColour (findColour (juce::PopupMenu::headerTextColourId));
    g.drawFittedText (sectionName, area.getX() + 12, area.getY(), area.getWidth() - 16,
                      (int) ((float) area.getHeight() * 0.8f), juce::Justification::bottomLeft, 1);
}

void CustomLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX,
                                      int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    const auto enabled = box.isEnabled();
    // The face is inset by one pixel with rounded corners. The combo box is marked non-opaque for
    // the same reason as the text editor background, and its outline thickens to 2 pixels while it
    // has focus.
    box.setOpaque (false);

    const juce::Rectangle<float> face (1.0f, 1.0f, (float) width - 2.0f, (float) height - 2.0f);
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (face, 2.0f);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (face, 2.0f, enabled && box.hasKeyboardFocus (false) ? 2.0f : 1.0f);

    // The button shrinks by 0.3 when disabled, by 1.2 while pressed and by 0.5 otherwise. Its
    // colour is more saturated when the box or a child has focus, shifted toward contrast while
    // pressed, and faded more when the box is disabled.
    const auto inset = ! enabled ? 0.3f : (isButtonDown ? 1.2f : 0.5f);
    auto buttonColour = box.findColour (juce::ComboBox::buttonColourId)
                            .withMultipliedSaturation (box.hasKeyboardFocus (true) ? 1.3f : 0.9f);
    if (isButtonDown)
        buttonColour = buttonColour.contrasting (0.2f);
    buttonColour = buttonColour.withMultipliedAlpha (enabled ? 0.7f : 0.4f);

    const juce::Rectangle<float> button ((float) buttonX, (float) buttonY, (float) buttonW, (float) buttonH);
    g.setColour (buttonColour);
    g.fillRoundedRectangle (button.reduced (inset), 2.0f);

    if (enabled)
    {
        const auto bx = button.getX(), by = button.getY(), bw = button.getWidth(), bh = button.getHeight();
        juce::Path arrows;
        // One triangle points up, with its tip at 25% of the height and its base at 45%; the other
        // points down, tip at 75% and base at 55%, leaving a gap between them. The arrows are
        // drawn only when the box is enabled.
        arrows.addTriangle (bx + bw * 0.5f, by + bh * 0.25f, bx + bw * 0.3f, by + bh * 0.45f, bx + bw * 0.7f,
                            by + bh * 0.45f);
        arrows.addTriangle (bx + bw * 0.5f, by + bh * 0.75f, bx + bw * 0.3f, by + bh * 0.55f, bx + bw * 0.7f,
                            by + bh * 0.55f);
        g.setColour (box.findColour (juce::ComboBox::arrowColourId));
        g.fillPath (arrows);
    }
}

void CustomLookAndFeel::drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>& tip,
                                    const juce::Rectangle<float>& body)
{
    juce::Path p;
    // The corner radius is the smallest of 15 and 20% of the body's width or height: a 100 by 40
    // body gets 8. The area is widened to include the tip so the pointer can reach it.
    p.addBubble (body.reduced (0.5f), body.getUnion ({ tip.x, tip.y, 1.0f, 1.0f }), tip, 4.0f,
                 juce::jmin (15.0f, body.getWidth() * 0.2f, body.getHeight() * 0.2f));

    g.setColour (bubble.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (p);
    g.setColour (bubble.findColour (juce::BubbleComponent::outlineColourId));
    g.strokePath (p, juce::PathStrokeType (1.0f));
}

//==============================================================================
bool CustomLookAndFeel::areScrollbarButtonsVisible()
{
    // Returning false hides the arrow buttons at the ends of every scrollbar.
    return false;
}

void CustomLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width,
                                       int height, bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                       bool, bool)
{
    // The scrollbar is drawn in layers: the background, then the slot in the track colours, a
    // shade on its far side, the thumb, a faint highlight on the thumb's far half, and finally a
    // thin outline around the thumb.
    g.fillAll (scrollbar.findColour (juce::ScrollBar::backgroundColourId));

    // The slot is indented by 1 pixel only when both sides are at least 16 pixels. The thumb sits
    // a further 3 pixels inside the slot.
    const float slotIndent = juce::jmin (width, height) >= 16 ? 1.0f : 0.0f;
    const float thumbIndent = slotIndent + 3.0f;
    constexpr float corner = 1.0f;

    juce::Path slotPath, thumbPath;
    slotPath.addRoundedRectangle ((float) x + slotIndent, (float) y + slotIndent, (float) width - 2.0f * slotIndent,
                                  (float) height - 2.0f * slotIndent, corner);

    float gx1 = 0.0f, gy1 = 0.0f, gx2 = 0.0f, gy2 = 0.0f;
    if (isScrollbarVertical)
    {
        // With a thumb size of zero the thumb path stays empty, so the later fills and outline
        // draw nothing for it.
        if (thumbSize > 0)
            thumbPath.addRoundedRectangle ((float) x + thumbIndent, (float) thumbStartPosition + thumbIndent,
                                           (float) width - 2.0f * thumbIndent, (float) thumbSize - 2.0f * thumbIndent,
                                           corner);
        gx1 = (float) x;
        gx2 = (float) x + (float) width * 0.7f;
    }
    else
    {
        if (thumbSize > 0)
            thumbPath.addRoundedRectangle ((float) thumbStartPosition + thumbIndent, (float) y + thumbIndent,
                                           (float) thumbSize - 2.0f * thumbIndent, (float) height - 2.0f * thumbIndent,
                                           corner);
        gy1 = (float) y;
        gy2 = (float) y + (float) height * 0.7f;
    }

    const auto thumbColour = scrollbar.findColour (juce::ScrollBar::thumbColourId);
    juce::Colour track1, track2;
    // A track colour set on this scrollbar or on the look-and-feel gives a flat track. The
    // constructor's table sets trackColourId, so the two shades derived from the thumb colour
    // apply only without that entry.
    if (scrollbar.isColourSpecified (juce::ScrollBar::trackColourId)
        || isColourSpecified (juce::ScrollBar::trackColourId))
    {
        track1 = track2 = scrollbar.findColour (juce::ScrollBar::trackColourId);
    }
    else
    {
        track1 = thumbColour.overlaidWith (juce::Colour (0x44000000));
        track2 = thumbColour.overlaidWith (juce::Colour (0x19000000));
    }

    g.setGradientFill (juce::ColourGradient (track1, gx1, gy1, track2, gx2, gy2, false));
    g.fillPath (slotPath);

    if (isScrollbarVertical)
    {
        // The gradient axis moves to the outer 40% of the cross direction; both the slot shade and
        // the thumb highlight reuse it.
        gx1 = (float) x + (float) width * 0.6f;
        gx2 = (float) x + (float) width;
    }
    else
    {
        gy1 = (float) y + (float) height * 0.6f;
        gy2 = (float) y + (float) height;
    }

    g.setGradientFill (
        juce::ColourGradient (juce::Colours::transparentBlack, gx1, gy1, juce::Colour (0x19000000), gx2, gy2, false));
    g.fillPath (slotPath);

    g.setColour (thumbColour);
    g.fillPath (thumbPath);

    g.setGradientFill (
        juce::ColourGradient (juce::Colour (0x10000000), gx1, gy1, juce::Colours::transparentBlack, gx2, gy2, false));
    {
        // The clip reduction is undone when this block ends, so only the highlight fill is limited
        // to the far half.
        juce::Graphics::ScopedSaveState saved (g);
        // The highlight is clipped to the right half of a vertical bar or the bottom half of a
        // horizontal one.
        if (isScrollbarVertical)
            g.reduceClipRegion (x + width / 2, y, width, height);
        else
            g.reduceClipRegion (x, y + height / 2, width, height);
        g.fillPath (thumbPath);
    }

    g.setColour (juce::Colour (0x4c000000));
    g.strokePath (thumbPath, juce::PathStrokeType (0.4f));
}

int CustomLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    // The radius is the smaller of 7 and half the slider's shorter side, plus 2: a 100 by 10
    // slider gets min(7, 5) + 2 = 7.
    return juce::jmin (7, juce::jmin (slider.getHeight() / 2, slider.getWidth() / 2)) + 2;
}

int CustomLookAndFeel::getSliderPopupPlacement (juce::Slider&)
{
    // The popup bubble may be placed on any of the four sides.
    return juce::BubbleComponent::above | juce::BubbleComponent::below | juce::BubbleComponent::left
           | juce::BubbleComponent::right;
}
