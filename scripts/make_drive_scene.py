#!/usr/bin/env python3
"""Writes the Drive test scene (assets/scenes/Drive.json) and the test truck it places
(assets/vehicles/TestTruck.json): the ground of make_drive_terrain.py with a ramp, a jump, a
pond and a trigger box round a flat start pad, one vehicle and the driving camera."""
import json
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import make_drive_terrain as terrain  # noqa: E402

ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"


def mesh(shape, color, **fields):
    return dict({"type": "MeshRenderer", "shape": shape, "color": color}, **fields)


def wheel(name, x, y, z):
    return {"name": name, "position": [x, y, z], "children": [
        {"name": "Tyre", "rotation": [0, 0, 90],
         "components": [mesh("Cylinder", "#262626", radius=0.42, height=0.36, segments=18)]},
        {"name": "Hub", "position": [0.19 if x > 0 else -0.19, 0, 0], "rotation": [0, 0, 90],
         "components": [mesh("Cylinder", "#b8b8b8", radius=0.2, height=0.02, segments=12)]}]}


def axle(z, steered, driven):
    return {"z": z, "halfTrack": 0.82, "height": 0.05, "wheelRadius": 0.42, "suspensionTravel": 0.32,
            "stiffness": 32000, "damping": 3200, "reboundDamping": 7000, "grip": 1.2, "lateralGrip": 1.35, "slipVelocity": 0.6,
            "antiRoll": 9000, "steered": steered, "driven": driven}


def truck():
    return {"objects": [{
        "name": "TestTruck", "tag": "Player",
        "components": [
            {"type": "BoxCollider", "size": [1.8, 0.7, 4.0], "center": [0, 0.5, 0]},
            {"type": "Rigidbody", "mass": 1300, "centerOfMass": [0, 0.1, 0.05], "angularDrag": 0.1},
            {"type": "Vehicle", "front": axle(1.35, True, True), "rear": axle(-1.3, False, True),
             "powertrain": {"maxTorque": 420, "gears": [3.3, 2.1, 1.5, 1.1, 0.88], "finalDrive": 3.8,
                            "topSpeed": 130, "reverseTopSpeed": 28},
             "brakeTorque": 3400, "handbrakeTorque": 2600, "maxSteerAngle": 33, "highSpeedSteerAngle": 9,
             "airControl": 2.2, "selfRightDelay": 3,
             "wheelModels": ["TestTruck/WheelFL", "TestTruck/WheelFR", "TestTruck/WheelRL", "TestTruck/WheelRR"],
             "readPlayerInput": True},
            {"type": "VehicleAudio", "engineSound": "sounds/engine_loop.wav", "skidSound": "sounds/skid_loop.wav",
             "landingSound": "sounds/landing_thump.wav"}],
        "children": [
            {"name": "Body", "position": [0, 0.5, 0], "components": [mesh("Box", "#2e7d32", size=[1.8, 0.7, 4.0])]},
            {"name": "Cabin", "position": [0, 1.15, -0.35],
             "components": [mesh("Box", "#a7c7dc", size=[1.6, 0.6, 1.9])]},
            {"name": "Bar", "position": [0, 1.5, -1.6], "components": [mesh("Box", "#222222", size=[1.7, 0.08, 0.08])]},
            {"name": "LightL", "position": [-0.6, 0.6, 2.01],
             "components": [mesh("Box", "#fff4c0", size=[0.3, 0.15, 0.03], unlit=True)]},
            {"name": "LightR", "position": [0.6, 0.6, 2.01],
             "components": [mesh("Box", "#fff4c0", size=[0.3, 0.15, 0.03], unlit=True)]},
            wheel("WheelFL", -0.82, -0.2, 1.35), wheel("WheelFR", 0.82, -0.2, 1.35),
            wheel("WheelRL", -0.82, -0.2, -1.3), wheel("WheelRR", 0.82, -0.2, -1.3)]}]}


def ground(x, z):
    return terrain.height(x, z)


def scene():
    pad = ground(150, 150)
    pond_x, pond_z = 215.0, 95.0
    water = min(ground(pond_x + 34 * math.cos(a / 8 * math.pi), pond_z + 34 * math.sin(a / 8 * math.pi))
                for a in range(16)) - 1.2
    objects = [
        {"name": "Sun", "rotation": [45, 150, 0], "components": [
            {"type": "Light", "color": [1.0, 0.95, 0.86], "intensity": 1.05, "ambientColor": [0.62, 0.7, 0.82],
             "ambientIntensity": 0.55}]},
        {"name": "Haze", "components": [{"type": "Fog", "start": 80, "end": 380, "matchSky": True}]},
        {"name": "Ground", "components": [
            {"type": "Terrain", "heightmap": "terrain/Drive.png", "sizeX": terrain.EXTENT, "sizeZ": terrain.EXTENT,
             "heightScale": terrain.HEIGHT_SCALE},
            {"type": "TerrainCollider", "material": {"friction": 0.9}}]},
        # A ramp straight ahead of the start, and a kicker for jumps to the west.
        {"name": "Ramp", "position": [150, pad + 0.75, 176], "components": [
            mesh("Wedge", "#8d6e63", size=[5, 1.5, 10]), {"type": "MeshCollider"}]},
        {"name": "Jump", "position": [122, pad + 1.1, 150], "rotation": [0, -90, 0], "components": [
            mesh("Wedge", "#a1887f", size=[6, 2.2, 8]), {"type": "MeshCollider"}]},
        {"name": "Water", "position": [pond_x, water, pond_z], "components": [
            mesh("Plane", "#3f7fbf80", size=[70, 0, 70], transparent=True, castShadows=False)]},
        {"name": "TriggerBox", "position": [150, pad + 1.5, 124], "components": [
            mesh("Box", "#ffd54f60", size=[10, 3, 3], transparent=True, castShadows=False, unlit=True),
            {"type": "BoxCollider", "size": [10, 3, 3], "isTrigger": True}]},
        {"include": "vehicles/TestTruck.json", "position": [150, pad + 1.0, 150],
         "components": [{"type": "DrivingTelemetry", "interval": 0.5}]},
        {"name": "Camera", "position": [150, pad + 4, 142], "components": [
            {"type": "Camera", "fieldOfView": 58, "nearClip": 0.3, "farClip": 800},
            {"type": "DrivingCamera", "target": "TestTruck", "followSharpness": 8}]},
    ]
    return {"objects": objects}


def write(path, data):
    path.write_text(json.dumps(data, indent=1) + "\n")
    print(f"wrote {path}")


if __name__ == "__main__":
    (ASSETS / "vehicles").mkdir(exist_ok=True)
    write(ASSETS / "vehicles" / "TestTruck.json", truck())
    write(ASSETS / "scenes" / "Drive.json", scene())
