#!/usr/bin/env python3
"""Writes assets/scenes/Menu.json, the scene the game opens on: the title screen, the garage with
the vehicles on a lit turntable, the level map with 25 icons, the settings and loading panels, and
the ad manager and house-ad feed manager that then live for the whole run.

The garage includes the same vehicle files as the level scene (assets/vehicles/), standing still
on a kinematic body with the player's input off: one definition of each vehicle for both scenes.
Names and prices come from the garage's catalogue, content/vehicles.json; the stat bars are worked
out from the vehicle files' own data.

Run from anywhere: python3 scripts/make_menu_scene.py
"""
import json
import math
import os

import menu_art

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

LEVELS = 25
VEHICLES = 10


def upgrade_prices():
    """The price of each step of the engine, tyres and suspension, in that order (content/vehicles.json)."""
    with open(os.path.join(ROOT, "content", "vehicles.json"), encoding="utf-8") as f:
        upgrades = json.load(f)["upgrades"]
    prices = [p for part in ("engine", "tyres", "suspension") for p in upgrades[part]]
    if len(prices) != 9 or any(not isinstance(p, int) or p <= 0 for p in prices):
        raise SystemExit("content/vehicles.json: upgrades needs three whole prices above 0 for each part")
    return prices


def catalogue():
    """The garage's cards: each vehicle's file, name and price (content/vehicles.json)."""
    with open(os.path.join(ROOT, "content", "vehicles.json"), encoding="utf-8") as f:
        entries = json.load(f)["vehicles"]
    if len(entries) != VEHICLES:
        raise SystemExit(f"content/vehicles.json: {len(entries)} vehicles, the garage shows {VEHICLES}")
    for entry in entries:
        with open(os.path.join(ROOT, "assets", entry["file"]), encoding="utf-8") as f:
            entry["root"] = json.load(f)["objects"][0]
    return entries


# The vehicle package's own values, where a vehicle's data gives none.
PACKAGE_DEFAULTS = {"topSpeed": 140.0, "maxTorque": 400.0, "finalDrive": 3.7, "grip": 1.2, "lateralGrip": 1.3}


def raw_stats(root):
    """Top speed, tyre grip and torque at the wheels per tonne, from the vehicle's own data."""
    components = {c["type"]: c for c in root["components"]}
    body, drive = components["Rigidbody"], components["Vehicle"]
    powertrain = drive.get("powertrain", {})
    axles = [drive.get("front", {}), drive.get("rear", {})]

    def value(table, key):
        return float(table.get(key, PACKAGE_DEFAULTS[key]))

    speed = value(powertrain, "topSpeed")
    grip = sum(value(a, "grip") + value(a, "lateralGrip") for a in axles) / 4
    power = value(powertrain, "maxTorque") * value(powertrain, "finalDrive") / (float(body["mass"]) / 1000)
    return [speed, grip, power]


def stat_bars(entries):
    """Each vehicle's speed, grip and power as a share of the best of the ten, for the cards' bars."""
    raw = [raw_stats(e["root"]) for e in entries]
    best = [max(r[i] for r in raw) for i in range(3)]
    return [[round(max(0.12, r[i] / best[i]), 3) for i in range(3)] for r in raw]


# ---------------------------------------------------------------- UI pieces

def rect(anchor_min, anchor_max, size, position=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectLayout", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(position)}


def at(anchor, size, position=(0, 0)):
    return rect(anchor, anchor, size, position)


def full_screen():
    return rect((0, 0), (1, 1), (0, 0))


def text(value, font_size, bold=True, colour="#FFFFFF", alignment="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": font_size, "bold": bold, "color": colour,
            "alignment": alignment}


def label(name, value, anchor, size, position=(0, 0), font_size=32, bold=True, colour="#FFFFFF",
          alignment="MiddleCenter"):
    return {"name": name, "components": [at(anchor, size, position), text(value, font_size, bold, colour, alignment)]}


def fitted(obj, min_font_size):
    """A label whose text shrinks to stay on one line in its box."""
    obj["components"][1].update({"bestFit": True, "minFontSize": min_font_size})
    return obj


def image(name, anchor, size, position=(0, 0), colour="#FFFFFF", sprite=None, active=True, raycast=False):
    component = {"type": "Image", "color": colour, "raycastTarget": raycast}
    if sprite:
        component["sprite"] = sprite
        component["preserveAspect"] = True
    return {"name": name, "active": active, "components": [at(anchor, size, position), component]}


def menu_call(operation, arg=None):
    call = {"target": "MenuManager", "component": "MenuManager", "call": operation}
    if arg is not None:
        call["arg"] = arg
    return call


def set_active(path, active):
    return {"target": path, "call": "SetActive", "arg": active}


def button(name, caption, anchor, position, size, on_click, colour="#2F6FB0", font_size=34, caption_colour="#FFFFFF"):
    return {"name": name,
            "components": [at(anchor, size, position), {"type": "Image", "color": colour},
                           {"type": "Button", "onClick": on_click}],
            "children": [label("Text", caption, (0.5, 0.5), size, font_size=font_size, colour=caption_colour)]}


def panel(name, active, children, colour=None):
    components = [full_screen()]
    if colour:
        components.append({"type": "Image", "color": colour})
    return {"name": name, "active": active, "components": components, "children": children}


def house_ad_slot(name, anchor, position, size=(132, 132)):
    """A house-ad icon with its caption; hidden until the feed fills it, gone if the feed fails."""
    return {"name": name,
            "components": [at(anchor, size, position), {"type": "Image", "enabled": False, "preserveAspect": True},
                           {"type": "NewA", "AdType": "Icon200x200", "refreshRate": 3}],
            "children": [label("Caption", "More games", (0.5, 0), (180, 30), (0, -20), font_size=20,
                               colour="#DDE6EE")]}


# ---------------------------------------------------------------- panels

def main_menu():
    left = (0, 0.5)
    buttons = [
        button("Play", "PLAY", left, (250, 40), (340, 100), [menu_call("Play")], colour="#2FA862", font_size=48),
        button("Settings", "Settings", left, (250, -60), (340, 72),
               [menu_call("Settings"), set_active("Canvas/SettingsPanel", True)], colour="#2B3A4C"),
        button("MoreApps", "More apps", left, (250, -144), (340, 72), [menu_call("MoreApps")], colour="#2B3A4C"),
        button("Quit", "Quit", left, (250, -228), (340, 72), [menu_call("Quit")], colour="#4A2A2E"),
    ]
    return panel("MainMenu", True, [
        image("Shade", (0, 0.5), (560, 720), (250, 0), colour="#0B121AA8"),
        label("Title", "OFFROAD", left, (480, 110), (250, 230), font_size=84, colour="#F2A81D"),
        label("Subtitle", "hill and mud driving", left, (520, 44), (250, 160), font_size=28, bold=False,
              colour="#DDE6EE"),
    ] + buttons + [house_ad_slot("HouseAd", (1, 0), (-110, 150)), version_corner()])


def version_corner():
    """The build's version in the title screen's lower left corner (VersionText fills it in)."""
    corner = label("Version", "", (0, 0), (240, 30), (136, 22), font_size=18, bold=False, colour="#DDE6EEB0",
                   alignment="LowerLeft")
    corner["components"].append({"type": "VersionText"})
    return corner


def stat_row(name, value, y):
    return {"name": name, "components": [at((0.5, 0.5), (380, 40), (0, y))], "children": [
        label("Label", name, (0, 0.5), (110, 40), (55, 0), font_size=24, bold=False, colour="#C9D3DD",
              alignment="MiddleLeft"),
        image("Back", (1, 0.5), (250, 18), (-125, 0), colour="#0B121A"),
        # The figure with the garage's upgrades, beyond the stock bar (set by the upgrade card).
        {"name": "Gain", "components": [at((1, 0.5), (250, 18), (-125, 0)),
                                        {"type": "Image", "color": "#FFE7A3", "imageType": "Filled",
                                         "fillMethod": "Horizontal", "fillAmount": value, "raycastTarget": False}]},
        {"name": "Bar", "components": [at((1, 0.5), (250, 18), (-125, 0)),
                                       {"type": "Image", "color": "#F2A81D", "imageType": "Filled",
                                        "fillMethod": "Horizontal", "fillAmount": value, "raycastTarget": False}]},
    ]}


def vehicle_card(n, entry, bars):
    """Card "n": name, stats, and the action slot at the bottom of the info plate: lock and buy
    control while the vehicle is not owned; the Select control, drawn over them, once it is."""
    card = f"Canvas/Garage/{n}"
    speed, grip, power = bars
    price = entry["price"]
    info_anchor = (1, 0.5)
    info = {"name": "Info", "components": [at(info_anchor, (440, 470), (-250, 10)),
                                           {"type": "Image", "color": "#0B121AD0", "raycastTarget": False}],
            "children": [
                fitted(label("Name", entry["name"], (0.5, 1), (290, 60), (0, -50), font_size=36), 22),
                label("Number", f"Vehicle {n} of {VEHICLES}", (0.5, 1), (420, 34), (0, -92), font_size=22,
                      bold=False, colour="#9FB0C0"),
                stat_row("Speed", speed, 90),
                stat_row("Grip", grip, 40),
                stat_row("Power", power, -10),
            ]}
    slot_y = -160
    children = [info]
    if price > 0:
        children.append({"name": "Lock", "components": [
            at(info_anchor, (88, 88), (-404, slot_y)),
            {"type": "Image", "color": "#C0392B", "sprite": "textures/menu/padlock.png", "preserveAspect": True},
            {"type": "UnlockWeapons", "select": f"{card}/Select", "weaponMoney": f"{card}/Buy"}]})
        children.append({"name": "Buy", "components": [
            at(info_anchor, (300, 88), (-200, slot_y)), {"type": "Image", "color": "#F2A81D"},
            {"type": "Button", "onClick": [menu_call("BuyWeapon", f"{card}/Buy")]}], "children": [
            label("Price", str(price), (0.5, 0.5), (120, 88), (88, 0), font_size=36, colour="#1B2633",
                  alignment="MiddleLeft"),
            image("Coin", (0.5, 0.5), (44, 44), (2, 0), sprite="textures/hud/coin.png"),
            label("Caption", "BUY", (0.5, 0.5), (90, 88), (-88, 0), font_size=30, colour="#1B2633"),
        ]})
    children.append({"name": "Select", "components": [
        at(info_anchor, (400, 88), (-250, slot_y)),
        {"type": "Image", "sprite": "textures/menu/select.png", "enabled": price == 0},
        {"type": "Button", "onClick": [menu_call("SelectWeapon", f"{card}/Select")]}]})
    following, previous = n % VEHICLES + 1, (n - 2) % VEHICLES + 1
    # The browse arrows flank the vehicle's name at the top of its plate.
    children.append(button("Next", ">", (1, 0.5), (-72, 195), (64, 64),
                           [menu_call("thisWeapon", card), menu_call("NextWeapon", f"Canvas/Garage/{following}")],
                           colour="#2B3A4C", font_size=44))
    children.append(button("Prev", "<", (1, 0.5), (-428, 195), (64, 64),
                           [menu_call("thisWeapon", card), menu_call("PrevWeapon", f"Canvas/Garage/{previous}")],
                           colour="#2B3A4C", font_size=44))
    return {"name": str(n), "active": n == 1, "components": [full_screen()], "children": children}


def back_button(name="Back"):
    return button(name, "< Back", (0, 1), (110, -52), (180, 68), [menu_call("Back")], colour="#2B3A4C", font_size=30)


def garage(entries):
    return panel("Garage", False, [
        back_button(),
        label("Title", "Garage", (0.5, 1), (400, 70), (0, -52), font_size=44),
        # Under the title, in the open sky: below, the turntable's front edge comes down to it.
        label("Hint", "Drag to turn the vehicle", (0.5, 1), (360, 36), (0, -110), font_size=24, bold=False,
              colour="#C9D3DD"),
    ] + [vehicle_card(n, entries[n - 1], bars) for n, bars in zip(range(1, VEHICLES + 1), stat_bars(entries))]
      + [upgrade_card(), not_enough_coins()])


def upgrade_card():
    """For the owned vehicle on show, between its stats and its Select control: a row a part with
    the steps bought and the price of the next."""
    def row(name, caption, y, operation):
        return {"name": name, "components": [at((0.5, 0.5), (400, 26), (0, y))], "children": [
            label("Label", caption, (0, 0.5), (130, 28), (65, 0), font_size=20, bold=False, colour="#C9D3DD",
                  alignment="MiddleLeft"),
        ] + [image(f"Pip{i}", (0, 0.5), (34, 12), (120 + 38 * i, 0), colour="#2B3A4C") for i in range(1, 4)] + [
            {"name": "Buy", "components": [at((1, 0.5), (118, 26), (-59, 0)), {"type": "Image", "color": "#F2A81D"},
                                           {"type": "Button", "onClick": [
                                               {"target": "Canvas/Garage/Upgrades", "component": "UpgradeCard",
                                                "call": operation}]}],
             "children": [image("Coin", (0, 0.5), (22, 22), (16, 0), sprite="textures/hud/coin.png"),
                          label("Text", "", (1, 0.5), (86, 28), (-45, 0), font_size=20, colour="#1B2633")]},
        ]}
    return {"name": "Upgrades", "components": [at((1, 0.5), (420, 90), (-250, -64)),
                                               {"type": "UpgradeCard", "garage": "Canvas/Garage",
                                                "prices": upgrade_prices()}],
            "children": [{"name": "Rows", "components": [rect((0, 0), (1, 1), (0, 0))], "children": [
                row("Engine", "Engine", 29, "BuyEngine"),
                row("Tyres", "Tyres", 0, "BuyTyres"),
                row("Suspension", "Suspension", -29, "BuySuspension"),
            ]}]}


def not_enough_coins():
    """Shown over the card's empty middle when BUY is pressed with too few coins: why, and the
    rewarded-coins control beside it."""
    return {"name": "NotEnoughCoins", "active": False,
            "components": [at((1, 0.5), (420, 64), (-250, -85)),
                           {"type": "Image", "color": "#4A1F1FE6", "raycastTarget": False}],
            "children": [
                fitted(label("Text", "Not enough coins", (0, 0.5), (220, 64), (118, 0), font_size=24,
                             colour="#FFB4A8"), 16),
                button("FreeCoins", "+100 coins", (1, 0.5), (-92, 0), (170, 52), [menu_call("ShowRewardedAd")],
                       colour="#8E44AD", font_size=22),
            ]}


def level_design(n):
    """Level n's design (content/levels/LevelNN.json): its name and par times."""
    with open(os.path.join(ROOT, "content", "levels", f"Level{n:02d}.json"), encoding="utf-8") as f:
        return json.load(f)


def level_icon(n):
    """Icon n: child 0 its open look, child 1 its lock mark (authored locked), then its number and
    name along the top and, once it is open, its stars from its best time and the time itself."""
    design = level_design(n)
    column, row = (n - 1) % 5, (n - 1) // 5
    # Left of centre, so that the house-ad icon at the bottom right stays clear on a 16:9 screen.
    position = (-460 + 200 * column, 200 - 102 * row)
    path = f"Canvas/LevelMap/Level{n}"
    stars = {"name": "Stars", "active": False, "components": [at((0.5, 0.5), (90, 30), (-42, -20))],
             "children": [image(f"Star{i + 1}", (0.5, 0.5), (26, 26), (-30 + 30 * i, 0), colour="#00000048",
                                sprite="textures/menu/star.png") for i in range(3)]}
    # A name that one line holds only at a small size ("Deep Woods Descent") takes two lines instead.
    if len(design["name"]) <= 13:
        name = fitted(label("Name", design["name"], (0.5, 0.5), (134, 30), (24, 22), font_size=18, colour="#E9F6EE"), 12)
    else:
        name = label("Name", design["name"], (0.5, 0.5), (134, 44), (24, 22), font_size=17, colour="#E9F6EE")
    return {"name": f"Level{n}", "components": [
        at((0.5, 0.5), (188, 94), position), {"type": "Image", "color": "#233140"},
        {"type": "Button", "onClick": [menu_call("PlayLevel", n)]},
        {"type": "LevelIconController", "level": n, "bestTime": f"{path}/BestTime", "stars": f"{path}/Stars",
         "parTimes": design.get("parTimes", [0, 0])}], "children": [
        {"name": "Open", "active": False, "components": [rect((0, 0), (1, 1), (-8, -8)),
                                                         {"type": "Image", "color": "#2F8F55", "raycastTarget": False}]},
        image("LockMark", (0.5, 0.5), (30, 30), (66, -20), sprite="textures/menu/padlock.png", colour="#9FB0C0"),
        label("Number", str(n), (0.5, 0.5), (44, 44), (-68, 22), font_size=30),
        name,
        stars,
        label("BestTime", "", (0.5, 0.5), (88, 26), (48, -20), font_size=17, bold=False, colour="#E9F6EE"),
    ]}


def level_map():
    return panel("LevelMap", False, [
        back_button(),
        label("Title", "Choose a level", (0.5, 1), (420, 70), (-160, -52), font_size=40),
        house_ad_slot("HouseAd", (1, 0), (-110, 150)),
    ] + [level_icon(n) for n in range(1, LEVELS + 1)], colour="#0B121AF2")


def mode_button(name, caption, position, operation, size=(170, 70), font_size=28):
    return {"name": name, "components": [at((0.5, 0.5), size, position), {"type": "Image", "color": "#00000000"},
                                         {"type": "Button", "onClick": [
                                             {"target": "Canvas/SettingsPanel", "component": "MenuSettings",
                                              "call": operation}]}],
            "children": [
                {"name": "Chosen", "active": False,
                 "components": [full_screen(), {"type": "Image", "color": "#F2A81D", "raycastTarget": False}]},
                {"name": "NotChosen", "components": [full_screen(), {"type": "Image", "color": "#2B3A4C",
                                                                     "raycastTarget": False}]},
                label("Text", caption, (0.5, 0.5), size, font_size=font_size)]}


def setting_toggle(name, caption, y, operation):
    """A setting's row: its caption on the left, a check box on the right: a green tick in it is on,
    an empty box off."""
    path = f"Canvas/SettingsPanel/Card/{name}"
    return [label(f"{name}Label", caption, (0.5, 0.5), (420, 60), (-85, y), font_size=32, bold=False,
                  alignment="MiddleLeft"),
            {"name": name, "components": [
                at((0.5, 0.5), (70, 70), (200, y)), {"type": "Image", "color": "#2B3A4C"},
                {"type": "Toggle", "isOn": True, "graphic": f"{path}/Check",
                 "onValueChanged": [{"target": "Canvas/SettingsPanel", "component": "MenuSettings",
                                     "call": operation}]}],
             "children": [{"name": "Check", "components": [rect((0, 0), (1, 1), (-10, -10)),
                                                           {"type": "Image", "color": "#3DDC84",
                                                            "sprite": "textures/menu/tick.png",
                                                            "preserveAspect": True, "raycastTarget": False}]}]}]


def settings_panel():
    # Lifted clear of the banner advert along the bottom edge.
    card = {"name": "Card", "components": [at((0.5, 0.5), (640, 610), (0, 50)), {"type": "Image", "color": "#1B2633F2"}],
            "children": [
                label("Title", "Settings", (0.5, 1), (600, 80), (0, -50), font_size=52),
            ] + setting_toggle("Sound", "Sound", 180, "SoundToggle")
              + setting_toggle("Ghost", "Ghost of best run", 105, "GhostToggle") + [
                label("ControlsLabel", "Driving controls", (0.5, 0.5), (400, 50), (0, 40), font_size=30, bold=False),
                mode_button("Arrows", "Arrows", (-185, -20), "Arrows", (170, 64)),
                mode_button("Steering", "Wheel", (0, -20), "Steering", (170, 64)),
                mode_button("Tilt", "Tilt", (185, -20), "Tilt", (170, 64)),
                label("PictureLabel", "Picture", (0.5, 0.5), (400, 50), (0, -85), font_size=30, bold=False),
                mode_button("Quality", "Quality", (-200, -145), "Quality", (190, 64), 24),
                mode_button("Balanced", "Balanced", (0, -145), "Balanced", (190, 64), 24),
                mode_button("Performance", "Performance", (200, -145), "Performance", (190, 64), 24),
                button("Close", "Done", (0.5, 0), (0, 45), (240, 64),
                       [set_active("Canvas/SettingsPanel", False), menu_call("Back")], colour="#2FA862"),
            ]}
    return {"name": "SettingsPanel", "active": False,
            "components": [full_screen(), {"type": "Image", "color": "#000000A0"},
                           {"type": "MenuSettings", "soundToggle": "Canvas/SettingsPanel/Card/Sound",
                            "ghostToggle": "Canvas/SettingsPanel/Card/Ghost",
                            "arrowsButton": "Canvas/SettingsPanel/Card/Arrows",
                            "steeringButton": "Canvas/SettingsPanel/Card/Steering",
                            "tiltButton": "Canvas/SettingsPanel/Card/Tilt",
                            "qualityButton": "Canvas/SettingsPanel/Card/Quality",
                            "balancedButton": "Canvas/SettingsPanel/Card/Balanced",
                            "performanceButton": "Canvas/SettingsPanel/Card/Performance"}],
            "children": [card]}


def top_bar():
    """The coin balance and the rewarded-coins control, top right on every screen but loading."""
    return {"name": "TopBar", "components": [full_screen()], "children": [
        image("CoinsBack", (1, 1), (220, 70), (-380, -52), colour="#0B121AC8"),
        image("CoinIcon", (1, 1), (50, 50), (-455, -52), sprite="textures/hud/coin.png"),
        label("Coins", "0", (1, 1), (150, 70), (-340, -52), font_size=40, alignment="MiddleLeft"),
        button("FreeCoins", "+100 coins", (1, 1), (-135, -52), (230, 70), [menu_call("ShowRewardedAd")],
               colour="#8E44AD", font_size=28),
    ]}


def loading_panel():
    return {"name": "LoadingPanel", "active": False, "components": [
        full_screen(), {"type": "Image", "color": "#0B121A"},
        {"type": "Loadiing", "loading": "Canvas/LoadingPanel/Bar", "loadTxt": "Canvas/LoadingPanel/Percent",
         "speed": 1.2, "loadScene": "Game"}], "children": [
        label("Title", "Loading", (0.5, 0.5), (600, 90), (0, 110), font_size=64, colour="#F2A81D"),
        label("Tip", "Pass every checkpoint and reach the finish before the clock runs out",
              (0.5, 0.5), (1100, 44), (0, 30), font_size=26, bold=False, colour="#C9D3DD"),
        image("BarBack", (0.5, 0.5), (760, 34), (0, -60), colour="#233140"),
        {"name": "Bar", "components": [at((0.5, 0.5), (760, 34), (0, -60)),
                                       {"type": "Image", "color": "#2FA862", "imageType": "Filled",
                                        "fillMethod": "Horizontal", "fillAmount": 0, "raycastTarget": False}]},
        label("Percent", "0%", (0.5, 0.5), (200, 50), (0, -115), font_size=34),
    ]}


def canvas(entries):
    return {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        main_menu(), garage(entries), level_map(), settings_panel(), top_bar(), loading_panel()]}


# ---------------------------------------------------------------- the garage in 3D

TURNTABLE_TOP = 0.16  # the Disc's top face
GRAVITY = 9.81


def standing_height(root):
    """How high the vehicle's origin stands above what its tyres rest on: a kinematic vehicle shows
    its wheels where its springs settle under its weight (the weight parted between the axles by
    where the centre of mass lies), so the lower of its wheels touches the ground."""
    components = {c["type"]: c for c in root["components"]}
    body, drive = components["Rigidbody"], components["Vehicle"]
    front, rear = drive["front"], drive["rear"]
    com_z = body.get("centerOfMass", [0, 0, 0])[2]
    front_share = min(1.0, max(0.0, (com_z - rear["z"]) / (front["z"] - rear["z"])))
    lowest = None
    for axle, share in ((front, front_share), (rear, 1 - front_share)):
        sag = min(axle["suspensionTravel"], body["mass"] * GRAVITY * share / 2 / axle["stiffness"])
        bottom = axle["height"] - axle["suspensionTravel"] + sag - axle["wheelRadius"]
        lowest = bottom if lowest is None else min(lowest, bottom)
    return -lowest


def garage_model(n, entry):
    """Vehicle n from its vehicle file, as the level scene places it, but standing still on the
    turntable, its engine silent."""
    y = round(TURNTABLE_TOP + standing_height(entry["root"]), 3)
    return {"include": entry["file"], "name": f"Model{n}", "active": n == 1, "position": [0, y, 0],
            "components": [{"type": "Rigidbody", "isKinematic": True}, {"type": "Vehicle", "readPlayerInput": False},
                           {"type": "VehicleAudio", "enabled": False}]}


def footprint_radius(root):
    """How far the vehicle reaches from its centre over the ground: its body's half diagonal."""
    box = next(c for c in root["components"] if c["type"] == "BoxCollider")
    width, _, length = box["size"]
    centre_z = box.get("center", [0, 0, 0])[2]
    return math.hypot(width / 2, length / 2 + abs(centre_z))


def turntable_radius(entries):
    """The turntable is wide enough for the longest vehicle to stand on it whole, turned any way."""
    return round(max(3.2, max(footprint_radius(e["root"]) for e in entries) + 0.3), 2)


def garage_world(entries):
    radius = turntable_radius(entries)
    # The camera stands off in proportion to the turntable, so that the turntable and the largest
    # vehicle on it keep clear of the card on the right and the bars above and below.
    k = radius / 3.2
    camera = [round(1.7 * k, 2), round(2.6 * k, 2), round(-8.4 * k, 2)]
    return {"name": "Garage", "children": [
        {"name": "Camera", "position": camera, "rotation": [12, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 50, "farClip": 200,
                         "skyTopColor": "#1B2A3A", "skyHorizonColor": "#5C7186"},
                        # On the title screen the camera steps left, so the vehicle stands right of
                        # the title's panel.
                        {"type": "MenuCameraFraming", "mainMenu": "Canvas/MainMenu",
                         "titleOffset": [round(-4.4 * k, 2), 0, 0]}]},
        {"name": "Sun", "rotation": [48, 35, 0],
         "components": [{"type": "Light", "intensity": 1.15, "ambientColor": "#8FA3B8", "ambientIntensity": 0.55}]},
        {"name": "Floor", "components": [{"type": "MeshRenderer", "shape": "Plane", "size": [60, 1, 60],
                                          "color": "#2A3138"}]},
        # Damping 0.06 a frame: a drag turns it 15.7 times the drag in axis units (23 to the screen's
        # width), so a drag across the screen turns the vehicle once round, easing out in half a second.
        {"name": "Turntable", "rotation": [0, 145, 0], "components": [{"type": "CameraController", "_lerpRate": 0.06}],
         "children": [
             {"name": "Disc", "position": [0, TURNTABLE_TOP / 2, 0],
              "components": [{"type": "MeshRenderer", "shape": "Cylinder", "radius": radius, "height": TURNTABLE_TOP,
                              "color": "#4A5560"}]},
             {"name": "Rim", "position": [0, 0.1, 0],
              "components": [{"type": "MeshRenderer", "shape": "Torus", "radius": radius, "tubeRadius": 0.06,
                              "color": "#F2A81D", "unlit": True}]},
         ] + [garage_model(n, entries[n - 1]) for n in range(1, VEHICLES + 1)]},
        {"name": "Drag", "components": [{"type": "InputManager"}]},
    ]}


# ---------------------------------------------------------------- the managers that live for the run

def ad_manager():
    return {"name": "LumoManager", "components": [{
        "type": "LumoManager", "BannerADS": ["LumoManager/Banner"], "InterstitialADS": ["LumoManager/Interstitial"],
        "RewardedADS": "LumoManager/Rewarded", "RewardedInterstitialADS": ["LumoManager/RewardedInterstitial"],
        "OpenAppADS": ["LumoManager/OpenApp"]}], "children": [
        {"name": "Banner", "components": [{"type": "MBanner", "ID": "default", "MultipleAlternates": True,
                                           "Alternates": [{}],
                                           "Settings": {"AdType": "Universal_Banner_320x50", "BannerPosition": "Bottom",
                                                        "Delay": 0.5}}]},
        {"name": "Interstitial", "components": [{"type": "MInterstitial", "ID": "default", "MultipleAlternates": True,
                                                 "Alternates": [{}, {}]}]},
        {"name": "RewardedInterstitial", "components": [{"type": "MRewardedInterstitial", "ID": "default",
                                                         "MultipleAlternates": True, "Alternates": [{}]}]},
        {"name": "OpenApp", "components": [{"type": "MOpenApp", "ID": "default", "MultipleAlternates": True,
                                            "Alternates": [{}]}]},
        {"name": "Rewarded", "components": [{"type": "MRewarded"}]},
    ]}


def house_ads():
    """The feed manager with its full-screen page, copied from the ad test bench's."""
    with open(os.path.join(ROOT, "assets", "scenes", "AdBench.json"), encoding="utf-8") as f:
        bench = json.load(f)
    return next(o for o in bench["objects"] if o["name"] == "HouseAds")


def menu_manager():
    return {"name": "MenuManager", "components": [{
        "type": "MenuManager", "mainMenu": "Canvas/MainMenu", "vehicleSelectionPanel": "Canvas/Garage",
        "levelSelectionPanel": "Canvas/LevelMap", "loadingPanel": "Canvas/LoadingPanel",
        "vehicles": [f"Garage/Turntable/Model{n}" for n in range(1, VEHICLES + 1)],
        "coins_Text": "Canvas/TopBar/Coins", "notEnoughCoins": "Canvas/Garage/NotEnoughCoins"},
        {"type": "MenuBackKey", "settingsPanel": "Canvas/SettingsPanel"}]}


def scene():
    entries = catalogue()
    return {"objects": [ad_manager(), house_ads(), garage_world(entries), canvas(entries), menu_manager()]}


def main():
    menu_art.main()
    path = os.path.join(ROOT, "assets", "scenes", "Menu.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
