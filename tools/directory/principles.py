"""The rows stage: every row's text chosen by one ordered list of principles.

For every (place, code) that needs a row the stage makes the candidate
texts (each within 27 characters), gives each its defects against the
lists (Defects), and keeps the candidate whose defects are smallest in this
order, highest first.  Where two principles cannot both hold, the higher
wins, and the choice records which one it gave way to.

1. SERVES: the row's code serves the place the row names.  Every candidate
   names the place and only parts that the code serves, so all hold it;
   settling decided which codes stand where.
2. APART: no two rows alike where the lists tell their codes apart; a
   municipality whose name others bear carries its district on its bare
   row.  Rows of one place with one text show the same parts, which every
   code of theirs serves; places that would share a text are qualified anew
   (assign_texts), and a namesake's bare row has no candidate without its
   district.
3. FULL_NAME: a municipality or town district whose name fits in 27
   characters is found by it: one row beginning with the name carries one
   of its codes (the row that costs least; a bare row of the name where the
   place has none).
4. READS_AS_ITSELF: nothing in parentheses reads, as written, as another
   place: no name there is another municipality of the place's district;
   none that is not one of the place's parts whole reads as a municipality
   of the country ("Proseč" cut from "Proseč nad Nisou"), as another
   district cut to a stub ("Pros." of Prostějov) or as its first word
   ("Rychnov"); not every part named reads as a municipality with parts or
   a district ("Chlum (Maršovice)"); "část" before the parts says what they
   are.  "Part (District)" does not stand beside a municipality of that
   name in that district.  The place's own municipality and district, whole
   or in their reviewed short form, read as themselves.
5. TYPED: the name a person types (the whole name, or its first 16
   characters) stays whole at the start of the row.
6. NO_RIDDLE: no part cut to a stub, to initials or to its first word
   (the first part shown counts before the others), and no word cut to a
   stub: a cut keeps three letters with a vowel.
7. ONE_FORM: every word whole or in the reviewed table's form
   (data/abbreviations.csv); a municipality in parentheses in its one short
   form; then, for the place's whole group of rows, its name in one short
   form (one_name_form), where that adds no defect above.
8. FEWEST_ROWS: a code row whose parentheses are a riddle does not stand
   where a row without one, beginning with the same typed name, carries
   its code.

Within the principles, and after them, candidates rank by the TIE_BREAKS:
a row not alike another code row of its place that serves other parts
("Karlovy Vary (část Sedlec)" beside "Karlovy Vary (Rybáře)"); a
municipality whose name others bear keeps its district; the first part
whole, then in the reviewed form, then cut after a syllable, then a riddle;
more of the place's name kept; no "část" where it is not needed; the parts
in the order that tells the code apart (fewest codes first); more parts
shown; the fuller form of the qualifier; at the last the text's collation
order, and between equal texts the lower code, so every choice is
repeatable.

A new hard case is a row of a reviewed table (data/abbreviations.csv: a
word's or a district's one short form, with its source and reason), or a
principle moved in this list; never another function.
"""
import re
from functools import lru_cache
from dataclasses import dataclass
from typing import Optional

from .model import Kind, Row, by_district, by_parts, by_town
from .names import fold_name
from .order import collation_key
from .record import MAX_VISIBLE
from .reviewed import DISTRICT_SHORT, TOOL_WORDS, WORD_SHORT, tool_word
from .shortening import (TYPED_PREFIX, compose, name_forms, name_short_form, qualifier_forms,
                         readable_word)
from .texts import (district_form_in, district_of, parts_of_namesakes,
                    part_within, plain_or_qualified, repeats_a_part,
                    rows_by_code, served_order, with_parts)


# ---- The defects of a candidate, one field a principle ----------------------

@dataclass(frozen=True, order=True)
class Defects:
    """A candidate's defects, in the order of the principles: the smaller
    tuple wins.  SERVES holds for every candidate and has no field."""
    full_name: int = 0        # 3: the place's full name begins none of its rows
    reads_as_another: int = 0  # 4: parentheses read as another place
    typed_cut: int = 0        # 5: the typed name is cut
    part_riddle: int = 0      # 6: the first part named is a riddle
    riddles: int = 0          # 6: words cut to stubs or initials, parts cut to their first word
    own_cuts: int = 0         # 7: words cut outside the reviewed table
    # The fixed tie-breaks, after every principle:
    alike: int = 0            # reads as another code row of the place that serves other parts
    no_district: int = 0      # a municipality whose name others bear, its district left out
    first_part: int = 0       # the first part named: whole 0, reviewed 1, cut 2, a riddle 3
    name_lost: int = 0        # characters of the place's name lost before the parentheses
    part_word: int = 0        # "část" before the part named first
    variant: int = 0          # the part named first, in the served order (0 = as served)
    parts_left_out: int = 0   # parts the code serves that the parentheses leave out
    form_rank: int = 0        # the qualifier's form, the fullest first
    key: tuple = ()           # the text's collation key: the last tie-break


ORDER = ("full_name", "reads_as_another", "typed_cut", "part_riddle", "riddles",
         "own_cuts")
TIE_BREAKS = ("alike", "no_district", "first_part", "name_lost", "part_word", "variant",
              "parts_left_out", "form_rank", "key")

WORD = re.compile(r"[^ ,()-]+")


@dataclass(frozen=True)
class Cut:
    """A word as a text shows it, beside the word it stands for."""
    shown: str
    word: str

    @property
    def reviewed(self):
        return WORD_SHORT.get(self.word) == self.shown

    @property
    def readable(self):
        return self.reviewed or readable_word(self.shown, self.word, WORD_SHORT)


def cuts_of(shown, uncut):
    """The words of `shown` that stand cut for words of `uncut`, matched in
    order (a word left out is no cut)."""
    words = WORD.findall(uncut)
    found, at = [], 0
    for piece in WORD.findall(shown):
        while at < len(words) and not (piece == words[at] or piece.endswith(".") and (
                words[at].startswith(piece[:-1]) or WORD_SHORT.get(words[at]) == piece)):
            at += 1
        if at == len(words):
            break
        if piece != words[at]:
            found.append(Cut(piece, words[at]))
        at += 1
    return found


# The tool's own words that may open a parenthesis ("část", "pošta"): what
# follows them says what it is.
TOOL_OPENERS = tuple(word + " " for pair in TOOL_WORDS.rows.values() for word in pair
                     if " " not in word)


@dataclass(frozen=True)
class Context:
    """What the principles read besides a candidate: the places, by name."""
    misleading: tuple       # misleading_names
    shared: frozenset       # from texts.parts_of_namesakes
    municipalities: dict    # country -> folded names of every municipality
    by_district: frozenset  # (country, folded district, folded municipality name)
    districts: dict         # country -> the districts' names


def context_of(places):
    municipalities = {"CZ": set(), "SK": set()}
    districts = {"CZ": set(), "SK": set()}
    by_district = set()
    for place in places:
        districts[place.country].add(place.district)
        if place.kind is Kind.MUNICIPALITY:
            municipalities[place.country].add(fold_name(place.name))
            by_district.add((place.country, fold_name(place.district), fold_name(place.name)))
    return Context(misleading_names(places), parts_of_namesakes(places),
                   {k: frozenset(v) for k, v in municipalities.items()}, frozenset(by_district),
                   {k: tuple(sorted(v)) for k, v in districts.items()})


# ---- Candidates ---------------------------------------------------------------

@dataclass(frozen=True)
class Variant:
    """One way of saying what a row names, before it is fitted."""
    name: str
    qualifier: Optional[tuple]
    served: Optional[tuple]     # the parts in the order named
    part_word: bool = False     # "část" before the first part
    without_district: bool = False
    by_full_name: bool = False    # a bare row of the place's full name, for a code row
    rank: int = 0               # the part named first, in the served order


def variants(place, code, served, bare, clashing, ctx, needs_full_name=False):
    """Every way of naming a (place, code): the parts in the served order and
    each part first; with or without "část"; with or without the district
    where a part that no namesake town has tells the place apart; the
    place's full name alone, where the place has no bare row, for a town
    district's code that serves every part or (`needs_full_name`) to be
    found by its full name."""
    name, qualifier = bare[place.key]
    if served is None:
        yield Variant(name, qualifier, None)
        return
    orders = [served] + [(part,) + tuple(p for p in served if p != part) for part in served[1:]]
    for rank, order in enumerate(orders):
        name, qualifier = with_parts(place, bare[place.key], order, place.key in clashing)
        yield Variant(name, qualifier, order, rank=rank)
        yield Variant(name, marked(qualifier, place), order, part_word=True, rank=rank)
        if qualifier.district is not None and place.key not in clashing:
            plain = by_parts(qualifier.parts)
            told_apart = (place.country, fold_name(place.name), fold_name(order[0])) \
                not in ctx.shared
            if told_apart or not fits_recognisably(name, qualifier):
                yield Variant(name, plain, order, without_district=True, rank=rank)
                yield Variant(name, marked(plain, place), order, part_word=True,
                              without_district=True, rank=rank)
    if not place.own and bare[place.key][1] is None and code not in place.house_codes and (
            needs_full_name and place.kind in (Kind.MUNICIPALITY, Kind.TOWN_DISTRICT)
            or place.kind is Kind.TOWN_DISTRICT
            and all(code in codes for codes in place.parts.values())):
        # A place with no bare row of its own stands by its full name with
        # the code: a town district's code that serves every part, or, to be
        # found by its full name, a municipality's (never a code of certain
        # houses only).
        yield Variant(bare[place.key][0], None, None, by_full_name=True)


def marked(qualifier, place):
    word = tool_word("part", place.country)
    return by_parts(("%s %s" % (word, qualifier.parts[0]),) + qualifier.parts[1:],
                    qualifier.district)


def fits_recognisably(name, qualifier):
    return any(len(compose(name, form)) <= MAX_VISIBLE
               for form in qualifier_forms(qualifier, recognisable=True))


@lru_cache(maxsize=None)
def forms_of(qualifier):
    """Every form of a qualifier, the fullest first."""
    return tuple(dict.fromkeys(list(qualifier_forms(qualifier)) + list(
        qualifier_forms(qualifier, recognisable=True))))


@lru_cache(maxsize=None)
def names_of(name):
    """Every form of a name, the whole first."""
    return tuple(form for _, form in name_forms(name))


def fitted(variant):
    """(text, qualifier form) of a variant within 27 characters: every form
    of the qualifier that fits beside a name that keeps what a person types,
    for a shorter name its fullest qualifier that fits, and for every form of
    the qualifier its fullest name that fits."""
    name, qualifier = variant.name, variant.qualifier
    if qualifier is None:
        if len(name) <= MAX_VISIBLE:
            return [(name, None)]
        return [(form, None) for form in names_of(name) if len(form) <= MAX_VISIBLE][:1]
    forms = forms_of(qualifier)
    if variant.part_word:
        forms = [f for f in forms if f.startswith(qualifier.parts[0].split(" ")[0] + " ")]
    if qualifier.kind == "parts" and qualifier.district is not None:
        forms = [f for f in forms if ", " in f]
    names = names_of(name)
    found = {}
    typed = name[:TYPED_PREFIX]
    for shorter in names:
        keeps_typed = shorter.startswith(typed)
        for form in forms:
            if len(shorter) + len(form) + 3 <= MAX_VISIBLE:
                found.setdefault(compose(shorter, form), form)
                if not keeps_typed:
                    break   # where the typed name is cut, its fullest qualifier only
    for form in forms:
        for shorter in names:
            if len(shorter) + len(form) + 3 <= MAX_VISIBLE:
                found.setdefault(compose(shorter, form), form)
                break
    return list(found.items())


# ---- The defects ----------------------------------------------------------------

def defects(place, variant, text, form, ctx, needs_full_name):
    """A candidate's defects, principle by principle (APART is the group's)."""
    name = variant.name
    shown_name = name_shown(text, form)
    cuts = cuts_of(shown_name, name) + qualifier_cuts(variant, form, place)
    riddles = sum(not cut.readable for cut in cuts)
    own = sum(cut.readable and not cut.reviewed for cut in cuts)
    reads_as_another = 0
    first_part = 0
    shown_parts = ()
    parts_left_out = 0
    if variant.served:
        pieces = parts_pieces(variant, form, place)
        shown_parts = variant.served[:len(pieces)]
        parts_left_out = len(variant.served) - len(shown_parts)
        for piece, part in zip(pieces, shown_parts):
            uncut = part_within(part, place.name)
            if len(re.split(r"[ -]", piece)) != len(re.split(r"[ -]", uncut)):
                riddles += 1        # a part cut to its first word
            if all(len(w) <= 2 and w.endswith(".") for w in piece.split()):
                riddles += 1        # initials alone
        first = pieces[0] if pieces else ""
        first_whole = part_within(variant.served[0], place.name)
        first_part = form_of_a_part(first, first_whole)
        if not variant.part_word and pieces and all(
                reads_as_another_place(place, piece, ctx.misleading) for piece in pieces):
            reads_as_another += 1   # every part, as written, reads as a municipality with parts
    reads_as_another += sum(a_name_reads_as_another(place, name, ctx)
                            for name in names_in_parentheses(form))
    if place.kind is not Kind.MUNICIPALITY and form is not None \
            and form in (place.district, DISTRICT_SHORT.get(place.district)) \
            and (place.country, fold_name(place.district), fold_name(place.name)) in ctx.by_district:
        reads_as_another += 1       # "Name (District)" of a part reads as the municipality
    typed = place.name[:TYPED_PREFIX].casefold()
    name_kept = text.casefold().startswith(place.name.casefold())
    begins = text == place.name or text.startswith(place.name + " (")
    if variant.by_full_name:
        parts_left_out = len(place.parts)
    return Defects(
        full_name=int(needs_full_name and not begins),
        reads_as_another=reads_as_another,
        typed_cut=int(not text.casefold().startswith(typed)),
        part_riddle=int(first_part == 3),
        riddles=riddles,
        own_cuts=own,
        no_district=int(variant.without_district),
        first_part=first_part,
        name_lost=0 if name_kept else len(name) - len(shown_name),
        parts_left_out=parts_left_out,
        form_rank=0 if form is None else forms_of(variant.qualifier).index(form),
        variant=variant.rank,
        part_word=int(variant.part_word),
        key=collation_key(text))


def qualifier_cuts(variant, form, place):
    """The words a qualifier shows cut: of the parts it names, word by word;
    of a municipality or a district, none where it stands whole or in its one
    short form."""
    qualifier = variant.qualifier
    if form is None:
        return []
    if qualifier.kind == "parts":
        pieces = parts_pieces(variant, form, place)
        found = cuts_of(",".join(pieces), ",".join(
            part_within(part, place.name) for part in variant.served))
        if qualifier.district is not None and ", " in form:
            found += one_form_or_cut(form.split(", ", 1)[1], qualifier.district)
        return found
    named = [name for name in qualifier[1:] if isinstance(name, str) and name not in ("CZ", "SK")]
    found = []
    for segment in form.split(", "):
        if not any(segment in (name, name_short_form(name)) or segment.endswith(" " + name)
                   or segment.endswith(" " + name_short_form(name)) for name in named):
            found += cuts_of(segment, named[0])
    return found


def one_form_or_cut(shown, district):
    if shown in (district, DISTRICT_SHORT.get(district, district)):
        return []
    return cuts_of(shown, district)


def form_of_a_part(piece, uncut):
    """How a part stands: whole 0, in the reviewed table's forms 1, cut after
    a first syllable 2, a riddle 3."""
    if piece == uncut:
        return 0
    if len(re.split(r"[ -]", piece)) != len(re.split(r"[ -]", uncut)):
        return 3
    cuts = cuts_of(piece, uncut)
    if all(cut.reviewed for cut in cuts):
        return 1
    return 2 if all(cut.readable for cut in cuts) else 3


# ---- What reads as another place (READS_AS_ITSELF) ------------------------------

def misleading_names(places):
    """Folded names that, in parentheses, read as another place, by
    country: the names of municipalities that have parts ("Dlouhá Lhota
    (Maršovice)" is a part of Maršovice) and of districts ("(Benešov)").
    The cities with districts or boroughs are left out: "Brno (Slatina)" is
    read as Brno's quarter whatever else bears the name."""
    names = {"CZ": set(), "SK": set()}
    by_key = {place.key: place for place in places}
    cities = {(place.country, place.municipality) for place in places
              if place.kind in (Kind.TOWN_DISTRICT, Kind.CITY_DISTRICT, Kind.CITY_QUARTER)}
    for place in places:
        names[place.country].add(fold_name(place.district))
        town = by_key.get(place.part_of)
        if place.kind is Kind.PART and town is not None and town.kind is Kind.MUNICIPALITY:
            names[place.country].add(fold_name(town.name))
    return {country: frozenset(found) for country, found in names.items()}, frozenset(cities)


def reads_as_another_place(place, part, misleading):
    """True where a part named in a municipality's parentheses reads as
    another municipality or a district: "Chlum (Maršovice)" of Chlum, whose
    part Maršovice is also a municipality with parts."""
    names, cities = misleading or ({}, frozenset())
    return place.kind is Kind.MUNICIPALITY and (place.country, place.name) not in cities \
        and fold_name(part) in names.get(place.country, ()) \
        and fold_name(part) not in (fold_name(place.name), fold_name(place.district))


def names_in_parentheses(form):
    """The names that a candidate's parentheses show, as written; none
    without parentheses or where the tool's word ("část") opens them."""
    if form is None or form.startswith(TOOL_OPENERS):
        return []
    return re.split(r", ?", form)


def a_name_reads_as_another(place, name, ctx):
    """READS_AS_ITSELF for a name in parentheses, as written: another
    municipality of the place's district ("Trhová Kamenice (Hluboká)"), or a
    name that is not one of the place's parts whole and reads as a
    municipality of the country ("(Mšeno)" cut from a longer part), as
    another district cut to a stub ("(Jindř.)") or as its first word
    ("(Rychnov)").  The place's own municipality and district, whole or in
    their reviewed short form, are what they say."""
    if name in (place.municipality, place.district, DISTRICT_SHORT.get(place.municipality),
                DISTRICT_SHORT.get(place.district)):
        return False
    folded = fold_name(name)
    if folded in (fold_name(place.name), fold_name(place.municipality),
                  fold_name(place.district)):
        return False
    if (place.country, fold_name(place.district), folded) in ctx.by_district:
        return True
    if any(fold_name(part) == folded for part in place.parts):
        return False
    stub = name[:-1] if name.endswith(".") and len(name) > 3 else None
    return folded in ctx.municipalities[place.country] or any(
        stub and district.startswith(stub) or district.split(" ")[0] == name
        for district in ctx.districts[place.country] if district != place.district)


def parts_pieces(variant, form, place):
    """The parts as the parentheses show them, without "část" and the district."""
    if form is None:
        return []
    inside = form.split(", ")[0] if variant.qualifier.district is not None else form
    pieces = inside.split(",")
    word = tool_word("part", place.country) + " "
    if variant.part_word and pieces[0].startswith(word):
        pieces[0] = pieces[0][len(word):]
    return pieces


# ---- One row ---------------------------------------------------------------------

def as_row(place, code, variant, text, form, bare):
    qualifier = variant.qualifier
    served = variant.served
    shown = served
    if served and form is not None:
        parts_text = form.split(", ")[0] if qualifier.district is not None else form
        shown = served[:parts_text.count(",") + 1]
    uncut = compose(variant.name, None if qualifier is None else forms_of(qualifier)[0])
    district = district_of(qualifier)
    return Row(code=code, text=text, uncut=uncut, place=place, served=served, shown=shown,
               qualifier=qualifier, district=district, namesakes=bare[place.key][1] is not None,
               district_form=None if district is None or form is None
               else district_form_in(form, district),
               form=form, without_district=variant.without_district)


# The principles as the report names them, by the fields of Defects.
PRINCIPLES = {
    "full_name": "3 found by the full name",
    "reads_as_another": "4 nothing reads as another place",
    "typed_cut": "5 the typed name whole",
    "part_riddle": "6 no riddle",
    "riddles": "6 no riddle",
    "own_cuts": "7 one form per word",
    "alike": "2 no two rows alike",
}
HARD_LIMIT = "27 characters: no candidate without it fits"
ONE_FORM = "7 one form per word"
OWN_CUT = "7 no word cut outside the reviewed table"


@dataclass(frozen=True)
class Choice:
    row: Row
    defects: Defects
    gave_way: tuple     # (principle held not, the principle or limit it gave way to)


def choose(place, code, served, bare, clashing, ctx, needs_full_name, taken=frozenset(),
           name_form=None):
    """The candidate of a (place, code) whose defects are smallest; `taken`
    are the texts of the group's rows that the lists tell apart from it;
    `name_form`, where given, the one short form of the place's name that a
    candidate may show (or the name whole).
    For every principle the choice does not hold, it records what it gave
    way to: the first higher principle that the best candidate holding it
    breaks, or the 27 characters where no candidate holds it."""
    found = []
    for variant in variants(place, code, served, bare, clashing, ctx, needs_full_name):
        for text, form in fitted(variant):
            if name_form is not None and name_shown(text, form) not in (variant.name, name_form):
                continue
            defect = defects(place, variant, text, form, ctx, needs_full_name)
            if taken and (as_read(text, place) in taken or shown_of(variant, form, place) in taken):
                defect = Defects(alike=1, **{k: getattr(defect, k)
                                             for k in ORDER + TIE_BREAKS[1:]})
            found.append((defect, variant, text, form))
            if is_flawless(defect):
                break   # the first variant uncut, without a defect: nothing ranks before it
        if found and is_flawless(found[-1][0]):
            break
    if not found:
        return None
    best = min(found, key=lambda item: item[0])
    defect, variant, text, form = best
    gave_way = []
    for field in ORDER:
        if not getattr(defect, field) or PRINCIPLES[field] in (held for held, _ in gave_way):
            continue
        holding = [item[0] for item in found if not getattr(item[0], field)]
        if not holding:
            gave_way.append((PRINCIPLES[field], HARD_LIMIT))
            continue
        other = min(holding)
        higher = next(f for f in ORDER if getattr(other, f) > getattr(defect, f))
        gave_way.append((PRINCIPLES[field], PRINCIPLES[higher]))
    return Choice(as_row(place, code, variant, text, form, bare), defect,
                  tuple(gave_way))


def name_shown(text, form):
    """The name as a text shows it, before its parentheses."""
    return text if form is None else text[:len(text) - len(form) - 3]


def is_flawless(found):
    """No defect and no tie-break against it but the text's own order."""
    return not any(getattr(found, name) for name in ORDER + TIE_BREAKS[:-1])


def shown_of(variant, form, place):
    """The parts a candidate's parentheses show, in order."""
    if not variant.served:
        return None
    return variant.served[:len(parts_pieces(variant, form, place))]


def as_read(text, place):
    """A text as a person tells it from another: folded, and without the
    word "část", which names the same part."""
    return fold_name(text.replace("(%s " % tool_word("part", place.country), "("))


# ---- The rows of a place, then of the table -----------------------------------------

NAMED_KINDS = (Kind.MUNICIPALITY, Kind.TOWN_DISTRICT, Kind.NUMBERED_QUARTER)


def rows_of_a_place(place, bare, clashing, ctx):
    """The chosen rows of a place, its bare rows first; then the rows that
    read alike though the lists tell their codes apart chosen again, each
    told apart from the others."""
    wanted = rows_by_code(place, served_order)
    chosen = {}
    for code, served in sorted(wanted, key=lambda item: item[1] is not None):
        choice = choose(place, code, served, bare, clashing, ctx, False)
        chosen[(code, served)] = choice
    if place.kind in NAMED_KINDS and len(place.name) <= MAX_VISIBLE and not any(
            c is not None and (c.row.text == place.name or c.row.text.startswith(place.name + " ("))
            for c in chosen.values()):
        # FULL_NAME is the group's: one row that begins with the name, the
        # one that costs least.
        forced = [(choice.defects, item, choice) for item in wanted
                  for choice in [choose(place, item[0], item[1], bare, clashing, ctx, True)]
                  if choice is not None]
        if forced:
            _, item, choice = min(forced, key=lambda entry: entry[0])
            chosen[item] = choice
    by_text = {}
    for (code, served), choice in chosen.items():
        if choice is not None:
            by_text.setdefault(as_read(choice.row.text, place), []).append((code, served))
    for same in by_text.values():
        if len(same) < 2 or len({served for _, served in same}) < 2:
            continue
        # The row that names no more than its code serves keeps the text.
        same = sorted(same, key=lambda item: (len(item[1] or ()), item[0]))
        for code, served in [item for item in same if item[1] != same[0][1]]:
            taken = frozenset(mark for k, c in chosen.items() if c is not None and k != (code, served)
                              for mark in (as_read(c.row.text, place), c.row.shown))
            chosen[(code, served)] = choose(place, code, served, bare, clashing, ctx, False,
                                            taken) or chosen[(code, served)]
    one_name_form(place, chosen, bare, clashing, ctx)
    return [(code, served, chosen[(code, served)]) for code, served in wanted]


def principles_of(defect):
    """A choice's defects in the order of the principles, without the tie-breaks."""
    return tuple(getattr(defect, field) for field in ORDER)


def one_name_form(place, chosen, bare, clashing, ctx):
    """ONE_FORM for the place's name: where its rows show the name cut in
    more than one form, every row takes one of those forms, the one that
    the most rows can take without a further defect (then the fewer defects
    together, then the fuller form); a row that cannot keeps its own and
    records what it gave way to."""
    cut = {item: name_shown(choice.row.text, choice.row.form) for item, choice in chosen.items()
           if choice is not None and name_shown(choice.row.text, choice.row.form) != place.name}
    if len(set(cut.values())) < 2:
        return
    trials = []
    for one in sorted(set(cut.values()), key=lambda form: (-len(form), collation_key(form))):
        taken, kept = {}, {}
        for (code, served), form in cut.items():
            if form == one:
                continue
            choice = chosen[(code, served)]
            others = {as_read(c.row.text, place) for k, c in chosen.items()
                      if c is not None and k != (code, served) and k[1] != served}
            again = choose(place, code, served, bare, clashing, ctx,
                           choice.defects.full_name > 0, name_form=one)
            if again is not None and as_read(again.row.text, place) not in others \
                    and principles_of(again.defects) <= principles_of(choice.defects):
                taken[(code, served)] = again
            else:
                kept[(code, served)] = gave_way_to(choice, again)
        total = tuple(map(sum, zip(*[principles_of(c.defects) for c in taken.values()]))) or ()
        trials.append((len(kept), total, len(trials), taken, kept))
    _, _, _, taken, kept = min(trials, key=lambda trial: trial[:3])
    chosen.update(taken)
    for item, to in kept.items():
        choice = chosen[item]
        chosen[item] = Choice(choice.row, choice.defects, choice.gave_way + ((ONE_FORM, to),))


def gave_way_to(choice, again):
    """What a row that keeps its own form of the name gave way to: the 27
    characters, the first principle that the one form breaks (a word cut
    outside the reviewed table ranks before one form of a name), or another
    row of the place that the one form would read alike."""
    if again is None:
        return HARD_LIMIT
    if principles_of(again.defects) > principles_of(choice.defects):
        worse = next(f for f in ORDER if getattr(again.defects, f) != getattr(choice.defects, f))
        return OWN_CUT if worse == "own_cuts" else PRINCIPLES[worse]
    return PRINCIPLES["alike"]


@dataclass(frozen=True)
class Texts:
    """The rows of every place, and what making them found."""
    rows: list              # Row, in the order of the places
    shortened: dict         # key of every place whose text was shortened -> True
    problems: list          # why a row could not be made
    given_way: frozenset    # keys of numbered quarters whose own-name text a municipality bears
    choices: tuple          # Choice of every row, in the order of the rows
    dropped: tuple          # (Row, why) of the rows that FEWEST_ROWS leaves out


def make_rows(places, bare, clashing, ctx):
    choices, problems = [], []
    for place in places:
        for code, served, choice in rows_of_a_place(place, bare, clashing, ctx):
            if choice is None:
                problems.append("too long even shortened: %s %s" % (place.name, code))
                continue
            choices.append(choice)
    kept, dropped = fewest_rows(choices)
    return kept, dropped, problems


def fewest_rows(choices):
    """FEWEST_ROWS: a code row whose parentheses are a riddle does not stand
    where a row without one, beginning with the same typed name, already
    carries its code ("Moravská Ostrava a Př. (M.)" 70300 beside "Moravská
    Ostrava" 70300)."""
    riddles = {id(choice) for choice in choices if a_riddle_in_parentheses(choice.row)}
    readable = {}
    for choice in choices:
        if id(choice) not in riddles:
            readable.setdefault(choice.row.code, []).append(choice.row.text.casefold())
    kept, dropped = [], []
    for choice in choices:
        row = choice.row
        typed = row.place.name[:TYPED_PREFIX].casefold()
        if id(choice) in riddles \
                and any(text.startswith(typed) for text in readable.get(row.code, ())):
            dropped.append((row, "a readable row of the same typed name carries the code"))
            continue
        kept.append(choice)
    return kept, dropped


def a_riddle_in_parentheses(row):
    """A part that a row's parentheses show cut to a riddle: a stub, its
    initials or its first word."""
    if not row.served or row.form is None:
        return False
    inside = row.form.split(", ")[0] if row.qualifier.district is not None else row.form
    pieces = inside.split(",")
    opener = next((word for word in TOOL_OPENERS if pieces[0].startswith(word)), "")
    pieces[0] = pieces[0][len(opener):]
    return any(form_of_a_part(piece, part_within(part, row.place.name)) == 3
               for piece, part in zip(pieces, row.shown))


def assign_texts(places):
    """Every row of the places, which this changes not.  Where two places
    would share a text, the qualifiers that tell them apart are made anew
    (up to three times)."""
    given_way = set()
    places = [p for p in places if not repeats_a_part(p)]
    by_key = {p.key: p for p in places}
    bare = plain_or_qualified(places)
    ctx = context_of(places)
    clashing = set()
    for _ in range(3):
        choices, dropped, problems = make_rows(places, bare, clashing, ctx)
        owners = {}
        for choice in choices:
            owners.setdefault(fold_name(choice.row.text), {}).setdefault(
                choice.row.place.key, choice.row)
        clashes = [same for same in owners.values() if len(same) > 1]
        if not clashes:
            break
        for same in clashes:
            clashing |= set(same)
            with_municipality = any(by_key[key].kind is Kind.MUNICIPALITY for key in same)
            for key in same:
                place = by_key[key]
                if place.kind is Kind.NUMBERED_QUARTER:
                    # Its own name and town are a municipality's text in that
                    # district ("Kunratice (Liberec)"): the quarter stands by
                    # its numbered name only.
                    places = [p for p in places if p.key != key]
                    given_way.add(key)
                    continue
                if with_municipality and place.kind is Kind.PART and bare[key][1] is not None \
                        and fold_name(place.municipality) == fold_name(place.district):
                    # A quarter of a district's town beside a municipality of
                    # its name in that district: "Jesenice (město Příbram)".
                    bare[key] = (place.name, by_town(place.municipality, place.country))
                elif place.kind is not Kind.MUNICIPALITY and bare[key][1] is not None \
                        and bare[key][1][0] == "municipality":
                    # Parts of two municipalities of one name: by their districts.
                    bare[key] = (place.name, by_district(place.district))
    for same in clashes:
        problems.append("places share a text: %s" % "; ".join(
            "%s %s" % (r.text, "/".join(str(k) for k in key)) for key, r in sorted(same.items())))
    rows = [choice.row for choice in choices]
    shortened = {row.place.key: True for row in rows if row.text != row.uncut}
    return Texts(rows, shortened, problems, frozenset(given_way),
                 tuple(choices), tuple(dropped))
