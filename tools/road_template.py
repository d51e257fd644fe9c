#!/usr/bin/env python3
"""Writes New York's road template, assets/prefabs/map/NewYorkRoad.json: 110 level buttons in slots along a
horizontal road, one upgrade button before each truck's first level, three follower rows (the third holds
the cupcake shop), the marker, the avatar and the character at the road's end. Run it after changing the
trucks' level ranges or the road's geometry; the content test checks what it writes.
    tools/road_template.py [OUT]"""
import json
import math
import sys

TRUCKS = [("DonutTruck", 1, 10), ("BurgerTruck", 11, 31), ("BreakfastDinnerTruck", 32, 70),
          ("SteakGrillTruck", 71, 110)]
VIEW_W, VIEW_H = 1080, 1920
SLOT = 170          # from one button to the next
TRUCK_GAP = 260     # room for a truck's upgrade button before its first level
START = 200         # the first button's distance from the road's start
END = 420           # room for the character after the last button
BUTTON = 130


def rect(size, pivot=None, anchor=None):
    f = {"sizeDelta": size}
    if pivot:
        f["pivot"] = pivot
    if anchor:
        f["anchorMin"] = anchor
        f["anchorMax"] = anchor
    return {"type": "RectTransform", "fields": f}


def image(sprite, raycast=False, color=None):
    f = {"sprite": sprite} if sprite else {}
    if color:
        f["color"] = color
    if not raycast:
        f["raycastTarget"] = False
    return {"type": "Image", "fields": f}


def text(value, size, color=None):
    f = {"text": value, "font": "DejaVuSans.ttf", "fontSize": size, "alignment": "Center"}
    if color:
        f["color"] = color
    return {"type": "Text", "fields": f}


def ui(name, components, position=None, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = position
    o["components"] = components
    if children:
        o["children"] = children
    return o


def level_button(level, truck, path):
    root = path + "/Root"  # references are paths from the template's root
    # The effect first, so that the number and the marks draw over it.
    children = [
        ui("Fx", [{"type": "ParticleSystem"}, {"type": "ParticlePlay", "fields": {"particle": root + "/Fx"}}],
           active=False),
        ui("Lock", [rect([76, 88]), image("map_level_lock")], active=False),
        ui("Number", [rect([BUTTON, 60]), text(str(level), 50, [0.1, 0.12, 0.2, 1])], [0, -8]),
        ui("Ticket", [rect([50, 40]), image("map_ticket")], [0, 65], active=False),
        ui("Star1", [rect([36, 36]), image("map_star")], [-40, -62], active=False),
        ui("Star2", [rect([36, 36]), image("map_star")], [0, -72], active=False),
        ui("Star3", [rect([36, 36]), image("map_star")], [40, -62], active=False),
        ui("Shift", [rect([44, 44]), image("map_extra_shift")], [50, 50], active=False),
    ]
    handle = {"type": "MapLevelHandle",
              "fields": {"isPlaySound": True, "level": level, "restaurant": truck, "root": root,
                         "imgLevelLock": root + "/Lock", "fxUnlock": root + "/Fx",
                         "listImgLevel": [root + "/Star1", root + "/Star2", root + "/Star3"],
                         "imgTicket": root + "/Ticket", "imgLevelExtraShift": root + "/Shift"}}
    return ui("Level%d" % level, [rect([BUTTON, BUTTON]), handle],
              children=[ui("Root", [rect([BUTTON, BUTTON]), image("map_level_button", raycast=True)],
                           children=children)])


def dump(o, indent=""):
    """One line per object, each slot whole on its line, so that a diff shows the buttons that changed."""
    flat = lambda v: json.dumps(v, ensure_ascii=False, separators=(", ", ": "))
    if "children" not in o or o["name"].startswith("Slot"):
        return indent + flat(o)
    head = {k: v for k, v in o.items() if k != "children"}
    inner = ",\n".join(dump(c, indent + "  ") for c in o["children"])
    return indent + flat(head)[:-1] + ', "children": [\n' + inner + "]}"


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "assets/prefabs/map/NewYorkRoad.json"
    base = "Road/Content/Buttons"
    slots, upgrades, refs, upgrade_refs = [], [], [], []
    x = START - SLOT
    for truck, first, last in TRUCKS:
        x += TRUCK_GAP if first > 1 else SLOT
        name = "Upgrade" + truck
        upgrades.append(ui(name, [rect([150, 150]), image("map_upgrade_restaurant", raycast=True),
                                  {"type": "UpgradeRestaurantButton",
                                   "fields": {"isPlaySound": True, "restaurant": truck}}],
                           [x, 380],
                           children=[ui("Name", [rect([360, 50]), text("", 30, [0.15, 0.15, 0.2, 1]),
                                                {"type": "LanguageTextManager",
                                                 "fields": {"languageId": "upgrade_button_" + truck}}],
                                        [0, -100])]))
        upgrade_refs.append("Road/Content/Upgrades/" + name)
        for level in range(first, last + 1):
            if level > first:
                x += SLOT
            # A gentle wave keeps neighbours apart without leaving the road's strip.
            y = round(70 * math.sin(level * 0.9))
            slots.append(ui("Slot%d" % level, [rect([BUTTON, BUTTON])], [x, y],
                            children=[level_button(level, truck, "%s/Slot%d/Level%d" % (base, level, level))]))
            refs.append("%s/Slot%d/Level%d" % (base, level, level))
    width = x + END
    marker = ui("Marker", [rect([160, 160]),
                           {"type": "SkeletonGraphic", "fields": {"skeletonDataAsset": "anim/map_level_marker"}}],
                active=False)
    # The road places the avatar by the slot's point plus a small world offset; its picture stands above.
    avatar = ui("Avatar", [rect([90, 90]), {"type": "AvatarSaga", "fields": {"avt": base + "/Avatar/Picture"}}],
                [START, 0], children=[
                    ui("Picture", [rect([90, 90]),
                                   {"type": "SkeletonGraphic", "fields": {"skeletonDataAsset": "anim/map_avatar"}},
                                   {"type": "AnimationGraphicController",
                                    "fields": {"animationName": ["icon_level_change"]}}], [0, 150])])
    container = {"type": "LevelButtonContainer",
                 "fields": {"badgeSprite": ["map_badge_1", "map_badge_2", "map_badge_3"],
                            "mapLevelButton": refs,
                            "shiftBonusImages": [{"restaurant": t, "shiftSprite": "map_shift_" + t,
                                                  "bonusSprite": "map_bonus_" + t} for t, _, _ in TRUCKS],
                            "avatar": base + "/Avatar", "unlockObject": base + "/Marker",
                            "UnlockObjectTransform": base + "/Marker"}}
    left, middle = [0, 0.5], [0, 0.5]

    def row(name, content_width, children, y=0):
        return ui(name, [rect([VIEW_W, VIEW_H], pivot=left), {"type": "ScrollRect", "fields": {
            "content": name + "/Content", "vertical": False, "movementType": "Clamped", "inertia": False}}],
            [-VIEW_W / 2, 0],
            children=[ui("Content", [rect([content_width, VIEW_H], pivot=left, anchor=middle)], [0, y],
                         children=children)])

    skyline = [ui("Building%d" % i, [rect([300, 520]), image("map_building")], [200 + i * 420, 380 + (i % 3) * 60])
               for i in range(int((width * 0.5) // 420))]
    trees = [ui("Tree%d" % i, [rect([140, 200]), image("map_tree")], [120 + i * 360, -330 - (i % 2) * 40])
             for i in range(int((width * 0.75) // 360))]
    cupcake = ui("CupcakeShop", [rect([220, 220]), image("map_cupcake_shop", raycast=True),
                                 {"type": "CupcakeShopButton", "fields": {"isPlaySound": True}}], [START + 24 * SLOT, -420])
    road = ui("Road", [rect([VIEW_W, VIEW_H], pivot=left), image(None, raycast=True, color=[1, 1, 1, 0]),
                       {"type": "ScrollRect", "fields": {"content": "Road/Content", "vertical": False,
                                                         "movementType": "Clamped", "decelerationRate": 0.135}},
                       {"type": "ScrollViewLayout", "fields": {"scrollRect": "Road",
                                                               "followScroll": ["Skyline", "Street", "Cupcakes"]}}],
              [-VIEW_W / 2, 0],
              children=[ui("Content", [rect([width, VIEW_H], pivot=left, anchor=middle)], [0, 0], children=[
                  ui("Strip", [rect([width, 240], pivot=left), image("map_road")], [0, 0]),
                  ui("Upgrades", [rect([width, VIEW_H], pivot=left, anchor=middle)], [0, 0], children=upgrades),
                  ui("Buttons", [rect([width, 600], pivot=left, anchor=middle), container], [0, 0],
                     children=slots + [marker, avatar]),
                  ui("CharacterEndMap", [rect([200, 260]), image("map_character_end", raycast=True),
                                         {"type": "BaseButton", "fields": {"isPlaySound": True}}],
                     [width - END / 2, 170]),
              ])])
    template = ui("NewYorkRoad",
                  [rect([VIEW_W, VIEW_H]),
                   {"type": "CountryMenu", "fields": {
                       "levelButtonContainer": base, "upgradeRestaurantButtons": upgrade_refs,
                       "scrollViewLayout": "Road", "cupcakeShopButton": "Cupcakes/Content/CupcakeShop",
                       "characterEndMap": "Road/Content/CharacterEndMap"}}],
                  children=[row("Skyline", width * 0.5, skyline), row("Street", width * 0.75, trees), road,
                            row("Cupcakes", width, [cupcake])])
    with open(out, "w", encoding="utf-8") as f:
        f.write(dump(template) + "\n")


if __name__ == "__main__":
    main()
