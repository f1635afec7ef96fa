#pragma once
// The player's squad: the object under which every fighter lives and the list of them in squad
// order, the leader first. It buys random fighters into the first free cell, rebuilds the saved
// squad into its saved cells when the record is loaded, removes fighters that merge away or
// that the leader sacrifices, and eases the whole squad towards the point the player touches.
#include <array>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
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
    // How far sideways steering takes the squad's middle: every enemy's path lies within the
    // reach of its columns, and the leader stays in the picture.
    static constexpr float MaxSide = 5;
    // The steering's depth band: the squad goes at most this far ahead of its start, and back
    // only as far as keeps the leader's health bar this share of the screen's height above its
    // bottom edge.
    static constexpr float MaxAhead = 2;
    static constexpr float BarMargin = 0.06f;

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
    // Steering ("onArea1", the point under the pointer on the ground): the squad heads for the
    // place where, once the camera has followed it, it stands in line with that point, within
    // MaxSide of the middle, and at the point's depth within the band (SteeringDepthBand). While
    // the camera flies to the battle view, nothing.
    virtual void MoveTo(glm::vec3 point);
    glm::vec3 TargetPosition() const { return _targetPosition; }
    // The depth band for the squad's object as the main camera sees the squad now: from the
    // nearest place where the leader's health bar stays in the picture to MaxAhead.
    struct DepthBand {
        float Near = 0;
        float Far = MaxAhead;
    };
    DepthBand SteeringDepthBand() const;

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
    // The screen size the target's depth was last brought into the band for.
    glm::vec2 _bandScreen{0};
};

}  // namespace boltsquad
