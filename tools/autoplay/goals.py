#!/usr/bin/env python3
"""Checks a figures file of murkhollow_autoplay against the balance the content is tuned for.

    tools/autoplay/goals.py figures.json

Prints one line per goal missed and exits 1 when any is. The figures are samples, so two goals allow for noise:
a deeper floor counts as easier than the one above it only when Fisher's exact test says so (one-sided, p < 0.025), and a
monster kind counts as behind more than a third of a floor's deaths only when a one-sided binomial test against a
third says so (p < 0.05). A floor with three deaths, all to one kind, is not a finding.
"""
import json
import math
import sys

CLASSES = ['warrior', 'wizard', 'assassin', 'shaman', 'tombstepper']
FIRST_FLOOR_SURVIVAL = {'easy': 0.95, 'normal': 0.80, 'hard': 0.60, 'hell': 0.35}
CLASS_SPREAD = 0.15
EASY_WINS = 0.10


def binomial_tail(k, n, p):
    """P(X >= k) for X ~ Binomial(n, p)."""
    return sum(math.comb(n, i) * p**i * (1 - p)**(n - i) for i in range(k, n + 1))


def fisher_one_sided(survived_above, reached_above, survived_below, reached_below):
    """P of the deeper floor's survivors being this many or more, were both floors alike (Fisher's exact test)."""
    total_survived = survived_above + survived_below
    total = reached_above + reached_below
    denominator = math.comb(total, total_survived)
    return sum(math.comb(reached_below, k) * math.comb(reached_above, total_survived - k)
               for k in range(survived_below, min(reached_below, total_survived) + 1)) / denominator


def deeper_floor_easier(above, below):
    """The test's p when the deeper floor was survived more often than the one above it beyond noise, else None."""
    if above['reached'] == 0 or below['reached'] == 0 or below['survival'] <= above['survival']:
        return None
    survived_above = above['reached'] - above['deaths']
    survived_below = below['reached'] - below['deaths']
    p = fisher_one_sided(survived_above, above['reached'], survived_below, below['reached'])
    return p if p < 0.025 else None


def misses(figures):
    found = []
    by = {(f['class'], f['difficulty']): f for f in figures}
    for difficulty, goal in FIRST_FLOOR_SURVIVAL.items():
        first = []
        for cls in CLASSES:
            f = by.get((cls, difficulty))
            if not f:
                continue
            floors = sorted(f['floors'], key=lambda x: x['floor'])
            p1 = floors[0]['survival']
            first.append(p1)
            where = f'{cls} {difficulty}'
            if p1 < goal:
                found.append(f'first floor: {where}: {p1:.0%} survived, goal {goal:.0%}')
            for above, below in zip(floors, floors[1:]):
                p = deeper_floor_easier(above, below)
                if p is not None:
                    found.append(f"harder going down: {where}: floor {below['floor']} {below['survival']:.0%} "
                                 f"(of {below['reached']}) above floor {above['floor']} {above['survival']:.0%} "
                                 f"(of {above['reached']}), p = {p:.3f}")
            for floor in floors:
                deaths = floor['deaths']
                for killer, count in floor.get('killers', {}).items():
                    if count * 3 > deaths and binomial_tail(count, deaths, 1 / 3) < 0.05:
                        found.append(f"one killer: {where}: floor {floor['floor']}: {killer} {count} of {deaths} "
                                     f"deaths")
            if difficulty == 'easy' and f['victories'] < EASY_WINS * f['runs']:
                found.append(f"wins: {where}: {f['victories']} of {f['runs']}, goal {EASY_WINS:.0%}")
        if len(first) > 1 and max(first) - min(first) > CLASS_SPREAD:
            found.append(f'class spread: {difficulty}: {max(first) - min(first):.0%} on the first floor')
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding='utf-8') as file:
        figures = json.load(file)['figures']
    found = misses(figures)
    for line in found:
        print(line)
    print(f'{len(found)} goals missed' if found else 'every goal met')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
