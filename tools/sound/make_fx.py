#!/usr/bin/env python3
"""Makes the game's sound effects with sox, from the parameters below, and writes the bank that names them.

Every effect is a list of layers. A layer is one sox "synth" voice with its own effects chain, started after a
delay and mixed at a gain; the layers of an effect are mixed, levelled to the same peak and written as canonical
16-bit PCM mono WAV (a 16-byte "fmt " chunk directly followed by "data"), the only layout the game reads.

sox runs in repeatable mode (-R: its noise generators start from a fixed seed) and without dither (-D), so the
same parameters and the same sox give the same bytes.

    python3 tools/sound/make_fx.py                 # remakes GameResources/sound/fx/ and fx.soundbank
    python3 tools/sound/make_fx.py --out DIR       # writes DIR/fx/*.wav and DIR/fx.soundbank instead
"""
import argparse
import concurrent.futures
import math
import os
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field

LAYER_RATE = 44100
OUTPUT_RATE = 22050
PEAK_DB = -3.0
SOX_VERSION = "SoX v14.4.2"


@dataclass
class Layer:
    synth: str          # the arguments of sox's synth effect: "LENGTH TYPE FREQ[:FREQ2]"
    effects: str = ""   # sox effects applied to this voice
    at: float = 0.0     # seconds of silence before it starts
    gain: float = 1.0   # linear mix gain


@dataclass
class Effect:
    name: str           # the sound's name in the bank
    file: str           # file name without folder, lower case
    layers: list = field(default_factory=list)
    post: str = ""      # effects on the mix (before levelling)


# ----------------------------------------------------------------------------------------------------------------
# Voices used by several effects.

def ping(freq, length, at=0.0, gain=1.0):
    """A struck metal or glass partial: sine with a fast logarithmic decay."""
    return Layer(f"{length} sine {freq}", f"fade l 0.002 {length} {length - 0.003:.3f}", at, gain)


def chime(freq, length, at=0.0, gain=1.0):
    """A bell-like note: fundamental plus an inharmonic partial."""
    return [ping(freq, length, at, gain), ping(round(freq * 2.76, 1), length * 0.5, at, gain * 0.35)]


def pluck(freq, length, at=0.0, gain=1.0, effects=""):
    return Layer(f"{length} pluck {freq}", f"fade l 0 {length} {length * 0.5:.3f} {effects}".strip(), at, gain)


def thud(length=0.25, cutoff=250, at=0.0, gain=1.0):
    """Something heavy meeting wood or stone: low-passed brown noise with a sharp attack."""
    return Layer(f"{length} brownnoise", f"lowpass {cutoff} lowpass {cutoff} fade l 0.003 {length} {length - 0.004:.3f}",
                 at, gain)


def knock(freq=90, length=0.2, at=0.0, gain=1.0):
    """The body of a thud: a short low sine dropping in pitch."""
    return Layer(f"{length} sine {freq}:{int(freq * 0.6)}", f"fade l 0.002 {length} {length - 0.003:.3f}", at, gain)


def click(at=0.0, gain=1.0, centre=3000, length=0.012):
    return Layer(f"{length} whitenoise", f"bandpass {centre} 1.5q fade l 0 {length} {length - 0.001:.3f}", at, gain)


def whoosh(length, low, high, at=0.0, gain=1.0, width="1.2q"):
    """Air moved quickly: pink noise through a band-pass, shaped as a swell; the sweep comes from a sine
    riding along at the band's centre, quiet enough to read as a pitch in the air."""
    return [
        Layer(f"{length} pinknoise", f"bandpass {(low + high) // 2} {width} fade h {length * 0.45:.3f} {length} "
              f"{length * 0.5:.3f}", at, gain),
        Layer(f"{length} sine {low}:{high}", f"fade h {length * 0.45:.3f} {length} {length * 0.5:.3f}", at,
              gain * 0.12),
    ]


def creak(length, start, end, at=0.0, gain=1.0, rate=24):
    """A wooden hinge: a buzzing sawtooth gliding in pitch, chopped by a fast tremolo, through a wood-like band."""
    return Layer(f"{length} sawtooth {start}:{end}",
                 f"tremolo {rate} 85 bandpass 900 1.5q bandpass 1400 2q fade q 0.03 {length} {length * 0.3:.3f}",
                 at, gain)


def step(at, gain=1.0):
    return [thud(0.09, 400, at, gain), click(at, gain * 0.25, 1500, 0.02)]


def growl(length, start, end, at=0.0, gain=1.0, rate=30, vowel=500):
    """A creature's voice: a rough sawtooth gliding in pitch through a vowel-like band, with grit."""
    return Layer(f"{length} sawtooth {start}:{end}",
                 f"tremolo {rate} 60 overdrive 12 bandpass {vowel} 1.2q lowpass 2500 "
                 f"fade q 0.04 {length} {length * 0.4:.3f}", at, gain)


def syllable(freq, at, vowel_a, vowel_b, length=0.16, gain=1.0):
    """One 'ha' of a laugh: a buzzing glottal source with two formants and a breathy onset."""
    return [
        Layer(f"{length} sawtooth {freq}:{freq * 0.9:.0f}",
              f"bandpass {vowel_a} 4q bandpass {vowel_a} 3q fade q 0.02 {length} {length * 0.6:.3f}", at, gain),
        Layer(f"{length} sawtooth {freq}:{freq * 0.9:.0f}",
              f"bandpass {vowel_b} 5q fade q 0.02 {length} {length * 0.6:.3f}", at, gain * 0.6),
        Layer(f"{length * 0.5:.3f} whitenoise", f"bandpass 1200 1q fade q 0.01 {length * 0.5:.3f} 0.05", at,
              gain * 0.15),
    ]


def sparkle(start, count, spacing, base, at=0.0, gain=0.5):
    """Glittering high pings climbing a pentatonic run."""
    steps = [1.0, 1.125, 1.25, 1.5, 1.667, 2.0, 2.25, 2.5]
    return [ping(round(base * steps[i % len(steps)] * (2 if i >= len(steps) else 1), 1), 0.25, at + start + i * spacing,
                 gain) for i in range(count)]


def flatten(*parts):
    layers = []
    for part in parts:
        if isinstance(part, list):
            layers.extend(flatten(*part))
        else:
            layers.append(part)
    return layers


def fx(name, file, *parts, post=""):
    return Effect(name, file, flatten(*parts), post)


# ----------------------------------------------------------------------------------------------------------------
# The effects. Names are the ones the game plays; file names are ours.

def monster_death(index, start, end, length, vowel, rate):
    return fx(f"monster_dying_{index}", f"monster_dying_{index}.wav",
              growl(length, start, end, 0.0, 1.0, rate, vowel),
              growl(length * 0.8, start * 1.5, end * 1.2, 0.05, 0.4, rate + 7, vowel * 1.8),
              thud(0.3, 200, length * 0.85, 0.7),
              post="pad 0 0.2 reverb 25 50 40")


EFFECTS = [
    # Doors, chests and other things of the floor.
    fx("ingame_door_open", "door_open.wav", creak(0.55, 150, 105, 0.0, 1.0, 26), creak(0.3, 210, 190, 0.12, 0.4, 31),
       thud(0.18, 300, 0.5, 0.5), post="pad 0 0.1 reverb 15 60 30"),
    fx("ingame_door_close", "door_close.wav", creak(0.2, 120, 100, 0.0, 0.35, 22), thud(0.35, 220, 0.18, 1.0),
       knock(85, 0.25, 0.18, 0.8), click(0.2, 0.3, 2200), post="pad 0 0.15 reverb 20 60 30"),
    fx("ingame_door_unlock", "door_unlock.wav", click(0.0, 0.8, 3500), ping(2400, 0.08, 0.0, 0.3),
       click(0.16, 0.9, 2800), ping(1900, 0.1, 0.16, 0.3),
       Layer("0.12 whitenoise", "bandpass 2000 2q fade t 0.02 0.12 0.05", 0.3, 0.4), click(0.42, 1.0, 2000),
       ping(1500, 0.15, 0.42, 0.4), post="pad 0 0.1 reverb 10 50 20"),
    fx("ingame_chest_open", "chest_open.wav", click(0.0, 0.7, 2500), creak(0.45, 180, 130, 0.05, 0.9, 28),
       thud(0.25, 260, 0.48, 0.8), knock(110, 0.2, 0.48, 0.5), sparkle(0.55, 5, 0.05, 1568, 0.0, 0.25),
       post="pad 0 0.2 reverb 20 50 40"),
    fx("ingame_shrine_activate", "shrine_activate.wav", chime(523.3, 1.6, 0.0, 0.7), chime(659.3, 1.5, 0.12, 0.6),
       chime(784.0, 1.4, 0.24, 0.6), chime(1046.5, 1.3, 0.36, 0.5),
       Layer("1.6 sine 261.6", "tremolo 5 40 fade h 0.5 1.6 0.8", 0.0, 0.5),
       post="pad 0 0.6 reverb 60 40 80"),
    fx("ingame_teleport", "teleport.wav", Layer("0.9 sine 180:1800", "tremolo 14 50 phaser 0.8 0.74 3 0.4 0.5 -t "
                                                 "fade q 0.05 0.9 0.3", 0.0, 0.8),
       whoosh(0.9, 300, 3000, 0.0, 0.7, "0.8q"), sparkle(0.4, 7, 0.06, 1318.5, 0.0, 0.25),
       post="pad 0 0.3 reverb 40 30 60"),
    fx("ingame_resource_fountain", "fountain.wav",
       Layer("1.2 pinknoise", "highpass 800 lowpass 5000 tremolo 9 70 fade h 0.2 1.2 0.4", 0.0, 0.6),
       [Layer(f"0.09 sine {f}:{f * 1.8:.0f}", "fade q 0.005 0.09 0.05", at, 0.6)
        for at, f in ((0.05, 420), (0.21, 560), (0.33, 380), (0.5, 640), (0.62, 470), (0.8, 530), (0.93, 410))],
       chime(880.0, 0.9, 0.25, 0.35), chime(1318.5, 0.8, 0.4, 0.3), post="pad 0 0.3 reverb 40 40 50"),
    fx("in_game_walk_stairs", "walk_stairs.wav", [step(0.2 * i, 1.0 - 0.15 * i) for i in range(4)],
       post="pad 0 0.2 reverb 30 50 50"),
    fx("ingame_coins_sound", "coins.wav",
       [ping(f, 0.22, at, g) for at, f, g in ((0.0, 3520, 0.8), (0.04, 4186, 0.6), (0.09, 3136, 0.7),
                                               (0.13, 4699, 0.5), (0.2, 3729, 0.6), (0.27, 4435, 0.4))],
       [click(at, 0.5, 5000) for at in (0.0, 0.09, 0.2)], post="pad 0 0.1 reverb 15 30 20"),
    fx("ingamemenu_place_item", "place_item.wav", thud(0.12, 600, 0.0, 1.0), knock(160, 0.1, 0.0, 0.5),
       Layer("0.08 pinknoise", "bandpass 1800 1q fade t 0.01 0.08 0.06", 0.0, 0.3)),
    fx("ingame_drink", "drink.wav",
       [Layer(f"0.14 sine {f}:{f * 0.5:.0f}", "fade q 0.01 0.14 0.08", at, 0.9)
        for at, f in ((0.0, 330), (0.28, 300), (0.56, 280))],
       [thud(0.12, 350, at, 0.5) for at in (0.0, 0.28, 0.56)],
       Layer("0.25 sine 700:1300", "fade q 0.01 0.25 0.1", 0.85, 0.25), post="pad 0 0.1 reverb 10 50 20"),
    fx("ingame_eat", "eat.wav",
       [Layer("0.09 whitenoise", f"bandpass {c} 0.8q tremolo 45 90 fade l 0.003 0.09 0.08", at, 0.9)
        for at, c in ((0.0, 2200), (0.22, 1800), (0.44, 2500), (0.62, 2000))],
       [thud(0.08, 500, at, 0.4) for at in (0.0, 0.22, 0.44, 0.62)]),
    fx("in_game_monster_spawned", "monster_spawned.wav", whoosh(0.5, 120, 600, 0.0, 0.8, "0.9q"),
       Layer("0.6 sawtooth 110:55", "tremolo 18 70 overdrive 10 lowpass 900 fade q 0.05 0.6 0.3", 0.1, 0.7),
       thud(0.3, 180, 0.05, 0.6), post="pad 0 0.2 reverb 30 50 60"),
    fx("ability_teleport", "ability_teleport.wav",
       Layer("0.7 sine 1600:220", "tremolo 20 50 phaser 0.7 0.7 2 0.5 0.6 -s fade q 0.02 0.7 0.3", 0.0, 0.8),
       whoosh(0.7, 2500, 400, 0.0, 0.6, "0.8q"), ping(1760, 0.4, 0.5, 0.3), ping(2637, 0.3, 0.55, 0.2),
       post="pad 0 0.3 reverb 40 30 60"),

    # Attacks, deaths and the hero.
    fx("ingame_attack_sword", "attack_sword.wav", whoosh(0.22, 800, 2400, 0.0, 1.0, "1.0q"),
       ping(1830, 0.35, 0.16, 0.45), ping(2790, 0.25, 0.16, 0.3), ping(4120, 0.15, 0.16, 0.2),
       click(0.16, 0.5, 4000)),
    fx("ingame_attack_mace", "attack_mace.wav", whoosh(0.28, 300, 900, 0.0, 0.9, "1.0q"),
       thud(0.3, 350, 0.22, 1.0), knock(70, 0.3, 0.22, 0.9), ping(700, 0.12, 0.22, 0.2)),
    fx("ingame_attack_staff", "attack_staff.wav", whoosh(0.25, 500, 1400, 0.0, 0.9, "1.1q"),
       pluck(260, 0.2, 0.2, 0.6), thud(0.12, 800, 0.2, 0.7), click(0.2, 0.4, 1200, 0.02)),
    fx("ingame_attack_bow", "attack_bow.wav", pluck(98, 0.45, 0.0, 1.0, "bend 0,-200,0.2"),
       Layer("0.02 whitenoise", "bandpass 2500 1q", 0.0, 0.4), whoosh(0.3, 2000, 3200, 0.05, 0.6, "1.5q")),
    monster_death(1, 220, 90, 0.6, 550, 28),
    monster_death(2, 330, 140, 0.5, 800, 36),
    monster_death(3, 140, 60, 0.8, 400, 22),
    monster_death(4, 480, 200, 0.45, 1100, 44),
    monster_death(5, 180, 70, 0.7, 650, 18),
    fx("in_game_level_up", "level_up.wav",
       [pluck(f, 0.6, at, 0.8) for at, f in ((0.0, 523.3), (0.1, 659.3), (0.2, 784.0), (0.3, 1046.5))],
       chime(1046.5, 1.2, 0.4, 0.6), chime(1568.0, 1.0, 0.45, 0.4), sparkle(0.45, 8, 0.05, 2093, 0.0, 0.2),
       post="pad 0 0.4 reverb 50 40 60"),
    fx("hero_dies", "hero_dies.wav", growl(0.9, 200, 80, 0.0, 0.6, 14, 500),
       Layer("1.6 sine 196:98", "fade t 0.05 1.6 1.0", 0.1, 0.6), Layer("1.6 sine 233:116.5", "fade t 0.05 1.6 1.0",
                                                                          0.1, 0.4),
       thud(0.5, 160, 0.8, 1.0), knock(60, 0.4, 0.8, 0.8), post="pad 0 0.5 reverb 50 50 70"),
    fx("ingame_skill_learned", "skill_learned.wav", chime(784.0, 0.8, 0.0, 0.7), chime(1174.7, 0.9, 0.15, 0.7),
       sparkle(0.25, 6, 0.05, 1568, 0.0, 0.25), post="pad 0 0.3 reverb 40 40 50"),
    fx("quest_new", "quest_new.wav",
       Layer("0.35 sawtooth 392", "lowpass 1200 lowpass 1800 fade h 0.04 0.35 0.1", 0.0, 0.8),
       Layer("0.7 sawtooth 523.3", "lowpass 1200 lowpass 1800 fade h 0.04 0.7 0.35", 0.3, 0.8),
       Layer("0.7 sawtooth 261.6", "lowpass 800 fade h 0.04 0.7 0.35", 0.3, 0.4), post="pad 0 0.3 reverb 40 50 60"),
    fx("quest_completed", "quest_completed.wav",
       [Layer(f"{length} sawtooth {f}", f"lowpass 1500 lowpass 2000 fade h 0.03 {length} {length * 0.4:.3f}", at,
              0.7) for at, f, length in ((0.0, 392.0, 0.18), (0.18, 392.0, 0.18), (0.36, 523.3, 0.9))],
       Layer("0.9 sawtooth 659.3", "lowpass 1500 fade h 0.03 0.9 0.36", 0.36, 0.5),
       Layer("0.9 sawtooth 784", "lowpass 1500 fade h 0.03 0.9 0.36", 0.36, 0.4), thud(0.2, 200, 0.36, 0.5),
       post="pad 0 0.3 reverb 40 50 60"),
    fx("ingame_store_purchase", "store_purchase.wav",
       [ping(f, 0.2, at, 0.6) for at, f in ((0.0, 3520), (0.05, 4186), (0.1, 3136))],
       chime(1318.5, 0.8, 0.15, 0.8), chime(1975.5, 0.7, 0.25, 0.5), post="pad 0 0.2 reverb 25 40 30"),

    # Menus.
    fx("general_menu_selected", "menu_selected.wav", Layer("0.07 square 880", "lowpass 3000 fade l 0.002 0.07 0.06",
                                                           0.0, 0.5),
       ping(1320, 0.12, 0.03, 0.6), click(0.0, 0.4, 2500)),
    fx("general_menu_toggle", "menu_toggle.wav", ping(660, 0.08, 0.0, 0.8), click(0.0, 0.4, 1800, 0.008)),
    fx("general_menu_open", "menu_open.wav", whoosh(0.2, 600, 2000, 0.0, 1.0, "1.0q"), ping(990, 0.12, 0.12, 0.4)),
    fx("mainbar_action_type_changed", "action_type_changed.wav", ping(740, 0.09, 0.0, 0.7),
       ping(988, 0.12, 0.07, 0.7), click(0.0, 0.3, 2200, 0.008)),
    fx("save_slot_toggle", "save_slot_toggle.wav", ping(520, 0.1, 0.0, 0.8), click(0.0, 0.6, 1400, 0.01)),
    fx("ingame_menus_bar_button", "menus_bar_button.wav", knock(220, 0.08, 0.0, 0.7), click(0.0, 0.7, 2000, 0.01),
       ping(1100, 0.06, 0.01, 0.3)),
    fx("checkbox_toggle", "checkbox_toggle.wav", click(0.0, 1.0, 2600, 0.01), ping(1500, 0.05, 0.0, 0.4)),

    # Story and the end of a run.
    fx("intro_scratch", "intro_scratch.wav",
       Layer("0.5 whitenoise", "bandpass 1500 0.7q tremolo 11 80 fade q 0.01 0.5 0.2", 0.0, 0.7),
       Layer("0.25 sawtooth 900:180", "lowpass 2500 fade q 0.01 0.25 0.1", 0.0, 0.4),
       Layer("0.25 sawtooth 180:700", "lowpass 2500 fade q 0.01 0.25 0.1", 0.25, 0.4)),
    fx("evil_laugh", "evil_laugh.wav",
       [syllable(f, at, 750, 1150, 0.16, g) for at, f, g in ((0.0, 140, 0.9), (0.22, 135, 1.0), (0.44, 128, 1.0),
                                                             (0.66, 120, 0.9), (0.88, 112, 0.8), (1.1, 100, 0.7))],
       Layer("1.4 sine 55", "fade q 0.2 1.4 0.6", 0.0, 0.3), post="pad 0 0.6 reverb 60 50 90"),
    fx("ingame_lost", "lost.wav",
       [Layer(f"{length} sawtooth {f}", f"lowpass 900 fade h 0.05 {length} {length * 0.5:.3f}", at, 0.6)
        for at, f, length in ((0.0, 293.7, 0.5), (0.45, 261.6, 0.5), (0.9, 233.1, 0.5), (1.35, 220.0, 1.4))],
       Layer("2.8 sine 73.4", "fade h 0.3 2.8 1.2", 0.0, 0.5), post="pad 0 0.6 reverb 60 50 80"),

    # Named by the content: spells, breaking objects, traps and monster attacks.
    fx("ability_fire", "ability_fire.wav", Layer("0.9 brownnoise", "highpass 200 tremolo 13 60 fade q 0.08 0.9 0.5",
                                                 0.0, 1.0),
       Layer("0.9 pinknoise", "bandpass 900 0.7q fade q 0.05 0.9 0.4", 0.0, 0.6), whoosh(0.5, 200, 1200, 0.0, 0.7),
       [click(at, 0.3, 3000) for at in (0.15, 0.31, 0.52, 0.66)], post="pad 0 0.2 reverb 20 50 40"),
    fx("ability_frost", "ability_frost.wav", whoosh(0.6, 3000, 1500, 0.0, 0.6, "1.5q"),
       [ping(f, 0.5, at, 0.5) for at, f in ((0.1, 2637), (0.18, 3136), (0.27, 3951), (0.33, 2349), (0.42, 4699))],
       Layer("0.4 whitenoise", "highpass 4000 fade l 0.005 0.4 0.35", 0.35, 0.4), post="pad 0 0.4 reverb 50 20 50"),
    fx("ability_shock", "ability_shock.wav",
       Layer("0.5 square 60", "tremolo 37 100 overdrive 20 highpass 300 fade l 0.005 0.5 0.45", 0.0, 0.6),
       Layer("0.5 whitenoise", "tremolo 23 100 highpass 1500 fade l 0.005 0.5 0.4", 0.0, 0.6),
       [click(at, 0.8, 4000, 0.02) for at in (0.0, 0.07, 0.19, 0.26, 0.38)], post="pad 0 0.2 reverb 20 30 30"),
    fx("ability_poison", "ability_poison.wav",
       [Layer(f"0.12 sine {f}:{f * 1.6:.0f}", "fade q 0.01 0.12 0.07", at, 0.7)
        for at, f in ((0.0, 240), (0.14, 190), (0.3, 260), (0.41, 170), (0.58, 220))],
       Layer("0.8 brownnoise", "lowpass 600 tremolo 6 60 fade h 0.1 0.8 0.4", 0.0, 0.5),
       post="pad 0 0.3 reverb 30 60 40"),
    fx("ability_darkness", "ability_darkness.wav",
       Layer("1.0 sawtooth 65:50", "lowpass 400 tremolo 4 60 fade q 0.2 1.0 0.5", 0.0, 0.8),
       Layer("1.0 sawtooth 69:52", "lowpass 500 fade q 0.2 1.0 0.5", 0.0, 0.6), whoosh(1.0, 800, 200, 0.0, 0.6),
       post="pad 0 0.5 reverb 70 60 90"),
    fx("ability_heal", "ability_heal.wav", Layer("1.0 sine 392", "tremolo 6 30 fade h 0.3 1.0 0.5", 0.0, 0.5),
       chime(784.0, 1.0, 0.1, 0.5), chime(987.8, 0.9, 0.25, 0.45), chime(1174.7, 0.8, 0.4, 0.4),
       sparkle(0.3, 8, 0.06, 1568, 0.0, 0.18), post="pad 0 0.5 reverb 60 30 60"),
    fx("ability_arcane", "ability_arcane.wav",
       Layer("0.6 sine 440:880", "tremolo 9 60 phaser 0.8 0.74 3 0.4 0.5 -t fade q 0.03 0.6 0.3", 0.0, 0.8),
       Layer("0.6 sine 660:1320", "tremolo 9 60 fade q 0.03 0.6 0.3", 0.0, 0.4), whoosh(0.5, 600, 1800, 0.0, 0.5),
       post="pad 0 0.3 reverb 40 30 60"),
    fx("ability_buff", "ability_buff.wav",
       [Layer(f"0.5 triangle {f}", "fade h 0.02 0.5 0.3", at, 0.6) for at, f in ((0.0, 392), (0.08, 494), (0.16, 587.3))],
       sparkle(0.2, 5, 0.05, 1175, 0.0, 0.2), post="pad 0 0.3 reverb 40 40 50"),
    fx("object_break_wood", "break_wood.wav", thud(0.25, 400, 0.0, 1.0), knock(120, 0.2, 0.0, 0.6),
       [Layer(f"0.05 whitenoise", f"bandpass {c} 1q fade l 0 0.05 0.045", at, 0.5)
        for at, c in ((0.0, 1800), (0.04, 1200), (0.09, 2200), (0.15, 1500), (0.22, 1000))],
       [knock(f, 0.08, at, 0.3) for at, f in ((0.3, 300), (0.38, 260), (0.47, 340))],
       post="pad 0 0.1 reverb 20 50 30"),
    fx("object_break_pottery", "break_pottery.wav", thud(0.15, 600, 0.0, 0.7),
       [ping(f, 0.12, at, 0.4) for at, f in ((0.0, 2100), (0.02, 2850), (0.07, 3300), (0.13, 2500), (0.2, 3900),
                                             (0.27, 2700), (0.36, 3500))],
       [click(at, 0.6, 2800, 0.02) for at in (0.0, 0.05, 0.13, 0.22, 0.33)], post="pad 0 0.1 reverb 20 40 30"),
    fx("object_break_bones", "break_bones.wav",
       [Layer("0.04 whitenoise", f"bandpass {c} 1q fade l 0 0.04 0.035", at, 0.8)
        for at, c in ((0.0, 1500), (0.06, 2000), (0.1, 1200), (0.18, 1700))],
       [knock(f, 0.1, at, 0.4) for at, f in ((0.0, 400), (0.1, 350), (0.25, 450), (0.33, 380))]),
    fx("trap_spikes", "trap_spikes.wav", click(0.0, 0.8, 2500), Layer("0.12 sawtooth 200:900", "lowpass 3000 "
                                                                      "fade l 0.002 0.12 0.1", 0.05, 0.5),
       ping(1200, 0.3, 0.1, 0.5), ping(1750, 0.25, 0.11, 0.4), ping(2300, 0.2, 0.12, 0.3), thud(0.15, 400, 0.1, 0.6)),
    fx("trap_fire", "trap_fire.wav", thud(0.2, 300, 0.0, 0.7), whoosh(0.7, 150, 900, 0.0, 1.0, "0.8q"),
       Layer("0.7 brownnoise", "highpass 150 tremolo 11 60 fade q 0.05 0.7 0.4", 0.05, 0.7),
       post="pad 0 0.2 reverb 30 50 40"),
    fx("trap_gas", "trap_gas.wav", click(0.0, 0.6, 2000),
       Layer("1.0 whitenoise", "highpass 2500 lowpass 7000 fade q 0.03 1.0 0.6", 0.02, 0.8),
       Layer("0.3 sine 180:90", "fade q 0.01 0.3 0.2", 0.0, 0.5)),
    fx("monster_attack_bite", "monster_bite.wav", growl(0.2, 260, 200, 0.0, 0.5, 40, 700),
       [click(at, 1.0, 2200, 0.02) for at in (0.12, 0.15)], thud(0.1, 700, 0.12, 0.6)),
    fx("monster_attack_claw", "monster_claw.wav",
       [whoosh(0.14, 1500, 3500, at, 0.7, "1.5q") for at in (0.0, 0.06, 0.12)],
       [Layer("0.08 whitenoise", "bandpass 3200 2q fade l 0 0.08 0.07", at, 0.4) for at in (0.1, 0.16, 0.22)]),
    fx("monster_attack_slam", "monster_slam.wav", whoosh(0.3, 150, 500, 0.0, 0.6),
       thud(0.45, 160, 0.25, 1.0), knock(50, 0.45, 0.25, 1.0), post="pad 0 0.2 reverb 30 50 60"),
]


# ----------------------------------------------------------------------------------------------------------------

def sox(args, quiet=True):
    command = ["sox", "-R", "-D"] + (["-V1"] if quiet else []) + args
    subprocess.run(command, check=True)


def build_effect(effect, out_path, scratch):
    inputs = []
    for index, layer in enumerate(effect.layers):
        layer_path = os.path.join(scratch, f"{effect.file}.{index}.wav")
        args = ["-n", "-r", str(LAYER_RATE), "-c", "1", "-e", "floating-point", "-b", "32", layer_path, "synth"]
        args += layer.synth.split() + layer.effects.split()
        if layer.at > 0:
            args += ["pad", f"{layer.at:.3f}"]
        sox(args)
        inputs += ["-v", f"{layer.gain:.3f}", layer_path]
    mix = ["-m"] + inputs if len(effect.layers) > 1 else inputs
    # The layers are summed well below full scale so neither the sum nor a reverb clips; the sum is kept as float.
    mixed = os.path.join(scratch, f"{effect.file}.mix.wav")
    sox(mix + ["-e", "floating-point", "-b", "32", mixed, "highpass", "20", "gain", f"{-6 - 6 * math.log2(len(inputs) // 2 or 1):.1f}"]
        + effect.post.split())
    # Then it is levelled to one peak and given a short tail fade so no effect ends on a click. The fade's end is
    # given in samples: sox cannot know the length of a chain that pads and normalises ahead of time.
    frames = int(subprocess.run(["soxi", "-s", mixed], capture_output=True, text=True, check=True).stdout)
    sox([mixed, "-r", str(OUTPUT_RATE), "-c", "1", "-e", "signed-integer", "-b", "16", out_path,
         "fade", "t", "0", f"{frames}s", f"{min(882, frames // 4)}s", "norm", f"{PEAK_DB}"])


def bank_text():
    lines = ["<sounds>"]
    for effect in EFFECTS:
        lines.append(f'  <sound name="{effect.name}" filename="fx/{effect.file}" category="fx"/>')
    lines.append("</sounds>")
    return "\n".join(lines) + "\n"


def check_table():
    names = [e.name for e in EFFECTS]
    files = [e.file for e in EFFECTS]
    problems = [f"name used twice: {n}" for n in set(names) if names.count(n) > 1]
    problems += [f"file used twice: {f}" for f in set(files) if files.count(f) > 1]
    problems += [f"file name not lower case .wav: {f}" for f in files if f != f.lower() or not f.endswith(".wav")]
    return problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, "..", "..", "GameResources", "sound"))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=default_out, help="folder that receives fx/ and fx.soundbank")
    parser.add_argument("--only", nargs="*", help="make only these effect names")
    parser.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1), help="files made at once")
    args = parser.parse_args()

    problems = check_table()
    if problems:
        sys.exit("\n".join(problems))
    if shutil.which("sox") is None:
        sys.exit("sox is needed: apt-get install sox libsox-fmt-all")
    version = subprocess.run(["sox", "--version"], capture_output=True, text=True).stdout.strip()
    if SOX_VERSION not in version:
        print(f"note: the committed effects were made with {SOX_VERSION}; this is {version}", file=sys.stderr)

    fx_folder = os.path.join(args.out, "fx")
    os.makedirs(fx_folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch, concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        jobs = [pool.submit(build_effect, effect, os.path.join(fx_folder, effect.file), scratch) for effect in EFFECTS
                if not args.only or effect.name in args.only]
        for job in jobs:
            job.result()
    with open(os.path.join(args.out, "fx.soundbank"), "w", newline="\n") as bank:
        bank.write(bank_text())


if __name__ == "__main__":
    main()
