#!/usr/bin/env python3
"""Writes assets/scenes/Game.json, the level scene with placeholder content:
25 level roots, 25 spawn markers and time limits, 10 vehicles, the four panels and the HUD.

Run from anywhere: python3 scripts/make_game_scene.py
"""
import json
import os

LEVELS = 25
VEHICLES = 10


def level_limit(n):
    """Time limit of level n as [minutes, seconds], between 1:00 and 3:45; level 7 is 2:30."""
    if n == 7:
        return [2, 30]
    return [1 + (n % 3), (n * 15) % 60]


def spawn_marker(n):
    return {"name": f"Spawn{n}", "position": [40.0 * n, 2.0 + (n % 4), 0],
            "rotation": [0, 0, 3.0 * n - 40]}


def rect(anchor_min, anchor_max, size, position=(0, 0)):
    return {"type": "RectLayout", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "sizeDelta": list(size), "anchoredPosition": list(position)}


def full_screen():
    return rect((0, 0), (1, 1), (0, 0))


def label(name, text, anchor, size, position=(0, 0), font_size=36):
    return {"name": name, "components": [rect(anchor, anchor, size, position),
                                         {"type": "Text", "text": text, "fontSize": font_size}]}


def button(name, caption, anchor, position, size=(220, 80)):
    return {"name": name,
            "components": [rect(anchor, anchor, size, position), {"type": "Image", "color": "#3A5A80"},
                           {"type": "Button"}],
            "children": [label("Text", caption, (0.5, 0.5), size, font_size=30)]}


def mode_button(name, caption, position):
    """A control-mode button: child 0 is its selected look, child 1 its not-selected look."""
    b = button(name, caption, (1, 0), position, size=(160, 70))
    b["children"] = [
        {"name": "Selected", "active": False,
         "components": [full_screen(), {"type": "Image", "color": "#E0A020"}]},
        {"name": "NotSelected", "components": [full_screen(), {"type": "Image", "color": "#506070"}]},
        label("Text", caption, (0.5, 0.5), (160, 70), font_size=24),
    ]
    return b


def panel(name, title, colour, buttons):
    return {"name": name, "active": False,
            "components": [full_screen(), {"type": "Image", "color": colour}],
            "children": [label("Title", title, (0.5, 1), (900, 120), (0, -120), font_size=64)] + buttons}


def hud():
    h = panel("GamePlayPanel", "", "#00000000", [])
    h["components"][1]["raycastTarget"] = False
    h["children"] = [
        {"name": "Timer",
         "components": [rect((0.5, 1), (0.5, 1), (240, 80), (0, -60)),
                        {"type": "Text", "text": "00:00", "fontSize": 48},
                        {"type": "Timer", "CounterText": "Canvas/GamePlayPanel/Timer",
                         "minutes": 9, "seconds": 59}]},
        label("Coins", "0", (1, 1), (240, 80), (-150, -60), font_size=40),
        {"name": "SoundToggle",
         "components": [rect((0, 1), (0, 1), (90, 90), (80, -60)), {"type": "Image", "color": "#FFFFFF"},
                        {"type": "Toggle", "isOn": True}]},
        button("PauseButton", "Pause", (0, 1), (220, -60), size=(160, 80)),
        mode_button("SteeringButton", "Wheel", (-460, 60)),
        mode_button("ArrowButton", "Arrows", (-290, 60)),
        mode_button("TiltButton", "Tilt", (-120, 60)),
        {"name": "Steer", "components": [rect((0, 0), (0, 0), (260, 260), (180, 180)),
                                         {"type": "Image", "color": "#FFFFFF80"}]},
        {"name": "Left", "components": [rect((0, 0), (0, 0), (150, 150), (120, 120)),
                                        {"type": "Image", "color": "#FFFFFF80"}]},
        {"name": "Right", "components": [rect((0, 0), (0, 0), (150, 150), (300, 120)),
                                         {"type": "Image", "color": "#FFFFFF80"}]},
    ]
    return h


def canvas():
    centre = (0.5, 0.5)
    return {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        hud(),
        panel("PausePanel", "Paused", "#000000B0",
              [button("ResumeButton", "Resume", centre, (0, 100)), button("RestartButton", "Restart", centre, (0, 0)),
               button("MainMenuButton", "Menu", centre, (0, -100))]),
        panel("LevelCompletePanel", "Level complete", "#103010C0",
              [button("NextButton", "Next", centre, (0, 50)), button("MainMenuButton", "Menu", centre, (0, -50))]),
        panel("GameOverPanel", "Game over", "#301010C0",
              [button("RestartButton", "Restart", centre, (0, 50)),
               button("MainMenuButton", "Menu", centre, (0, -50))]),
    ]}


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
        "sound_Toggle": "Canvas/GamePlayPanel/SoundToggle",
        "steeringButton": "Canvas/GamePlayPanel/SteeringButton",
        "arrowButton": "Canvas/GamePlayPanel/ArrowButton",
        "tiltButton": "Canvas/GamePlayPanel/TiltButton",
        "steer": "Canvas/GamePlayPanel/Steer",
        "left": "Canvas/GamePlayPanel/Left",
        "right": "Canvas/GamePlayPanel/Right",
    }]}


def scene():
    return {"objects": [
        game_manager(),
        {"name": "Levels", "children": [
            {"name": f"Level{n}", "active": False, "position": [40.0 * n, 0, 0]} for n in range(1, LEVELS + 1)]},
        {"name": "SpawnPoints", "position": [0, 1, 0],
         "children": [spawn_marker(n) for n in range(1, LEVELS + 1)]},
        {"name": "Vehicles", "children": [
            {"name": f"Car{n}", "active": False, "position": [-10.0 * n, 5, 0]} for n in range(1, VEHICLES + 1)]},
        canvas(),
    ]}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(root, "assets", "scenes", "Game.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
