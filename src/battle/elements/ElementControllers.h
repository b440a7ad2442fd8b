#pragma once
// The element view controllers, in the order the battle creates them. Each draws its kind in the
// plain sprite form of ElementViewControl until the kind gets its own view; the gift view has no
// kind of its own (it follows gift pieces), the chocolate machine and the door are on the bus
// without a hit handler, and the curtain and drill views are not on the bus.

#include <memory>

#include "battle/elements/ElementViewControl.h"
#include "platform/core/Vector.h"

namespace MatchThree {
class ItemBase;
}  // namespace MatchThree

class ElementIceCakeControl final : public ElementViewControl<ElementIceCakeControl> {
public:
    ElementIceCakeControl() : ElementViewControl({{MatchThree::ItemType_IceCake, "IceCake", "element_ice_cake", BattleOrderInLayer::IceCake}}) {}
};

class ElementSnowControl final : public ElementViewControl<ElementSnowControl> {
public:
    ElementSnowControl() : ElementViewControl({{MatchThree::ItemType_Snow, "Snow", "element_snow", BattleOrderInLayer::Snow}}) {}
};

class ElementWoodBoxControl final : public ElementViewControl<ElementWoodBoxControl> {
public:
    ElementWoodBoxControl() : ElementViewControl({{MatchThree::ItemType_WoodBox, "WoodBox", "element_woodbox", BattleOrderInLayer::WoodBox}}) {}
};

class ElementVineControl final : public ElementViewControl<ElementVineControl> {
public:
    ElementVineControl() : ElementViewControl({{MatchThree::ItemType_Vine, "Vine", "element_vine", BattleOrderInLayer::Vine}}) {}
};

class ElementColorStoneControl final : public ElementViewControl<ElementColorStoneControl> {
public:
    ElementColorStoneControl() : ElementViewControl({{MatchThree::ItemType_ColourStone, "ColorStone", "element_colorstone", BattleOrderInLayer::ColourStone}}) {}
};

class ElementHoneyControl final : public ElementViewControl<ElementHoneyControl> {
public:
    ElementHoneyControl() : ElementViewControl({{MatchThree::ItemType_Honey, "Honey", "element_honey", BattleOrderInLayer::Honey_1}}) {}
};

class ElementHoneyBearControl final : public ElementViewControl<ElementHoneyBearControl> {
public:
    ElementHoneyBearControl() : ElementViewControl({{MatchThree::ItemType_BearInHoney, "HoneyBear", "element_honeybear", BattleOrderInLayer::HoneyBear}}) {}
};

class ElementHardStoneControl final : public ElementViewControl<ElementHardStoneControl> {
public:
    ElementHardStoneControl() : ElementViewControl({{MatchThree::ItemType_HardStone, "HardStone", "element_hardstone", BattleOrderInLayer::HardStone}}) {}
};

class ElementMarshMallowControl final : public ElementViewControl<ElementMarshMallowControl> {
public:
    ElementMarshMallowControl()
        : ElementViewControl({{MatchThree::ItemType_Marshmallow_Lump, "MarshMallowLump", "element_marshmallow_lump", BattleOrderInLayer::MarshMallowLump},
                              {MatchThree::ItemType_Marshmallow_Net, "MarshMallowNet", "element_marshmallow_net", BattleOrderInLayer::MarshMallowNet}}) {}
    platform::GameObject* createLump(const std::shared_ptr<MatchThree::ItemBase>& item) { return create(item); }
    platform::GameObject* createNet(const std::shared_ptr<MatchThree::ItemBase>& item) { return create(item); }
};

class ElementEggControl final : public ElementViewControl<ElementEggControl> {
public:
    ElementEggControl() : ElementViewControl({{MatchThree::ItemType_Egg, "Egg", "element_egg", BattleOrderInLayer::Egg}}) {}
};

class ElementGiftControl final : public BattleController<ElementGiftControl> {};

class ElementChocolateControl final : public ElementViewControl<ElementChocolateControl> {
public:
    ElementChocolateControl() : ElementViewControl({{MatchThree::ItemType_Chocolate, "Chocolate", "element_chocolate", BattleOrderInLayer::Chocolate}}) {}
};

class ElementWhiteChocControl final : public ElementViewControl<ElementWhiteChocControl> {
public:
    ElementWhiteChocControl() : ElementViewControl({{MatchThree::ItemType_WhiteChoc, "WhiteChoc", "element_whitechoc", BattleOrderInLayer::WhiteChoc}}) {}
};

class ElementJellyCakeControl final : public ElementViewControl<ElementJellyCakeControl> {
public:
    ElementJellyCakeControl() : ElementViewControl({{MatchThree::ItemType_JellyCake, "JellyCake", "element_jellycake", BattleOrderInLayer::Jelly_Cake}}) {}
};

class ElementIceBrickControl final : public ElementViewControl<ElementIceBrickControl> {
public:
    ElementIceBrickControl() : ElementViewControl({{MatchThree::ItemType_IceBrick, "IceBrick", "element_icebrick", BattleOrderInLayer::IceBrick}}) {}
};

class ElementChocolateMachineControl final : public ElementViewControl<ElementChocolateMachineControl> {
public:
    ElementChocolateMachineControl() : ElementViewControl({{MatchThree::ItemType_ChocMachine, "ChocolateMachine", "element_chocolate_machine", BattleOrderInLayer::ChocolateMachine}}, false) {}
};

class ElementJamControl final : public ElementViewControl<ElementJamControl> {
public:
    ElementJamControl() : ElementViewControl({{MatchThree::ItemType_Jam, "Jam", "element_jam", BattleOrderInLayer::Jam}}) {}
    // Jam is drawn only through the positional form; the position is the caller's to apply.
    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item, platform::Vector3) { return ElementSpriteView::create(item); }
};

class ElementBearBottomIceControl final : public ElementViewControl<ElementBearBottomIceControl> {
public:
    ElementBearBottomIceControl() : ElementViewControl({{MatchThree::ItemType_BearBottomIce, "BearBottomIce", "element_bear", BattleOrderInLayer::BearBottomIce}}) {}
};

class ElementFenceControl final : public ElementViewControl<ElementFenceControl> {
public:
    ElementFenceControl() : ElementViewControl({{MatchThree::ItemType_Fence, "Fence", "element_fence", BattleOrderInLayer::Fence}}) {}
};

class ElementLampControl final : public ElementViewControl<ElementLampControl> {
public:
    ElementLampControl() : ElementViewControl({{MatchThree::ItemType_Lamp, "Lamp", "element_lamp", BattleOrderInLayer::Lamp}}) {}
};

class ElementMushRoomControl final : public ElementViewControl<ElementMushRoomControl> {
public:
    ElementMushRoomControl() : ElementViewControl({{MatchThree::ItemType_Mushroom, "MushRoom", "element_mushroom", BattleOrderInLayer::MushRoom}}) {}
};

class ElementFruitDishControl final : public ElementViewControl<ElementFruitDishControl> {
public:
    ElementFruitDishControl() : ElementViewControl({{MatchThree::ItemType_FruitDish, "FruitDish", "element_fruitdish", BattleOrderInLayer::FruitDish}}) {}
};

class ElementDoorControl final : public ElementViewControl<ElementDoorControl> {
public:
    ElementDoorControl() : ElementViewControl({{MatchThree::ItemType_Transmit, "Door", "element_door", BattleOrderInLayer::Door}}, false) {}
};

class ElementIceBoxControl final : public ElementViewControl<ElementIceBoxControl> {
public:
    ElementIceBoxControl() : ElementViewControl({{MatchThree::ItemType_IceBox, "IceBox", "element_icebox", BattleOrderInLayer::IceBox}}) {}
    // The ice box rides on its piece: its object goes under the piece's object.
    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item);
};

class ElementCatNestControl final : public ElementViewControl<ElementCatNestControl> {
public:
    ElementCatNestControl() : ElementViewControl({{MatchThree::ItemType_CatNest, "CatNest", "element_catnest", BattleOrderInLayer::Egg}}) {}
};

class ElementBlackCandyControl final : public ElementViewControl<ElementBlackCandyControl> {
public:
    ElementBlackCandyControl() : ElementViewControl({{MatchThree::ItemType_BlackCandy, "BlackCandy", "element_blackcandy", BattleOrderInLayer::Pieces}}) {}
};

class ElementPoppingCandyControl final : public ElementViewControl<ElementPoppingCandyControl> {
public:
    ElementPoppingCandyControl() : ElementViewControl({{MatchThree::ItemType_PoppingCandy, "PoppingCandy", "element_poppingcandy", BattleOrderInLayer::Pieces}}) {}
};

class ElementMailboxControl final : public ElementViewControl<ElementMailboxControl> {
public:
    ElementMailboxControl() : ElementViewControl({{MatchThree::ItemType_MailBox, "Mailbox", "element_mailbox", BattleOrderInLayer::Pieces}}) {}
};

class ElementSafeBoxControl final : public ElementViewControl<ElementSafeBoxControl> {
public:
    ElementSafeBoxControl() : ElementViewControl({{MatchThree::ItemType_SafeBox, "SafeBox", "element_safebox", BattleOrderInLayer::Pieces}}) {}
};

class ElementCurtainControl final : public ElementViewControl<ElementCurtainControl, false> {
public:
    ElementCurtainControl() : ElementViewControl({{MatchThree::ItemType_Curtain, "Curtain", "element_curtain", BattleOrderInLayer::Curtain}}, false) {}
};

class ElementPotionControl final : public ElementViewControl<ElementPotionControl> {
public:
    ElementPotionControl() : ElementViewControl({{MatchThree::ItemType_Potion, "Potion", "element_potion", BattleOrderInLayer::Potion}}) {}
};

class EelementCollectionCreatorControl final : public ElementViewControl<EelementCollectionCreatorControl> {
public:
    EelementCollectionCreatorControl() : ElementViewControl({{MatchThree::ItemType_CollectionCreator, "CollectionCreator", "element_collection_creator", BattleOrderInLayer::CollectionCreator}}) {}
};

class ElementDrillControl final : public ElementViewControl<ElementDrillControl, false> {
public:
    ElementDrillControl() : ElementViewControl({{MatchThree::ItemType_Drill, "Drill", "element_drill", BattleOrderInLayer::Drill}}, false) {}
};

class ElementCupHolderControl final : public ElementViewControl<ElementCupHolderControl> {
public:
    ElementCupHolderControl() : ElementViewControl({{MatchThree::ItemType_CupHolder, "CupHolder", "element_cupholder", BattleOrderInLayer::CupHolder}}) {}
};

class ElementBowlingControl final : public ElementViewControl<ElementBowlingControl> {
public:
    ElementBowlingControl() : ElementViewControl({{MatchThree::ItemType_Bowling, "Bowling", "element_bowling", BattleOrderInLayer::Bowling}}) {}
};
