#pragma once
// The player's squad: the object under which every fighter lives and the list of them in squad
// order, the leader first. It buys random fighters into the first free cell, rebuilds the saved
// squad into its saved cells when the record is loaded, removes fighters that merge away or
// that the leader sacrifices, and eases the whole squad towards the point the player touches.
#include <array>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "combat/combat_roles.h"
#include "combat/player_bot.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "progress/main_model.h"
#include "progress/squad_record.h"
#include "progress/weapon_kinds.h"

namespace boltsquad {

class BotsParent : public ComponentOf<BotsParent>, public ISquadRoster {
public:
    // World units per second at which the squad's object follows its target.
    static constexpr float MoveSpeed = 10;
    // How far the squad's steering target may stand beside the camera's x. The camera follows
    // the ground point under the held pointer, which moves with the camera, so a press held off
    // the middle carries the camera to its side limit; without this bound the squad would follow
    // twice as far and run out of the picture.
    static constexpr float MaxSideFromCamera = 2;

    static BotsParent* Instance(Engine& engine);

    // The squad in order; a member destroyed by other means reads null until it is removed.
    const std::vector<Handle<PlayerBot>>& PlayerBots() const { return _playerBots; }
    // Records that stay in the progress record without a fighter in the squad. The fallen:
    // fighters sacrificed in this battle, which keep their records and their cells until the
    // scene ends (the next load brings them back). The unplaced: saved fighters that the load
    // could not put on the grid (no free cell, or no template), kept in the save as they were.
    const std::vector<std::shared_ptr<BotModel>>& FallenRecords() const { return _fallenRecords; }
    const std::vector<std::shared_ptr<BotModel>>& UnplacedRecords() const { return _unplacedRecords; }

    // Makes one fighter in the first free cell and adds it to the squad and the record: the
    // scene's first a machine gunner, every later one of a random weapon kind. Takes no money.
    // Answers the new fighter, or null when no cell is free.
    PlayerBot* CreateRandomBot();
    // Whether CreateRandomBot has made a fighter in this scene.
    bool FirstBotCreated() const { return _firstBotCreated; }
    // Appends the fighter; the leader (the first member) gains one health-bar segment.
    void AddBot(PlayerBot& bot);
    void DestroyWeakBot() override;
    // Removes the fighter, frees its cell and destroys the whole fighter.
    void DestroyBot(PlayerBot& bot) override;
    int SquadSize() const override { return static_cast<int>(_playerBots.size()); }
    SceneObject* SquadObject() const override { return &Object(); }
    // Rebuilds the saved squad, each fighter in its saved cell with one upgrade per saved level.
    void Load(MainModel* model);
    virtual void MoveTo(glm::vec3 point);
    glm::vec3 TargetPosition() const { return _targetPosition; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    // ---- Authoring (the scene and tests)
    void SetOffSet(glm::vec3 offset) { _offSet = offset; }
    void SetTargetPosition(glm::vec3 target) { _targetPosition = target; }
    void SetLeaderTemplate(SceneObject* general) { _playerBotGeneral = general; }
    // The template of the plain fighters of one weapon kind (a row of WeaponKinds).
    void SetFighterTemplate(WeaponID weapon, SceneObject* fighter) {
        _playerBotTemplates[KindIndex(weapon)] = fighter;
    }

private:
    SceneObject* TemplateFor(const BotModel& record) const;
    // Tells the main screen's counter (ISquadCounter) the squad's new length.
    void ReportSquadSize() const;
    void RestoreBot(SquadRecord& squad, const std::shared_ptr<BotModel>& record, std::vector<PlaceID>& taken,
                    WarningSummary& warnings);

    glm::vec3 _offSet{0};
    Handle<SceneObject> _playerBotGeneral;
    // The plain fighters' templates by the row of their weapon kind (the machine gunner's, the
    // laser's and the shotgunner's).
    std::array<Handle<SceneObject>, WeaponKinds.size()> _playerBotTemplates;
    glm::vec3 _targetPosition{0};
    std::vector<Handle<PlayerBot>> _playerBots;
    std::vector<std::shared_ptr<BotModel>> _fallenRecords;
    std::vector<std::shared_ptr<BotModel>> _unplacedRecords;
    bool _firstBotCreated = false;
    bool _registered = false;
};

}  // namespace boltsquad
