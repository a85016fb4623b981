#!/usr/bin/env python3
"""Checks a figures file of murkhollow_autoplay against the balance the content is tuned for, dungeon by dungeon.

    tools/autoplay/goals.py figures.json [more.json ...]

Prints one line per goal missed and exits 1 when any is. The goals bind the named dungeons (mansion, rackan,
rothar); the custom dungeon's misses are printed as well, marked as not binding, and do not change the exit status.
Several files may be given (a dungeon each, or the same dungeons on other seeds): the figures of one dungeon, class
and difficulty found in more than one are summed.

The figures are samples, so some goals allow for noise: a deeper floor counts as easier than the one above it, and a
difficulty's wins as not below the easier one's, only as Fisher's exact test says (one-sided, p < 0.025), and a
monster kind counts as behind more than a third of a floor's deaths only when a one-sided binomial test against a
third says so (p < 0.05). A floor with three deaths, all to one kind, is not a finding.
"""
import json
import math
import sys

CLASSES = ['warrior', 'wizard', 'assassin', 'shaman', 'tombstepper']
DIFFICULTIES = ['easy', 'normal', 'hard', 'hell']
BINDING_DUNGEONS = ['mansion', 'rackan', 'rothar']
# Share of runs won, per difficulty: (lowest, highest).
WINS = {'easy': (0.40, 0.85), 'normal': (0.20, 0.60), 'hard': (0.05, 0.35), 'hell': (0.01, 0.15)}
# Share of runs that leave the first floor, per difficulty: (lowest, highest).
FIRST_FLOOR = {'easy': (0.97, 1.0), 'normal': (0.92, 1.0), 'hard': (0.75, 0.95), 'hell': (0.50, 0.85)}
# The classes' wins on one dungeon and difficulty lie within this many points of each other.
CLASS_SPREAD = 0.25
# No floor holds more than this share of a class and difficulty's deaths, once they are this many.
WALL_SHARE = 0.40
WALL_MIN_DEATHS = 20
FISHER_P = 0.025
KILLER_P = 0.05
# Below this many deaths a floor names no killer: three deaths to one kind pass the binomial test (p = 1/27), yet a
# dungeon's hundred-odd floors (every class and difficulty) show a few such floors by chance alone.
KILLER_MIN_DEATHS = 4


def binomial_tail(k, n, p):
    """P(X >= k) for X ~ Binomial(n, p)."""
    return sum(math.comb(n, i) * p**i * (1 - p)**(n - i) for i in range(k, n + 1))


def fisher_one_sided(successes_a, total_a, successes_b, total_b):
    """P of sample b having this many successes or more, were both samples drawn alike (Fisher's exact test)."""
    successes = successes_a + successes_b
    denominator = math.comb(total_a + total_b, successes)
    return sum(math.comb(total_b, k) * math.comb(total_a, successes - k)
               for k in range(successes_b, min(total_b, successes) + 1)) / denominator


def deeper_floor_easier(above, below):
    """The test's p when the deeper floor was survived more often than the one above it beyond noise, else None."""
    if above['reached'] == 0 or below['reached'] == 0 or below['survival'] <= above['survival']:
        return None
    survived_above = above['reached'] - above['deaths']
    survived_below = below['reached'] - below['deaths']
    p = fisher_one_sided(survived_above, above['reached'], survived_below, below['reached'])
    return p if p < FISHER_P else None


def harder_not_below(easier, harder):
    """The test's p when a harder difficulty's wins are not below the easier one's beyond noise, else None."""
    if harder['runs'] == 0 or easier['runs'] == 0:
        return None
    # Evidence that the harder one wins less: the easier one's wins this many or more, were both alike.
    p = fisher_one_sided(harder['victories'], harder['runs'], easier['victories'], easier['runs'])
    return p if p >= FISHER_P else None


def in_band(value, band):
    return band[0] <= value <= band[1]


def band_text(band):
    return f'{band[0]:.0%}-{band[1]:.0%}'


def dungeon_misses(by):
    """The goals missed by one dungeon's figures, keyed by (class, difficulty)."""
    found = []
    for difficulty in DIFFICULTIES:
        wins = {}
        for cls in CLASSES:
            f = by.get((cls, difficulty))
            if not f or f['runs'] == 0:
                continue
            where = f'{cls} {difficulty}'
            floors = sorted(f['floors'], key=lambda x: x['floor'])
            share = f['victories'] / f['runs']
            wins[cls] = share
            if not in_band(share, WINS[difficulty]):
                found.append(f"wins: {where}: {f['victories']} of {f['runs']} ({share:.0%}), "
                             f"goal {band_text(WINS[difficulty])}")
            index = DIFFICULTIES.index(difficulty)
            easier = by.get((cls, DIFFICULTIES[index - 1])) if index > 0 else None
            if easier:
                p = harder_not_below(easier, f)
                if p is not None:
                    found.append(f"wins going harder: {where}: {f['victories']} of {f['runs']}, "
                                 f"{DIFFICULTIES[index - 1]} {easier['victories']} of {easier['runs']}, p = {p:.3f}")
            first = floors[0]['survival'] if floors else 0.0
            if not in_band(first, FIRST_FLOOR[difficulty]):
                found.append(f'first floor: {where}: {first:.0%} survived, goal {band_text(FIRST_FLOOR[difficulty])}')
            for above, below in zip(floors, floors[1:]):
                p = deeper_floor_easier(above, below)
                if p is not None:
                    found.append(f"harder going down: {where}: floor {below['floor']} {below['survival']:.0%} "
                                 f"(of {below['reached']}) above floor {above['floor']} {above['survival']:.0%} "
                                 f"(of {above['reached']}), p = {p:.3f}")
            all_deaths = sum(floor['deaths'] for floor in floors)
            if all_deaths >= WALL_MIN_DEATHS:
                for floor in floors:
                    if floor['deaths'] > WALL_SHARE * all_deaths:
                        found.append(f"wall: {where}: floor {floor['floor']} holds {floor['deaths']} of "
                                     f"{all_deaths} deaths ({floor['deaths'] / all_deaths:.0%})")
            for floor in floors:
                deaths = floor['deaths']
                if deaths < KILLER_MIN_DEATHS:
                    continue
                for killer, count in floor.get('killers', {}).items():
                    if count * 3 > deaths and binomial_tail(count, deaths, 1 / 3) < KILLER_P:
                        found.append(f"one killer: {where}: floor {floor['floor']}: {killer} {count} of {deaths} "
                                     f"deaths")
        if len(wins) > 1 and max(wins.values()) - min(wins.values()) > CLASS_SPREAD + 1e-9:
            found.append(f'classes fair: {difficulty}: wins from {min(wins.values()):.0%} to '
                         f'{max(wins.values()):.0%}')
    return found


def merged(first, second):
    """The figures of two sets of runs of one dungeon, class and difficulty, as one."""
    floors = {}
    for f in (first, second):
        for floor in f['floors']:
            into = floors.setdefault(floor['floor'], {'floor': floor['floor'], 'reached': 0, 'deaths': 0,
                                                      'killers': {}})
            into['reached'] += floor['reached']
            into['deaths'] += floor['deaths']
            for killer, count in floor.get('killers', {}).items():
                into['killers'][killer] = into['killers'].get(killer, 0) + count
    for floor in floors.values():
        floor['survival'] = (floor['reached'] - floor['deaths']) / floor['reached'] if floor['reached'] else 0.0
    out = dict(first)
    out['runs'] = first['runs'] + second['runs']
    out['victories'] = first['victories'] + second['victories']
    out['floors'] = [floors[n] for n in sorted(floors)]
    return out


def misses(figures, default_dungeon='mansion'):
    """The missed goals as (dungeon, binding, line), dungeon by dungeon."""
    dungeons = {}
    for f in figures:
        by = dungeons.setdefault(f.get('dungeon', default_dungeon), {})
        key = (f['class'], f['difficulty'])
        by[key] = merged(by[key], f) if key in by else f
    order = [d for d in BINDING_DUNGEONS if d in dungeons] + sorted(d for d in dungeons if d not in BINDING_DUNGEONS)
    return [(dungeon, dungeon in BINDING_DUNGEONS, line)
            for dungeon in order for line in dungeon_misses(dungeons[dungeon])]


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    figures = []
    for name in sys.argv[1:]:
        with open(name, encoding='utf-8') as file:
            data = json.load(file)
        # A file of one dungeon written before each figure named its own.
        default = data.get('dungeon', 'mansion')
        for f in data['figures']:
            f.setdefault('dungeon', default)
            figures.append(f)
    found = misses(figures)
    binding = 0
    for dungeon, binds, line in found:
        print(f'{dungeon}: {line}' if binds else f'{dungeon} (not binding): {line}')
        binding += 1 if binds else 0
    print(f'{binding} goals missed' if binding else 'every goal met')
    return 1 if binding else 0


if __name__ == '__main__':
    sys.exit(main())
