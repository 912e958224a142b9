#!/usr/bin/python3
"""How often a game's six random items let the player reach more than three objectives.

    /usr/bin/python3 tools/items_odds.py [--items DIR] [--patients DIR] [--list]

The hospital draws six of the definitions in data/items, each at most once and all equally
likely, so every set of six is equally likely: this tool goes through all of them. For each
set it asks which objectives a player who makes no mistakes could reach with those items,
and prints the share of sets that allow more than three (the future turns peaceful), the
spread of the best scores, and how often each objective is within reach. --list prints the
sets that fall short.

It also checks the folder: every definition has its picture, its first line is its file
stem, its place keyword is known, no more than three items ask for the nurses' station and
two for the cupboard, no two items share a fixed spot, and every word that an item sends to
"Patient" is a key of every patient file (otherwise the item would be used up for nothing).

What the items do, by interaction line:
  Poison CoffeeMachine  both nurses drink at the tea break: KillNurse1 and KillNurse2
  Seal DoctorGrate      with Bar DoctorDoor, while the doctor is in the office: KillDoctor
  Bar DoctorDoor
  Kill TwoNurses        KillTwoNurses; with the pair dead the big doors can be opened and
                        left open, so Escape too
  PlugIn TV             the pair come out to watch and the big doors open: Escape
  LogIn Computer        then using the computer: UpdateRecords
  Unlock CupboardDoor   needed (from an item lying outside) to reach the cupboard's items
  Poke Socket           only ever harms the player
PatientsEscape needs the doctor and both nurses dead and the big doors standing open at the
start of a visit: the poison, the office trap, and either a dead pair or the television left
on (once the doctor is dead nobody switches it off). Each item is used up by one use; a name
ending in "s" lies as a cluster of six, six uses.
"""

import argparse
import itertools
import os
import sys
from collections import Counter

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
FIXED_SPOTS = {'Floor1', 'Floor2', 'Floor3', 'Floor4', 'Floor5', 'Floor6', 'FruitBowl'}
SHARED_SPOTS = {'NursesStation': 3, 'Cupboard': 2}
DRAWN = 6

ACTIONS = {
    ('Poison', 'CoffeeMachine'): 'poison',
    ('Seal', 'DoctorGrate'): 'seal',
    ('Bar', 'DoctorDoor'): 'bar',
    ('Kill', 'TwoNurses'): 'pair',
    ('PlugIn', 'TV'): 'tv',
    ('LogIn', 'Computer'): 'login',
}
UNLOCK = ('Unlock', 'CupboardDoor')
OBJECTIVES = ['Escape', 'KillDoctor', 'KillNurse1', 'KillNurse2', 'KillTwoNurses',
              'PatientsEscape', 'UpdateRecords']


def read_definitions(folder):
    defs, problems = {}, []
    for entry in sorted(os.listdir(folder)):
        stem, dot, ext = entry.rpartition('.')
        if not dot or ext != 'txt':
            continue
        with open(os.path.join(folder, entry)) as f:
            rows = f.read().split('\n')
        if rows and rows[-1] == '':
            rows.pop()
        name, place = (rows + ['', ''])[:2]
        lines = [tuple(r.split(' ', 1)) if ' ' in r else (r, r) for r in rows[2:]]
        if name != stem:
            problems.append('%s: first line %r is not the stem' % (entry, name))
        if place not in FIXED_SPOTS and place not in SHARED_SPOTS:
            problems.append('%s: unknown place %r (the item would lie at 0, 0)' % (entry, place))
        if not os.path.isfile(os.path.join(folder, stem + '.png')):
            problems.append('%s: no picture %s.png' % (entry, stem))
        defs[stem] = {'place': place, 'lines': lines, 'uses': 6 if stem.endswith('s') else 1}
    places = Counter(d['place'] for d in defs.values())
    for place, most in SHARED_SPOTS.items():
        if places[place] > most:
            problems.append('%d items ask for %s, which has %d spots' % (places[place], place, most))
    for place in FIXED_SPOTS:
        if places[place] > 1:
            problems.append('%d items share the spot %s' % (places[place], place))
    return defs, problems


def patient_keys(folder):
    keys = {}
    for entry in sorted(os.listdir(folder)):
        with open(os.path.join(folder, entry)) as f:
            rows = f.read().split('\n')
        keys[entry] = set(rows[0::2])
    return keys


def score(done):
    poison, trap = 'poison' in done, 'seal' in done and 'bar' in done
    pair, escape, login = 'pair' in done, 'pair' in done or 'tv' in done, 'login' in done
    reached = set()
    if poison:
        reached |= {'KillNurse1', 'KillNurse2'}
    if trap:
        reached.add('KillDoctor')
    if pair:
        reached.add('KillTwoNurses')
    if escape:
        reached.add('Escape')
    if login:
        reached.add('UpdateRecords')
    if poison and trap and escape:
        reached.add('PatientsEscape')
    return reached


def best(draw, defs):
    """The largest set of objectives the drawn items allow: each action takes one use of an
    item that can do it; items from the cupboard also need an unlocking use of an item that
    does not lie in it."""
    units = []
    for name in draw:
        d = defs[name]
        acts = {ACTIONS[l] for l in d['lines'] if l in ACTIONS}
        for _ in range(d['uses']):
            units.append((acts, UNLOCK in d['lines'], d['place'] == 'Cupboard'))
    wanted = sorted({a for acts, _, _ in units for a in acts})
    top = set()

    def assign(i, used, done, cupboard):
        nonlocal top
        if i == len(wanted):
            if cupboard and not any(u[1] and not u[2] and k not in used
                                    for k, u in enumerate(units)):
                return
            reached = score(done)
            if len(reached) > len(top):
                top = reached
            return
        assign(i + 1, used, done, cupboard)
        for k, (acts, _, in_cupboard) in enumerate(units):
            if k not in used and wanted[i] in acts:
                assign(i + 1, used | {k}, done | {wanted[i]}, cupboard or in_cupboard)

    assign(0, frozenset(), frozenset(), False)
    return top


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--items', default=os.path.join(ROOT, 'data', 'items'))
    ap.add_argument('--patients', default=os.path.join(ROOT, 'data', 'patients'))
    ap.add_argument('--list', action='store_true', help='print the draws that fall short')
    args = ap.parse_args()

    defs, problems = read_definitions(args.items)
    keys = patient_keys(args.patients)
    for name, d in sorted(defs.items()):
        for word, target in d['lines']:
            if target == 'Patient':
                for entry, ks in sorted(keys.items()):
                    if word not in ks:
                        problems.append('%s sends %r to patients, but %s has no such key'
                                        % (name, word, entry))
    for p in problems:
        print('problem:', p)
    if len(defs) < DRAWN:
        print('only %d definitions; the hospital draws %d' % (len(defs), DRAWN))
        return 1

    scores, reach, short = Counter(), Counter(), []
    draws = list(itertools.combinations(sorted(defs), DRAWN))
    for draw in draws:
        reached = best(draw, defs)
        scores[len(reached)] += 1
        reach.update(reached)
        if len(reached) <= 3:
            short.append((len(reached), draw))
    n = len(draws)
    good = sum(c for s, c in scores.items() if s > 3)
    print('%d definitions, %d equally likely draws of %d' % (len(defs), n, DRAWN))
    print('more than three objectives within reach: %d of %d = %.1f%%' % (good, n, 100.0 * good / n))
    print('best score: ' + ', '.join('%d: %.1f%%' % (s, 100.0 * scores[s] / n) for s in sorted(scores)))
    print('each objective within reach:')
    for o in OBJECTIVES:
        print('  %-15s %5.1f%%' % (o, 100.0 * reach[o] / n))
    if args.list:
        for s, draw in short:
            print('  %d  %s' % (s, ' '.join(draw)))
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
