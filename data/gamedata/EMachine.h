#pragma once
#include "engine/base/Enum.h"

namespace Panterra::GameData {

// Same block coding as the foods; None is 0 here.
ENGINE_ENUM(EMachine, int, (None, 0), (RecycleBin, 1), (DonutBox, 2), (DonutFryer, 3), (MilkShaker, 4), (Coca, 5),
            (BurgerFryer, 6), (BurgerPlate, 7), (HotdogFryer, 8), (HotdogPlate, 9), (DeepFryer, 10), (EggFryer, 11),
            (Juicer, 12), (PancakeSkillet, 13), (BreakfastPlate, 14), (PancakePlate, 15), (Toaster, 16), (Freezer, 17),
            (SteakGrill, 18), (EntreeSteakPlates, 19), (EntreeFishPlates, 20), (SoupPot, 21), (CoffeeMachine, 22),
            (CheesecakeOven, 23), (FishGrill, 24), (CroissantOven, 25), (HotChocolateMachine, 26), (CroissantPlate, 27),
            (CustardFridge, 28), (CustardPlate, 29), (JuiceMachine, 30), (MacaroonOvenBlue, 31), (FrogLegsPan, 32),
            (FrogLegsPlate, 33), (EscargotPan, 34), (EscargotPlate, 35), (MacaroonOvenPink, 36),
            (MacaroonOvenGreen, 37), (JuiceShaker, 38), (PlateConfit, 39), (TartareFridge, 40), (ConfitPan, 41),
            (PlateTartare, 42), (CheesePlate, 43), (SushiRice, 3101), (RamenPan, 3102), (RamenBowl, 3103),
            (TeaPot, 3104), (SushiPlatter, 3105), (RicePlate, 3106), (SodaBottle, 3201), (MarzipanCatCooler, 3202),
            (MarzipanCatPlate, 3203), (BentoRicePot, 3204), (BentoBox, 3205), (BentoOmelettePan, 3206),
            (JellyCooler, 3207), (GreenTeaPot, 3301), (AssortedSushiPlatter, 3302), (SushiRicePot, 3303),
            (SashimiBoard, 3304), (SashimiPlate, 3305), (ShrimpGrill, 3306), (ShrimpPlate, 3307), (PizzaOven, 4101),
            (Blender, 4102), (WaffleMaker, 4103), (PizzaPlate, 4104), (ChestnutPan, 4105), (PizzaPreparePlate, 4106),
            (EspressoMachine, 4201), (RisottoPan, 4202), (RisottoPlate, 4203), (CiabattaPan, 4204),
            (BruschettaPlate, 4205), (PannaCottaFridge, 4206), (LimonataContainer, 4301), (LasagnaOven, 4302),
            (PastaPan, 4303), (PastaPlate, 4304), (TiramisuFridge, 4305), (RavioliPan, 4306), (RavioliPlate, 4307),
            (RavioliMaker, 4308))

}  // namespace Panterra::GameData
