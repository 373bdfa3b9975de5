// The GUI object's base behaviour against the stand-in host's instance
// context and view containers: what opening, replacing and closing the window
// do, and what it asks of the effect's parameters.

#include "tests/aax/RuntimeTestSupport.h"

#include "aax/effect/AAX_CEffectGUI.h"

#include "aax/acf/AAXIDs.h"
#include "aax/acf/AAXViewTypes.h"

namespace
{
using tarnello::host::HostViewContainer;

// Records every call the base makes on what a derived class supplies.
class RecordingGUI : public AAX_CEffectGUI
{
public:
    // Records the id and then forwards to the base, so the base behaviour still runs and `updated`
    // lists ids in the order the base asked for them.
    AAX_Result ParameterUpdated (AAX_CParamID id) override
    {
        updated.emplace_back (id);
        return AAX_CEffectGUI::ParameterUpdated (id);
    }

    using AAX_CEffectGUI::GetController;
    using AAX_CEffectGUI::GetEffectParameters;
    using AAX_CEffectGUI::GetViewContainer;

    // Counters and captures the tests read back; SetUp builds a fresh object, so each test starts
    // from zero and an empty list.
    int contentsMade = 0;
    int containersMade = 0;
    int containersDeleted = 0;
    void* viewSeenOnCreate = nullptr;
    std::vector<std::string> updated;

protected:
    void CreateViewContents() override { ++contentsMade; }
    void CreateViewContainer() override
    {
        ++containersMade;
        // Reads the container inside the create call itself, which shows the base stores the new
        // container before asking for it to be built; opening window 0x2a captures 0x2a here.
        viewSeenOnCreate = GetViewContainer() != nullptr ? GetViewContainer()->GetPtr() : nullptr;
    }
    void DeleteViewContainer() override { ++containersDeleted; }
};

// Owns one RecordingGUI and one reference to each view container made by newView, all dropped in
// TearDown.
class EffectGUI : public tarnello::test::InitializedEffectFixture
{
protected:
    void SetUp() override
    {
        InitializedEffectFixture::SetUp();
        // The fixture owns the effect; this reference keeps the GUI's release from deleting it.
        effect.AddRef();
        // The context hands this effect out, which is how the GUI's Initialize reaches it through
        // `unknown()`.
        context->setEffect (&effect);
        gui = new RecordingGUI();
        // After this AddRef the test's reference makes the count 1, which is why one
        // QueryInterface later reads 2.
        gui->AddRef();
    }

    void TearDown() override
    {
        // Uninitialize runs before Release, so a window a test left open is closed while the GUI
        // still exists.
        gui->Uninitialize();
        gui->Release();
        for (auto* view : views)
        {
            // newView took exactly one reference, so any count above 1 means the GUI kept its own
            // after closing.
            EXPECT_EQ (view->referenceCount(), 1u) << "the GUI object kept a view container";
            view->Release();
        }
        context->setEffect (nullptr);
        InitializedEffectFixture::TearDown();
    }

    // Wraps a plain number as an XWindow-type container; the test's reference goes into `views`,
    // so tests never release views themselves.
    HostViewContainer* newView (uintptr_t window)
    {
        auto* view = new HostViewContainer (*standIn, AAX_eViewContainer_Type_XWindow,
                                            AAX::ViewPointerFromXWindow (window));
        view->AddRef();
        views.push_back (view);
        return view;
    }

    RecordingGUI* gui = nullptr;
    std::vector<HostViewContainer*> views;
};

TEST_F (EffectGUI, InitializeMakesTheViewContentsAndFindsTheEffect)
{
    // Initialize builds the contents once but no container; a container comes only with
    // SetViewContainer.
    ASSERT_EQ (gui->Initialize (unknown()), AAX_SUCCESS);
    EXPECT_EQ (gui->contentsMade, 1);
    EXPECT_EQ (gui->containersMade, 0);
    EXPECT_EQ (static_cast<void*> (gui->GetEffectParameters()),
               static_cast<void*> (static_cast<AAX_IACFEffectParameters*> (&effect)));
    AAX_CSampleRate rate = 0.0f;
    // A successful sample-rate read shows the controller reaches the host's controller rather than
    // a null one.
    EXPECT_EQ (gui->GetController()->GetSampleRate (&rate), AAX_SUCCESS);
}

TEST_F (EffectGUI, InitializeWithoutAHostAnswersNotInitializedYetHasAController)
{
    // Without a host, Initialize fails yet still leaves a controller whose calls answer error
    // codes, so callers need no null check.
    EXPECT_EQ (gui->Initialize (nullptr), AAX_ERROR_NOT_INITIALIZED);
    ASSERT_NE (gui->GetController(), nullptr);
    AAX_CSampleRate rate = 0.0f;
    AAX_CBoolean audioSuite = 0;
    EXPECT_EQ (gui->GetController()->GetSampleRate (&rate), AAX_ERROR_NULL_OBJECT);
    // The two proxy calls fail differently: sample rate reports a null object, the AudioSuite
    // query reports unimplemented.
    EXPECT_EQ (gui->GetController()->GetIsAudioSuite (&audioSuite), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ (gui->contentsMade, 0);
    EXPECT_EQ (gui->GetEffectParameters(), nullptr);
}

TEST_F (EffectGUI, OpeningTheWindowUpdatesEveryParameterOnceInIndexOrder)
{
    ASSERT_EQ (gui->Initialize (unknown()), AAX_SUCCESS);
    ASSERT_EQ (gui->SetViewContainer (newView (0x2a)->asUnknown()), AAX_SUCCESS);

    EXPECT_EQ (gui->containersMade, 1);
    EXPECT_EQ (gui->viewSeenOnCreate, reinterpret_cast<void*> (0x2a));
    // Ids "0" to "23" followed by the bypass id, 25 in all, matching the effect's registration
    // order.
    std::vector<std::string> expected;
    expected.reserve (25);
    for (int i = 0; i < 24; ++i)
        expected.push_back (std::to_string (i));
    expected.emplace_back (AAX_CEffectParameters::kMasterBypassID);
    EXPECT_EQ (gui->updated, expected);
}

TEST_F (EffectGUI, ClosingDeletesTheContainerOnceAndReleasesIt)
{
    ASSERT_EQ (gui->Initialize (unknown()), AAX_SUCCESS);
    auto* view = newView (1);
    ASSERT_EQ (gui->SetViewContainer (view->asUnknown()), AAX_SUCCESS);
    // While the window is open the GUI holds a reference of its own, so the count rises above the
    // test's 1.
    EXPECT_GT (view->referenceCount(), 1u);

    // A null container closes the window: one delete call, the pointer cleared and the GUI's
    // reference dropped.
    EXPECT_EQ (gui->SetViewContainer (nullptr), AAX_SUCCESS);
    EXPECT_EQ (gui->containersDeleted, 1);
    EXPECT_EQ (gui->GetViewContainer(), nullptr);
    EXPECT_EQ (view->referenceCount(), 1u);
}

TEST_F (EffectGUI, ASecondContainerReplacesTheFirstWithoutDeletingIt)
{
    ASSERT_EQ (gui->Initialize (unknown()), AAX_SUCCESS);
    auto* first = newView (1);
    auto* second = newView (2);
    ASSERT_EQ (gui->SetViewContainer (first->asUnknown()), AAX_SUCCESS);
    ASSERT_EQ (gui->SetViewContainer (second->asUnknown()), AAX_SUCCESS);

    // Replacing creates again without deleting, and the first container's count is back to 1
    // regardless.
    EXPECT_EQ (gui->containersMade, 2);
    EXPECT_EQ (gui->containersDeleted, 0);
    EXPECT_EQ (gui->viewSeenOnCreate, reinterpret_cast<void*> (2));
    EXPECT_EQ (first->referenceCount(), 1u);
    // Each opening updates all 25 parameters, so two openings give 50 entries.
    EXPECT_EQ (gui->updated.size(), 2u * 25u);
}

TEST_F (EffectGUI, UninitializeClosesAnOpenWindowFirst)
{
    ASSERT_EQ (gui->Initialize (unknown()), AAX_SUCCESS);
    auto* view = newView (7);
    ASSERT_EQ (gui->SetViewContainer (view->asUnknown()), AAX_SUCCESS);

    // Uninitialize closes the window first, then lets go of the effect parameters and the
    // controller.
    EXPECT_EQ (gui->Uninitialize(), AAX_SUCCESS);
    EXPECT_EQ (gui->containersDeleted, 1);
    EXPECT_EQ (gui->GetViewContainer(), nullptr);
    EXPECT_EQ (gui->GetEffectParameters(), nullptr);
    EXPECT_EQ (gui->GetController(), nullptr);
    EXPECT_EQ (view->referenceCount(), 1u);
}

TEST_F (EffectGUI, AHostWithoutTheEffectsInterfaceOpensTheWindowWithoutUpdates)
{
    // With that interface omitted the GUI finds no effect parameters, so opening still builds the
    // container but skips the update pass.
    standIn->config().omit (IID_IAAXEffectParametersV1);
    ASSERT_EQ (gui->Initialize (unknown()), AAX_SUCCESS);
    ASSERT_EQ (gui->SetViewContainer (newView (3)->asUnknown()), AAX_SUCCESS);
    EXPECT_EQ (gui->containersMade, 1);
    EXPECT_TRUE (gui->updated.empty());
}

TEST_F (EffectGUI, AnswersItsOwnInterfaceAndNoLabels)
{
    void* found = nullptr;
    EXPECT_EQ (gui->QueryInterface (IID_IAAXEffectGUIV1, &found), ACF_OK);
    EXPECT_EQ (found, static_cast<void*> (static_cast<AAX_IACFEffectGUI*> (gui)));
    EXPECT_EQ (gui->ReferenceCount(), 2u);
    gui->Release();

    // Preset to non-null so the test can see the failed query clear it.
    found = reinterpret_cast<void*> (1);
    EXPECT_EQ (gui->QueryInterface (IID_IAAXEffectParametersV1, &found), ACF_E_NOINTERFACE);
    EXPECT_EQ (found, nullptr);

    AAX_CString label;
    // This GUI was never initialized; the label query answers null object while the size and timer
    // calls succeed.
    EXPECT_EQ (gui->GetCustomLabel (0, &label), AAX_ERROR_NULL_OBJECT);
    AAX_Point size { 5.0f, 5.0f };
    EXPECT_EQ (gui->GetViewSize (&size), AAX_SUCCESS);
    EXPECT_EQ (gui->TimerWakeup(), AAX_SUCCESS);
}
} // namespace
