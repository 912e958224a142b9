#!/usr/bin/python3
"""How often a game's six random items let the player reach more than three objectives.

    /usr/bin/python3 tools/items_odds.py [--items DIR] [--patients DIR] [--people DIR]
                                         [--captions FILE] [--list]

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

And it checks that the words tell the truth in every ward. A patient's visit lines are seen
whatever was drawn, so none of them may name an item kind (a hint about a missing item sends
the player hunting for nothing): they name the deed and the place instead. A line under an
item's word (what a patient says when that item is used on it) may name that item only. Where
the lines say the means of a deed are kept (PLACE_CLAIMS), every item that serves the deed
must lie there. Across all draws of items and of the six patients in the ward, every deed the
items allow is hinted by a patient who is there; across all draws of six patients and of six
people, someone teaches each of the keys (TEACHING).

And the captions that answer the player's deeds (data/captions/captions.txt, keyed like a
dialogue file): every interaction line of every item has one (an item used on its target is
captioned by the line itself), so does every name the game asks for (the CaptionKey names of
src/world/Words.h, and the goals that deaths are captioned by); none names an item kind, since
the same caption answers every item that does that deed ("{item}" stands for the item, and only
captions said with an item may hold it); each fits one line of the caption band; and none is
there that the game never asks for. Exit status 1 on any problem.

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
import re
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
# What the patients' visit lines say about where a deed's means are kept, and the rule every
# item serving that deed must follow for the line to be true.
PLACE_CLAIMS = [
    ('login', 'kept at the nurses\' station', lambda place: place == 'NursesStation'),
    ('unlock', 'lying about the ward, not in the cupboard', lambda place: place != 'Cupboard'),
]
# Which words of a visit line hint at a deed (lower case, any of them).
DEED_HINTS = {
    'poison': ['coffee'],
    'seal': ['grate', 'vent'],
    'bar': ['bar the', 'bar it', 'barred', 'bar a door'],
    'pair': ['two behind', 'two ladies', 'two sentries', 'two more behind'],
    'tv': ['television', 'telly'],
    'login': ['logs you in', 'log in'],
}
# The first things a player must learn, and words that show a line teaches them. The patients'
# visit 1 teaches the carrying keys; the people's first lines teach walking, talking and that
# the ward decides the square. Six of the eight files are drawn, so each needs three.
TEACHING = [
    ('patients', '1', 'the carrying keys Z, X and C', ['z, x', 'z and x']),
    ('patients', '1', 'that a key pressed at nothing throws', ['at nothing']),
    ('patients', '1', 'that the ward reaches elsewhere', ['out there', 'somewhere else']),
    ('people', 'First', 'the arrow keys', ['arrow']),
    ('people', 'First', 'the space bar', ['space']),
    ('people', 'First', 'that the ward decides the square', ['white room', 'in there', 'ward']),
]
PEOPLE_DRAWN = 6

WORDS_HEADER = os.path.join(ROOT, 'src', 'world', 'Words.h')
# A watcher's death is captioned by the goal it reaches.
DEATH_CAPTIONS = ['KillNurse', 'KillDoctor', 'KillTwoNurses']
# Said with the item of the deed, besides the interaction lines and the refusals ("line: why").
ITEM_CAPTIONS = {'Pickup', 'Throw', 'ThrowArmed', 'NoUse'}
ITEM_MARK = '{item}'
# One line of the caption band in the dialogue's font at its caption scale.
CAPTION_LINE = 52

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


def read_dialogues(folder):
    """Each file's lines by key, read as the game reads them: the first text of a key counts."""
    dialogues = {}
    for entry in sorted(os.listdir(folder)):
        with open(os.path.join(folder, entry)) as f:
            rows = f.read().split('\n')
        lines = {}
        for k in range(0, len(rows), 2):
            lines.setdefault(rows[k], rows[k + 1] if k + 1 < len(rows) else '')
        dialogues[entry] = lines
    return dialogues


def item_words(defs):
    """The spellings of each item kind a line might use: the stem, singular and plural."""
    words = {}
    for name in defs:
        low = name.lower()
        forms = {low, low[:-1] if low.endswith('s') else low + 's'}
        words[name] = forms
    return words


def named_items(text, words):
    tokens = set(re.findall(r"[a-z]+", text.lower()))
    return {name for name, forms in words.items() if tokens & forms}


def hints_problems(defs, patients):
    """Lines that would be untrue in some ward, with the number of draws in which they are."""
    problems = []
    words = item_words(defs)
    senders = {}
    for name, d in defs.items():
        for word, target in d['lines']:
            if target == 'Patient':
                senders.setdefault(word, set()).add(name)
    draws = list(itertools.combinations(sorted(defs), DRAWN))
    for entry, lines in sorted(patients.items()):
        for key, text in lines.items():
            # A visit line is seen in every ward; an item's line only once that item is used.
            allowed = senders.get(key, set())
            for name in sorted(named_items(text, words) - allowed):
                false_in = sum(1 for draw in draws if name not in draw)
                problems.append('%s [%s] names %s, missing in %d of %d wards'
                                % (entry, key, name, false_in, len(draws)))
    for deed, where, rule in PLACE_CLAIMS:
        for name, d in sorted(defs.items()):
            serves = deed == 'unlock' and UNLOCK in d['lines'] or \
                any(ACTIONS.get(l) == deed for l in d['lines'])
            if serves and not rule(d['place']):
                problems.append('the patients say what serves %s is %s, but %s lies at %s'
                                % (deed, where, name, d['place']))
    return problems


def hinted_deeds(lines):
    found = set()
    for key, text in lines.items():
        if key.isdigit():
            low = text.lower()
            found |= {deed for deed, marks in DEED_HINTS.items() if any(m in low for m in marks)}
    return found


def coverage_problems(defs, patients, people):
    """Deeds a ward allows that none of its patients hints at, and keys nobody teaches."""
    problems = []
    patient_draws = list(itertools.combinations(sorted(patients), DRAWN))
    hinted = {entry: hinted_deeds(lines) for entry, lines in patients.items()}
    item_draws = list(itertools.combinations(sorted(defs), DRAWN))
    unhinted = Counter()
    for draw in item_draws:
        possible = {ACTIONS[l] for name in draw for l in defs[name]['lines'] if l in ACTIONS}
        for ward in patient_draws:
            told = set().union(*(hinted[p] for p in ward))
            for deed in possible - told:
                unhinted[deed] += 1
    for deed, n in sorted(unhinted.items()):
        problems.append('%s is possible but hinted by none of the patients in %d of %d wards'
                        % (deed, n, len(item_draws) * len(patient_draws)))
    folders = {'patients': patients, 'people': people}
    for folder, key, what, marks in TEACHING:
        files = folders[folder]
        teachers = {e for e, lines in files.items()
                    if any(m in lines.get(key, '').lower() for m in marks)}
        drawn = DRAWN if folder == 'patients' else PEOPLE_DRAWN
        missed = sum(1 for draw in itertools.combinations(sorted(files), drawn)
                     if not teachers & set(draw))
        if missed:
            problems.append('nobody among the %s teaches %s in %d draws' % (folder, what, missed))
    return problems, len(item_draws) * len(patient_draws)


def caption_keys(header):
    """The caption names the game asks for by name: the constants of namespace CaptionKey."""
    with open(header) as f:
        text = f.read()
    block = re.search(r'namespace CaptionKey \{(.*?)\} // namespace CaptionKey', text, re.S)
    if not block:
        return None
    return re.findall(r'inline constexpr char \w+\[\] = "([^"]*)";', block.group(1))


def captions_problems(defs, captions, header):
    """Captions missing, untrue in some draw, too long or never asked for."""
    problems = []
    named = caption_keys(header)
    if named is None:
        return ['%s: no namespace CaptionKey' % header]
    item_lines = {'%s %s' % line for d in defs.values() for line in d['lines'] if line[0]}
    with_item = ITEM_CAPTIONS | item_lines | {k for k in named if ': ' in k}
    wanted = set(named) | set(DEATH_CAPTIONS) | item_lines
    for key in sorted(wanted):
        if not captions.get(key):
            problems.append('no caption for %r' % key)
    words = item_words(defs)
    longest = max((len(name) for name in defs), default=0)
    for key, text in sorted(captions.items()):
        if not key:
            continue
        if key not in wanted:
            problems.append('caption %r is never asked for' % key)
        for name in sorted(named_items(text.replace(ITEM_MARK, ' '), words)):
            problems.append('caption %r names %s, which not every draw holds or uses there'
                            % (key, name))
        if ITEM_MARK in text and key not in with_item:
            problems.append('caption %r has %s but is said without an item' % (key, ITEM_MARK))
        shown = len(text.replace(ITEM_MARK, 'x' * longest))
        if shown > CAPTION_LINE:
            problems.append('caption %r is %d characters; a line holds %d'
                            % (key, shown, CAPTION_LINE))
    return problems


def read_captions(path):
    if not os.path.isfile(path):
        return None
    with open(path) as f:
        rows = f.read().split('\n')
    captions = {}
    for k in range(0, len(rows), 2):
        captions.setdefault(rows[k], rows[k + 1] if k + 1 < len(rows) else '')
    return captions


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
    ap.add_argument('--people', default=os.path.join(ROOT, 'data', 'people'))
    ap.add_argument('--captions', default=os.path.join(ROOT, 'data', 'captions', 'captions.txt'))
    ap.add_argument('--list', action='store_true', help='print the draws that fall short')
    args = ap.parse_args()

    defs, problems = read_definitions(args.items)
    patients = read_dialogues(args.patients)
    people = read_dialogues(args.people)
    for name, d in sorted(defs.items()):
        for word, target in d['lines']:
            if target == 'Patient':
                for entry, lines in sorted(patients.items()):
                    if word not in lines:
                        problems.append('%s sends %r to patients, but %s has no such key'
                                        % (name, word, entry))
    hint_problems = hints_problems(defs, patients)
    cover_problems, wards = coverage_problems(defs, patients, people)
    captions = read_captions(args.captions)
    caption_problems = (['no caption file %s' % args.captions] if captions is None
                        else captions_problems(defs, captions, WORDS_HEADER))
    problems += hint_problems + cover_problems + caption_problems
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
    print('hints: %s in all %d draws of items; every possible deed hinted in all %d wards of '
          'items and patients; the keys taught in every draw of patients and people'
          % ('true' if not hint_problems else 'NOT all true', n, wards)
          if not cover_problems else 'hints: see the problems above')
    if captions is not None and not caption_problems:
        print('captions: %d, each deed answered and true in all %d draws of items'
              % (len([k for k in captions if k]), n))
    if args.list:
        for s, draw in short:
            print('  %d  %s' % (s, ' '.join(draw)))
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
