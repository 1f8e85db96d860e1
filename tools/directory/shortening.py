"""The shorter forms of a name and of a qualifier: which words give way, in
what form and in what order.  They are the candidates' material; which
candidate stands, principles.py decides."""

import re

from .reviewed import DISTRICT_SHORT, WORD_SHORT, tool_word

# The tool's word for a part, in either language ("část", "časť").
PART_WORDS = (tool_word("part", "CZ"), tool_word("part", "SK"))

# How far typing must reach: the first words of a name up to this many characters.
TYPED_PREFIX = 16
# How long a municipality's one short form in parentheses may be: no longer
# than what a person types.
SHORT_NAME = TYPED_PREFIX


# A word of the reviewed table is cut only to its form there; any other
# word only after its first syllable, so that every word has one short form
# across the table.  First sounds and initials are the last resort, where no
# text fits otherwise (the report lists each such word).
PHASES = {
    "customary": (r"[^ ,()]+", lambda word: WORD_SHORT.get(word)),
    "syllable": (r"[^ ,()-]+", lambda word: own_cut(word)),
    "long syllable": (r"[^ ,()-]+", lambda word: own_cut(word, shortest=3)),
    "onset": (r"[^ ,()-]+", lambda word: onset(word)),
    "initial": (r"[^ ,()-]+", lambda word: initial(word)),
}


def own_cut(word, shortest=1):
    """The one cut of a word that the reviewed table does not list."""
    return None if word in WORD_SHORT else first_syllable(word, shortest)


def give_way(text, keep_first, phase):
    """Yields the text after each further word, from the last one back,
    gives way in one way: "customary" (the table's short forms), "syllable"
    (a long word cut after its first syllable, "Hradiště" to "Hrad.") or
    "initial".  The first word stays when keep_first; a word before a comma
    stays whole, so that a point is never followed by one."""
    pattern, short_form = PHASES[phase]
    spans = list(re.finditer(pattern, text))
    if keep_first:
        spans = spans[1:]
    for match in reversed(spans):
        if text[match.end():match.end() + 1] == ",":
            continue
        short = short_form(match.group(0))
        if short:
            text = text[:match.start()] + short + text[match.end():]
            yield text


def words_from_the_end(text, keep_first, customary_only=False, recognisable=False):
    """Yields the text as its words give way from the end: in customary short
    forms, then (unless customary_only) cut at a syllable, then (unless
    recognisable) to their first sounds and initials."""
    phases = ["customary"] if customary_only else \
        ["customary", "long syllable"] if recognisable else \
        ["customary", "syllable", "onset", "initial"]
    yield from through_phases(text, keep_first, phases)


def through_phases(text, keep_first, phases):
    """Yields the text as its words give way in each phase in turn."""
    for phase in phases:
        for form in give_way(text, keep_first, phase):
            text = form
            yield text


def onset(word):
    """A long word cut to the consonants it begins with: "Chřešťovice" to
    "Chř.".  None where that is one letter (the initial's phase) or would
    end on a vowel: a Czech or Slovak abbreviation ends on a consonant."""
    letters = word.rstrip(".")
    if len(letters) <= 2 or not letters.isalpha():
        return None
    i = 1
    while i < len(word) and word[i] not in VOWELS:
        i += 1
    cut = letters[:i]
    return cut + "." if len(cut) >= 2 and len(cut) + 1 < len(word) else None


def initial(word):
    """The last resort: a word's first letter with a point."""
    return word[0] + "." if len(word) > 2 and word[0].isalpha() and word[1] != "." else None


VOWELS = set("aáäeéěiíoóôöuúůyýAÁÄEÉĚIÍOÓÔÖUÚŮYÝ")


def first_syllable(word, shortest=1):
    """A long word cut before its second vowel group, with a point; None
    where that leaves fewer than `shortest` letters."""
    if len(word) <= 4 or word.endswith(".") or not word[0].isalpha():
        return None
    i = 0
    while i < len(word) and word[i] not in VOWELS:
        i += 1
    while i < len(word) and word[i] in VOWELS:
        i += 1
    while i < len(word) and word[i] not in VOWELS:
        i += 1
    cut = word[:i]
    return cut + "." if i < len(word) - 1 and cut.isalpha() and len(cut) >= shortest else None


def name_short_form(name):
    """The one short form of a municipality or district named in
    parentheses, the same in every row: the reviewed table's, else every
    word in its customary short form, and where that is longer than 16
    characters, words cut after their first syllable from the last back."""
    if name in DISTRICT_SHORT:
        return DISTRICT_SHORT[name]
    short = name
    for form in words_from_the_end(name, False, customary_only=True):
        short = form
    for form in words_from_the_end(short, False, recognisable=True):
        if len(short) <= SHORT_NAME:
            break
        short = form
    return short


def last_resort_forms(text):
    """A text's words cut to their first sounds, then to initials: only
    where no other form fits."""
    return through_phases(text, False, ("onset", "initial"))


def district_form(district, short):
    return DISTRICT_SHORT.get(district, district) if short else district


def qualifier_forms(qualifier, customary_only=False, recognisable=False):
    """Yields the qualifier's forms from the fullest to the shortest; with
    customary_only, only the customary ones (no word cut at a syllable);
    with recognisable, no part cut to a stub or to its first word."""
    if qualifier.kind == "district":
        # A district has two forms only: in full, and its one short form.
        yield qualifier.district
        yield district_form(qualifier.district, True)
    elif qualifier.kind == "municipality":
        municipality, district = qualifier.municipality, qualifier.district
        if district is None:
            yield municipality
            short = name_short_form(municipality)
            if short != municipality:
                yield short
            if qualifier.alone is not None:
                yield qualifier.alone
                yield district_form(qualifier.alone, True)
            if not (customary_only or recognisable):
                yield from last_resort_forms(short)
            return
        yield "%s, %s" % (municipality, district)
        yield "%s, %s" % (municipality, district_form(district, True))
        # Where both will not fit: the municipality alone, else the district.
        yield municipality
        short = name_short_form(municipality)
        if short != municipality:
            yield short
        yield district
        yield district_form(district, True)
        if not (customary_only or recognisable):
            yield from last_resort_forms(short)
    elif qualifier.kind == "parts":
        for form in parts_forms(qualifier, customary_only, recognisable):
            # A point is never followed by the comma before the district.
            if not (qualifier.district is not None and re.search(r"\.,", form)):
                yield form
    elif qualifier.kind == "city":    # a quarter of a district's town: "město Příbram"
        town = tool_word("town", qualifier.country)
        yield "%s %s" % (town, qualifier.town)
        for form in words_from_the_end(qualifier.town, False, customary_only, recognisable):
            yield "%s %s" % (town, form)
    else:   # the post town of one of two municipalities of a name in a district
        yield "pošta " + qualifier.town
        for form in words_from_the_end(qualifier.town, False, customary_only, recognisable):
            yield "pošta " + form


def parts_forms(qualifier, customary_only, recognisable):
    """The forms of a qualifier that names the parts a code serves (and the
    district where it must): whole, in customary short forms, with parts
    left out from the end, then the one part left cut further."""
    parts, district = list(qualifier.parts), qualifier.district
    tail = "" if district is None else ", " + district
    yield ",".join(parts) + tail
    if district is not None:
        tail = ", " + district_form(district, True)
        yield ",".join(parts) + tail
    # Before the district's comma the last word stays whole ("Hor. Lhota, ").
    comma = "," if tail else ""
    joined = ",".join(parts)
    for form in words_from_the_end(joined + comma, False, customary_only=True):
        joined = form[:len(form) - len(comma)]
        yield joined + tail
    kept = joined.split(",")
    while len(kept) > 1:
        kept = kept[:-1]
        yield ",".join(kept) + tail
    for form in words_from_the_end(kept[0] + comma, False, customary_only, recognisable):
        yield form[:len(form) - len(comma)] + tail
    if recognisable:
        return
    # At the last, the first word of the first part alone (after the word
    # for a part, where one stands before it).
    words = qualifier.parts[0].split(" ")
    first_word = " ".join(words[:2]) if words[0] in PART_WORDS and len(words) > 1 else words[0]
    if first_word != qualifier.parts[0]:
        yield first_word + tail
        for form in words_from_the_end(first_word, False, customary_only):
            yield form + tail


def compose(name, qualifier_text):
    return name if qualifier_text is None else "%s (%s)" % (name, qualifier_text)


def name_forms(name):
    """(stage, form) of a name from the full one to the shortest: its words
    beyond the typed beginning in customary short forms, then cut further,
    then the typed words themselves."""
    typed = typed_prefix(name)
    head, tail = name[:len(typed) + 1], name[len(typed) + 1:]
    forms = [(0, name)]
    shorter = tail
    for stage, phase in ((1, "customary"), (2, "syllable"), (3, "onset"), (3, "initial")):
        for form in give_way(shorter, False, phase):
            shorter = form
            forms.append((stage, head + form))
    whole = head + shorter
    for phase in ("customary", "syllable", "onset", "initial"):
        for form in give_way(whole, True, phase):
            whole = form
            forms.append((4, whole))
    return forms


def readable_word(short, whole, customary):
    """True when `short` stands for `whole` recognisably: the word itself, a
    customary short form, or a cut that keeps at least its first syllable
    (three letters with a vowel)."""
    if short == whole or customary.get(whole) == short:
        return True
    stem = short[:-1]
    return short.endswith(".") and whole.startswith(stem) and len(stem) >= 3 \
        and any(c in "aáäeéěiíoóôuúůyý" for c in stem.lower())


def typed_prefix(name):
    """The first words of a name that a person types to find it: whole words
    within 16 characters (the first 16 characters of a longer first word)."""
    if len(name) <= TYPED_PREFIX:
        return name
    cut = name[:TYPED_PREFIX + 1]
    end = max(cut.rfind(" "), cut.rfind("-"))
    return name[:end] if end > 0 else name[:TYPED_PREFIX]


