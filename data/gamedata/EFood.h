#pragma once
#include "engine/base/Enum.h"

namespace Panterra::GameData {

// Foods of the first seven restaurants carry small values; those of the Japanese and Italian
// restaurants are block-coded: thousands digit the country, hundreds digit the restaurant's place in it
// (1 to 3), last two digits the item. None is 90, not 0. The names are data, misspellings included.
ENGINE_ENUM(EFood, int, (Donut, 1), (StrawberryIcing, 2), (ChocolateIcing, 3), (AlmondSlice, 4), (Sprinkles, 5),
            (MilkShake, 6), (Burgers, 7), (BurgerBuns, 8), (Coca, 9), (Sausage, 10), (Hotdog, 11), (Mustard, 12),
            (Tomato, 13), (Cheese, 14), (SquidRings, 15), (Eggs, 16), (PancakeBatter, 17), (OrangeJuice, 18),
            (PancakeSyrup, 19), (Toast, 20), (Bacon, 21), (IceCream, 22), (BlueBerries, 23), (Steak, 24),
            (ManhattanClamChowder, 25), (Coffee, 26), (CheeseCake, 27), (SoupVegetable, 28), (Fries, 29),
            (GrilledVegetables, 30), (SalmonSteak, 31), (Greens, 32), (Croissant, 33), (ChocolateSauce, 34),
            (HotChocolate, 35), (Custard, 36), (Berries, 37), (Strawberry, 38), (Mint, 39), (FrogLegs, 40), (Juice, 41),
            (MacaroonBlue, 42), (MacaroonGreen, 43), (MacaroonPink, 44), (Asparagus, 45), (Escargot, 46),
            (GarlicSauce, 47), (TomatoSauce, 48), (Lemon, 49), (Mocktails, 50), (TunaTartare, 51), (CheesePiece, 52),
            (Avocado, 53), (Grapes, 54), (DuckConfit, 55), (Potato, 56), (Caviar, 57), (FigJam, 58), (Beans, 59),
            (None, 90), (Tea, 3101), (RicePrepared, 3102), (Rice, 3103), (Salmon, 3104), (Ramen, 3105), (Beef, 3106),
            (GeenOnion, 3107), (Omelette, 3108), (RamenEggs, 3109), (Tofu, 3110), (Mackerel, 3111), (Soda, 3201),
            (MarzipanCatGreen, 3202), (MarzipanCatYellow, 3203), (MarzipanCatPink, 3204), (Peas, 3205),
            (BentoRice, 3206), (Blackberries, 3207), (BentoOmelette, 3208), (ChocolateTippedSticks, 3209),
            (Carrot, 3210), (Strawberries, 3211), (Jelly, 3212), (GreenTea, 3301), (SushiRice, 3302), (Tuna, 3303),
            (Eel, 3304), (Fugu, 3305), (SoySauce, 3306), (SpinyLobster, 3307), (SeaweedSalad, 3308), (Wasabi, 3309),
            (FishEggs, 3310), (Shrimp, 3311), (Celery, 3312), (PickledDaikon, 3313), (WatermelonJuice, 4101),
            (Pizza, 4102), (PizzaTomatoSauce, 4103), (GreenGelato, 4104), (YellowGelato, 4105), (PinkGelato, 4106),
            (Waffle, 4107), (Pepperoni, 4108), (Mozzarella, 4109), (Chestnuts, 4110), (Oregano, 4111), (Olives, 4112),
            (EspressoCup, 4201), (RisottoRice, 4202), (Ciabatta, 4203), (CiabattaTomato, 4204), (PannaCotta, 4205),
            (CiabattaOlives, 4206), (CiabattaOregano, 4207), (RisottoMussels, 4208), (RisottoShrimp, 4209),
            (Limonata, 4301), (Lasagna, 4302), (Tagliatelle, 4303), (SundriedTomatoes, 4304), (Tiramisu, 4305),
            (RavioliDough, 4306), (RavioliPesto, 4307), (TagliatelleTuna, 4308), (RavioliCheese, 4309))

}  // namespace Panterra::GameData
