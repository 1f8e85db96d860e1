"""How each row of the tool's reviewed tables served a build, read from what
the build made: used (the table takes it), outranked (a stronger source gave
the same), looked up and not needed (what it is about is there, and the table
did not take it), never looked up (no list names what it is about).

Computed after the build from its lists, places and rows, so that no table
keeps count while the rules run."""

import re
from collections import Counter

from . import reviewed
from .catalogue import GEONAMES_SK, SK_MUNICIPALITIES, SK_SEVERAL_CODES, SK_STREETS
from .model import Kind, sk_quarter_key
from .names import clean

USED, OUTRANKED, NOT_NEEDED, NEVER = "used", "outranked", "not needed", "never looked up"
TOKEN = re.compile(r"[^ ,()-]+")


def names_the_slovak_lists_write(build):
    """Every name as the Slovak postal lists write it: whole fields, the
    pieces of "Municipality - Part" and of "Street, remark", and each local name."""
    names = set()
    for row in build.lists[SK_MUNICIPALITIES]:
        for text in (clean(row.long_name), clean(row.name)):
            whole = text.split(", ")[0]
            names |= {text, whole} | {clean(piece) for piece in whole.split(" - ")}
    for row in build.lists[SK_SEVERAL_CODES]:
        names |= {clean(row.municipality)} | {clean(piece) for piece in row.local_names.split(",")}
        names |= {clean(piece) for piece in row.municipality.split(" - ")}
    return names


def short_forms_shown(build):
    """The words and districts of the reviewed short-form tables that some
    row shows in their short form in place of the word of its uncut text."""
    words = {}
    for word, short in reviewed.WORD_SHORT.rows.items():
        words.setdefault(short, []).append(word)
    used_words, used_districts = set(), set()
    for row in build.rows:
        if row.text == row.uncut:
            continue
        shown, uncut = Counter(TOKEN.findall(row.text)), Counter(TOKEN.findall(row.uncut))
        for short in set(shown) & set(words):
            used_words |= {word for word in words[short] if uncut[word] > shown[word]}
        used_districts |= {district for district, short in reviewed.DISTRICT_SHORT.rows.items()
                           if short in row.text and district in row.uncut
                           and district not in row.text}
    return used_words, used_districts


def how_rows_served(build, register_keys):
    """{table: {key: how it served}} for every reviewed table."""
    written = names_the_slovak_lists_write(build)
    long_names = {clean(row.long_name).split(", ")[0] for row in build.lists[SK_MUNICIPALITIES]}
    used_words, used_districts = short_forms_shown(build)
    uncut_texts = " | ".join(row.uncut for row in build.rows if row.text != row.uncut)
    all_uncut = " | ".join(row.uncut for row in build.rows)
    texts = " | ".join(row.text for row in build.rows)
    streets_of_bratislava = {row.code.replace(" ", "") for row in build.lists[SK_STREETS]
                             if clean(row.town) == "Bratislava"}
    czech_towns = {place.name: place for place in build.places
                   if place.country == "CZ" and place.kind is Kind.MUNICIPALITY}

    def quarter(key):
        name, code = key
        place = build.places.get(sk_quarter_key("Bratislava", name))
        if code not in streets_of_bratislava or place is None or code not in place.codes:
            return NOT_NEEDED
        return OUTRANKED if place.codes[code] & {GEONAMES_SK, SK_STREETS} else USED

    def borough(key):
        place = build.places.get(sk_quarter_key(*key))
        return USED if place is not None and place.codes else NOT_NEEDED

    def centre(town, named):
        place = czech_towns.get(town)
        return NEVER if place is None else USED if place.centre == named else NOT_NEEDED

    def word(key, used, among):
        return USED if key in used else NOT_NEEDED if key in among else NEVER

    judges = {
        reviewed.SK_NAME_CORRECTIONS: lambda key, _: USED if key in written else NEVER,
        reviewed.SK_LONG_NAME_CORRECTIONS: lambda key, _: USED if key in long_names else NEVER,
        reviewed.BRATISLAVA_QUARTERS: lambda key, _: quarter(key),
        reviewed.BOROUGHS: lambda key, _: borough(key),
        reviewed.TOWN_CENTRES: centre,
        reviewed.WORD_SHORT: lambda key, _: word(key, used_words, uncut_texts),
        reviewed.DISTRICT_SHORT: lambda key, _: word(key, used_districts, all_uncut),
        reviewed.FIGURES_BEFORE: lambda key, _: USED if key in register_keys else NEVER,
        reviewed.TOOL_WORDS: lambda key, value: USED if any(
            w in texts for w in value) else NEVER,
    }
    return {table: {key: judges[table](key, value) for key, value in table.items()}
            for table in reviewed.ALL}


def figures(served):
    """(rows, used, outranked, looked up and not needed, never looked up) of a table."""
    counts = Counter(served.values())
    return (len(served), counts[USED], counts[OUTRANKED], counts[NOT_NEEDED], counts[NEVER])
