#!/usr/bin/env python3
"""Writes assets/scenes/Game.json, the level scene: 25 level slots with their spawn markers, time
limits and names, 10 vehicles, the HUD, the pause, level-complete and game-over panels; and the
HUD's icons. Slot N includes assets/levels/LevelNN.json when that file exists and a practice level
(scripts/practice_levels.py) until then.

Run from anywhere: python3 scripts/make_game_scene.py
"""
import json
import math
import os

import hud_icons
import practice_levels

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

LEVELS = 25
VEHICLES = 10


def level_limit(n):
    """Time limit of level n as [minutes, seconds]: the design's (content/levels/LevelNN.json) when
    the level exists, else between 1:00 and 3:45 with level 7 at 2:30."""
    design = os.path.join(ROOT, "content", "levels", f"Level{n:02d}.json")
    if os.path.exists(os.path.join(ROOT, "assets", level_file(n))) and os.path.exists(design):
        with open(design, encoding="utf-8") as f:
            seconds = int(round(json.load(f)["timeLimit"]))
        return [seconds // 60, seconds % 60]
    if n == 7:
        return [2, 30]
    return [1 + (n % 3), (n * 15) % 60]


SLOT_SPACING = 200.0  # metres between the practice slots, so every slot's spawn is its own


def level_file(n):
    """The level file of slot n, when the full set of levels has it."""
    return f"levels/Level{n:02d}.json"


def read_route(path):
    with open(os.path.join(ROOT, "assets", path), encoding="utf-8") as f:
        root = json.load(f)["objects"][0]
    for component in root.get("components", []):
        if component["type"] == "LevelRoute":
            return component["waypoints"]
    raise SystemExit(f"{path}: the level's root has no LevelRoute")


def slot(n, practice):
    """Where slot n's level comes from, where it is placed and where its vehicle starts.

    A level file of the full set sits at the origin and starts its vehicle a metre above its
    route's first waypoint, facing the second. Until it exists, the slot repeats a practice level,
    moved along x and turned a little so that no two slots share a spawn."""
    path = level_file(n)
    if os.path.exists(os.path.join(ROOT, "assets", path)):
        route = read_route(path)
        (x0, y0, z0), (x1, _, z1) = route[0], route[1]
        yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
        return {"include": path, "position": [0, 0, 0], "turn": 0,
                "spawn": [x0, y0 + practice_levels.SPAWN_LIFT, z0], "yaw": yaw}
    level = practice[(n - 1) % len(practice)]
    return {"include": level["file"], "position": [SLOT_SPACING * (n - 1), 0, 0], "turn": 3.0 * n,
            "spawn": level["spawn"], "yaw": level["yaw"]}


def placed(level_slot, local):
    """A point of a slot's level file in the world: turned about the level's origin, then moved."""
    turn = math.radians(level_slot["turn"])
    x, y, z = local
    ox, oy, oz = level_slot["position"]
    return [round(ox + x * math.cos(turn) + z * math.sin(turn), 3), round(oy + y, 3),
            round(oz - x * math.sin(turn) + z * math.cos(turn), 3)]


def level_object(n, level_slot):
    return {"include": level_slot["include"], "name": f"Level{n}", "active": False,
            "position": level_slot["position"], "rotation": [0, level_slot["turn"], 0]}


def spawn_marker(n, level_slot):
    return {"name": f"Spawn{n}", "position": placed(level_slot, level_slot["spawn"]),
            "rotation": [0, round(level_slot["yaw"] + level_slot["turn"], 3), 0]}


def vehicle_file(n):
    return f"vehicles/Vehicle{n:02d}.json"


def main_camera():
    """The level's camera: the vehicle package's driving camera behind the selected vehicle."""
    return {"name": "MainCamera", "position": [0, 10, -10],
            "components": [{"type": "Camera", "fieldOfView": 60, "farClip": 900}, {"type": "DrivingCamera"},
                           {"type": "SelectedVehicleCamera"}, {"type": "CameraViews"},
                           {"type": "CameraClearOfProps"}]}


def car(n):
    """Vehicle n: its vehicle file (shared with the garage) when it exists, else a chassis tagged
    Player with its body, collider and raycast wheels."""
    if os.path.exists(os.path.join(ROOT, "assets", vehicle_file(n))):
        return {"include": vehicle_file(n), "name": f"Car{n}", "active": False, "position": [-10.0 * n, 5, 0]}
    colours = ["#D63A2F", "#2F6FD6", "#E8B021", "#3AA655", "#8E44AD",
               "#E67E22", "#1ABC9C", "#ECF0F1", "#34495E", "#C0392B"]
    wheels = []
    for i, (x, z) in enumerate(((-0.85, 1.3), (0.85, 1.3), (-0.85, -1.3), (0.85, -1.3))):
        wheels.append({"name": f"Wheel{i}", "position": [x, -0.4, z], "children": [
            {"name": "Tyre", "rotation": [0, 0, 90],
             "components": [{"type": "MeshRenderer", "shape": "Cylinder", "radius": 0.4, "height": 0.3,
                             "color": "#1E1E1E"}]}]})
    return {"name": f"Car{n}", "tag": "Player", "active": False, "position": [-10.0 * n, 5, 0],
            "components": [
                {"type": "BoxCollider", "size": [1.8, 0.6, 4.0], "center": [0, 0.3, 0]},
                {"type": "Rigidbody", "mass": 1100 + 40 * n, "centerOfMass": [0, 0.05, 0], "angularDrag": 0.1},
                {"type": "Vehicle",
                 "wheelModels": [f"Vehicles/Car{n}/Wheel{i}" for i in range(4)]}],
            "children": [
                {"name": "Body", "position": [0, 0.35, 0],
                 "components": [{"type": "MeshRenderer", "shape": "Box", "size": [1.8, 0.6, 4.0],
                                 "color": colours[(n - 1) % len(colours)]}]},
                {"name": "Cabin", "position": [0, 0.9, -0.3],
                 "components": [{"type": "MeshRenderer", "shape": "Box", "size": [1.5, 0.55, 1.9],
                                 "color": "#2A3440"}]},
            ] + wheels}


def rect(anchor_min, anchor_max, size, position=(0, 0)):
    return {"type": "RectLayout", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "sizeDelta": list(size), "anchoredPosition": list(position)}


def full_screen():
    return rect((0, 0), (1, 1), (0, 0))


def call(operation, target="GameManager", component="GameManager"):
    """A control's bound call of an operation of the level controller."""
    return {"target": target, "component": component, "call": operation}


def text(value, font_size, bold=True, colour="#FFFFFF", alignment="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": font_size, "bold": bold, "color": colour,
            "alignment": alignment}


def label(name, value, anchor, size, position=(0, 0), font_size=36, bold=True, colour="#FFFFFF"):
    return {"name": name, "components": [rect(anchor, anchor, size, position), text(value, font_size, bold, colour)]}


def button(name, caption, anchor, position, size, on_click, colour="#2F6FB0", font_size=34):
    return {"name": name,
            "components": [rect(anchor, anchor, size, position), {"type": "Image", "color": colour},
                           {"type": "Button", "onClick": on_click}],
            "children": [label("Text", caption, (0.5, 0.5), size, font_size=font_size)]}


def mode_button(name, caption, position, operation):
    """A control-mode button: child 0 is its selected look, child 1 its not-selected look."""
    size = (130, 60)
    return {"name": name,
            "components": [rect((0, 1), (0, 1), size, position), {"type": "Image", "color": "#00000000"},
                           {"type": "Button", "onClick": [call(operation)]}],
            "children": [
                {"name": "Selected", "active": False,
                 "components": [full_screen(), {"type": "Image", "color": "#F2A81DF0", "raycastTarget": False}]},
                {"name": "NotSelected",
                 "components": [full_screen(), {"type": "Image", "color": "#1C2733C8", "raycastTarget": False}]},
                label("Text", caption, (0.5, 0.5), size, font_size=28)]}


def pill(name, anchor, size, position):
    return {"name": name, "components": [rect(anchor, anchor, size, position),
                                         {"type": "Image", "color": "#101820B4", "raycastTarget": False}]}


def pad(name, caption, anchor, size, position, control, active=True):
    """A see-through on-screen driving control of the vehicle package, held by any finger on it."""
    return {"name": name, "active": active,
            "components": [rect(anchor, anchor, size, position), {"type": "Image", "color": "#10182070"}, control],
            "children": [label("Text", caption, (0.5, 0.5), size, font_size=min(34, int(min(size) * 0.3)))]}


def steering_wheel():
    """The vehicle package's on-screen steering wheel: a wheel that turns with the finger dragging
    it round and springs back when let go (its image turns with it)."""
    return {"name": "Steer", "active": False,
            "components": [rect((0, 0), (0, 0), (280, 280), (190, 190)),
                           {"type": "Image", "sprite": "textures/hud/steering_wheel.png", "color": "#FFFFFFE6",
                            "preserveAspect": True},
                           {"type": "SteeringWheel"}]}


def drive_button(action):
    return {"type": "DriveButton", "action": action}


def split():
    """The split against the best run at each checkpoint, just under the countdown it is read with;
    hidden until a checkpoint is passed."""
    path = "Canvas/GamePlayPanel/Split"
    return {"name": "Split", "components": [rect((0.5, 1), (0.5, 1), (210, 64), (0, -140)),
                                            {"type": "CheckpointSplit", "label": path + "/Text",
                                             "background": path + "/Back"}],
            "children": [
                {"name": "Back", "components": [full_screen(),
                                                {"type": "Image", "color": "#101820C8", "raycastTarget": False}]},
                {"name": "Text", "components": [full_screen(), text("0.0 s", 44)]}]}


def route_pointer():
    """The way to the route's next goal, right of the countdown: an arrow that turns to point at
    it as seen from the camera (up is straight ahead) and how far it is ("240 m"). The pill shows
    while there is a goal to point at."""
    path = "Canvas/GamePlayPanel/RoutePointer/Pill"
    return {"name": "RoutePointer",
            "components": [rect((0.5, 1), (0.5, 1), (200, 72), (240, -58)),
                           {"type": "CheckpointPointer", "pill": path, "arrow": path + "/Arrow",
                            "distanceText": path + "/Text", "frameCount": 360 // hud_icons.POINTER_STEP,
                            "sheetColumns": hud_icons.POINTER_COLUMNS}],
            "children": [{"name": "Pill", "active": False,
                          "components": [full_screen(), {"type": "Image", "color": "#101820B4",
                                                         "raycastTarget": False}],
                          "children": [
                              {"name": "Arrow", "components": [
                                  rect((0, 0.5), (0, 0.5), (60, 60), (38, 0)),
                                  {"type": "Image", "sprite": "textures/hud/pointer_sheet.png",
                                   "raycastTarget": False}]},
                              {"name": "Text", "components": [rect((0, 0.5), (0, 0.5), (136, 72), (134, 0)),
                                                              text("0 m", 32)]}]}]}


def speedometer():
    """The vehicle's speed in km/h, small, over the brake pedal and left of the horn, where the
    right thumb's eye already is."""
    return {"name": "Speedometer",
            "components": [rect((1, 0), (1, 0), (150, 64), (-285, 312)),
                           {"type": "Image", "color": "#101820B4", "raycastTarget": False},
                           {"type": "Speedometer", "speedText": "Canvas/GamePlayPanel/Speedometer/Speed"}],
            "children": [
                {"name": "Speed", "components": [rect((0, 0.5), (0, 0.5), (84, 64), (46, 0)),
                                                 text("0", 40, alignment="MiddleRight")]},
                {"name": "Unit", "components": [rect((0, 0.5), (0, 0.5), (60, 64), (122, -3)),
                                                text("km/h", 22, bold=False, colour="#C8D2DC",
                                                     alignment="MiddleLeft")]}]}


def level_name(n):
    """Level n's name from its design (content/levels/LevelNN.json); empty without one."""
    design = os.path.join(ROOT, "content", "levels", f"Level{n:02d}.json")
    if not os.path.exists(design):
        return ""
    with open(design, encoding="utf-8") as f:
        return json.load(f).get("name", "")


def level_title():
    """The level's number and name, centred above the vehicle for the first seconds of the level,
    and on level 1 a line under it on how to drive."""
    path = "Canvas/GamePlayPanel/LevelTitle"

    def line(name, anchor_y, size, font_size, bold, colour):
        return {"name": name, "active": False,
                "components": [rect((0.5, 0.5), (0.5, 0.5), size, (0, anchor_y)),
                               {"type": "Image", "color": "#101820C8", "raycastTarget": False}],
                "children": [{"name": "Text", "components": [full_screen(), text("", font_size, bold, colour)]}]}

    return {"name": "LevelTitle",
            "components": [full_screen(),
                           {"type": "LevelTitle", "names": [level_name(n) for n in range(1, LEVELS + 1)],
                            "title": path + "/Title/Text", "hint": path + "/Hint/Text"}],
            "children": [line("Title", 120, (760, 76), 46, True, "#FFFFFF"),
                         line("Hint", 58, (680, 46), 28, False, "#F2C94C")]}


def hud():
    """The in-game HUD. Corners hold what is read at a glance (time, coins) and what is pressed
    (pause, horn, pedals, the steering controls). The mode buttons, pressed now and then, sit in a
    row under pause and sound: the bottom centre between the thumbs is where the banner advert goes,
    and the pedals stay clear of it on screens of 16:9 and wider. The checkpoint split shows under
    the countdown, the route pointer beside it, the speed over the brake, and the level's title
    over the road as the level starts."""
    return {"name": "GamePlayPanel", "active": True, "components": [full_screen(), {"type": "TiltSteering"}],
            "children": [
        pill("TimerBack", (0.5, 1), (250, 86), (0, -58)),
        {"name": "Timer",
         "components": [rect((0.5, 1), (0.5, 1), (250, 86), (0, -58)), text("00:00", 58),
                        {"type": "Timer", "CounterText": "Canvas/GamePlayPanel/Timer", "minutes": 9, "seconds": 59},
                        {"type": "LowTimeWarning", "background": "Canvas/GamePlayPanel/TimerBack",
                         "tick": "sounds/tick.wav"},
                        {"type": "AudioSource"}]},
        split(),
        route_pointer(),
        pill("CoinsBack", (1, 1), (250, 86), (-150, -58)),
        {"name": "CoinIcon", "components": [rect((1, 1), (1, 1), (62, 62), (-235, -58)),
                                            {"type": "Image", "sprite": "textures/hud/coin.png",
                                             "raycastTarget": False}]},
        {"name": "Coins", "components": [rect((1, 1), (1, 1), (170, 86), (-110, -58)),
                                         text("0", 48, alignment="MiddleLeft")]},
        button("PauseButton", "II", (0, 1), (70, -58), (96, 86), [call("Pause")], colour="#101820B4", font_size=44),
        # Near chase, far chase, bonnet (the C key too).
        button("ViewButton", "View", (0, 1), (300, -58), (110, 86),
               [{"target": "MainCamera", "component": "CameraViews", "call": "CycleView"}], colour="#101820B4",
               font_size=30),
        # Arrows, Wheel, Tilt: the order of the Settings panel's buttons too.
        mode_button("ArrowButton", "Arrows", (87, -148), "Arrows"),
        mode_button("SteeringButton", "Wheel", (227, -148), "Steering"),
        mode_button("TiltButton", "Tilt", (367, -148), "TiltA"),
        button("HornButton", "Horn", (1, 0.5), (-110, 40), (150, 100), [call("Horn")], colour="#8A3B2AD0",
               font_size=32),
        # Puts a stuck vehicle back on the road (the level does it by itself after a few seconds).
        button("ResetButton", "Reset", (1, 0.5), (-110, 150), (150, 80),
               [call("PutBack", component="VehicleReset")], colour="#101820B4", font_size=30),
        steering_wheel(),
        pad("Left", "<", (0, 0), (160, 160), (120, 130), drive_button("Left")),
        pad("Right", ">", (0, 0), (160, 160), (310, 130), drive_button("Right")),
        pad("Brake", "Brake", (1, 0), (140, 190), (-285, 125), drive_button("Brake")),
        pad("Gas", "Gas", (1, 0), (140, 230), (-130, 145), drive_button("Gas")),
        speedometer(),
        level_title(),
    ]}


BANNER_CLEARANCE = 96  # canvas units at the bottom kept for the banner advert (50 dp high on a phone)


def card(name, title, title_colour, lines, buttons, extra=(), buttons_in_a_row=False):
    """A panel: the level dimmed behind a centred card with a title, info lines (and any extra rows,
    each (object, height)) and buttons, the card just tall enough for them and centred in the screen
    above the banner advert's strip, so that the advert never covers it."""
    button_rows = 1 if buttons_in_a_row else len(buttons)
    height = 154 + 60 * len(lines) + sum(h for _, h in extra) + 96 * button_rows
    children = [label("Title", title, (0.5, 0.5), (600, 90), (0, height / 2 - 70), font_size=58,
                      colour=title_colour)]
    y = height / 2 - 150
    for row, row_height in extra:
        row["components"][0]["anchoredPosition"] = [0, y + 30 - row_height / 2]
        children.append(row)
        y -= row_height
    for line_name, line_text in lines:
        children.append(label(line_name, line_text, (0.5, 0.5), (560, 56), (0, y), font_size=36, bold=False))
        y -= 60
    y -= 20
    if buttons_in_a_row:
        width = 190
        for i, b in enumerate(buttons):
            b["components"][0]["anchoredPosition"] = [(i - (len(buttons) - 1) / 2) * (width + 12), y]
            b["components"][0]["sizeDelta"] = [width, 80]
            # The caption's box leaves a margin inside the button, so a long caption ("Main menu")
            # is drawn smaller rather than touching the button's edges.
            b["children"][0]["components"][0]["sizeDelta"] = [width - 32, 80]
            b["children"][0]["components"][1].update({"fontSize": 30, "bestFit": True, "minFontSize": 20})
            children.append(b)
    else:
        for b in buttons:
            b["components"][0]["anchoredPosition"] = [0, y]
            children.append(b)
            y -= 96
    return {"name": name, "active": False,
            "components": [full_screen(), {"type": "Image", "color": "#000000A0"}],
            "children": [{"name": "Card", "components": [rect((0.5, 0.5), (0.5, 0.5), (640, height),
                                                              (0, BANNER_CLEARANCE / 2)),
                                                         {"type": "Image", "color": "#1B2633F2"}],
                          "children": children}]}


def star_row():
    """The level's stars on the level-complete card, under its title: hidden until the run is in."""
    return {"name": "Stars", "active": False, "components": [rect((0.5, 0.5), (0.5, 0.5), (220, 64))],
            "children": [{"name": f"Star{i + 1}", "components": [
                rect((0.5, 0.5), (0.5, 0.5), (60, 60), (-72 + 72 * i, 0)),
                {"type": "Image", "sprite": "textures/menu/star.png", "color": "#FFFFFF38",
                 "preserveAspect": True, "raycastTarget": False}]} for i in range(3)]}


def par_times(n):
    """Level n's three-star and two-star times (content/levels/LevelNN.json); [0, 0] without them."""
    design = os.path.join(ROOT, "content", "levels", f"Level{n:02d}.json")
    if not os.path.exists(design):
        return [0, 0]
    with open(design, encoding="utf-8") as f:
        return json.load(f).get("parTimes", [0, 0])


def panel_button(name, caption, operation, colour="#2F6FB0"):
    return button(name, caption, (0.5, 0.5), (0, 0), (380, 80), [call(operation)], colour=colour)


def sound_toggle():
    """One sound toggle for the HUD and the pause panel: it sits above both, top left."""
    return {"name": "SoundToggle",
            "components": [rect((0, 1), (0, 1), (96, 86), (180, -58)),
                           {"type": "Image", "sprite": "textures/hud/sound_on.png", "color": "#FFFFFF",
                            "preserveAspect": True},
                           {"type": "Toggle", "isOn": True, "onValueChanged": [call("SoundToggle")]}]}


def canvas():
    summary = {"type": "LevelCompleteSummary", "panel": "Canvas/LevelCompletePanel",
               "coinsEarnedText": "Canvas/LevelCompletePanel/Card/CoinsEarned",
               "timeTakenText": "Canvas/LevelCompletePanel/Card/TimeTaken"}
    stars = {"type": "LevelCompleteStars", "panel": "Canvas/LevelCompletePanel",
             "card": "Canvas/LevelCompletePanel/Card",
             "stars": "Canvas/LevelCompletePanel/Card/Stars", "parTimes": [par_times(n) for n in range(1, LEVELS + 1)]}
    return {"name": "Canvas", "components": [{"type": "Canvas"}, summary, stars], "children": [
        hud(),
        card("PausePanel", "Paused", "#FFFFFF", [],
             [panel_button("ResumeButton", "Resume", "Resume", "#2E8B57"),
              panel_button("RestartButton", "Restart", "Restart"),
              panel_button("MainMenuButton", "Main menu", "MainMenu", "#4A5868")]),
        card("LevelCompletePanel", "Level complete!", "#F2C94C",
             [("CoinsEarned", "Coins earned: 0"), ("TimeTaken", "Time: 00:00"), ("BestTime", "")],
             [panel_button("NextButton", "Next", "Next", "#2E8B57"),
              panel_button("RestartButton", "Restart", "Restart"),
              panel_button("MainMenuButton", "Main menu", "MainMenu", "#4A5868")],
             extra=[(star_row(), 64)], buttons_in_a_row=True),
        game_over_card(),
        pill("SoundBack", (0, 1), (96, 86), (180, -58)),
        sound_toggle(),
    ]}


def game_over_card():
    """The game-over panel; its reason line says which of the two ways the level was lost."""
    panel = card("GameOverPanel", "Game over", "#FF6B5A", [("Reason", "Off the route")],
                 [panel_button("RestartButton", "Try again", "Restart", "#2E8B57"),
                  panel_button("MainMenuButton", "Main menu", "MainMenu", "#4A5868")])
    reason = next(c for c in panel["children"][0]["children"] if c["name"] == "Reason")
    reason["components"].append({"type": "GameOverReason", "timer": "Canvas/GamePlayPanel/Timer"})
    return panel


def game_manager():
    return {"name": "GameManager", "components": [{
        "type": "GameManager",
        "spawnPoints": [f"SpawnPoints/Spawn{n}" for n in range(1, LEVELS + 1)],
        "Levels": [f"Levels/Level{n}" for n in range(1, LEVELS + 1)],
        "timerText": [level_limit(n) for n in range(1, LEVELS + 1)],
        "vehicles": [f"Vehicles/Car{n}" for n in range(1, VEHICLES + 1)],
        "pausePanel": "Canvas/PausePanel",
        "levelCompletePanel": "Canvas/LevelCompletePanel",
        "gameOverPanel": "Canvas/GameOverPanel",
        "gamePlayPanel": "Canvas/GamePlayPanel",
        "timerObj": "Canvas/GamePlayPanel/Timer",
        "selectedVehicle": None,
        "coinsText": "Canvas/GamePlayPanel/Coins",
        "sound_Toggle": "Canvas/SoundToggle",
        "toggle_On": "textures/hud/sound_on.png",
        "toggle_Off": "textures/hud/sound_off.png",
        "steeringButton": "Canvas/GamePlayPanel/SteeringButton",
        "arrowButton": "Canvas/GamePlayPanel/ArrowButton",
        "tiltButton": "Canvas/GamePlayPanel/TiltButton",
        "steer": "Canvas/GamePlayPanel/Steer",
        "left": "Canvas/GamePlayPanel/Left",
        "right": "Canvas/GamePlayPanel/Right",
        "impact": "sounds/horn.wav",
    }, {"type": "AudioSource"}, {"type": "BackKey"}, {"type": "VehicleReset"}]}


def scene():
    practice = practice_levels.build()
    slots = [slot(n, practice) for n in range(1, LEVELS + 1)]
    return {"objects": [
        game_manager(),
        {"name": "Levels", "children": [level_object(n, slots[n - 1]) for n in range(1, LEVELS + 1)]},
        {"name": "SpawnPoints", "children": [spawn_marker(n, slots[n - 1]) for n in range(1, LEVELS + 1)]},
        {"name": "Vehicles", "children": [car(n) for n in range(1, VEHICLES + 1)]},
        main_camera(),
        canvas(),
    ]}


def main():
    hud_icons.main()
    path = os.path.join(ROOT, "assets", "scenes", "Game.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
