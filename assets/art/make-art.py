#!/usr/bin/env python3
"""Writes the coach badges (idle and thinking), the home screen's hero picture and the
program's icon (installed as the desktop entry's icon) as ImageMagick vector drawings (*.mvg)
beside this script. Run render-art afterwards."""
import pathlib

GOLD = "#e5c17a"
HERO = "#163c37"
TEAL = "#7cd7b7"
SKIN = "#f0c8a4"
INK = "#203447"
RED = "#b63e50"

SPADE = "path 'M 0,-14 C -6,-6 -14,-2 -14,5 C -14,11 -6,13 -2,8 L -4,15 L 4,15 L 2,8 C 6,13 14,11 14,5 C 14,-2 6,-6 0,-14 Z'"
HEART = "path 'M 0,14 C -8,6 -14,1 -14,-5 C -14,-12 -5,-14 0,-7 C 5,-14 14,-12 14,-5 C 14,1 8,6 0,14 Z'"


def coach(thinking):
    eyes = ("fill '#2b2320' circle 70,78 70,81.5", "fill '#2b2320' circle 90,78 90,81.5")
    if thinking:
        eyes = ("fill '#2b2320' circle 71,75 71,78.5", "fill '#2b2320' circle 91,75 91,78.5")
    mouth = ("stroke '#9a5446' stroke-width 2.5 fill none path 'M 72,94 Q 80,98 88,94'" if thinking
             else "stroke '#9a5446' stroke-width 2.5 fill none path 'M 70,91 Q 80,100 90,91'")
    lines = [
        "viewbox 0 0 160 160",
        f"fill '{HERO}' stroke '{GOLD}' stroke-width 4 circle 80,80 80,6",
        "stroke none",
        # Jacket, shirt collar and bow tie of a card-room host.
        "fill '#24323b' ellipse 80,164 50,40 180,360",
        "fill '#eee9dc' path 'M 66,126 L 80,142 L 94,126 Z'",
        f"fill '{GOLD}' path 'M 72,130 L 80,135 L 88,130 L 88,138 L 80,135 L 72,138 Z'",
        f"fill '{SKIN}' rectangle 72,104 88,126",
        # Head, hair, and the green dealer visor with its gold band.
        "fill '#3a2c26' ellipse 80,74 31,32 0,360",
        f"fill '{SKIN}' ellipse 80,82 26,28 0,360",
        "fill '#3a2c26' path 'M 54,72 C 56,52 104,52 106,72 C 96,62 64,62 54,72 Z'",
        "fill '#2a8f78' path 'M 48,66 C 60,52 100,52 112,66 L 106,70 C 94,60 66,60 54,70 Z'",
        f"stroke '{GOLD}' stroke-width 2 fill none path 'M 52,66 C 64,56 96,56 108,66'",
        "stroke none",
        # Round glasses.
        f"stroke '{INK}' stroke-width 2 fill none circle 70,78 70,86",
        f"stroke '{INK}' stroke-width 2 fill none circle 90,78 90,86",
        f"stroke '{INK}' stroke-width 2 line 78,78 82,78",
        "stroke none",
        *eyes,
        mouth,
        "stroke none",
    ]
    if thinking:
        lines += [
            "fill '#eee9dc' roundrectangle 104,22 150,48 12,12",
            "fill '#eee9dc' circle 104,54 104,58",
            f"fill '{HERO}' circle 116,35 116,38.5",
            f"fill '{HERO}' circle 127,35 127,38.5",
            f"fill '{HERO}' circle 138,35 138,38.5",
        ]
    return lines


def playing_card(cx, cy, angle, suit, color):
    return [
        f"push graphic-context translate {cx},{cy} rotate {angle}",
        "fill '#00000055' roundrectangle -38,-50 42,62 8,8",
        "fill '#f4efe3' stroke '#d5c9ad' stroke-width 2 roundrectangle -40,-56 40,56 8,8",
        "stroke none",
        f"fill '{color}' push graphic-context scale 1.6,1.6 {suit} pop graphic-context",
        f"fill '{color}' push graphic-context translate -26,-38 scale 0.55,0.55 {suit} pop graphic-context",
        "pop graphic-context",
    ]


def chip_stack(cx, cy, count, tint):
    lines = []
    for i in range(count):
        y = cy - 7 * i
        lines += [f"fill '#00000040' ellipse {cx},{y + 5} 24,10 0,360",
                  f"fill '{tint}' ellipse {cx},{y} 24,10 0,360",
                  f"stroke '#e8ddc5' stroke-width 2 fill none ellipse {cx},{y} 16,6 0,360", "stroke none"]
    return lines


def hero():
    lines = [
        "viewbox 0 0 640 300",
        "fill '#08151b' ellipse 320,160 300,120 0,360",
        "fill '#71634a' ellipse 320,160 292,114 0,360",
        "fill '#10342e' ellipse 320,160 284,108 0,360",
        "fill '#1a4a40' ellipse 320,150 220,72 0,360",
        "stroke '#e5c17a40' stroke-width 1.5 fill none ellipse 320,160 272,98 0,360",
        "stroke none",
    ]
    lines += chip_stack(150, 190, 5, "#457e82") + chip_stack(196, 206, 3, "#b28a49")
    lines += chip_stack(478, 196, 4, "#a05e50") + chip_stack(520, 180, 6, "#b28a49")
    lines += playing_card(262, 150, -12, SPADE, INK)
    lines += playing_card(320, 138, 0, HEART, RED)
    lines += playing_card(378, 150, 12, SPADE, INK)
    return lines


def app_icon():
    lines = [
        "viewbox 0 0 256 256",
        f"fill '{HERO}' stroke '{GOLD}' stroke-width 8 roundrectangle 8,8 248,248 48,48",
        "stroke none",
        "fill '#1a4a40' ellipse 128,150 100,64 0,360",
        "push graphic-context translate 26,40 scale 1.3,1.3",
    ]
    lines += playing_card(56, 70, -14, SPADE, INK) + playing_card(104, 62, 10, HEART, RED)
    lines += ["pop graphic-context"]
    lines += chip_stack(196, 196, 4, "#b28a49")
    return lines


here = pathlib.Path(__file__).resolve().parent
for name, body in (("coach-idle", coach(False)), ("coach-thinking", coach(True)), ("home-hero", hero()),
                   ("app-icon", app_icon())):
    (here / f"{name}.mvg").write_text(
        "\n".join([f"# '{name}', generated by make-art.py."] + body) + "\n", encoding="utf-8")
    print(f"{name}.mvg")
