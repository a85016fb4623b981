#!/usr/bin/env python3
"""goals.py on made-up figures: a dungeon shaped as the goals ask passes, and each kind of fault is named, in its own
dungeon, binding or not.

    goals_test.py <goals.py>
"""
import copy
import json
import os
import subprocess
import sys
import tempfile

CLASSES = ['warrior', 'wizard', 'assassin', 'shaman', 'tombstepper']
# Survival of the first floor, then of each deeper one, per difficulty: wins about 69, 45, 20 and 10 % of 200 runs.
SHAPES = {'easy': (0.99, 0.93), 'normal': (0.96, 0.86), 'hard': (0.85, 0.75), 'hell': (0.70, 0.68)}
RUNS = 200
FLOORS = 6
KINDS = ['Ghoul', 'Zombie', 'Skeleton', 'Ghost']


def figure(dungeon, cls, difficulty):
    first, deeper = SHAPES[difficulty]
    reached = RUNS
    floors = []
    for n in range(1, FLOORS + 1):
        deaths = round(reached * (1 - (first if n == 1 else deeper)))
        killers = {}
        for i in range(deaths):
            killers[KINDS[i % len(KINDS)]] = killers.get(KINDS[i % len(KINDS)], 0) + 1
        floors.append({'floor': n, 'reached': reached, 'deaths': deaths,
                       'survival': (reached - deaths) / reached, 'killers': killers})
        reached -= deaths
    return {'dungeon': dungeon, 'class': cls, 'difficulty': difficulty, 'runs': RUNS, 'victories': reached,
            'stuck': 0, 'floors': floors}


def dungeon(name):
    return [figure(name, cls, difficulty) for cls in CLASSES for difficulty in SHAPES]


def find(figures, dungeon_name, cls, difficulty):
    return next(f for f in figures if (f['dungeon'], f['class'], f['difficulty']) == (dungeon_name, cls, difficulty))


def set_wins(share):
    def change(f):
        f['victories'] = round(share * f['runs'])
    return change


def first_floor_untouched(f):
    first = f['floors'][0]
    first['deaths'] = 0
    first['survival'] = 1.0
    first['killers'] = {}


def wall_on_last_floor(f):
    # Every floor but the last left by all, the last taking as many as the whole dungeon did: the wins stay.
    deaths = f['runs'] - f['victories']
    for floor in f['floors']:
        floor.update(reached=f['runs'], deaths=0, survival=1.0, killers={})
    last = f['floors'][-1]
    last.update(deaths=deaths, survival=(last['reached'] - deaths) / last['reached'],
                killers={kind: deaths // len(KINDS) + (i < deaths % len(KINDS)) for i, kind in enumerate(KINDS)})


def deeper_floor_easier(f):
    third = f['floors'][2]
    third['deaths'] = 0
    third['survival'] = 1.0
    third['killers'] = {}


def one_killer(f):
    floor = f['floors'][1]
    floor['killers'] = {'Gargoyle': floor['deaths']}


def deaths_to_one_kind(deaths):
    def change(f):
        floor = f['floors'][1]
        floor.update(deaths=deaths, survival=(floor['reached'] - deaths) / floor['reached'],
                     killers={'Gargoyle': deaths})
    return change


def wins_near_easy(f):
    f['victories'] = 120


# name, the figures (dungeons), the change: (dungeon, class, difficulty, how), the lines expected (each a text one
# printed line must hold), exit status, and the sets of seeds the figures are given as (one file each; 1 when not
# said).
CASES = [
    ('every goal met', ['mansion', 'rackan', 'rothar'], None, [], 0),
    ('no win on Hell', ['mansion'], ('mansion', 'warrior', 'hell', set_wins(0.0)),
     ['mansion: wins: warrior hell: 0 of 200'], 1),
    ('too many wins on Easy', ['mansion'], ('mansion', 'wizard', 'easy', set_wins(0.95)),
     ['mansion: wins: wizard easy: 190 of 200 (95%), goal 40%-85%', 'mansion: classes fair: easy: wins from 69%'], 1),
    ('the first floor as safe on Hard as on Easy', ['mansion'], ('mansion', 'shaman', 'hard', first_floor_untouched),
     ['mansion: first floor: shaman hard: 100% survived, goal 75%-95%'], 1),
    ('a wall on the last floor', ['mansion'], ('mansion', 'assassin', 'normal', wall_on_last_floor),
     ['mansion: wall: assassin normal: floor 6 holds 110 of 110 deaths'], 1),
    ('a deeper floor easier', ['mansion'], ('mansion', 'tombstepper', 'hell', deeper_floor_easier),
     ['mansion: harder going down: tombstepper hell: floor 3'], 1),
    ('one monster kind behind a floor', ['mansion'], ('mansion', 'warrior', 'hell', one_killer),
     ['mansion: one killer: warrior hell: floor 2: Gargoyle'], 1),
    # Three deaths to one kind are within a floor's noise; four are not.
    ('three deaths on a floor, all to one kind', ['mansion'], ('mansion', 'warrior', 'easy', deaths_to_one_kind(3)),
     [], 0),
    ('four deaths on a floor, all to one kind', ['mansion'], ('mansion', 'warrior', 'easy', deaths_to_one_kind(4)),
     ['mansion: one killer: warrior easy: floor 2: Gargoyle 4 of 4 deaths'], 1),
    ('Normal won not less than Easy beyond noise', ['mansion'], ('mansion', 'warrior', 'normal', wins_near_easy),
     ['mansion: wins going harder: warrior normal: 120 of 200, easy 138 of 200'], 1),
    # Two sets of seeds, each as above, summed: twice the runs tell the same shares apart beyond noise.
    ('Normal won less than Easy over two sets of seeds', ['mansion'],
     ('mansion', 'warrior', 'normal', wins_near_easy), [], 0, 2),
    ('no win on Hell over two sets of seeds', ['mansion'], ('mansion', 'warrior', 'hell', set_wins(0.0)),
     ['mansion: wins: warrior hell: 0 of 400'], 1, 2),
    ('the fault named in its own dungeon', ['mansion', 'rackan'], ('rackan', 'wizard', 'hell', set_wins(0.0)),
     ['rackan: wins: wizard hell: 0 of 200'], 1),
    ('the custom dungeon reported, not binding', ['mansion', 'custom'], ('custom', 'wizard', 'hell', set_wins(0.0)),
     ['custom (not binding): wins: wizard hell: 0 of 200'], 0),
]


def run_case(goals, name, dungeons, change, expected, status, parts=1):
    figures = [f for d in dungeons for f in dungeon(d)]
    if change is not None:
        where_dungeon, cls, difficulty, how = change
        how(find(figures, where_dungeon, cls, difficulty))
    with tempfile.TemporaryDirectory() as folder:
        paths = []
        # A file per set of seeds; goals.py sums the sets.
        for part in range(parts):
            paths.append(os.path.join(folder, f'seeds-{part}.json'))
            with open(paths[-1], 'w', encoding='utf-8') as file:
                json.dump({'dungeon': ','.join(dungeons), 'seeds': RUNS, 'figures': figures}, file)
        done = subprocess.run([sys.executable, goals] + paths, capture_output=True, text=True, check=False)
    lines = done.stdout.splitlines()
    faults = []
    if done.returncode != status:
        faults.append(f'exit status {done.returncode}, expected {status}')
    for text in expected:
        if not any(text in line for line in lines):
            faults.append(f'no line holds "{text}"')
    # Every line but the closing count names a goal; none beyond the expected ones may be found.
    found = lines[:-1]
    unexpected = [line for line in found if not any(line.startswith(text.split(':')[0] + ':') and
                                                    text.split(': ')[1] in line for text in expected)]
    if unexpected:
        faults.append('unexpected lines: ' + ' | '.join(unexpected))
    if faults:
        print(f'FAIL: {name}: ' + '; '.join(faults))
        print('\n'.join(lines))
    return not faults


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    results = [run_case(sys.argv[1], *case) for case in CASES]
    if not all(results):
        return 1
    print(f'PASS: {len(CASES)} cases')
    return 0


if __name__ == '__main__':
    sys.exit(main())
