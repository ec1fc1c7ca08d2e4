#!/usr/bin/env python3
"""Writes content/levels/level11.json ... level24.json, the levels built around obstacles.

The arena, background and level record follow levels 1-10 (content/LEVELS.md); each level adds nets with
figures, balls and its obstacles. Values and the reasons for them: content/LEVELS.md, "Obstacle levels".
Run from the repository root:  python3 tools/levels/obstacle_levels.py
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
BG = ["materials/bg_sunset.json", "materials/bg_mint.json", "materials/bg_lilac.json"]
SOLID = {"friction": 0, "bounciness": 1}


def box(name, layer, pos, scale, material=None, rot=None, collider=True, extra=None, children=None):
    o = {"name": name, "transform": {"position": pos, "scale": scale}, "components": []}
    if layer:
        o["layer"] = layer
    if rot is not None:
        o["transform"]["rotation"] = rot
    if collider:
        o["components"].append({"type": "BoxCollider", "size": [1, 1, 1], "material": SOLID})
    if material:
        o["components"].append({"type": "MeshRenderer", "mesh": "cube", "materials": [material]})
    o["components"] += extra or []
    if children:
        o["children"] = children
    return o


def arena():
    walls = [
        box("WallLeft", "Walls", [-32, 11, 0], [2, 120, 8], "materials/wall.json"),
        box("WallRight", "Walls", [32, 11, 0], [2, 120, 8], "materials/wall.json"),
        box("Ceiling", "Walls", [0, 67.5, 0], [66, 2, 8], "materials/wall.json"),
        box("PaneFront", "Walls", [0, 11, -4.5], [66, 120, 1]),
        box("PaneBack", "Walls", [0, 11, 4.5], [66, 120, 1]),
        box("RagdollCatch", "RagdollFloor", [0, -42, 0], [62, 1, 8]),
    ]
    return {"name": "Arena", "children": walls}


def net(name, x, y, width=12):
    return box(name, "RagdollFloor", [x, y, 0], [width, 0.6, 8], "materials/net.json")


class Level:
    def __init__(self, number):
        self.name = "Level%02d" % number
        self.number = number
        self.obstacles = []
        self.zones = []
        self.enemies, self.minions, self.balls = [], [], []
        self.damage = 0

    def path(self, *parts):
        return "/".join((self.name,) + parts)

    def enemy(self, x, y, health, rewards=15, size=1):
        name = "Enemy%d" % (len(self.enemies) + 1)
        self.zones.append({"name": name, "transform": {"position": [x, y + 6, 0]}, "components": [
            {"type": "SpawnZoneForEnemy", "unitPrefabName": "Enemy", "size": size, "health": health,
             "rewards": rewards}]})
        self.enemies.append(self.path("Zones", name))
        self.damage += health

    def minion(self, x, y, health=20, rewards=3):
        name = "Minion%d" % (len(self.minions) + 1)
        self.zones.append({"name": name, "transform": {"position": [x, y + 5, 0]}, "components": [
            {"type": "SpawnZoneForEnemy", "unitPrefabName": "Minion", "size": 0.8, "health": health,
             "rewards": rewards}]})
        self.minions.append(self.path("Zones", name))

    def ball(self, x, y, damage=25):
        name = "Ball%d" % (len(self.balls) + 1)
        self.zones.append({"name": name, "transform": {"position": [x, y, 0]}, "components": [
            {"type": "SpawnZoneForPlayer", "unitPrefabName": "Ball", "size": 1, "damagePower": damage}]})
        self.balls.append(self.path("Zones", name))

    # --- obstacles -----------------------------------------------------------------------------------
    def flipper(self, side, y, length=9, tilt=25):
        """A bar hinged at the wall (side -1 left, +1 right), resting `tilt` degrees down towards the
        middle and swinging 45 degrees up while the player holds."""
        name = "Flipper%s%d" % ("Left" if side < 0 else "Right", len(self.obstacles))
        pivot_x = side * 30.5
        a = math.radians(tilt)
        cx = pivot_x - side * math.cos(a) * length / 2
        cy = y - math.sin(a) * length / 2
        self.obstacles.append({
            "name": name, "layer": "Obstacle",
            "transform": {"position": [round(cx, 3), round(cy, 3), 0], "rotation": [0, 0, side * tilt],
                          "scale": [length, 1.2, 2]},
            "components": [
                {"type": "Rigidbody", "mass": 4, "useGravity": False, "angularDrag": 0},
                {"type": "BoxCollider", "size": [1, 1, 1], "material": SOLID},
                {"type": "MeshRenderer", "mesh": "cube", "materials": ["materials/flipper.json"]},
                {"type": "HingeJoint", "anchor": [side * 0.5, 0, 0], "axis": [0, 0, -side], "useSpring": True,
                 "spring": {"spring": 20000, "damper": 150, "targetPosition": 0}, "useLimits": True,
                 "limits": {"min": 0, "max": 45}},
                {"type": "Flipper", "restPosition": 0, "pressedPosition": 45, "flipperDamper": 150,
                 "isVibroListener": side < 0},
            ]})

    def press(self, x, y, open_gap=14, time1=0.5, time2=1.0):
        """Two jaws 4 wide closing sideways to a 1-unit gap around (x, y)."""
        name = "Press%d" % len(self.obstacles)
        base = self.path("Obstacles", name)
        jaws = []
        for i, side in ((1, -1), (2, 1)):
            jaws.append(box("Jaw%d" % i, "Obstacle", [x + side * (open_gap / 2 + 2), y, 0], [4, 3, 6],
                            "materials/press.json",
                            extra=[{"type": "Rigidbody", "isKinematic": True}],
                            children=[{"name": "Trigger", "layer": "Obstacle",
                                       "transform": {"scale": [1.3, 1.4, 1.2]},
                                       "components": [
                                           {"type": "BoxCollider", "size": [1, 1, 1], "isTrigger": True},
                                           {"type": "PressDamageCollider", "Owner": base}]}]))
            jaws.append({"name": "Dest%d" % i, "transform": {"position": [x + side * 2.5, y, 0]}})
        self.obstacles.append({
            "name": name, "transform": {"position": [x, y, 0]},
            "components": [{"type": "Press", "cube1": base + "/Jaw1", "cube1Trigger": base + "/Jaw1/Trigger",
                            "dest1": base + "/Dest1", "cube2": base + "/Jaw2",
                            "cube2Trigger": base + "/Jaw2/Trigger", "dest2": base + "/Dest2",
                            "time1": time1, "time2": time2, "damage": 15}],
            "children": jaws})

    def mover(self, a, b, size=(10, 1.2), time=2.5, ease="InOutSine"):
        """A ledge shuttling from a to b and back."""
        name = "Mover%d" % len(self.obstacles)
        base = self.path("Obstacles", name)
        self.obstacles.append({
            "name": name, "transform": {"position": [a[0], a[1], 0]},
            "components": [{"type": "Mover", "moveGO": base + "/Ledge", "dest": base + "/Far", "time1": time,
                            "time2": time, "easeType": ease}],
            "children": [
                box("Ledge", "Obstacle", [0, 0, 0], [size[0], size[1], 6], "materials/mover.json",
                    extra=[{"type": "Rigidbody", "isKinematic": True}]),
                {"name": "Far", "transform": {"position": [b[0] - a[0], b[1] - a[1], 0]}},
            ]})

    def rotator(self, x, y, length=12, speed=70):
        """A bar spinning about z at `speed` degrees per second."""
        self.obstacles.append(box("Rotator%d" % len(self.obstacles), "Obstacle", [x, y, 0], [length, 1.2, 4],
                                  "materials/rotator.json",
                                  extra=[{"type": "Rigidbody", "isKinematic": True},
                                         {"type": "Rotator", "rotationSpeed": [0, 0, speed]}]))

    def lit(self, x, y, hp=-1, radius=2.5, block=None):
        """A round bumper (hp < 0, only lights up) or, with `block` (w, h), a breakable block."""
        name = ("Block%d" if block else "Bumper%d") % len(self.obstacles)
        base = self.path("Obstacles", name)
        if block:
            scale, shape, trig = [block[0], block[1], 6], "cube", {"type": "BoxCollider", "size": [1, 1, 1],
                                                                    "isTrigger": True}
            collider = {"type": "BoxCollider", "size": [1, 1, 1], "material": SOLID}
            trig_scale = [1 + 1.2 / block[0], 1 + 1.2 / block[1], 1.1]
            mats = ["materials/breakable.json"]
        else:
            scale, shape = [radius * 2] * 3, "sphere"
            collider = {"type": "SphereCollider", "radius": 0.5, "material": SOLID}
            trig = {"type": "SphereCollider", "radius": 0.5, "isTrigger": True}
            trig_scale = [1.25, 1.25, 1.25]
            mats = ["materials/bumper.json"]
        self.obstacles.append({
            "name": name, "layer": "Obstacle", "transform": {"position": [x, y, 0], "scale": scale},
            "components": [collider,
                           {"type": "LightUpObject", "lightUpMat": "materials/bumper_glow.json",
                            "meshRenderers": [base + "/Mesh"], "HP": hp, "_time": 0.2, "_distance": 0.1}],
            "children": [
                {"name": "Mesh", "components": [{"type": "MeshRenderer", "mesh": shape, "materials": mats}]},
                {"name": "Trigger", "layer": "Obstacle", "transform": {"scale": trig_scale},
                 "components": [trig, {"type": "PlayerDamageCollider", "owner": base, "useDefaultDamage": True}]},
            ]})

    def write(self):
        root = {
            "name": self.name,
            "components": [
                {"type": "LevelInfo", "damageToWin": self.damage, "playerSpawnZones": self.balls,
                 "enemySpawnZones": self.enemies, "minionSpawnZones": self.minions},
                {"type": "ArenaGravity", "gravity": [0, -30, 0]},
                {"type": "LevelTemplate", "_bgMeshRenderer": self.path("Background"), "_bgMaterials": BG},
            ],
            "children": [
                {"name": "Background", "transform": {"position": [0, 11, 30], "scale": [90, 140, 1]},
                 "components": [{"type": "MeshRenderer", "mesh": "quad", "materials": [BG[self.number % 3]]}]},
                arena(),
                {"name": "Obstacles", "children": self.nets + self.obstacles},
                {"name": "Zones", "children": self.zones},
            ],
        }
        out = os.path.join(ROOT, "content", "levels", "level%02d.json" % self.number)
        with open(out, "w") as f:
            json.dump(root, f, indent=2)
            f.write("\n")

    nets = []


def make(number, build):
    lv = Level(number)
    lv.nets = []
    build(lv)
    lv.write()


def L11(lv):  # flippers: figures up the sides, flippers send wide balls back to them
    lv.nets += [net("NetLeft", -18, 22), net("NetRight", 18, 22)]
    lv.enemy(-18, 22, 40)
    lv.enemy(18, 22, 40)
    lv.flipper(-1, 6)
    lv.flipper(1, 6)
    lv.ball(0, 0)
    lv.ball(6, 32)
    lv.ball(-6, 46)


def L12(lv):  # a press on the centre path
    lv.nets += [net("NetCenter", 0, 26, 14)]
    lv.enemy(0, 26, 50)
    lv.press(0, 6)
    lv.ball(-6, 0)
    lv.ball(6, 36)


def L13(lv):  # a mover under the figure
    lv.nets += [net("NetCenter", 0, 24, 14)]
    lv.enemy(0, 24, 50)
    lv.mover((-16, 10), (16, 10))
    lv.ball(0, -4)


def L14(lv):  # a rotator above and between the figures, turning passing balls back down
    lv.nets += [net("NetLeft", -17, 24), net("NetRight", 17, 24)]
    lv.enemy(-17, 24, 50)
    lv.enemy(17, 24, 50)
    lv.rotator(0, 38, 10, 70)
    lv.ball(-8, 0)
    lv.ball(8, 36)
    lv.ball(0, 50)


def L15(lv):  # bumpers that light up, beside and above the figure
    lv.nets += [net("NetCenter", 0, 28, 14)]
    lv.enemy(0, 28, 75)
    lv.lit(-13, 40)
    lv.lit(13, 40)
    lv.lit(0, 54, radius=2)
    lv.ball(-6, 0)
    lv.ball(6, 32)
    lv.ball(-8, 50)


def L16(lv):  # breakable blocks shield the figures
    lv.nets += [net("NetLeft", -16, 22), net("NetRight", 16, 22)]
    lv.enemy(-16, 22, 40)
    lv.enemy(16, 22, 40)
    lv.lit(-16, 16, hp=2, block=(8, 1.6))
    lv.lit(16, 16, hp=2, block=(8, 1.6))
    lv.ball(0, 0)
    lv.ball(6, 36)


def L17(lv):  # flippers and a bumper above the middle
    lv.nets += [net("NetLeft", -17, 26), net("NetRight", 17, 26)]
    lv.enemy(-17, 26, 45)
    lv.enemy(17, 26, 45)
    lv.flipper(-1, 6)
    lv.flipper(1, 6)
    lv.lit(0, 44)
    lv.ball(-4, 0)
    lv.ball(6, 32)
    lv.ball(0, 48)
    lv.ball(-8, 56)


def L18(lv):  # a mover and a press
    lv.nets += [net("NetLeft", -16, 26), net("NetRight", 16, 26)]
    lv.enemy(-16, 26, 55)
    lv.enemy(16, 26, 55)
    lv.press(0, 4)
    lv.mover((-20, 16), (20, 16), size=(8, 1.2), time=3)
    lv.ball(-8, 0)
    lv.ball(8, 30)
    lv.ball(0, 48)
    lv.ball(-6, 56)


def L19(lv):  # a rotator and breakable blocks
    lv.nets += [net("NetLeft", -18, 24), net("NetRight", 18, 24)]
    lv.enemy(-18, 24, 45)
    lv.enemy(18, 24, 45)
    lv.rotator(0, 38, 12, 60)
    lv.lit(-18, 18, hp=2, block=(7, 1.6))
    lv.lit(18, 18, hp=2, block=(7, 1.6))
    lv.ball(0, -4)
    lv.ball(6, 30)
    lv.ball(-6, 48)


def L20(lv):  # flippers and a mover shuttling above the figures
    lv.nets += [net("NetLeft", -18, 26), net("NetCenter", 0, 30, 10), net("NetRight", 18, 26)]
    lv.enemy(-18, 26, 50)
    lv.enemy(18, 26, 50)
    lv.minion(0, 30)
    lv.flipper(-1, 6)
    lv.flipper(1, 6)
    lv.mover((-14, 42), (14, 42), size=(8, 1.2), time=2.5)
    lv.ball(-4, 0)
    lv.ball(4, 32)
    lv.ball(0, 48)


def L21(lv):  # a press and a rotator
    lv.nets += [net("NetLeft", -17, 28), net("NetRight", 17, 28)]
    lv.enemy(-17, 28, 45)
    lv.enemy(17, 28, 45)
    lv.press(0, 2)
    lv.rotator(0, 16, 10, -80)
    lv.ball(-8, 0)
    lv.ball(8, 30)


def L22(lv):  # a mover and bumpers
    lv.nets += [net("NetLeft", -16, 28), net("NetRight", 16, 28)]
    lv.enemy(-16, 28, 55)
    lv.enemy(16, 28, 55)
    lv.mover((-18, 8), (18, 8), size=(8, 1.2), time=3)
    lv.lit(-22, 16)
    lv.lit(22, 16)
    lv.ball(0, 0)
    lv.ball(6, 30)
    lv.ball(0, 48)


def L23(lv):  # a press under a rotator, three figures
    lv.nets += [net("NetLeft", -18, 28), net("NetCenter", 0, 32, 10), net("NetRight", 18, 28)]
    lv.enemy(-18, 28, 60)
    lv.enemy(0, 32, 60)
    lv.enemy(18, 28, 60)
    lv.press(0, 4)
    lv.rotator(0, 18, 10, 60)
    lv.ball(-6, 0)
    lv.ball(6, 30)
    lv.ball(0, 48)
    lv.ball(-12, 56)


def L24(lv):  # the finale: mover, rotator, bumper and breakable block
    lv.nets += [net("NetLeft", -18, 30), net("NetCenter", 0, 34, 10), net("NetRight", 18, 30)]
    lv.enemy(-18, 30, 55)
    lv.enemy(0, 34, 75, rewards=25, size=1.2)
    lv.enemy(18, 30, 55)
    lv.minion(-18, 30)
    lv.mover((-14, 8), (14, 8), size=(8, 1.2), time=3)
    lv.rotator(0, 20, 10, 60)
    lv.lit(-24, 18, hp=3, block=(6, 1.6))
    lv.lit(24, 18)
    lv.ball(-6, 0)
    lv.ball(6, 30)
    lv.ball(0, 45)
    lv.ball(-10, 52)
    lv.ball(12, 58)


if __name__ == "__main__":
    for n, f in [(11, L11), (12, L12), (13, L13), (14, L14), (15, L15), (16, L16), (17, L17), (18, L18),
                 (19, L19), (20, L20), (21, L21), (22, L22), (23, L23), (24, L24)]:
        make(n, f)
