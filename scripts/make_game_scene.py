#!/usr/bin/env python3
"""Writes assets/scenes/Game.json, the level scene: 25 level roots, 25 spawn markers and time
limits, 10 vehicles, the HUD, the pause, level-complete and game-over panels; and the HUD's icons.

Run from anywhere: python3 scripts/make_game_scene.py
"""
import json
import os

import hud_icons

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
    size = (150, 64)
    return {"name": name,
            "components": [rect((0.5, 0), (0.5, 0), size, position), {"type": "Image", "color": "#00000000"},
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


def pad(name, caption, anchor, size, position, active=True):
    """A see-through on-screen driving control; the vehicle package reads presses on it."""
    return {"name": name, "active": active,
            "components": [rect(anchor, anchor, size, position), {"type": "Image", "color": "#FFFFFF40"}],
            "children": [label("Text", caption, (0.5, 0.5), size, font_size=min(34, int(min(size) * 0.3)))]}


def hud():
    """The in-game HUD. Corners hold what is read at a glance (time, coins) and what is pressed
    (pause, horn, pedals, the steering controls); the mode buttons sit bottom centre, clear of
    the thumbs."""
    return {"name": "GamePlayPanel", "active": True, "components": [full_screen()], "children": [
        pill("TimerBack", (0.5, 1), (250, 86), (0, -58)),
        {"name": "Timer",
         "components": [rect((0.5, 1), (0.5, 1), (250, 86), (0, -58)), text("00:00", 58),
                        {"type": "Timer", "CounterText": "Canvas/GamePlayPanel/Timer", "minutes": 9, "seconds": 59}]},
        pill("CoinsBack", (1, 1), (250, 86), (-150, -58)),
        {"name": "CoinIcon", "components": [rect((1, 1), (1, 1), (62, 62), (-235, -58)),
                                            {"type": "Image", "sprite": "textures/hud/coin.png",
                                             "raycastTarget": False}]},
        {"name": "Coins", "components": [rect((1, 1), (1, 1), (170, 86), (-110, -58)),
                                         text("0", 48, alignment="MiddleLeft")]},
        button("PauseButton", "II", (0, 1), (70, -58), (96, 86), [call("Pause")], colour="#101820B4", font_size=44),
        mode_button("SteeringButton", "Wheel", (-170, 48), "Steering"),
        mode_button("ArrowButton", "Arrows", (0, 48), "Arrows"),
        mode_button("TiltButton", "Tilt", (170, 48), "TiltA"),
        pad("Steer", "Wheel", (0, 0), (280, 280), (190, 190), active=False),
        pad("Left", "<", (0, 0), (160, 160), (120, 130)),
        pad("Right", ">", (0, 0), (160, 160), (310, 130)),
        pad("Brake", "Brake", (1, 0), (140, 190), (-320, 125)),
        pad("Gas", "Gas", (1, 0), (140, 230), (-140, 145)),
    ]}


def card(name, title, title_colour, lines, buttons, height):
    """A panel: the level dimmed behind a centred card with a title, info lines and buttons."""
    children = [label("Title", title, (0.5, 0.5), (600, 90), (0, height / 2 - 70), font_size=58,
                      colour=title_colour)]
    y = height / 2 - 150
    for line_name, line_text in lines:
        children.append(label(line_name, line_text, (0.5, 0.5), (560, 56), (0, y), font_size=36, bold=False))
        y -= 60
    y -= 20
    for b in buttons:
        b["components"][0]["anchoredPosition"] = [0, y]
        children.append(b)
        y -= 96
    return {"name": name, "active": False,
            "components": [full_screen(), {"type": "Image", "color": "#000000A0"}],
            "children": [{"name": "Card", "components": [rect((0.5, 0.5), (0.5, 0.5), (640, height)),
                                                         {"type": "Image", "color": "#1B2633F2"}],
                          "children": children}]}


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
    return {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        hud(),
        card("PausePanel", "Paused", "#FFFFFF", [],
             [panel_button("ResumeButton", "Resume", "Resume", "#2E8B57"),
              panel_button("RestartButton", "Restart", "Restart"),
              panel_button("MainMenuButton", "Main menu", "MainMenu", "#4A5868")], 470),
        card("LevelCompletePanel", "Level complete!", "#F2C94C",
             [("CoinsEarned", "Coins earned: 0"), ("TimeTaken", "Time: 00:00")],
             [panel_button("NextButton", "Next", "Next", "#2E8B57"),
              panel_button("RestartButton", "Restart", "Restart"),
              panel_button("MainMenuButton", "Main menu", "MainMenu", "#4A5868")], 600),
        card("GameOverPanel", "Game over", "#FF6B5A", [("Reason", "Out of time or off the route")],
             [panel_button("RestartButton", "Try again", "Restart", "#2E8B57"),
              panel_button("MainMenuButton", "Main menu", "MainMenu", "#4A5868")], 440),
        sound_toggle(),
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
        "sound_Toggle": "Canvas/SoundToggle",
        "toggle_On": "textures/hud/sound_on.png",
        "toggle_Off": "textures/hud/sound_off.png",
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
    hud_icons.main()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(root, "assets", "scenes", "Game.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
