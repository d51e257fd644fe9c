#pragma once
// The lives display of the road map's user bar: the heart marks, the infinity sign while infinite lives run,
// and the text of the countdown to the next life (or the full-lives title). It binds to the lives manager
// once that is ready and follows its two events until it is destroyed.
#include <cstdint>
#include <vector>

#include "engine/task/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quillmoor::Common {
class LivesManager;
}

class LivesController : public Engine::Component {
public:
    Engine::Ref<Quillmoor::Common::LivesManager> livesManager;
    Engine::Ref<Engine::Text> TimeToNextLifeText;
    Engine::Ref<Engine::Image> UILiveImage;
    std::string spriteLiveInfinity, spriteLiveNormal;
    std::vector<Engine::Ref<Engine::GameObject>> iconHealthActive;  // one mark per life
    Engine::Ref<Engine::GameObject> infinity;
    ENGINE_FIELDS(LivesController, TimeToNextLifeText, UILiveImage, spriteLiveInfinity, spriteLiveNormal,
                  iconHealthActive, infinity)

    void Awake() override;
    void OnDestroy() override;

    void OnLivesChanged();
    void OnTimeToNextLifeChanged();
    // Shows the first `value` heart marks and hides the others.
    void UpdateUIHealth(int value);

private:
    Engine::Task<> Bind();
    void Unbind();
    std::uint64_t livesId_ = 0, timeId_ = 0;
};
