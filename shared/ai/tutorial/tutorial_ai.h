#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/ai/roles/team_ai.h"

// The opponents of the tutorial battles. Each playcard follows a short script of fixed actions, one stage per turn;
// when its script is used up, or it has none, the opponent's own fallback plays it.
namespace scorvex::ai {

/// One scripted action: the commands that it proposes for the acting playcard. It changes nothing itself.
class IStep {
public:
    virtual ~IStep() = default;
    virtual std::vector<Shared<Command>> DoStep(const BattleEntity& playcardInfo, const TacticalHelpers& tactical) = 0;
    /// Forgets what it remembered of an earlier battle, whose entities are gone.
    virtual void Reset() {}
};

class MoveToAbsolutePointStep final : public IStep {
public:
    MoveToAbsolutePointStep(std::int32_t x, std::int32_t y) : x_(x), y_(y) {}
    std::vector<Shared<Command>> DoStep(const BattleEntity& playcardInfo, const TacticalHelpers& tactical) override;

private:
    std::int32_t x_;
    std::int32_t y_;
};

/// Up to `counter` equal weapon attacks on the first enemy of that template, all judged on the battle as it stands.
class WeaponAttackToPerson final : public IStep {
public:
    WeaponAttackToPerson(std::string enemyName, std::int32_t counter)
        : enemyName_(std::move(enemyName)), counter_(counter) {}
    std::vector<Shared<Command>> DoStep(const BattleEntity& playcardInfo, const TacticalHelpers& tactical) override;

private:
    std::string enemyName_;
    std::int32_t counter_;
};

/// Uses one of the playcard's abilities on the enemy of that template, or on the one found last time.
class UseAbilityStep final : public IStep {
public:
    UseAbilityStep(std::string abilityTemplateName, std::string enemyName)
        : abilityTemplateName_(std::move(abilityTemplateName)), enemyName_(std::move(enemyName)) {}
    std::vector<Shared<Command>> DoStep(const BattleEntity& playcardInfo, const TacticalHelpers& tactical) override;
    void Reset() override { target_.reset(); }

private:
    std::optional<BattleEntity> target_;
    std::string abilityTemplateName_;
    std::string enemyName_;
};

/// The script of one playcard: stages of steps, of which one runs a turn.
class TutorialStep {
public:
    /// Appends to the last stage, opening the first when there is none.
    void AddStep(std::shared_ptr<IStep> step);
    void AddNextStep() { stepList_.emplace_back(); }
    bool CanRunStep() const { return currentStep_ < static_cast<std::int32_t>(stepList_.size()); }
    /// Runs the next stage. A command that fails is logged and the next one goes on; a step that fails leaves the
    /// stage to run again.
    void RunStep(const BattleEntity& playcardInfo, const TacticalHelpers& tactical,
                 const CommandExecutor& executeCommandFn);
    void Reset();

    std::int32_t CurrentStep() const { return currentStep_; }

private:
    std::vector<std::vector<std::shared_ptr<IStep>>> stepList_;
    std::int32_t currentStep_ = 0;
};

/// Plays the scripts, keyed by the playcard's template id: two playcards of one template share one.
class BaseTutorialAi : public IPlayerAi {
public:
    void DoAction(const AiTurn& turn) override;
    void OnNoAction(const AiTurn& /*turn*/) override {}
    /// Rewinds every script.
    void InitAi() override;

    const std::map<std::string, TutorialStep>& PlaycardActions() const { return playcardActions_; }

protected:
    void AddInState(const std::string& playcard, std::shared_ptr<IStep> step);
    void AddNextState(const std::string& playcard);
    bool HasScript() const { return !playcardActions_.empty(); }

private:
    std::map<std::string, TutorialStep> playcardActions_;
};

/// The first mission: its scripted playcards are not among those that fight, so its opponents stand still.
class Tutorial1Ai final : public BaseTutorialAi {
public:
    void InitAi() override;
};

/// The second mission: one scripted turn, then the common bot.
class Tutorial2Ai final : public BaseTutorialAi {
public:
    void InitAi() override;
    void OnNoAction(const AiTurn& turn) override;
};

/// The third mission: everyone walks up, then `tacticalAi` plays them.
class Tutorial3Ai final : public BaseTutorialAi {
public:
    explicit Tutorial3Ai(std::shared_ptr<IPlayerAi> tacticalAi) : tacticalAi_(std::move(tacticalAi)) {}
    void InitAi() override;
    void OnNoAction(const AiTurn& turn) override;

private:
    std::shared_ptr<IPlayerAi> tacticalAi_;
};

}  // namespace scorvex::ai
