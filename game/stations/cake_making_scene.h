#pragma once
#include <string>
#include <vector>

#include "game/stations/station.h"

namespace dulcino {

// The ingredients station: the ingredients slide onto the counter two at a time, the offered one
// is dragged into the bowl, and each plays its own pour, shake, break or slide before it goes
// back to its place. After the last one the settings bar offers the way to the mixing station.
class CakeMakingScene : public Station {
public:
    dul::Ref<dul::GameObject> bowl;
    dul::Ref<dul::GameObject> flour, sugar, salt, bakingPowder, milk;
    std::vector<dul::Ref<dul::GameObject>> eggs;
    dul::Ref<dul::GameObject> butter;
    dul::Ref<dul::GameObject> vanillaEssence;
    std::vector<dul::Ref<dul::GameObject>> ingredients;
    int currentIngNum = 0;
    std::vector<dul::SpritePtr> eggAnim;
    int eggsCount = 0;
    float ingYPosOffset = -30;
    dul::AudioClipPtr itemInSound, itemOutSound;
    dul::AudioClipPtr flourSound, sugarSound, bakingPowderSound, saltSound, milkPourSound, eggSound,
        butterSound, essenceSound;

protected:
    void OnStart() override;
    bool OnDrop(Item* item, dul::GameObject* target) override;

private:
    void PutFlour();
    void PutSugar();
    void PutSalt();
    void PutBakingPowder();
    void PourMilk();
    void PutEgg();
    void PutButter();
    void PourEssence();
    void EnableNextItem();
    void ShowIngredientHelp();
    void MoveOutCurrentIngredients();
    void ShowNextIngredients();
    void ShowNextButton();

    void Finish(Item* item);
    void PointAt(dul::GameObject* from);
    dul::GameObject* Ingredient(int index) const;

    int butterPiecesShown_ = 0;
};

}  // namespace dulcino
