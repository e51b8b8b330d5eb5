#include "zelinde/ui/lookandfeel/Zelinde_Ui_Refresher.h"

Zelinde_Ui_Refresher::Zelinde_Ui_Refresher (ZelindeAudioProcessor* p, UiLookAndFeel* lf, MIDILearnHandler* m,
                                            ZelindeSynthData* data, ZelindeSynthesiserVoice* v)
    : processor (p), look_and_feel (lf), midi_control_handler (m), synth_data (data), voice (v)
{
}

Zelinde_Ui_Refresher::~Zelinde_Ui_Refresher()
{
    stopTimer();
    remove_all();
}

void Zelinde_Ui_Refresher::timerCallback()
{
    // The size is read again before every call: a refresh may create or delete refreshables.
    // The lock is re-entrant, so those registrations pass; one from another thread waits
    // for the end of the walk instead of changing the list under it.
    const juce::ScopedLock sl (lock);
    for (int i = 0; i < refreshables.size(); ++i)
        if (auto* r = refreshables.getUnchecked (i))
            r->refresh();
}

void Zelinde_Ui_Refresher::add (Zelinde_Ui_Refreshable* refreshable)
{
    const juce::ScopedLock sl (lock);
    refreshables.addIfNotAlreadyThere (refreshable);
}

void Zelinde_Ui_Refresher::remove (Zelinde_Ui_Refreshable* refreshable)
{
    if (refreshables.isEmpty())
        return;
    const juce::ScopedLock sl (lock);
    refreshables.removeFirstMatchingValue (refreshable);
}

void Zelinde_Ui_Refresher::remove_all()
{
    const juce::ScopedLock sl (lock);
    refreshables.clear();
}

int Zelinde_Ui_Refresher::size() const { return refreshables.size(); }

//==============================================================================
Zelinde_Ui_Refreshable::Zelinde_Ui_Refreshable (Zelinde_Ui_Refresher* r)
    : refresher (r), look_and_feel (r->look_and_feel), midi_control_handler (r->midi_control_handler),
      synth_data (r->synth_data), voice (r->voice)
{
    refresher->add (this);
}

Zelinde_Ui_Refreshable::~Zelinde_Ui_Refreshable() { refresher->remove (this); }
