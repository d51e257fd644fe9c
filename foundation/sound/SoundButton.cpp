/*
 * Links the button or toggle on the same object to a sound that SoundManager plays by name. If
 * both are present the button wins, and a toggle sounds only when it turns on.
 */
#include "foundation/sound/SoundButton.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundPlayerData.h"

namespace VeloraModule::Sound {

void SoundButton::Awake() {
    Engine::Ref<SoundButton> self = this;
    if (auto* button = GetComponent<Engine::Button>()) {
        button->onClick.AddListener([self] {
            // The listener can outlive this component, so it keeps a Ref and tests it at each
            // press.
            if (SoundButton* s = self.Get(); s && !s->IsDestroyed()) s->PlaySound();
        });
    } else if (auto* toggle = GetComponent<Engine::Toggle>()) {
        toggle->onValueChanged.AddListener([self](bool on) {
            if (SoundButton* s = self.Get(); on && s && !s->IsDestroyed()) s->PlaySound();
        });
    }
}

void SoundButton::PlaySound() {
    // Read at each press, so a changed setting takes effect at once.
    if (!SoundPlayerData::Sfx()) return;
    if (SoundManager* m = ServiceLocator::Instance().Resolve<SoundManager>())
        m->PlaySoundEffect(Engine::EnumName(audio.name), audio.volume, audio.timeDelay, false, 1, 0, 0);
}

}  // namespace VeloraModule::Sound

ENGINE_COMPONENT(VeloraModule::Sound::SoundButton)
